// Keyboard and presenter-remote commands on the real window with a simulated
// camera: every row of the table acting as its button does, nothing acting while a
// text field or a dialog has the focus, Escape closing what lies on top, the page
// keys walking the gallery, and the "定格" badge.
#include "mainwindowtesthelpers.h"

#include "canvas/scene.h"
#include "canvas/toolbar/maintoolbar_midleft.h"
#include "widgets/custompushbutton_1.h"
#include "gallery/maintoolbar_right.h"
#include "mainwindow/shortcuttable.h"
#include "mainwindow/toolbars/mainmenu.h"
#include "mainwindow/toolbars/maintoolbar_left.h"
#include "ocr/ocrwidget.h"
#include "widgets/aboutus.h"
#include "widgets/msgwidget.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

using namespace MainWindowTest;

namespace {
const QString kWebcam = camera(11, "Integrated Webcam", "046d0825", "1280x720");

// One value per row of the key table. eachRowActs switches on it twice: first to prepare something
// for the key to act on, then to work out the expected state.
enum class Effect { Undo, Redo, Pen, Eraser, Move, Freeze, TurnLeft, TurnRight, ZoomIn, ZoomOut, Restore,
                    SaveMode, Photo, CloseMenu, NextPicture, PreviousPicture };

// What the keys can change, read from the window.
struct State
{
    int tool = 0;
    bool frozen = false;
    int rotation = 0;
    double scale = 1.0;
    int photos = 0;
    bool saveMode = false;
    int strokes = 0;
    // Id of the gallery picture on the live page, or -1 while the camera is shown there.
    int shown = -1;
    bool menuOpen = false;
    // Used to prove that a key changed one thing and nothing else, so a field added above must be
    // compared here too or its side effects go unnoticed. The scale is compared loosely because it
    // is a double reached by zoom arithmetic.
    bool operator==(const State &o) const
    {
        return tool == o.tool && frozen == o.frozen && rotation == o.rotation && qFuzzyCompare(scale, o.scale)
            && photos == o.photos && saveMode == o.saveMode && strokes == o.strokes && shown == o.shown
            && menuOpen == o.menuOpen;
    }
};

// Freeze and rotation come from globals and the rest from the window's widgets, so the result is a
// snapshot by value that later keys do not alter.
State stateOf(MainWidget *window)
{
    State s;
    s.tool = child<MainToolBar_MidLeft>(window, "toolBarMidLeft")->currentTool();
    s.frozen = e_FreezeFrame;
    s.rotation = e_rotation;
    s.scale = liveView(window)->view()->currentScale();
    auto *right = child<MainToolBar_right>(window, "toolbarRight");
    s.photos = right->pictureCount();
    s.saveMode = right->inSaveMode();
    s.strokes = liveView(window)->view()->scene()->strokeCount();
    s.shown = liveView(window)->property("USE_CAMERA").toString() == "true"
        ? -1
        : liveView(window)->property("BIND_PIXMAP_ID").toInt();
    s.menuOpen = child<QWidget>(window, "menuMain")->isVisible();
    return s;
}

// Feeds the scene directly, without mouse events or picking the pen. The ten moves run from (100,
// 100) to (300, 150), and the calls keep the order of a real stroke: start, press, moves, release,
// end.
void drawStroke(MainWidget *window)
{
    Scene *scene = liveView(window)->view()->scene();
    scene->drawStart(0, QPoint(100, 100));
    scene->drawPressed(0, QPoint(100, 100));
    for (int i = 1; i <= 10; ++i)
        scene->drawMove(0, QPoint(100 + 20 * i, 100 + 5 * i));
    scene->drawRelease(0);
    scene->drawEnd();
}

// Keys are sent to the innermost widget of the live view, so a test passes only if the key finds
// its way from there to the window's commands.
QWidget *keyTarget(MainWidget *window)
{
    return liveView(window)->view()->viewport();
}
} // namespace
// Lets QTest carry the enum as a column type in addColumn and QFETCH. The macro has to stand at
// global scope, after the namespace is closed.
Q_DECLARE_METATYPE(Effect)

class TestMainWidgetKeys : public QObject
{
    Q_OBJECT
private:
    // Shared by the whole run: created in initTestCase, dropped in cleanupTestCase, while each
    // test that needs a camera sets the list itself.
    std::unique_ptr<SimulatedCameras> m_cameras;

