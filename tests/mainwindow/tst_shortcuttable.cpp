// The keyboard table without a window: each key with its modifiers, the wheel, key
// repeat, the walk through the gallery, and the about box's lines.
#include "mainwindow/shortcuttable.h"

#include <QtTest>

using C = ShortcutTable::Command;
// Lets the enum travel through QVariant, which addColumn and QFETCH need. It has to stand at
// global scope, before the first use in a test table.
Q_DECLARE_METATYPE(C)

class TestShortcutTable : public QObject
{
    Q_OBJECT
private slots:
    // Modifiers are stored as int, so combinations need no metatype of their own; keys() turns
    // them back into flags.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<C>("command");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier, alt = Qt::AltModifier;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << C::Undo;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << C::Redo;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | shift) << C::Redo;
        QTest::newRow("Z alone") << int(Qt::Key_Z) << none << C::None;
        QTest::newRow("P") << int(Qt::Key_P) << none << C::Pen;
        // Shift is ignored for the tool letters, while Ctrl turns the same letter into a different
        // chord that isn't bound.
        QTest::newRow("Shift+P (caps)") << int(Qt::Key_P) << shift << C::Pen;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << C::None;
        QTest::newRow("E") << int(Qt::Key_E) << none << C::Eraser;
        QTest::newRow("M") << int(Qt::Key_M) << none << C::Move;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << C::Freeze;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << C::TurnLeft;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << C::TurnRight;
        // Alt with an arrow must not turn the picture, so the modifier has to be looked at for
        // arrows too.
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << alt << C::None;
        // On many keyboards plus is typed with Shift, so Shift must not block zooming. The keypad
        // flag is ignored for the same reason: it only tells where the key sits.
        QTest::newRow("+ as Shift+=") << int(Qt::Key_Plus) << shift << C::ZoomIn;
        QTest::newRow("= unshifted") << int(Qt::Key_Equal) << none << C::ZoomIn;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << C::ZoomIn;
        QTest::newRow("-") << int(Qt::Key_Minus) << none << C::ZoomOut;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << C::ZoomOut;
        QTest::newRow("0") << int(Qt::Key_0) << none << C::RestoreZoom;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << C::RestoreZoom;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << C::SaveMode;
        // Ctrl alone separates this from Ctrl+S, so dropping the modifier check would start a scan
        // on saving.
        QTest::newRow("S alone") << int(Qt::Key_S) << none << C::Scan;
        QTest::newRow("F") << int(Qt::Key_F) << none << C::Photo;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << C::Close;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << C::PreviousPicture;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << C::NextPicture;
        QTest::newRow("unbound") << int(Qt::Key_Q) << none << C::None;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(C, command);
        QCOMPARE(ShortcutTable::commandFor(key, Qt::KeyboardModifiers(modifiers)), command);
    }

    // Only Ctrl by itself makes the wheel zoom, and the sign of the delta gives the direction. A
    // delta of 0, as from a sideways wheel, gives no command, though Ctrl is held.
    void wheel_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<C>("command");
        QTest::newRow("Ctrl up") << 120 << int(Qt::ControlModifier) << C::ZoomIn;
        QTest::newRow("Ctrl down") << -120 << int(Qt::ControlModifier) << C::ZoomOut;
        QTest::newRow("plain wheel is the view's") << 120 << int(Qt::NoModifier) << C::None;
        QTest::newRow("Ctrl+Alt") << 120 << int(Qt::ControlModifier | Qt::AltModifier) << C::None;
        QTest::newRow("sideways only") << 0 << int(Qt::ControlModifier) << C::None;
    }
    void wheel()
    {
        QFETCH(int, delta);
        QFETCH(int, modifiers);
        QFETCH(C, command);
        QCOMPARE(ShortcutTable::commandForWheel(delta, Qt::KeyboardModifiers(modifiers)), command);
    }

    // A held key sends repeated presses. Zooming and undoing may go on step by step, but a
    // repeated photo would fill the gallery and a repeated freeze would flip back and forth.
    void onlySteppingCommandsRepeat()
    {
        for (C c : {C::ZoomIn, C::ZoomOut, C::Undo, C::Redo})
            QVERIFY(ShortcutTable::repeats(c));
        for (C c : {C::Photo, C::Freeze, C::Pen, C::TurnLeft, C::NextPicture, C::Close, C::SaveMode})
            QVERIFY(!ShortcutTable::repeats(c));
    }

    // The walk is a ring with the camera, -1, between the last picture and the first. With three
    // pictures, next from 2 gives -1 and next again gives 0; an empty gallery leaves only the
    // camera.
    void galleryWalk_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("next");
        QTest::newRow("camera, next: first picture") << -1 << 3 << 1 << 0;
        QTest::newRow("middle, next") << 1 << 3 << 1 << 2;
        QTest::newRow("last, next: camera") << 2 << 3 << 1 << -1;
        QTest::newRow("camera, previous: last picture") << -1 << 3 << -1 << 2;
        QTest::newRow("first, previous: camera") << 0 << 3 << -1 << -1;
        QTest::newRow("empty gallery stays on the camera") << -1 << 0 << 1 << -1;
        QTest::newRow("one picture, next from it: camera") << 0 << 1 << 1 << -1;
        // An index past the end is first taken as -1, so the step leads to the first picture
        // instead of to 8.
        QTest::newRow("stale id counts as the camera") << 7 << 3 << 1 << 0;
    }
    void galleryWalk()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(int, next);
        QCOMPARE(ShortcutTable::steppedPicture(current, count, step), next);
    }

    void aboutTextNamesEveryBinding()
    {
        const QString text = ShortcutTable::aboutText();
        // The key names are read as UTF-8 because one is Chinese, and each is passed as the
        // failure message, so a missing one is named.
        for (const char *keys : {"Ctrl+Z", "Ctrl+Y", "P / E / M", "空格", "Ctrl+S", "Esc", "PageUp", "PageDown", "H / V", "Ctrl+R"})
            QVERIFY2(text.contains(QString::fromUtf8(keys)), keys);
        // Joined lines have one line break fewer than entries, so this also fails if an entry
        // contains a break itself.
        QCOMPARE(text.count(QLatin1Char('\n')) + 1, ShortcutTable::lines().size());
    }
};

QTEST_GUILESS_MAIN(TestShortcutTable)
#include "tst_shortcuttable.moc"
