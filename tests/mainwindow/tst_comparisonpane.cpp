/*
 * Feeds CustomPushButton_4 two-colour pictures and checks how it fits, turns, zooms, drags and
 * selects them. The geometry is checked twice where it matters: as the rectangle the pane reports
 * and as the colours found in a grab of it. The mounting angle and the zoom limits are globals,
 * set afresh before each test. Mouse input is sent directly to the pane where a test needs
 * fractional positions or a pane that is not shown.
 */
#include "app/globals.h"
#include "mainwindow/custompushbutton_4.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Left half red, right half blue, so that turning the picture is visible.
QPixmap twoColourPicture(int width, int height)
{
    // The new image holds undefined pixels, so the two rectangles must cover it fully.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // The right part takes the remainder, so an odd width leaves no gap: 5 splits into 2 and 3.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    painter.end();
    return QPixmap::fromImage(image);
}

// Builds the event by hand because positions such as 103.7 must reach the pane unrounded. Delivery
// is synchronous, so the pane has reacted when this returns.
void sendMouse(QWidget *w, QEvent::Type type, const QPointF &pos, Qt::MouseButton button)
{
    // Follows Qt's rules for mouse events: a release no longer lists its button as held, and a
    // move names no causing button but does list the held ones. A move sent with Qt::NoButton is
    // thus a plain hover.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, w->mapToGlobal(pos.toPoint()), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Each channel may differ by up to 39, which absorbs slight changes from scaling: (255, 30, 0)
// still counts as red, (255, 40, 0) does not.
bool isColour(const QImage &image, int x, int y, QColor colour)
{
    const QColor c = image.pixelColor(x, y);
    return qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
        && qAbs(c.blue() - colour.blue()) < 40;
}
} // namespace

class TestComparisonPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // Runs before each test and data row, which also undoes the 90 degree mounting angle set by
    // fittedAndTurned().
    void init()
    {
        e_defaultAngle = 0;
        e_ZoomFactor = 0.06;
        e_MaxZoomInNum = 22;
        e_MaxZoomOutNum = -5;
    }

    // A 4:3 picture in a 16:9 pane with the camera mounted a quarter turn: the camera
    // pane turns by the mounting angle; a gallery picture's own angle already holds
    // the mounting angle it was taken at. Fitted and centred on black either way;
    // turned clockwise, the picture's left (red) half is on top.
    void fittedAndTurned_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("ownAngle");
        QTest::addColumn<int>("drawingAngle");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("blue");
        // Fitted to a height of 1080, 4000 x 3000 becomes 1440 wide, leaving (1920 - 1440) / 2 =
        // 240 on each side. After a quarter turn, 3000 x 4000 becomes 810 wide, leaving 555.
        const QRect upright(240, 0, 1440, 1080);
        const QRect quarterTurn(555, 0, 810, 1080);
        QTest::newRow("camera: mounting angle") << true << 0 << 90 << quarterTurn << QPoint(960, 100) << QPoint(960, 1000);
        QTest::newRow("picture: no mounting angle") << false << 0 << 0 << upright << QPoint(300, 540) << QPoint(1600, 540);
        QTest::newRow("picture: its own angle") << false << 90 << 90 << quarterTurn << QPoint(960, 100) << QPoint(960, 1000);
    }
    void fittedAndTurned()
    {
        QFETCH(bool, camera);
        QFETCH(int, ownAngle);
        QFETCH(int, drawingAngle);
        QFETCH(QRect, target);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        // Set in each row, so the second row proves that a gallery picture ignores the mounting
        // angle.
        e_defaultAngle = 90;
        CustomPushButton_4 pane;
        // The property holds the text "true" or "false", not a bool.
        pane.setProperty("USE_CAMERA", camera ? "true" : "false");
        pane.setFixedSize(1920, 1080);
        pane.mSetPixmap(twoColourPicture(4000, 3000));
        if (ownAngle)
            pane.setRotateAngle(ownAngle);
        QCOMPARE(pane.drawingAngle(), drawingAngle);
        QCOMPARE(pane.pictureTargetRect(), target);
        const QImage shot = pane.grab().toImage();
        // Samples 10 pixels outside the picture on either side: columns 230 and 1689 for the
        // upright case, 545 and 1374 for the turned one.
        QVERIFY(isColour(shot, target.left() - 10, 540, Qt::black));
        QVERIFY(isColour(shot, target.right() + 10, 540, Qt::black));
        QVERIFY(isColour(shot, red.x(), red.y(), Qt::red));
        QVERIFY(isColour(shot, blue.x(), blue.y(), Qt::blue));
    }

    void zoomStopsAtItsLimitsAndIsDrawnSquared()
    {
        CustomPushButton_4 pane;
        pane.setFixedSize(1920, 1080);
        pane.mSetPixmap(twoColourPicture(1920, 1080));
        // 30 calls go past the limit of 22, so the last 8 must change nothing.
        for (int i = 0; i < 30; ++i)
            pane.zoomIn();
        QCOMPARE(pane.getZoomStep(), 22);
        // The scale is squared and the result rounded: 1920 x 5.3824 = 10334.2 and 1080 x 5.3824 =
        // 5812.99, giving 5813.
        QCOMPARE(pane.pictureTargetRect().size(), QSize(10334, 5813)); // (1 + 22 x 0.06)^2 = 5.38
        // From 22 down to -5 takes 27 steps, so 40 calls run into the lower limit.
        for (int i = 0; i < 40; ++i)
            pane.zoomOut();
        QCOMPARE(pane.getZoomStep(), -5);
        QCOMPARE(pane.pictureTargetRect().size(), QSize(941, 529)); // 0.7^2 = 0.49
        const QImage shot = pane.grab().toImage();
        // The reduced picture is centred and starts near column 490, so column 20 shows background
        // and column 700 the red half.
        QVERIFY(isColour(shot, 20, 540, Qt::black));
        QVERIFY(isColour(shot, 700, 540, Qt::red));
    }

    void dragMovesByWholePixelsAndSurvivesZoomRestore()
    {
        CustomPushButton_4 pane;
        pane.setFixedSize(800, 600);
        pane.mSetPixmap(twoColourPicture(800, 600));
        pane.zoomIn();
        sendMouse(&pane, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
        QVERIFY(pane.isChecked());
        sendMouse(&pane, QEvent::MouseMove, QPointF(103.7, 100), Qt::LeftButton);
        // The distance is cut to whole pixels, 3.7 to 3. The rectangle keeps the pane's size
        // although the picture is zoomed in by one step.
        QCOMPARE(pane.getDisplayRect(), QRect(3, 0, 800, 600));
        sendMouse(&pane, QEvent::MouseMove, QPointF(103.7, 94.2), Qt::LeftButton);
        // Cutting goes towards zero for negative distances as well: 94.2 - 100 = -5.8 becomes -5,
        // not -6.
        QCOMPARE(pane.getDisplayRect(), QRect(3, -5, 800, 600));
        sendMouse(&pane, QEvent::MouseButtonRelease, QPointF(103.7, 94.2), Qt::LeftButton);
        // With no button held, a move must not drag the picture on.
        sendMouse(&pane, QEvent::MouseMove, QPointF(200, 200), Qt::NoButton);
        QCOMPARE(pane.getDisplayRect(), QRect(3, -5, 800, 600));
        pane.zoomRestore();
        QCOMPARE(pane.getZoomStep(), 0);
        // Restoring the zoom resets the step and keeps the dragged offset. At step 0 this picture
        // has exactly the pane's size, so the target is the pane's area moved by (3, -5).
        QCOMPARE(pane.pictureTargetRect(), QRect(3, -5, 800, 600));
    }

    void pressSelectsAndShowsTheButtons()
    {
        QWidget window;
        window.resize(900, 700);
        auto *pane = new CustomPushButton_4(&window);
        pane->setGeometry(0, 0, 800, 600);
        pane->mSetPixmap(twoColourPicture(80, 60));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A right press must not select, so it comes first, while the pane is still unselected.
        QTest::mousePress(pane, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(!pane->isChecked());
        QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(pane->isChecked());
        QVERIFY(pane->scaleButton()->isVisible() && pane->closeButton()->isVisible());
        // The buttons stand side by side in the lower left corner: both at y = 534, the second at
        // x = 10 + 56 = 66.
        QCOMPARE(pane->scaleButton()->geometry(), QRect(10, 600 - 56 - 10, 56, 56));
        QCOMPARE(pane->closeButton()->pos(), QPoint(66, 600 - 56 - 10));
        // An ordinary checkable button would switch off on a second click; here the selection has
        // to stay.
        QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        QVERIFY2(pane->isChecked(), "pressing a selected pane keeps it selected");

        QSignalSpy scaled(pane, &CustomPushButton_4::toScale);
        QSignalSpy closed(pane, &CustomPushButton_4::toClosed);
        QTest::mouseClick(pane->scaleButton(), Qt::LeftButton);
        QCOMPARE(scaled.count(), 1);
        QCOMPARE(scaled.at(0).at(0).toBool(), true);
        // This is the pane's own overload without arguments. It hides the close button and moves
        // the scale button to (40, 464).
        pane->resize();
        QVERIFY(!pane->closeButton()->isVisible());
        QCOMPARE(pane->scaleButton()->pos(), QPoint(40, 600 - 56 - 80));
        // click() works on a hidden button too, so the close signal can still be checked here.
        pane->closeButton()->click();
        QCOMPARE(closed.count(), 1);
    }

    void tipPictureForgetsThePictureAndCannotBeSelected()
    {
        CustomPushButton_4 pane;
        pane.setFixedSize(400, 300);
        pane.mSetPixmap(twoColourPicture(400, 300));
        QPixmap tip(10, 10);
        tip.fill(Qt::green);
        // A tip takes the place of the picture: the target rectangle becomes empty, and the pane
        // stops being checkable, so the press below has no effect.
        pane.mSetTipPixmap(tip);
        QVERIFY(!pane.isCheckable());
        QVERIFY(pane.pictureTargetRect().isEmpty());
        sendMouse(&pane, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
        QVERIFY(!pane.isChecked());
        QVERIFY(isColour(pane.grab().toImage(), 200, 150, Qt::green));
    }

    void cameraPaneCarriesTheMarkAndSelectionTheRedFrame()
    {
        CustomPushButton_4 pane;
        pane.setFixedSize(400, 300);
        pane.mSetPixmap(twoColourPicture(400, 300));
        pane.setChecked(true);
        QImage shot = pane.grab().toImage();
        QVERIFY(isColour(shot, 1, 150, Qt::red));
        // The blue half begins at column 200, so red in the top row there can only come from the
        // frame.
        QVERIFY(isColour(shot, 200, 1, Qt::red));
        pane.setProperty("USE_CAMERA", "true");
        pane.setChecked(false);
        shot = pane.grab().toImage();
        QVERIFY(isColour(shot, 1, 150, Qt::red)); // picture's red half, no frame: compare the mark area
        // The mark's area is cut out with the property on and then off. With picture and selection
        // unchanged, a difference between the two must be the mark.
        const QImage withMark = shot.copy(20, 20, 68, 82);
        pane.setProperty("USE_CAMERA", "false");
        const QImage withoutMark = pane.grab().toImage().copy(20, 20, 68, 82);
        QVERIFY(withMark != withoutMark);
    }
};

QTEST_MAIN(TestComparisonPane)
#include "tst_comparisonpane.moc"
