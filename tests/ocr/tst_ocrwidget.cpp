// The selection overlay: handle and drag arithmetic, the mouse, the tip and the
// bar, and a whole run against the stand-in service, including an abandoned one.
#include "app/publicfunction.h"
#include "ocr/ocrselectiongeometry.h"
#include "ocr/ocrthread.h"
#include "ocr/ocrtoolbar.h"
#include "ocr/ocrwidget.h"
#include "standinservice.h"
#include "textpage.h"
#include "widgets/custompushbutton.h"
#include "widgets/custompushbutton_6.h"
#include "widgets/customwidget_2.h"
#include "widgets/messagebox_tip.h"

#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using G = OcrSelectionGeometry;

namespace {
// The causing button is fixed to the left one, while buttons is the state after the event, so a
// release passes Qt::NoButton. sendEvent runs the handler before it returns, so a test can check
// the overlay on the next line without waiting.
void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Presses, moves through the midpoint and the end, then releases. With from equal to to no move is
// sent at all. Both ends belong to the resulting rectangle, so a w x h selection needs an end at
// from + (w - 1, h - 1).
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    if (from != to) {
        send(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(w, QEvent::MouseMove, to, Qt::LeftButton);
    }
    send(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QString minSizeTip()
{
    // One arg() call fills both %1 places, so the text follows the screen scale in width and
    // height alike.
    return QStringLiteral("识别区域不能小于%1x%1").arg(S(40));
}
} // namespace

// The first group calls the static geometry functions with plain design numbers. The second drives
// a shown overlay, where lengths go through S() so that the tests hold at other screen scales. The
// temporary directory lives as long as the test object, so the settings files outlast the overlays
// that use them.
class TestOcrWidget : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    void useDeployment(const QString &baseUrl, int requestTimeoutMs)
    {
        // The time in the name gives each call a file of its own, so keys from an earlier test are
        // not mixed in.
        const QString ini = m_dir.filePath(QStringLiteral("deploy-%1.ini").arg(QDateTime::currentMSecsSinceEpoch()));
        {
            // The inner scope matters: QSettings writes its file at the latest when it is
            // destroyed, so the file is complete before the environment variable names it.
            QSettings settings(ini, QSettings::IniFormat);
            // With the engine fixed to cloud, a failing service is not replaced by local
            // recognition, which would blur what the overlay tests see.
            settings.setValue("Ocr/engine", "cloud");
            settings.setValue("Ocr/baseUrl", baseUrl);
            settings.setValue("Ocr/apiKey", StandInService::kApiKey);
            settings.setValue("Ocr/secretKey", StandInService::kSecretKey);
            settings.setValue("Ocr/requestTimeoutMs", requestTimeoutMs);
        }
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
    }

private slots:
    // A resource linked in from a static library can be left out unless it is named like this; the
    // macro must stand outside any namespace.
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // Qt Test calls this after each test function and each data row, failed ones too, so the
    // variable does not leak into the next test.
    void cleanup() { qunsetenv("ZOVOZ_DEPLOY_CONFIG"); }

    // ---- arithmetic, at design scale ----

    void handlesAreCentredSquares()
    {
        // A QRect built from two points includes both: x runs 100..299 and y 200..349, so this is
        // 200 x 150.
        const QRect selection(QPoint(100, 200), QPoint(299, 349));
        const G::Handles h = G::handles(selection, 16);
        QCOMPARE(h[0], QRect(QPoint(93, 193), QPoint(108, 208)));  // centre - 7 .. centre + 8
        QCOMPARE(h[3].center(), QPoint(299, 349));
        QCOMPARE(h[5].center(), QPoint(199, 200));
        QCOMPARE(h[7].center(), QPoint(199, 349));
        QCOMPARE(h[4].center(), QPoint(100, 274));
        // An even side has no middle pixel, and the spare one goes right and below: 50 - 15 = 35
        // on the near side, 50 + 16 = 66 on the far side, 32 pixels together.
        QCOMPARE(G::handleSquare(QPoint(50, 50), 32), QRect(35, 35, 32, 32));
    }

    // Modes 0 to 7 are the indexes of G::handles(): top-left, top-right, bottom-left,
    // bottom-right, then the middles of the left, top, right and bottom edges. The other two modes
    // move the selection or start a new one.
    void dragModeAt_data()
    {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("mode");
        const QRect s(QPoint(100, 100), QPoint(499, 399));
        QTest::newRow("empty selection") << QRect() << QPoint(100, 100) << G::kNewMode;
        // 28 pixels off in x and in y is about 39.6 in a straight line, just within the reach of
        // 40, so the corner wins over moving although the point lies inside.
        QTest::newRow("top-left corner, inside") << s << QPoint(128, 128) << 0;
        // 539 - 499 = 40, so the reach includes its own limit.
        QTest::newRow("exactly 40 from a corner") << s << QPoint(539, 100) << 1;
        // The nearest handles are the top-left corner, 41 across and 70 down, and the left middle,
        // 41 across and 79 up. Both are out of reach, so the press moves the selection.
        QTest::newRow("41 from every handle, inside") << s << QPoint(141, 170) << G::kMoveMode;
        QTest::newRow("bottom-left") << s << QPoint(90, 410) << 2;
        QTest::newRow("bottom-right") << s << QPoint(520, 420) << 3;
        QTest::newRow("left middle") << s << QPoint(80, 250) << 4;
        QTest::newRow("top middle") << s << QPoint(300, 70) << 5;
        QTest::newRow("right middle") << s << QPoint(530, 249) << 6;
        QTest::newRow("bottom middle") << s << QPoint(299, 430) << 7;
        QTest::newRow("inside") << s << QPoint(300, 250) << G::kMoveMode;
        QTest::newRow("outside") << s << QPoint(800, 800) << G::kNewMode;
        // On a small selection every press near it grabs a handle, corners first.
        QTest::newRow("small selection") << QRect(200, 200, 41, 41) << QPoint(220, 220) << 0;
    }
    // The last row shows that order beats distance: on a 41 x 41 selection the centre is 20 pixels
    // from the left middle and about 28 from the top-left corner, yet the corner is chosen.
    void dragModeAt()
    {
        QFETCH(QRect, selection);
        QFETCH(QPoint, point);
        QFETCH(int, mode);
        QCOMPARE(G::dragModeAt(selection, point, 40), mode);
    }

    // The selection is x 100..499, y 100..399 and the minimum m is 40. A dragged edge stops m
    // short of the opposite one, which stays put: 499 - 40 = 459 for the left, 399 - 40 = 359 for
    // the top, 100 + 40 = 140 for the right or bottom. As both ends count, the smallest result is
    // 41 pixels wide.
    void dragged_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        const QPoint tl(100, 100), br(499, 399);
        QTest::newRow("top-left past the far corner") << 0 << QPoint(900, 900) << QRect(QPoint(459, 359), br);
        // 458 is one pixel before the stop at 459, so the corner follows the pointer unclamped.
        QTest::newRow("top-left to 41 px") << 0 << QPoint(458, 358) << QRect(QPoint(458, 358), br);
        QTest::newRow("top-right") << 1 << QPoint(10, 380) << QRect(QPoint(100, 359), QPoint(140, 399));
        QTest::newRow("bottom-left") << 2 << QPoint(50, 450) << QRect(QPoint(50, 100), QPoint(499, 450));
        QTest::newRow("bottom-right grows") << 3 << QPoint(600, 500) << QRect(tl, QPoint(600, 500));
        // A middle handle uses one coordinate of the pointer; the y of 0 leaves top and bottom
        // alone.
        QTest::newRow("left edge clamps") << 4 << QPoint(470, 0) << QRect(QPoint(459, 100), br);
        QTest::newRow("left edge at m + 1") << 4 << QPoint(459, 0) << QRect(QPoint(459, 100), br);
        QTest::newRow("top edge") << 5 << QPoint(0, 20) << QRect(QPoint(100, 20), br);
        QTest::newRow("right edge clamps") << 6 << QPoint(0, 0) << QRect(tl, QPoint(140, 399));
        QTest::newRow("bottom edge clamps") << 7 << QPoint(0, 0) << QRect(tl, QPoint(499, 140));
        // A move keeps the size and is not held to the screen: 100 - 350 = -250 and 100 + 50 =
        // 150.
        QTest::newRow("move, off screen") << G::kMoveMode << QPoint(-350, 50) << QRect(QPoint(-250, 150), QSize(400, 300));
        // The rectangle is put in order when the pointer goes up and left of the press. It is 31 x
        // 21, below the minimum, so a new selection is not clamped while it is drawn.
        QTest::newRow("new, upwards") << G::kNewMode << QPoint(20, 30) << QRect(QPoint(20, 30), QPoint(50, 50));
    }
    void dragged()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, to);
        QFETCH(QRect, expected);
        const QRect s(QPoint(100, 100), QPoint(499, 399));
        // For a move the press differs from the fourth argument, (0, 0), on purpose. The expected
        // shift of (-350, 50) is counted from that argument; counted from the press it would be
        // (-400, 50).
        const QPoint press = mode == G::kNewMode ? QPoint(50, 50) : QPoint(50, 0);
        QCOMPARE(G::dragged(s, mode, press, QPoint(0, 0), to, 40), expected);
    }

    void toolBarPosition_data()
    {
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("room below") << QRect(QPoint(100, 100), QPoint(499, 399)) << QPoint(299 - 68, 399 + 22 + 1);
        // The bar starts at 975 + 23 = 998 and its 82 rows end at 1079, the last row of a 1080
        // screen. One row lower and it would not fit.
        QTest::newRow("just enough room") << QRect(QPoint(100, 100), QPoint(499, 1079 - 104)) << QPoint(231, 1079 - 104 + 23);
        // With no room below, the bar moves inside: it covers 976..1057 and so keeps the gap of 22
        // above the selection's bottom at 1079.
        QTest::newRow("touching the bottom") << QRect(QPoint(100, 900), QPoint(499, 1079))
                                             << QPoint(231, 1079 - 22 - 82 + 1);
    }
    void toolBarPosition()
    {
        QFETCH(QRect, selection);
        QFETCH(QPoint, position);
        QCOMPARE(G::toolBarPosition(selection, QSize(136, 82), 1080, 22), position);
    }

    // ---- the overlay on the screen ----

    void startsEmptyOverTheScreen()
    {
        OCRWidget overlay(nullptr);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QCOMPARE(overlay.geometry(), QGuiApplication::primaryScreen()->geometry());
        QVERIFY(overlay.windowFlags() & Qt::Tool);
        QVERIFY(overlay.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(G::isEmpty(overlay.selection()));
        QVERIFY(!overlay.toolBar()->isVisible());
        QCOMPARE(overlay.toolBar()->size(), QSize(S(136), S(82)));
        QCOMPARE(overlay.rectMinSize(), S(40));
        // The veil is drawn, with the prompt.
        const QImage grabbed = overlay.grab().toImage();
        // grab() paints into a pixmap of its own, so the alpha can be read before anything on the
        // screen is blended with it.
        QCOMPARE(qAlpha(grabbed.pixel(5, 5)), 150);
    }

    // Width and height are each tried one pixel short with the other ample, so a check of the area
    // or of one side alone would fail here. The minimum itself is accepted.
    void tooSmallSelectionsAreRefused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("short drag") << QSize(S(12), S(12)) << false;
        QTest::newRow("one short in width") << QSize(S(40) - 1, S(200)) << false;
        QTest::newRow("one short in height") << QSize(S(200), S(40) - 1) << false;
        QTest::newRow("minimum") << QSize(S(40), S(40)) << true;
    }
    void tooSmallSelectionsAreRefused()
    {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        OCRWidget overlay(nullptr);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        const QPoint from(S(300), S(300));
        drag(&overlay, from, from + QPoint(size.width() - 1, size.height() - 1));
        QCOMPARE(!G::isEmpty(overlay.selection()), accepted);
        QCOMPARE(overlay.toolBar()->isVisible(), accepted);
        // The tip and the bar exclude each other: a refused drag shows the tip and leaves no
        // selection, an accepted one shows the bar.
        QCOMPARE(overlay.tip()->isVisible(), !accepted);
        if (!accepted) {
            QCOMPARE(overlay.tip()->textLabel()->text(), minSizeTip());
            QCOMPARE(overlay.tip()->y(), (overlay.height() - overlay.tip()->height()) / 2 + S(50));
        } else {
            QCOMPARE(overlay.selection(), QRect(from, size));
        }
        QCOMPARE(overlay.dragMode(), G::kNewMode);
    }

    // Before any region is dragged, every usual way out leaves the overlay; a plain
    // click once a region exists starts afresh instead.
    void leavingBeforeAnyRegion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("withRegion");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Escape") << "escape" << false << true;
        QTest::newRow("right click") << "right" << false << true;
        QTest::newRow("plain click") << "click" << false << true;
        QTest::newRow("right click with a region") << "right" << true << true;
        QTest::newRow("plain click with a region") << "click" << true << false;
    }
    void leavingBeforeAnyRegion()
    {
        QFETCH(QString, how);
        QFETCH(bool, withRegion);
        QFETCH(bool, leaves);
        // An overlay that leaves deletes itself, so it has to be on the heap; the QPointer turns
        // null when that has happened.
        QPointer<OCRWidget> overlay = new OCRWidget(nullptr);
        QSignalSpy hidden(overlay.data(), &OCRWidget::hideSignal);
        overlay->show();
        QVERIFY(QTest::qWaitForWindowExposed(overlay.data()));
        if (withRegion)
            drag(overlay.data(), QPoint(S(300), S(300)), QPoint(S(600), S(500)));
        // This point is well outside the region and out of reach of its handles, so a press here
        // neither moves nor resizes it.
        const QPoint elsewhere(S(100), S(800));
        if (how == "escape") {
            QTest::keyClick(overlay.data(), Qt::Key_Escape);
        } else if (how == "right") {
            // Built by hand because send() knows the left button alone. No release follows, so the
            // press by itself must close the overlay.
            QMouseEvent press(QEvent::MouseButtonPress, elsewhere, overlay->mapToGlobal(elsewhere), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(overlay.data(), &press);
        } else {
            // One pixel of travel still has to count as a plain click, so a slightly shaky hand
            // does not get the size tip.
            drag(overlay.data(), elsewhere, elsewhere + QPoint(1, 0));
        }
        QCOMPARE(hidden.count(), leaves ? 1 : 0);
        if (leaves) {
            // The signal has been counted already, but the deletion may wait for the event loop,
            // which QTRY_VERIFY keeps running.
            QTRY_VERIFY(overlay.isNull());
        } else {
            QVERIFY(overlay->isVisible());
            QVERIFY(G::isEmpty(overlay->selection()));
            // In this row the overlay stays, so the test has to free it.
            delete overlay.data();
        }
    }

    // Without a compositor a translucent window is black: given the picture it
    // opens over, the overlay paints the veil on it, and the region shows clear.
    void veilOverTheGivenPicture()
    {
        QImage page(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        page.fill(QColor(250, 250, 240));
        OCRWidget overlay(nullptr);
        overlay.setBackground(QPixmap::fromImage(page));
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        const QRect region(S(300), S(300), S(400), S(200));
        drag(&overlay, region.topLeft(), region.bottomRight());
        QCOMPARE(overlay.selection(), region);
        // Gives the window system time to put the painted region on the screen before it is read
        // back.
        QTest::qWait(50);
        // What the X server shows, not what the widget would paint into a buffer.
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QColor veiled = screen.pixelColor(S(100), S(100));
        // If the veil is black, its alpha of 150 leaves 105/255 of the page: 250 * 105 / 255 is
        // about 103, and the limits leave room around that.
        QVERIFY2(veiled.red() > 80 && veiled.red() < 130, qPrintable(veiled.name()));
        QCOMPARE(screen.pixelColor(region.center()), QColor(250, 250, 240));
    }

    void handlesResizeAndBarFollows()
    {
        OCRWidget overlay(nullptr);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        const int h = overlay.height();
        // Ending on the last row of the screen leaves no room for the bar below the selection.
        drag(&overlay, QPoint(S(400), S(300)), QPoint(S(800), h - 1));
        QVERIFY(overlay.toolBar()->isVisible());
        // At the bottom of the screen the bar goes inside the selection.
        QCOMPARE(overlay.toolBar()->geometry().bottom(), h - 1 - S(22));
        QVERIFY(overlay.selection().contains(overlay.toolBar()->geometry()));

        // A press inside the selection but near the top-left handle resizes.
        const QRect before = overlay.selection();
        // S(20) in both directions is about 28 design pixels from the corner, within the reach of
        // 40, so this resizes and does not move.
        send(&overlay, QEvent::MouseButtonPress, before.topLeft() + QPoint(S(20), S(20)), Qt::LeftButton);
        QCOMPARE(overlay.dragMode(), 0);
        QVERIFY(!overlay.toolBar()->isVisible());
        send(&overlay, QEvent::MouseMove, QPoint(overlay.width() - 1, h - 1), Qt::LeftButton);
        // The pointer went past the fixed bottom-right corner, so the top-left stops S(40) before
        // it and the rectangle does not turn over.
        QCOMPARE(overlay.selection(), QRect(before.bottomRight() - QPoint(S(40), S(40)), before.bottomRight()));
        send(&overlay, QEvent::MouseButtonRelease, QPoint(overlay.width() - 1, h - 1), Qt::NoButton);
        QVERIFY(overlay.toolBar()->isVisible());

        // Moving the whole rectangle.
        const QRect small = overlay.selection();
        // The press lies far from the small rectangle in the lower part of the screen, so it
        // begins a new one.
        drag(&overlay, QPoint(S(100), S(100)), QPoint(S(400), S(300)));
        QVERIFY(overlay.selection() != small); // a new rectangle, drawn elsewhere
        const QRect drawn = overlay.selection();
        // The centre of this rectangle is S(100) or more from its handles, so the drag moves it.
        drag(&overlay, drawn.center(), drawn.center() + QPoint(S(10), S(20)));
        QCOMPARE(overlay.selection(), drawn.translated(S(10), S(20)));
    }

    void cancelBeforeRunDeletesTheOverlay()
    {
        QPointer<OCRWidget> overlay = new OCRWidget(nullptr);
        QSignalSpy hidden(overlay.data(), &OCRWidget::hideSignal);
        overlay->show();
        QVERIFY(QTest::qWaitForWindowExposed(overlay.data()));
        drag(overlay.data(), QPoint(S(300), S(300)), QPoint(S(600), S(500)));
        overlay->toolBar()->cancelButton()->click();
        QCOMPARE(hidden.count(), 1);
        // Hiding is immediate and deletion comes later, so the screen is free as soon as the
        // button has been clicked.
        QVERIFY(!overlay->isVisible());
        QTRY_VERIFY(overlay.isNull());
    }

    void runShowsTheBusyCardThenTheLines()
    {
        StandInService service({"--line", "第一行", "--line", "second line"});
        QVERIFY(service.isRunning());
        // The time limit is as long as the wait below, so a slow machine does not end the run
        // early.
        useDeployment(service.baseUrl(), 120000);
        OCRWidget overlay(nullptr);
        QSignalSpy started(&overlay, &OCRWidget::startOCR);
        QSignalSpy result(&overlay, &OCRWidget::ocrResultSinal);
        overlay.show();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        drag(&overlay, QPoint(S(300), S(300)), QPoint(S(700), S(500)));
        // The overlay does not take the picture itself: it emits startOCR with the chosen
        // rectangle and waits for recvOCRPixmap(). The test plays the part of the receiver in
        // between.
        overlay.toolBar()->startButton()->click();
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.at(0).at(0).toRect(), overlay.selection());
        QVERIFY(overlay.isBusy());
        QVERIFY(!overlay.toolBar()->isVisible());
        // Busy: the mouse no longer changes anything.
        const QRect chosen = overlay.selection();
        // Without the busy state this drag would start a new selection, and the picture to come
        // would no longer match the region.
        drag(&overlay, QPoint(10, 10), QPoint(S(900), S(900)));
        QCOMPARE(overlay.selection(), chosen);

        overlay.recvOCRPixmap(QPixmap::fromImage(renderTextPage({"x"}, chosen.size(), {})));
        QVERIFY(overlay.busyCard());
        QVERIFY(overlay.busyCard()->isVisible());
        QCOMPARE(overlay.busyCard()->tip(), QStringLiteral("正在识别"));
        QCOMPARE(overlay.busyCard()->geometry().center(), overlay.rect().center());
        // The wait runs the event loop, which the result from the worker's thread needs to get
        // here.
        QVERIFY(result.wait(120000));
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.at(0).at(0).toStringList(), (QStringList{"第一行", "second line"}));
        // A second picture does not start a second run.
        overlay.recvOCRPixmap(QPixmap(10, 10));
        // A QThread counts as running as soon as start() returns, so a second run would show up at
        // once.
        QVERIFY(!overlay.ocrThread()->isRunning());
    }

    void abandonedRunShowsToolbarsAtOnceAndNoResult()
    {
        StandInService service({"--ocr-mode", "hang", "--line", "x"});
        QVERIFY(service.isRunning());
        // The limit has to stay well below the five seconds QTRY_VERIFY waits by default, because
        // the overlay is deleted after the run has ended.
        useDeployment(service.baseUrl(), 1500);
        QPointer<OCRWidget> overlay = new OCRWidget(nullptr);
        QSignalSpy hidden(overlay.data(), &OCRWidget::hideSignal);
        QSignalSpy result(overlay.data(), &OCRWidget::ocrResultSinal);
        overlay->show();
        QVERIFY(QTest::qWaitForWindowExposed(overlay.data()));
        drag(overlay.data(), QPoint(S(300), S(300)), QPoint(S(700), S(500)));
        overlay->toolBar()->startButton()->click();
        overlay->recvOCRPixmap(QPixmap::fromImage(renderTextPage({"x"}, QSize(400, 200), {})));
        // Makes sure a run is really under way; otherwise the close button would be tried on an
        // idle overlay.
        QVERIFY(overlay->ocrThread()->isRunning());

        overlay->busyCard()->closeButton()->click();
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!overlay->isVisible());
        // The run ends by its time limit; the overlay then goes away silently.
        QTRY_VERIFY(overlay.isNull());
        // The spy keeps its own record, so it can still be read after the overlay is gone.
        QCOMPARE(result.count(), 0);
    }
};

QTEST_MAIN(TestOcrWidget)
#include "tst_ocrwidget.moc"
