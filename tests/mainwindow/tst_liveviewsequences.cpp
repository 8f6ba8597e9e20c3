// Camera events as a lesson brings them, one after another, against the real window
// and the simulated cameras: after each sequence the page must be upright as the
// mounting and the teacher's turn say, fitted whole and centred, with the teacher's
// strokes, the right camera ticked in both lists and the right status picture.
// Built for the 1920x1080 and the 3840x2160 screen; expected places are worked
// out from the viewport, so one table serves both.
#include "mainwindowtesthelpers.h"

#include "app/usersettings.h"
#include "camera/getcameraframeworker.h"
#include "canvas/scene.h"
#include "gallery/custompushbutton_2.h"
#include "mainwindow/custompushbutton_4.h"
#include "gallery/custompushbutton_5.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "ui_maintoolbar_right.h"

#include <QGraphicsPixmapItem>
#include <QPainter>

#include <atomic>

using namespace MainWindowTest;

namespace {
// The expectations below rest on these identities: the Doc Stand cameras are shown at 90 degrees
// without any turn by the user, the webcam and the other camera at 0.
const QString kDoc = camera(11, "USB Camera: Doc Stand", "1bcf2289", "1920x1080");
const QString kDocLarge = camera(11, "USB Camera: Doc Stand", "1bcf2289", "3840x2880,3264x2448,1920x1080,1280x720");
const QString kDocDropping = camera(11, "USB Camera: Doc Stand", "1bcf2289", "1920x1080", "drop-after=30");
const QString kWebcam = camera(10, "USB Camera: Webcam", "046d0825", "1280x720");
const QString kOther = camera(12, "USB Camera: Other", "", "1920x1080");

QStringList camerasNamed(const QString &name)
{
    // A name that is not in the map gives an empty list, the same as "none". The map is built at
    // the first call, when the camera strings above already exist.
    static const QMap<QString, QStringList> sets{
        {"none", {}},
        {"doc", {kDoc}},
        {"docLarge", {kDocLarge}},
        {"docDropping", {kDocDropping}},
        {"docDroppingWebcam", {kDocDropping, kWebcam}},
        {"webcam", {kWebcam}},
        {"docWebcam", {kDoc, kWebcam}},
        {"webcamOther", {kWebcam, kOther}},
    };
    return sets.value(name);
}

// Where a picture of this size lies when it is seen at this angle, fitted whole
// into the viewport and centred.
QRect expectedPlace(QSize picture, int angle, QSize viewport)
{
    // A quarter turn swaps the sides before fitting. A 1920x1080 picture at 90 degrees in a
    // 1920x1080 viewport is seen as 1080x1920, so s = min(1.78, 0.5625) = 0.5625; it is shown
    // 607.5x1080 and lies at x = 656.25, rounded to 656, y = 0.
    const QSizeF seen = (qAbs(angle) % 180 == 90) ? QSizeF(picture).transposed() : QSizeF(picture);
    const double s = qMin(viewport.width() / seen.width(), viewport.height() / seen.height());
    const QSizeF shown = seen * s;
    return QRect(qRound((viewport.width() - shown.width()) / 2), qRound((viewport.height() - shown.height()) / 2),
                 qRound(shown.width()), qRound(shown.height()));
}

// Compares the four edges rather than position and size, so rounding may shift each edge by up to
// the slack without failing.
bool near(const QRect &a, const QRect &b, int slack = 2)
{
    return qAbs(a.left() - b.left()) <= slack && qAbs(a.top() - b.top()) <= slack
        && qAbs(a.right() - b.right()) <= slack && qAbs(a.bottom() - b.bottom()) <= slack;
}

// Angles compared as turns: 180 and -180 are the same.
int turn(int degrees)
{
    // The inner remainder lies between -359 and 359, and adding 540 makes it positive, so the
    // result falls in -180 to 179. Both 180 and -180 become -180; 270 and -90 both become -90.
    return ((degrees % 360) + 540) % 360 - 180;
}

// A grey page with a red block in its top-left corner, so that its turn shows.
QPixmap markedPage(QSize size)
{
    // For an 800x600 page the block is 200x150, one quarter of each side, so its centre moves far
    // when the page is turned.
    QPixmap page(size);
    page.fill(Qt::gray);
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, size.width() / 4, size.height() / 4), QColor(255, 0, 0));
    return page;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}
} // namespace