    // Returns a shown window with a live picture, one photo in the gallery (id 0) and the menus
    // closed. The caller owns the window.
    std::unique_ptr<MainWidget> openWithOnePhoto()
    {
        m_cameras->set({kWebcam});
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        // QTRY_VERIFY contains a bare return, which would not compile in a function that returns a
        // pointer. The lambda gives it a void function to return from; on a timeout the failure is
        // recorded and only the lambda ends.
        [&] { QTRY_VERIFY(!liveView(window.get())->getPixmap().isNull()); }();
        QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto");
        // Taking a photo opens the gallery pop-up. Left open, it would be one more thing for
        // Escape to close and would blur the starting state.
        window->hideMenu(nullptr);
        return window;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    // The flag is global and outlives the window, and cleanup also runs after a failed test, so a
    // frozen picture does not leak into the next one.
    void cleanup() { e_FreezeFrame = false; }
    void cleanupTestCase() { m_cameras.reset(); }

    void eachRowActs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Effect>("effect");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << Effect::Undo;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << Effect::Redo;
        QTest::newRow("P") << int(Qt::Key_P) << none << Effect::Pen;
        QTest::newRow("E") << int(Qt::Key_E) << none << Effect::Eraser;
        QTest::newRow("M") << int(Qt::Key_M) << none << Effect::Move;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << Effect::Freeze;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << Effect::TurnLeft;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << Effect::TurnRight;
        // Sent with Shift, as keyboards with plus on a shifted key deliver it, so the command has
        // to accept the key with that modifier.
        QTest::newRow("+") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << Effect::ZoomIn;
        QTest::newRow("-") << int(Qt::Key_Minus) << none << Effect::ZoomOut;
        QTest::newRow("0") << int(Qt::Key_0) << none << Effect::Restore;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << Effect::SaveMode;
        QTest::newRow("F") << int(Qt::Key_F) << none << Effect::Photo;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << Effect::CloseMenu;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << Effect::NextPicture;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << Effect::PreviousPicture;
    }
    void eachRowActs()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Effect, effect);
        auto window = openWithOnePhoto();
        QCOMPARE(child<MainToolBar_right>(window.get(), "toolbarRight")->pictureCount(), 1);
        // What some rows need to have something to act on.
        int drawnItems = 0;
        switch (effect) {
        case Effect::Undo:
            drawStroke(window.get());
            break;
        case Effect::Redo:
            drawStroke(window.get());
            // Counted before the undo, so the redo row expects back whatever number the scene
            // gives for one stroke instead of assuming it.
            drawnItems = stateOf(window.get()).strokes;
            liveView(window.get())->undo();
            break;
        case Effect::Move:
            // Starts from the pen so that ending on tool 0 is a real change made by the key.
            child<MainToolBar_MidLeft>(window.get(), "toolBarMidLeft")->penButton()->click();
            break;
        case Effect::Restore:
            // Moves the scale away from 1.0 first, otherwise the row would pass without the key
            // doing anything.
            liveView(window.get())->zoomIn();
            break;
        case Effect::CloseMenu:
            child<MainToolBar_Left>(window.get(), "toolbarLeft")->setShowMenuBtnChecked(true);
            QTRY_VERIFY(child<QWidget>(window.get(), "menuMain")->isVisible());
            break;
        default:
            break;
        }
        // Taken after the preparation, then changed only in the field the key should touch. For
        // the photo row photos goes from 1 to 2, and every other field must stay as it was.
        State expected = stateOf(window.get());
        switch (effect) {
        case Effect::Undo: expected.strokes = 0; break;
        case Effect::Redo: expected.strokes = drawnItems; break;
        // Only the tool may change: the pen holds the picture still too, but the freeze flag has
        // to stay as it was.
        case Effect::Pen: expected.tool = 1; break;
        case Effect::Eraser: expected.tool = 2; break;
        case Effect::Move: expected.tool = 0; break;
        case Effect::Freeze: expected.frozen = true; break;
        // Turns count from 0 and keep their sign, so a left turn is -90 and not 270.
        case Effect::TurnLeft: expected.rotation = -90; break;
        case Effect::TurnRight: expected.rotation = 90; break;
        case Effect::ZoomIn: case Effect::ZoomOut: break; // compared below
        case Effect::Restore: expected.scale = 1.0; break;
        case Effect::SaveMode: expected.saveMode = true; break;
        case Effect::Photo: expected.photos += 1; break;
        case Effect::CloseMenu: expected.menuOpen = false; break;
        // With one photo the round is camera, picture 0, camera, so both directions land on id 0:
        // forward to the first picture, backward to the last.
        case Effect::NextPicture: case Effect::PreviousPicture: expected.shown = 0; break;
        }
        const double scaleBefore = expected.scale;
        QTest::keyClick(keyTarget(window.get()), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        State after = stateOf(window.get());
        if (effect == Effect::ZoomIn || effect == Effect::ZoomOut) {
            // Only the direction is checked, not the size of the step. The scale is then copied
            // over so the full comparison below still covers all the other fields.
            QVERIFY(effect == Effect::ZoomIn ? after.scale > scaleBefore : after.scale < scaleBefore);
            after.scale = expected.scale;
        }
        if (effect == Effect::Photo || effect == Effect::SaveMode) // the gallery pop-up opens with them
            expected.menuOpen = after.menuOpen;
        // Resets the stored angle the turning rows may leave behind. It stands before the check
        // because a failing QVERIFY returns at once; the state was already read, so the result is
        // not affected.
        window->setConfig("Camera/rotation", 0);
        QVERIFY(after == expected);
    }

    void ctrlWheelZooms()
    {
        auto window = openWithOnePhoto();
        QWidget *target = keyTarget(window.get());
        const double before = liveView(window.get())->view()->currentScale();
        // An angle delta of 120 is one notch of an ordinary wheel, positive for turning away from
        // the user. sendEvent delivers it before returning, so the scale can be read straight
        // away.
        QWheelEvent up(QPointF(200, 200), QPointF(target->mapToGlobal(QPoint(200, 200))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &up);
        QVERIFY(liveView(window.get())->view()->currentScale() > before);
    }

    void nothingActsFromATextFieldOrUnderADialog_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("text field") << false;
        QTest::newRow("modal dialog") << true;
    }
    void nothingActsFromATextFieldOrUnderADialog()
    {
        QFETCH(bool, dialog);
        auto window = openWithOnePhoto();
        // The stroke and the open menu give Ctrl+Z and Escape something to act on, so an unchanged
        // state means the keys were really ignored.
        drawStroke(window.get());
        child<MainToolBar_Left>(window.get(), "toolbarLeft")->setShowMenuBtnChecked(true);
        window->activateWindow();
        // A widget gets the application's focus only in an active window, so the check on
        // focusWidget() below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto *field = new QLineEdit(window.get());
        field->show();
        field->setFocus();
        // Declared after the window and therefore destroyed before it, so the parent never tries
        // to delete this stack object.
        QDialog modal(window.get());
        if (dialog) {
            modal.setModal(true);
            modal.show();
            QTRY_VERIFY(QApplication::activeModalWidget() == &modal);
        } else {
            QTRY_VERIFY(QApplication::focusWidget() == field);
        }
        // Under the dialog the keys are aimed at the window itself, which has to ignore them on
        // its own account.
        QWidget *target = dialog ? keyTarget(window.get()) : field;
        const State before = stateOf(window.get());
        // The state is compared once after all the keys, so none may cancel another: toggles such
        // as Space appear once, Right comes without Left, and 0 stands before Minus so it cannot
        // hide a zoom.
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_P, Qt::NoModifier},  {Qt::Key_Space, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_0, Qt::NoModifier},  {Qt::Key_Minus, Qt::NoModifier},
            {Qt::Key_F, Qt::NoModifier},      {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier},
            {Qt::Key_PageDown, Qt::NoModifier}};
        for (const auto &[key, modifiers] : keys)
            QTest::keyClick(target, key, modifiers);
        QVERIFY(stateOf(window.get()) == before);
    }

    void escapeClosesTheTopMostFirst()
    {
        m_cameras->set({kWebcam});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY(!liveView(&window)->getPixmap().isNull());
        auto *menu = child<MainMenu>(&window, "menuMain");
        auto *devices = child<QWidget>(&window, "menuDeviceList");
        child<MainToolBar_Left>(&window, "toolbarLeft")->setShowMenuBtnChecked(true);
        // Called by name through the meta-object, so the method must stay a slot or invokable.
        // invokeMethod returns false when the name or arguments no longer match.
        QVERIFY(QMetaObject::invokeMethod(menu, "showDeviceListMenu", Q_ARG(bool, true)));
        QTRY_VERIFY(devices->isVisible());
        QTest::keyClick(keyTarget(&window), Qt::Key_Escape);
        QVERIFY(!devices->isVisible());
        QVERIFY(menu->isVisible());
        QTest::keyClick(keyTarget(&window), Qt::Key_Escape);
        QVERIFY(!menu->isVisible());

        // The about box, then the gallery pop-up under it.
        child<MainToolBar_right>(&window, "toolbarRight")->showMenu();
        QVERIFY(QMetaObject::invokeMethod(menu, "showAbout"));
        // Becomes null when the box is deleted, which is how its closing is seen below. The check
        // there retries because the deletion may come later through the event loop.
        QPointer<AboutUs> about = window.findChild<AboutUs *>();
        QVERIFY(about);
        // Only Escape acts while it covers the window.
        QTest::keyClick(keyTarget(&window), Qt::Key_Right);
        QCOMPARE(e_rotation, 0);
        QTest::keyClick(keyTarget(&window), Qt::Key_Escape);
        QTRY_VERIFY(about.isNull());
        // One Escape closes one layer: the pop-up under the box must still be open and needs a
        // press of its own.
        QVERIFY(!child<MainToolBar_right>(&window, "toolbarRight")->mIsHidden());
        QTest::keyClick(keyTarget(&window), Qt::Key_Escape);
        QVERIFY(child<MainToolBar_right>(&window, "toolbarRight")->mIsHidden());

        // The recognition overlay, before any region is dragged.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_ocr"));
        QPointer<OCRWidget> overlay;
        // The overlay is a window of its own, so it is looked for among the application's
        // top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *o = qobject_cast<OCRWidget *>(w))
                overlay = o;
        QVERIFY(overlay && overlay->isVisible());
        QTest::keyClick(keyTarget(&window), Qt::Key_Escape);
        QTRY_VERIFY(overlay.isNull());
        // The toolbars are hidden while the overlay is up, and cancelling it must bring them back.
        QVERIFY(child<QWidget>(&window, "toolBarMidLeft")->isVisible());
    }

    void pageKeysWalkTheGalleryAndBackToTheCamera()
    {
        auto window = openWithOnePhoto();
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto"));
        window->hideMenu(nullptr);
        QList<int> walk;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(keyTarget(window.get()), Qt::Key_PageDown);
            walk << stateOf(window.get()).shown;
        }
        QTest::keyClick(keyTarget(window.get()), Qt::Key_PageUp);
        walk << stateOf(window.get()).shown;
        // Two photos give the round camera (-1), 0, 1 and camera again. Three steps forward read
        // 0, 1, -1, and one step back from the camera wraps to the last picture, 1. The inner
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(walk, (QList<int>{0, 1, -1, 1}));
        // Back on the camera the live picture returns.
        QTest::keyClick(keyTarget(window.get()), Qt::Key_PageDown);
        QCOMPARE(stateOf(window.get()).shown, -1);
        // The camera stops while a gallery picture is shown, so its first new frame has to be
        // waited for.
        QTRY_VERIFY(!liveView(window.get())->getPixmap().isNull());
    }

    void freezeBadgeFollowsTheStandingPicture()
    {
        m_cameras->set({kWebcam});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY(!liveView(&window)->getPixmap().isNull());
        QLabel *badge = window.freezeBadge();
        QCOMPARE(badge->text(), QStringLiteral("定格"));
        QVERIFY(!badge->isVisible());
        QTest::keyClick(keyTarget(&window), Qt::Key_Space);
        // Checked without waiting: the key must update the badge itself, not leave it to the next
        // frame.
        QVERIFY(badge->isVisible());
        // Centred across the window: in one 1920 wide, a badge 100 wide must stand at x 910, as
        // 910 + 50 is 960.
        QCOMPARE(badge->x() + badge->width() / 2, window.width() / 2);
        QVERIFY(badge->y() < window.height() / 10);
        QTest::keyClick(keyTarget(&window), Qt::Key_Space);
        QVERIFY(!badge->isVisible());
        // The pen holds the picture still as well.
        QTest::keyClick(keyTarget(&window), Qt::Key_P);
        QVERIFY(badge->isVisible());
        QTest::keyClick(keyTarget(&window), Qt::Key_M);
        QVERIFY(!badge->isVisible());
        // The control menu's switch sets the flag alone; the next frame shows the badge.
        e_FreezeFrame = true;
        QTRY_VERIFY(badge->isVisible());
        // A gallery picture on the live page is no camera picture: no badge.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_tackphoto"));
        QTest::keyClick(keyTarget(&window), Qt::Key_PageDown);
        // The test has not cleared the freeze flag, so the badge must also depend on what the page
        // shows.
        QVERIFY(!badge->isVisible());
    }

    void aboutBoxListsTheKeys()
    {
        MainWidget window(nullptr);
        // The qualified call runs QWidget's show() and bypasses any show() of MainWidget; no
        // camera picture is needed here.
        window.QWidget::show();
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "menuMain"), "showAbout"));
        auto *about = window.findChild<AboutUs *>();
        QVERIFY(about);
        auto *caption = about->findChild<QLabel *>("shortcutCaption");
        auto *value = about->findChild<QLabel *>("shortcutValue");
        QVERIFY(caption && value);
        QVERIFY(caption->isVisible() && value->isVisible());
        QVERIFY(caption->text().startsWith(QStringLiteral("快捷键")));
        QCOMPARE(value->text(), ShortcutTable::aboutText());
        // Every line fits the label.
        const QFontMetrics metrics(value->font());
        // A label cuts off text that is too large without any error, so width is measured line by
        // line and height as line spacing times the number of lines.
        const QStringList lines = value->text().split('\n');
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= value->width(), qPrintable(line));
        QVERIFY(metrics.lineSpacing() * lines.size() <= value->height());
        // geometry() is in the coordinates of the label's parent, so this comparison relies on the
        // label being a direct child of msgWidget().
        QVERIFY(about->msgWidget()->rect().contains(value->geometry()));
    }
};

QTEST_MAIN(TestMainWidgetKeys)
#include "tst_mainwidget_keys.moc"
