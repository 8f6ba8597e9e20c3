// The drawing toolbar and its panels on a real screen (1920 or 3840 wide).
#include "app/globals.h"
#include "app/publicfunction.h"
#include "app/usersettings.h"
#include "canvas/toolbar/custompushbutton_7.h"
#include "canvas/toolbar/custompushbutton_8.h"
#include "canvas/toolbar/earsepage.h"
#include "canvas/toolbar/maintoolbar_midleft.h"
#include "canvas/toolbar/penpage.h"
#include "widgets/custompushbutton_1.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace {

// The cast drops a fraction, so expected sizes below are whole multiples of the design pixels: 1
// on a 1920 screen, 2 on a 3840 one.
int s() { return int(PublicFunction::getScaling()); }

// Returned as a temporary because QSettings cannot be copied. A new object per call sees what has
// been stored in the file by then, including values other QSettings objects in this process have
// set.
QSettings userSettings()
{
    return QSettings(UserSettings::ensureFile(), QSettings::IniFormat);
}

// `x` is in the target's own coordinates and the pointer stays at half its height. sendEvent
// delivers synchronously, so the handler has finished when this returns and callers can check its
// effects at once.
void sendMouse(QWidget *target, QEvent::Type type, int x)
{
    const QPointF at(x, target->height() / 2);
    // Qt reports in buttons() what is still down after the event, so a release must no longer list
    // the left button, while a press and a move do.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at.toPoint()), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Drags the handle from a point inside it so that it ends at `targetX` and lets go.
void dragHandleTo(EarsePage *page, int targetX)
{
    // `targetX` is in the coordinates of the handle's parent, the same as handle->x().
    QPushButton *handle = page->handle();
    const int grip = handle->width() / 4;
    sendMouse(handle, QEvent::MouseButtonPress, grip);
    // Mouse positions are relative to the handle, so the distance to travel is added to the grip.
    // With the handle at 17, a grip of 22 and a target of 145 the event carries 150: 17 + 150 - 22
    // = 145.
    sendMouse(handle, QEvent::MouseMove, grip + targetX - handle->x());
    // The handle has moved under the pointer by now, so the pointer is back at the grip in the
    // handle's coordinates.
    sendMouse(handle, QEvent::MouseButtonRelease, grip);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every run
// starts with a new window and toolbar, the move tool chosen and the pen globals reset.
class TestDrawToolBar : public QObject
{
    Q_OBJECT
private slots:
    // Explicit registration matters when resources are linked from a static library, where the
    // linker may drop the automatic one.
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void init()
    {
        // The tests change these globals, so they are set again each time. The order of the size
        // list matters: a width is stored as its index, so 16 is index 3.
        e_PenColor = QColor("#F73859");
        e_PenSize = 8;
        e_penSizeList = {4, 8, 12, 16};
        // Removes keys written by an earlier test; penPanelOpensOnCurrentPen() checks that they
        // are absent.
        QFile::remove(UserSettings::ensureFile());
        m_window = new QWidget;
        m_window->setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_bar = new MainToolBar_MidLeft(m_window);
        // At scale 1 the 420 × 89 bar covers y 900 to 988, which leaves room above it for the
        // panels.
        m_bar->move(300 * s(), 900 * s());
        m_window->show();
        // Panel positions are compared in screen coordinates, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window; // also the panels, children of the window
        m_window = nullptr;
    }

    void sizes()
    {
        QCOMPARE(m_bar->size(), s() == 1 ? QSize(420, 89) : QSize(840, 178));
        QCOMPARE(m_bar->getBorder(), 3 * s());
        QCOMPARE(m_bar->penButton()->width(), 70 * s());
        // The chosen tool (move) stands taller than the others, all end on one line.
        QCOMPARE(m_bar->moveButton()->height() - m_bar->penButton()->height(), 11 * s());
        QCOMPARE(m_bar->moveButton()->geometry().bottom(), m_bar->redoButton()->geometry().bottom());
        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        // Polled, since the new heights may arrive only after the event loop has run.
        QTRY_COMPARE(m_bar->penButton()->height() - m_bar->moveButton()->height(), 11 * s());
    }

    // The first press switches tools and opens nothing. The second finds the pen already checked,
    // so it emits checkedClicked instead of a toggle and the panel appears.
    void firstAndSecondPenPress()
    {
        QSignalSpy move(m_bar, &MainToolBar_MidLeft::moveBtnToggled);
        QSignalSpy pen(m_bar, &MainToolBar_MidLeft::penBtnToggled);
        QSignalSpy checkedClicked(m_bar->penButton(), &CustomPushButton_1::checkedClicked);

        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        QCOMPARE(move.count(), 1);
        QCOMPARE(move.at(0).at(0).toBool(), false);
        QCOMPARE(pen.count(), 1);
        QCOMPARE(pen.at(0).at(0).toBool(), true);
        QCOMPARE(checkedClicked.count(), 0);
        QCOMPARE(m_bar->currentTool(), 1);
        QVERIFY(m_window->findChildren<PenPage *>().isEmpty());

        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        QCOMPARE(pen.count(), 1); // still the pen, no toggle
        QVERIFY(m_bar->penButton()->isChecked());
        QCOMPARE(checkedClicked.count(), 1);
        const QList<PenPage *> panels = m_window->findChildren<PenPage *>();
        QCOMPARE(panels.size(), 1);
        PenPage *panel = panels.first();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->size(), QSize(230 * s(), 203 * s()));
        // Centred above the pen button, 16 design pixels above the toolbar.
        const QRect button = m_bar->penButton()->geometry();
        // The panel is a child of the window but positioned in screen coordinates, so the
        // toolbar's position is mapped before comparing. At scale 1, with the window at the screen
        // origin, the panel ends at 900 - 16 = 884 and starts at y 681.
        const QPoint barOnScreen = m_window->mapToGlobal(m_bar->pos());
        QCOMPARE(panel->pos().x(), barOnScreen.x() + button.x() + button.width() / 2 - panel->width() / 2);
        QCOMPARE(panel->pos().y() + panel->height(), barOnScreen.y() - 16 * s());
    }

    void penWhileEraserChosen()
    {
        QTest::mouseClick(m_bar->eraserButton(), Qt::LeftButton);
        // The spies are created after the eraser was chosen, so its own toggle is not counted. One
        // press must then give exactly one "off" and one "on".
        QSignalSpy pen(m_bar, &MainToolBar_MidLeft::penBtnToggled);
        QSignalSpy eraser(m_bar, &MainToolBar_MidLeft::eraserBtnToggled);
        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        QCOMPARE(eraser.count(), 1);
        QCOMPARE(eraser.at(0).at(0).toBool(), false);
        QCOMPARE(pen.count(), 1);
        QCOMPARE(pen.at(0).at(0).toBool(), true);
        QVERIFY(m_window->findChildren<PenPage *>().isEmpty());
        QVERIFY(m_window->findChildren<EarsePage *>().isEmpty());
    }

    void undoRedoAndMove()
    {
        QSignalSpy undo(m_bar, &MainToolBar_MidLeft::undoSignal);
        QSignalSpy redo(m_bar, &MainToolBar_MidLeft::redoSignal);
        QSignalSpy move(m_bar, &MainToolBar_MidLeft::moveBtnToggled);
        QTest::mouseClick(m_bar->undoButton(), Qt::LeftButton);
        QTest::mouseClick(m_bar->redoButton(), Qt::LeftButton);
        QTest::mouseClick(m_bar->redoButton(), Qt::LeftButton);
        QCOMPARE(undo.count(), 1);
        QCOMPARE(redo.count(), 2);
        // Undo and redo are not tools: the move tool stays chosen, and pressing it
        // again changes nothing.
        QTest::mouseClick(m_bar->moveButton(), Qt::LeftButton);
        QCOMPARE(move.count(), 0);
        QVERIFY(m_bar->moveButton()->isChecked());
        QCOMPARE(m_bar->currentTool(), 0);
    }

    // `swatch` and `dot` are the expected button indexes. With sizes 4, 8, 12, 16 a width of 8
    // gives dot 1; a colour or width that is not offered falls back to index 0.
    void penPanelOpensOnCurrentPen_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("swatch");
        QTest::addColumn<int>("dot");
        QTest::newRow("pink, 8") << QColor("#F73859") << 8 << 2 << 1;
        QTest::newRow("black, 16") << QColor("#000000") << 16 << 1 << 3;
        QTest::newRow("edited file: unknown colour and width") << QColor("#123456") << 5 << 0 << 0;
    }
    void penPanelOpensOnCurrentPen()
    {
        QFETCH(QColor, colour);
        QFETCH(int, size);
        QFETCH(int, swatch);
        QFETCH(int, dot);
        // Set before the panel is opened, because it takes its initial choice from these globals.
        e_PenColor = colour;
        e_PenSize = size;
        PenPage *panel = openPenPanel();
        QVERIFY(panel->colourButtons().at(swatch)->isChecked());
        QVERIFY(panel->sizeButtons().at(dot)->isChecked());
        // Opening the panel changes and writes nothing.
        QCOMPARE(e_PenColor, colour);
        // Matters most for the row with width 5: dot 0 is checked, yet the global must not turn
        // into 4.
        QCOMPARE(e_PenSize, size);
        QSettings settings = userSettings();
        QVERIFY(!settings.contains("Pen/color"));
        QVERIFY(!settings.contains("Pen/size"));
    }

    void pickingWritesThePen()
    {
        PenPage *panel = openPenPanel();
        QTest::mouseClick(panel->colourButtons().at(1), Qt::LeftButton);
        QCOMPARE(e_PenColor, QColor("#000000"));
        QCOMPARE(userSettings().value("Pen/color").toString(), QStringLiteral("#000000"));

        QTest::mouseClick(panel->sizeButtons().at(3), Qt::LeftButton);
        QCOMPARE(e_PenSize, 16);
        // The file holds the index in the size list, not the width: 16 is stored as 3.
        QCOMPARE(userSettings().value("Pen/size").toInt(), 3);

        QTest::mouseClick(panel->colourButtons().at(2), Qt::LeftButton);
        // Compared as text, so case counts: the colour is written in lower case although it was
        // given in upper case.
        QCOMPARE(userSettings().value("Pen/color").toString(), QStringLiteral("#f73859"));
        QVERIFY(!panel->colourButtons().at(1)->isChecked());

        // What was written is what the program reads back at its next start.
        e_PenColor = QColor();
        // Both globals are wiped first, so the values checked below can only come from the file,
        // with index 3 turned back into width 16.
        e_PenSize = 0;
        UserSettings::loadIntoGlobals(UserSettings::ensureFile());
        QCOMPARE(e_PenColor, QColor("#F73859"));
        QCOMPARE(e_PenSize, 16);
    }

    void swatchAndDotPainting()
    {
        // Accepts a range of blues because ring pixels may be blended at the edges. The pink
        // swatch fails with blue 89 against red 247, and greys fail because their channels are
        // equal.
        auto isAccent = [](QRgb c) { return qAlpha(c) > 100 && qBlue(c) > qRed(c) + 100; };
        auto render = [](QWidget *w) {
            QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // Leaving out DrawWindowBackground keeps unpainted pixels transparent; with the
            // default flags the background would be filled in and the alpha checks for 0 would
            // fail.
            w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image.convertToFormat(QImage::Format_ARGB32);
        };
        const int k = s();
        CustomPushButton_7 swatch;
        swatch.setCheckable(true);
        swatch.setFixedSize(48 * k, 48 * k);
        swatch.setColor(QColor("#F73859"));
        QImage image = render(&swatch);
        QCOMPARE(QColor(image.pixel(24 * k, 24 * k)), QColor("#F73859"));
        // One design pixel in from the left edge at half height is where the ring passes once the
        // swatch is checked.
        QCOMPARE(qAlpha(image.pixel(k, 24 * k)), 0); // no ring while not chosen
        swatch.setChecked(true);
        image = render(&swatch);
        QVERIFY(isAccent(image.pixel(k, 24 * k)));
        // The white swatch gets a light grey edge on the white panel.
        swatch.setColor(Qt::white);
        image = render(&swatch);
        const QRgb edge = image.pixel(24 * k, 5 * k);
        // Equal red and blue with a value below 0xF0 means a grey visibly darker than white; on
        // failure the message shows the colour found.
        QVERIFY2(qRed(edge) < 0xF0 && qRed(edge) == qBlue(edge), qPrintable(QColor(edge).name()));

        CustomPushButton_8 dot;
        dot.setCheckable(true);
        dot.setFixedSize(24 * k, 24 * k);
        dot.setSize(6 * k);
        image = render(&dot);
        QCOMPARE(QColor(image.pixel(12 * k, 12 * k)), QColor("#888888"));
        QCOMPARE(qAlpha(image.pixel(k, 12 * k)), 0);
        dot.setChecked(true);
        QVERIFY(isAccent(render(&dot).pixel(k, 12 * k)));
    }

    void panelDeletesItselfWhenClosed()
    {
        // QPointer turns null when the panel is destroyed. The deletion may wait for the event
        // loop, hence the polling below.
        QPointer<PenPage> panel = openPenPanel();
        panel->close();
        QTRY_VERIFY(panel.isNull());
    }

    void eraserReleasedShortSlidesBack()
    {
        QSignalSpy clear(m_bar, &MainToolBar_MidLeft::clearSignal);
        EarsePage *page = openEraserPanel();
        QCOMPARE(page->size(), QSize(250 * s(), 72 * s()));
        QCOMPARE(page->handle()->x(), page->trackLeft());
        // At scale 1 this is 250 - 88 - 17 = 145, the furthest x the handle can reach.
        QCOMPARE(page->trackRight(), 250 * s() - 88 * s() - 17 * s());

        dragHandleTo(page, page->trackRight() - 1);
        // Checked straight after the release, before the event loop can advance the animation.
        QCOMPARE(page->slideBackAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE(page->handle()->x(), page->trackLeft());
        QCOMPARE(clear.count(), 0);
        QVERIFY(page->isVisible());
    }

    void eraserReleasedAtTheEndClears()
    {
        QSignalSpy clear(m_bar, &MainToolBar_MidLeft::clearSignal);
        QPointer<EarsePage> page = openEraserPanel();
        // At scale 1 this asks for 185 and the handle stops at 145, which counts as the end.
        dragHandleTo(page, page->trackRight() + 40 * s()); // dragged past the end: held there
        QCOMPARE(clear.count(), 1);
        QTRY_VERIFY(page.isNull());
    }

    void pressDuringSlideDoesNothing()
    {
        QSignalSpy clear(m_bar, &MainToolBar_MidLeft::clearSignal);
        EarsePage *page = openEraserPanel();
        dragHandleTo(page, page->trackRight() - 1);
        QCOMPARE(page->slideBackAnimation()->state(), QAbstractAnimation::Running);

        // Pressing while it slides: the drag does not take hold, the release clears nothing.
        QPushButton *handle = page->handle();
        sendMouse(handle, QEvent::MouseButtonPress, 5);
        // No event loop runs between these events, so the slide cannot move the handle by itself.
        // A drag that took hold would push it to the right end, beyond `before`.
        const int before = handle->x();
        sendMouse(handle, QEvent::MouseMove, 5 + page->width());
        QVERIFY(handle->x() <= before);
        sendMouse(handle, QEvent::MouseButtonRelease, 5);
        // Integer steps reach the left end a frame before the slide ends.
        QTRY_COMPARE(page->slideBackAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(handle->x(), page->trackLeft());
        QCOMPARE(clear.count(), 0);
        QVERIFY(page->isVisible());

        // Once it rests, it can be dragged again.
        dragHandleTo(page, page->trackRight());
        QCOMPARE(clear.count(), 1);
    }

private:
    // Needs a toolbar on which the pen is not chosen yet: the first click chooses it, the second
    // opens the panel. Returns null when no panel was found.
    PenPage *openPenPanel()
    {
        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        QTest::mouseClick(m_bar->penButton(), Qt::LeftButton);
        const QList<PenPage *> panels = m_window->findChildren<PenPage *>();
        return panels.isEmpty() ? nullptr : panels.last();
    }

    // Works like openPenPanel(). The panel can delete itself, so tests that expect this keep the
    // result in a QPointer.
    EarsePage *openEraserPanel()
    {
        QTest::mouseClick(m_bar->eraserButton(), Qt::LeftButton);
        QTest::mouseClick(m_bar->eraserButton(), Qt::LeftButton);
        const QList<EarsePage *> panels = m_window->findChildren<EarsePage *>();
        return panels.isEmpty() ? nullptr : panels.last();
    }

    QWidget *m_window = nullptr;
    // Owned by m_window and destroyed with it; do not delete it separately.
    MainToolBar_MidLeft *m_bar = nullptr;
};

// Creates the QApplication that widgets need before running the tests.
QTEST_MAIN(TestDrawToolBar)
#include "tst_drawtoolbar.moc"