// Runs small scripts of "verb:argument" steps against one real window. run() carries out a step,
// and sequence() compares the end state with the row's columns. The simulated cameras live for the
// whole run, while each test builds its own window and cleanup() destroys it.
class TestLiveViewSequences : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;
    std::unique_ptr<MainWidget> m_window;
    // Atomic because the counting slot runs in whichever thread emits the signal, while the steps
    // reset and read the counter from the test's thread.
    std::atomic<int> m_opens{0};

    GraphicsView *view() const { return liveView(m_window.get())->view(); }
    QWidget *deviceMenu() const { return child<QWidget>(m_window.get(), "menuDeviceList"); }
    ImageMenu *gallery() const { return child<MainToolBar_right>(m_window.get(), "toolbarRight")->imageMenu(); }

    // Ticks in the order of the gallery's camera list, so they can be compared entry by entry with
    // the states of the device menu.
    QList<bool> galleryTicks() const
    {
        QList<bool> ticks;
        for (int i = 0; i < gallery()->cameraItemCount(); ++i)
            ticks << gallery()->cameraItem(i)->isChecked();
        return ticks;
    }

    void openWindow()
    {
        m_window = std::make_unique<MainWidget>(nullptr);
        // Connected before show(), so that an open started by showing the window is counted. The
        // direct connection counts at the moment of the signal, without waiting for this thread's
        // event loop.
        connect(m_window->captureWorker(), &GetCameraFrameWorker::openCameraFinished, this, [this] { ++m_opens; },
                Qt::DirectConnection);
        m_window->show();
    }

    bool showsLivePicture() const { return !liveView(m_window.get())->getPixmap().isNull(); }

    void waitLive()
    {
        // On a timeout the macro returns from this helper only; sequence() notices the failure
        // after the step.
        QTRY_VERIFY_WITH_TIMEOUT(showsLivePicture(), 60000);
    }

    // Where the visible picture lies in the viewport.
    QRect shownPictureRect() const
    {
        // The scene lists its items topmost first, so the first visible pixmap item at z 0 or
        // below is taken, passing over the eraser cursor. Mapping to the viewport gives a polygon,
        // whose bounding box is the upright place of a turned picture. An empty rectangle means no
        // picture was found.
        for (QGraphicsItem *item : view()->scene()->items()) {
            if (qgraphicsitem_cast<QGraphicsPixmapItem *>(item) && item->isVisible() && item->zValue() <= 0
                && item != view()->scene()->eraserCursor())
                return view()->mapFromScene(item->sceneBoundingRect()).boundingRect();
        }
        return QRect();
    }

    // Strokes near the top-left corner of the screen, clear of the status text.
    void ink()
    {
        Scene *scene = view()->scene();
        // Starts from a viewport point, (240, 135) in a 1920x1080 view, and maps it into the
        // scene, so the strokes begin at the same place on screen whatever the current turn or
        // scale.
        const QPointF corner = view()->mapToScene(QPoint(view()->width() / 8, view()->height() / 8));
        scene->setUse(Scene::Pen);
        // Draws three strokes, 12 scene units apart, each ending 80 to the right and 16 down from
        // its start. Every stroke goes through the full start, press, move, release and end order
        // for pointer 0.
        for (int line = 0; line < 3; ++line) {
            const QPoint from = corner.toPoint() + QPoint(0, 12 * line);
            scene->drawStart(0, from);
            scene->drawPressed(0, from);
            for (int i = 1; i <= 8; ++i)
                scene->drawMove(0, from + QPoint(10 * i, 2 * i));
            scene->drawRelease(0);
            scene->drawEnd();
        }
        // Puts the move tool back, so that the steps after this one do not run with the pen
        // active.
        scene->setUse(Scene::Move);
        QVERIFY(scene->strokeCount() > 0);
    }

    // The status text in the middle band of the live view, where no stroke is.
    QString statusInMiddle() const
    {
        CustomLabel *live = liveView(m_window.get());
        // Only the middle third is compared, rows 360 to 719 of a 1080 high view. The strokes
        // start at an eighth of the height and so stay out of it in the unturned view.
        const QRect band(0, live->height() / 3, live->width(), live->height() / 3);
        const QImage shown = live->grab(band).toImage();
        for (const QString &text : statusTexts()) {
            // The status is drawn at full size and then cut to the band, since drawing it at the
            // band's size would lay the text out differently.
            const QImage expected =
                StatusPicture::make(live->size(), text, PublicFunction::getScaling()).copy(band).toImage();
            // Up to 20 differing pixels are tolerated. If no known text matches, the empty result
            // is what the table's empty status column expects.
            if (differingPixels(shown, expected) <= 20)
                return text;
        }
        return QString();
    }

    void checkFittedWhole(int angle, QSize picture)
    {
        // The target is worked out once from the current viewport, while the shown rectangle is
        // read anew at each try, so a picture still being fitted gets time to settle.
        const QRect expected = expectedPlace(picture, angle, view()->viewport()->size());
        QTRY_VERIFY2(near(shownPictureRect(), expected, 2),
                     qPrintable(describe(shownPictureRect()) + " instead of " + describe(expected)));
    }

    void run(const QString &step)
    {
        // The verb ends at the first colon and the rest is the argument: "fitted:90,1920,1080"
        // gives "fitted" and "90,1920,1080". A step without a colon, such as "live", has an empty
        // argument.
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (verb == "cams") {
            m_cameras->set(camerasNamed(arg));
        } else if (verb == "open") {
            // The cameras are set before the window is built, so that its first search already
            // finds them.
            m_cameras->set(camerasNamed(arg));
            openWindow();
        } else if (verb == "live") {
            waitLive();
        } else if (verb == "status") {
            QTRY_COMPARE_WITH_TIMEOUT(statusInMiddle(), arg, 60000);
        } else if (verb == "ink") {
            ink();
        } else if (verb == "right") {
            // Slots are called by name; invokeMethod returns false when there is no slot of that
            // name, which QVERIFY turns into a failure.
            QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRightRotate"));
        } else if (verb == "restore") {
            QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRestoreRotate"));
        } else if (verb == "fitted") { // angle,width,height of the camera picture
            const QStringList v = arg.split(QLatin1Char(','));
            // Waits for the turn first, because the expected rectangle depends on it; comparing
            // through turn() lets equal angles such as 180 and -180 pass.
            QTRY_COMPARE_WITH_TIMEOUT(turn(view()->getRotationAngle()), turn(v.at(0).toInt()), 60000);
            checkFittedWhole(v.at(0).toInt(), QSize(v.at(1).toInt(), v.at(2).toInt()));
        } else if (verb == "restart") {
            // The old window must go first: openWindow() alone would build the new one while the
            // old one still existed.
            m_window.reset();
            openWindow();
        } else if (verb == "leave") {
            // Takes the route used inside the host: the flag is set before the exit call and the
            // window is only hidden. It stays alive, so its strokes can still be counted after
            // "show".
            e_EmbeddedToWhiteBoard = true;
            QVERIFY(QMetaObject::invokeMethod(child<QObject>(m_window.get(), "menuMain"), "exitApplication"));
            m_window->hide();
        } else if (verb == "show") {
            // Reset before show(), so that only opens caused from here on are counted.
            m_opens = 0;
            m_window->show();
        } else if (verb == "choose") { // twice in a row, as a quick double choice
            // Both choices are made without returning to the event loop in between; the row that
            // uses this step expects a single open from the pair.
            m_opens = 0;
            for (int i = 0; i < 2; ++i)
                QVERIFY(QMetaObject::invokeMethod(deviceMenu(), "deviceChanged", Q_ARG(bool, true),
                                                  Q_ARG(int, arg.toInt())));
        } else if (verb == "resolution") {
            // Lines are counted from 0, so "resolution:0" clicks the first entry, which the large
            // document camera's row expects to be 3840x2880.
            const auto lines = menuLines(child<QWidget>(m_window.get(), "menuResolutionList"));
            QVERIFY(arg.toInt() < lines.size());
            lines.at(arg.toInt())->click();
        } else if (verb == "size") {
            const QStringList v = arg.split(QLatin1Char('x'));
            // Measures the camera picture itself, not its size on screen, so fitting and turning
            // do not change the result.
            QTRY_COMPARE(liveView(m_window.get())->getPixmap().size(),
                         QSize(v.at(0).toInt(), v.at(1).toInt()));
        } else if (verb == "wait") {
            // A fixed pause is needed where the test claims that nothing more happens, for
            // instance that no second open follows: there is no state to wait for.
            QTest::qWait(arg.toInt());
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init()
    {
        resetGlobals();
        // The turn is remembered in the settings between windows, as the restart row shows, so
        // without this a row that ends turned would pass its angle on to the next.
        UserSettings::write(UserSettings::ensureFile(), QStringLiteral("Camera/rotation"), 0);
    }
    void cleanup() { m_window.reset(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void sequence_data()
    {
        QTest::addColumn<QStringList>("steps");
        // This is the whole view angle, mounting included: a document camera turned right once
        // ends at 90 + 90 = 180, a webcam turned right once at 0 + 90 = 90.
        QTest::addColumn<int>("angle");        // view angle at the end
        QTest::addColumn<QSize>("picture");    // camera picture shown at the end; empty: none
        QTest::addColumn<bool>("strokesKept");
        QTest::addColumn<QList<bool>>("ticks"); // in the camera menu and the gallery's camera list
        QTest::addColumn<QString>("status");   // status text in the middle of the view; empty: none
        QTest::addColumn<int>("opens");        // capture opens after the last "show" or "choose"; -1: any

        const QSize docPage(1920, 1080);
        const QSize webcamPage(1280, 720);
        // The same camera comes back twice, and the strokes drawn before the first unplugging must
        // still be there at the end, with the page at its mounting angle.
        QTest::newRow("document camera replugged twice")
            << QStringList{"open:doc", "live", "ink", "fitted:90,1920,1080",
                           "cams:none", "status:正在查找设备...", "cams:doc", "live", "fitted:90,1920,1080",
                           "cams:none", "status:正在查找设备...", "cams:doc", "live"}
            << 90 << docPage << true << QList<bool>{true} << QString() << -1;
        QTest::newRow("document camera pulled, ordinary camera plugged")
            << QStringList{"open:doc", "live", "ink", "cams:none", "status:正在查找设备...", "cams:webcam", "live"}
            << 0 << webcamPage << false << QList<bool>{true} << QString() << -1; // the webcam's page is its own
        // The turn made by hand has to survive the unplugging along with the strokes.
        QTest::newRow("ordinary camera turned right, replugged")
            << QStringList{"open:webcam", "live", "ink", "right", "fitted:90,1280,720",
                           "cams:none", "status:正在查找设备...", "cams:webcam", "live"}
            << 90 << webcamPage << true << QList<bool>{true} << QString() << -1;
        // The camera plugged while the window was hidden must not take over: the document camera
        // stays ticked and is opened exactly once after "show".
        QTest::newRow("hidden in the host, a camera plugged meanwhile, shown again")
            << QStringList{"open:doc", "live", "ink", "leave", "cams:docWebcam", "wait:700", "show", "live", "wait:1000"}
            << 90 << docPage << true << QList<bool>{true, false} << QString() << 1;
        // Follows the angle from 90 to 180, back to 90, to 180 again, through a new window that
        // starts at 180, and back to 90. No strokes are drawn, so none are compared.
        QTest::newRow("turn right, restore, restart with the turn remembered, restore")
            << QStringList{"open:doc", "live", "right", "fitted:180,1920,1080", "restore", "fitted:90,1920,1080",
                           "right", "restart", "live", "fitted:180,1920,1080", "restore"}
            << 90 << docPage << false << QList<bool>{true} << QString() << -1;
        // The new picture is larger and has other proportions, 4:3 instead of 16:9, yet both the
        // half turn and the strokes must carry over to it.
        QTest::newRow("resolution changed while turned")
            << QStringList{"open:docLarge", "live", "ink", "right", "fitted:180,1920,1080", "resolution:0",
                           "size:3840x2880"}
            << 180 << QSize(3840, 2880) << true << QList<bool>{true} << QString() << -1;
        QTest::newRow("camera B chosen twice quickly")
            << QStringList{"open:webcamOther", "live", "choose:1", "size:1920x1080", "wait:1000"}
            << 0 << QSize(1920, 1080) << false << QList<bool>{false, true} << QString() << 1;
        // With no other camera the view is left without a picture and the only camera loses its
        // tick, but the strokes and the angle remain.
        QTest::newRow("lost camera alone")
            << QStringList{"open:docDropping", "live", "ink", "status:摄像头打开失败"}
            << 90 << QSize() << true << QList<bool>{false} << QStringLiteral("摄像头打开失败") << -1;
        // No step chooses the webcam; the window has to move to it by itself once the document
        // camera is lost.
        QTest::newRow("lost camera while a second one is plugged")
            << QStringList{"open:docDroppingWebcam", "live", "ink", "size:1280x720"}
            << 0 << webcamPage << false << QList<bool>{false, true} << QString() << -1; // its own page
    }

    void sequence()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, angle);
        QFETCH(QSize, picture);
        QFETCH(bool, strokesKept);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, status);
        QFETCH(int, opens);

        int strokes = 0;
        for (const QString &step : steps) {
            run(step);
            // A failed check inside run() returns only from run(), so it is picked up here and the
            // step that broke the sequence is named.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("at step " + step));
            if (step == "ink")
                strokes = view()->scene()->strokeCount();
        }

        QTRY_COMPARE_WITH_TIMEOUT(turn(view()->getRotationAngle()), turn(angle), 60000);
        // A default QSize is -1x-1 and counts as empty, which is how a row says that no picture
        // may be shown.
        if (picture.isEmpty()) {
            QVERIFY(!showsLivePicture());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(liveView(m_window.get())->getPixmap().size(), picture, 60000);
            checkFittedWhole(angle, picture);
        }
        // False means that the count is not compared, not that the strokes must have gone.
        if (strokesKept)
            QCOMPARE(view()->scene()->strokeCount(), strokes);
        // The device menu may take a moment to follow, but the gallery list is compared at once,
        // so both lists have to change together.
        QTRY_COMPARE_WITH_TIMEOUT(checkedStates(deviceMenu()), ticks, 60000);
        QCOMPARE(galleryTicks(), ticks);
        QCOMPARE(statusInMiddle(), status);
        if (opens >= 0)
            QCOMPARE(m_opens.load(), opens);
        // What a photo would record matches what the screen shows.
        QCOMPARE(turn(e_rotation + e_defaultAngle), turn(angle));
    }

    // After a drag with the move tool, zoom restore brings the picture back to its
    // fitted, centred place.
    void zoomRestoreRecentresAfterADrag()
    {
        run("open:webcam");
        waitLive();
        const QSize page(1280, 720);
        checkFittedWhole(0, page);
        QWidget *port = view()->viewport();
        const QPoint from = port->rect().center();
        // Sends the events straight to the viewport and handles them before returning. A move
        // names no button of its own but reports the left one as held, as Qt does in a drag; the
        // release reports none held.
        const auto send = [port](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, port->mapToGlobal(pos), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(port, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            send(QEvent::MouseMove, from + QPoint(60 * i, 40 * i), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(300, 200), Qt::LeftButton, Qt::NoButton);
        const QRect fitted = expectedPlace(page, 0, port->size());
        // The wide slack of 20 makes sure that the drag really moved the picture, otherwise the
        // restore below would prove nothing.
        QVERIFY2(!near(shownPictureRect(), fitted, 20), qPrintable(describe(shownPictureRect())));
        // Leaves the scale at something other than fitted first, so that the restore has both the
        // zoom and the shift to undo.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onZoomIn"));
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRestoreScale"));
        checkFittedWhole(0, page);
        QCOMPARE(view()->currentScale(), 1.0);
    }

    // Restoring the turn of a gallery picture on the live page turns the picture
    // back to the angle it entered the gallery with, as its thumbnail shows it.
    void restoreTurnsAShownPictureBack()
    {
        run("open:none");
        MainToolBar_right *bar = child<MainToolBar_right>(m_window.get(), "toolbarRight");
        // The page enters the gallery already turned by 90, so restoring has to return to 90 and
        // not to 0.
        bar->addItem(markedPage(QSize(800, 600)), 90);
        bar->imageMenu()->item(0)->click();
        QCOMPARE(liveView(m_window.get())->property("USE_CAMERA").toString(), QStringLiteral("false"));
        QApplication::processEvents();
        const QPointF asEntered = redBlockCentre(liveView(m_window.get())->grab().toImage());
        QVERIFY(asEntered.x() >= 0);
        // Three turns lead from 90 to 360, a quarter turn away from the entry angle. A fourth
        // would bring the block back to its first place and hide a restore that does nothing.
        for (int i = 0; i < 3; ++i)
            QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRightRotate"));
        // Turning the shown picture must leave its entry angle alone, as that is where the restore
        // goes back to.
        QCOMPARE(bar->getInitRotationAngleWithId(0), 90);
        QApplication::processEvents();
        QVERIFY(QLineF(redBlockCentre(liveView(m_window.get())->grab().toImage()), asEntered).length() > 50);
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRestoreRotate"));
        QPixmap recorded;
        int angle = 0;
        // The gallery's own record is checked as well as the screen; angle starts at 0, so the 90
        // can only come from this call.
        bar->getPixmap(0, &recorded, &angle);
        QCOMPARE(angle, 90);
        QApplication::processEvents();
        const QPointF restored = redBlockCentre(liveView(m_window.get())->grab().toImage());
        QVERIFY2(QLineF(restored, asEntered).length() < 3,
                 qPrintable(QStringLiteral("red block at %1,%2 instead of %3,%4")
                                .arg(restored.x()).arg(restored.y()).arg(asEntered.x()).arg(asEntered.y())));
    }

    // A pane's enlarge button fills the comparison area and gives the grid back as
    // it was; its close button un-ticks what it shows, picture or camera.
    void paneEnlargesCollapsesAndCloses()
    {
        run("open:webcam");
        waitLive();
        MainToolBar_right *bar = child<MainToolBar_right>(m_window.get(), "toolbarRight");
        bar->addItem(markedPage(QSize(800, 600)), 0);
        bar->addItem(markedPage(QSize(640, 480)), 0);
        bar->form()->pContrast->click();
        bar->imageMenu()->item(0)->click();
        bar->imageMenu()->item(1)->click();
        QList<CustomPushButton_4 *> panes = m_window->displayPanes();
        // One pane for the camera, which comes first, and one for each of the two ticked pictures.
        QCOMPARE(panes.size(), 3);
        CustomPushButton_4 *picturePane = panes.at(1);
        // Selects the pane, so that the turn and the zoom below act on it. They give it values of
        // its own, which makes a lost setting show after collapsing.
        picturePane->setChecked(true);
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onRightRotate"));
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onZoomIn"));
        QApplication::processEvents();
        QList<QRect> grid;
        QList<int> angles, zooms;
        for (CustomPushButton_4 *pane : panes) {
            grid << pane->geometry();
            angles << pane->getRotateAngle();
            zooms << pane->getZoomStep();
        }

        const QRect pictureInGrid = picturePane->pictureTargetRect();
        picturePane->scaleButton()->click();
        QApplication::processEvents();
        QVERIFY(picturePane->isScaled());
        // Each side must grow to more than 1.9 times its grid size, which leaves a little room for
        // spacing. The multiplication comes first because 19 / 10 alone would be 1 in integers.
        QVERIFY(picturePane->width() > grid.at(0).width() * 19 / 10);
        QVERIFY(picturePane->height() > grid.at(0).height() * 19 / 10);
        QVERIFY(!panes.at(0)->isVisible() && !panes.at(2)->isVisible());
        QVERIFY(picturePane->pictureTargetRect().width() > pictureInGrid.width() * 3 / 2);

        picturePane->scaleButton()->click(); // 收起
        QApplication::processEvents();
        QVERIFY(!picturePane->isScaled());
        for (int i = 0; i < panes.size(); ++i) {
            QVERIFY(panes.at(i)->isVisible());
            QCOMPARE(panes.at(i)->geometry(), grid.at(i));
            QCOMPARE(panes.at(i)->getRotateAngle(), angles.at(i));
            QCOMPARE(panes.at(i)->getZoomStep(), zooms.at(i));
        }

        // Closing the picture pane un-ticks its picture in the gallery.
        QVERIFY(bar->imageMenu()->item(0)->isChecked());
        picturePane->closeButton()->click();
        QVERIFY(!bar->imageMenu()->item(0)->isChecked());
        QCOMPARE(m_window->displayPanes().size(), 2);
        // Only the pointer is looked up in the list; the closed pane itself is no longer read.
        QVERIFY(!m_window->displayPanes().contains(picturePane));

        // Closing the camera pane un-binds the camera as un-ticking it does.
        CustomPushButton_4 *cameraPane = m_window->displayPanes().at(0);
        QCOMPARE(cameraPane->property("USE_CAMERA").toString(), QStringLiteral("true"));
        cameraPane->closeButton()->click();
        // Waits, because the capture may end some time after the click that closes the pane.
        QTRY_VERIFY(!m_window->captureWorker()->isRunning());
        QCOMPARE(galleryTicks(), QList<bool>{false});
        for (CustomPushButton_4 *pane : m_window->displayPanes())
            QCOMPARE(pane->property("USE_CAMERA").toString(), QStringLiteral("false"));
        QVERIFY(onComparisonPage(m_window.get()));
    }
};

QTEST_MAIN(TestLiveViewSequences)
#include "tst_liveviewsequences.moc"
