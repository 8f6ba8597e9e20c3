// The camera state machine end to end: the real device watcher, resolution
// enumerator and capture worker on the simulated cameras, the window under Xvfb.
#include "mainwindowtesthelpers.h"

#include "camera/camerathreads.h"
#include "canvas/pathitem.h"
#include "canvas/scene.h"
#include "camera/getcameraframeworker.h"
#include "gallery/gallerymodel.h"
#include "gallery/maintoolbar_right.h"
#include "mainwindow/statustexts.h"
#include "mainwindow/toolbars/maintoolbar_midright.h"
#include "widgets/messagebox_tip.h"

#include <QLabel>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace MainWindowTest;

namespace {
const QString kLargeSizes = QStringLiteral("3840x2880,3264x2448,1920x1080,1280x720");

// How the simulated page lies in a grab: the corner of its red block and the side
// its TOP arrow points to, within the page's paper.
struct PageMarks
{
    QString redCorner; // "top-left", "top-right", ...
    QString arrowSide; // "top", "right", "bottom", "left"
};

PageMarks pageMarks(const QImage &grab)
{
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    QRect paper;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235)
                paper |= QRect(x, y, 1, 1);
        }
    }
    PageMarks marks;
    const QPointF red = redBlockCentre(image);
    if (paper.isEmpty() || red.x() < 0)
        return marks;
    const QPointF middle = QRectF(paper).center();
    marks.redCorner = QString(red.y() < middle.y() ? "top-" : "bottom-") + (red.x() < middle.x() ? "left" : "right");
    const int w = paper.width();
    const int h = paper.height();
    const QList<QPair<QString, QRect>> strips = {
        {"top", QRect(paper.left() + w * 2 / 5, paper.top(), w / 5, h / 8)},
        {"bottom", QRect(paper.left() + w * 2 / 5, paper.bottom() - h / 8, w / 5, h / 8)},
        {"left", QRect(paper.left(), paper.top() + h * 2 / 5, w / 8, h / 5)},
        {"right", QRect(paper.right() - w / 8, paper.top() + h * 2 / 5, w / 8, h / 5)}};
    int most = 0;
    for (const auto &[side, strip] : strips) {
        int dark = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 60;
        if (dark > most) {
            most = dark;
            marks.arrowSide = side;
        }
    }
    return marks;
}

QString describe(const PageMarks &marks)
{
    return marks.redCorner + QLatin1Char('/') + marks.arrowSide;
}

QRect strokesOnScreen(GraphicsView *view)
{
    QRectF bounds;
    for (PathItem *item : view->scene()->strokeItems())
        bounds |= item->sceneBoundingRect();
    return view->mapFromScene(bounds).boundingRect();
}
} // namespace

class TestMainWidgetCamera : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> startWith(const QStringList &cameras)
    {
        m_cameras->set(cameras);
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        return window;
    }
    static void waitLive(MainWidget *window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(window)->getPixmap().isNull(), 60000);
    }
    // New pictures keep coming from the capture the window has now (it may have
    // been replaced since the test last looked).
    static void waitForLiveFrames(MainWidget *window, int count)
    {
        QImage last;
        int seen = 0;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     const QImage now = window->captureWorker()->currentLiveFrame().picture();
                                     if (!now.isNull() && now.cacheKey() != last.cacheKey()) {
                                         last = now;
                                         ++seen;
                                     }
                                     return seen >= count;
                                 }()),
                                 60000);
    }
    static QWidget *deviceMenu(MainWidget *w) { return child<QWidget>(w, "menuDeviceList"); }
    static QWidget *resolutionMenu(MainWidget *w) { return child<QWidget>(w, "menuResolutionList"); }
    static QAbstractButton *photoButton(MainWidget *w)
    {
        return child<QAbstractButton>(child<QWidget>(w, "toolBarMidRight"), "pTackPhoto");
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void documentCameraPreferred()
    {
        auto window = startWith({camera(10, "USB Camera: Webcam", "046d0825", "1280x720"),
                                 camera(11, "USB Camera: Doc Stand", "1bcf2289", "1920x1080")});
        waitLive(window.get());
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video11"));
        QCOMPARE(e_defaultAngle, 90);
        QCOMPARE(lineTexts(deviceMenu(window.get())), (QStringList{"Webcam", "Doc Stand"}));
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), (QList<bool>{false, true}));
    }

    // The capture makes the picture the screen needs: the document camera's 4K frame
    // arrives scaled to the fitted size and already turned, while a photo is still
    // the whole frame. An MJPEG camera alike.
    void liveViewGetsDisplayPictures_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::newRow("raw") << QString();
        QTest::newRow("mjpeg") << QStringLiteral("mjpeg");
    }
    void liveViewGetsDisplayPictures()
    {
        QFETCH(QString, behaviour);
        auto window = startWith({camera(11, "USB Camera: Doc Stand", "1bcf2289", "3840x2880", behaviour)});
        GetCameraFrameWorker *worker = window->captureWorker();
        // Connected before the camera opens (that needs the event loop): the very
        // first frame, made before the view has painted one, is already fitted.
        LiveFrame first;
        int frames = 0;
        QObject receiver;
        connect(worker, &GetCameraFrameWorker::newLiveFrame, &receiver, [&](const LiveFrame &frame) {
            ++frames;
            if (first.isNull())
                first = frame;
        }, Qt::QueuedConnection);
        // Not waitLive(): asking for the shown picture converts that frame whole.
        QTRY_VERIFY_WITH_TIMEOUT(liveView(window.get())->showsVideo(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!first.isNull(), 60000);
        QVERIFY(!first.pictureIsFullFrame());
        QCOMPARE(first.angle(), 90);
        QTRY_VERIFY_WITH_TIMEOUT(!worker->currentLiveFrame().pictureIsFullFrame(), 60000);
        const LiveFrame frame = worker->currentLiveFrame();
        QCOMPARE(frame.angle(), 90);
        QCOMPARE(frame.frameSize(), QSize(3840, 2880));
        // Showing frames never converts them whole: that costs a core at 4K. The
        // window has shown this frame and those after it.
        const int shownBefore = frames;
        QTRY_VERIFY(frames >= shownBefore + 3);
        QVERIFY(!frame.hasFullPicture());
        const QSize area = liveView(window.get())->size();
        QVERIFY2(frame.picture().height() <= area.height() + 1 && frame.picture().height() >= area.height() * 3 / 4,
                 qPrintable(QStringLiteral("%1x%2").arg(frame.picture().width()).arg(frame.picture().height())));
        QVERIFY(qAbs(frame.picture().width() * 4 / 3 - frame.picture().height()) <= 2);
        QCOMPARE(worker->getCurrentFrame().size(), QSize(3840, 2880));
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(3840, 2880));
        QCOMPARE(frame.jpeg().isEmpty(), behaviour.isEmpty());
    }

    // A photo from an MJPEG camera keeps the camera's own JPEG as the gallery's file;
    // mirrored, the bytes no longer show the picture, so it is encoded as PNG.
    void photoKeepsTheCameraJpeg_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<bool>("keepsJpeg");
        QTest::newRow("raw") << QString() << false << false;
        QTest::newRow("mjpeg") << QStringLiteral("mjpeg") << false << true;
        QTest::newRow("mjpeg mirrored") << QStringLiteral("mjpeg") << true << false;
    }
    void photoKeepsTheCameraJpeg()
    {
        QFETCH(QString, behaviour);
        QFETCH(bool, mirrored);
        QFETCH(bool, keepsJpeg);
        auto window = startWith({camera(11, "USB Camera: Doc Stand", "1bcf2289", "3840x2880", behaviour)});
        waitLive(window.get());
        GetCameraFrameWorker *worker = window->captureWorker();
        QSet<QByteArray> delivered;
        int frames = 0;
        QObject receiver;
        connect(worker, &GetCameraFrameWorker::newLiveFrame, &receiver, [&](const LiveFrame &frame) {
            ++frames;
            if (!frame.jpeg().isEmpty())
                delivered.insert(QCryptographicHash::hash(frame.jpeg(), QCryptographicHash::Sha1));
        }, Qt::QueuedConnection);
        if (mirrored) {
            // Through the window, as the teacher does: the window keeps the capture's
            // mirror in step with its own state, so a mirror set behind its back is undone.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_H);
            QVERIFY(window->cameraMirrored());
            QTRY_VERIFY_WITH_TIMEOUT(worker->currentLiveFrame().jpeg().isEmpty(), 60000);
        }
        // From here on every current frame is one the receiver sees.
        QTRY_VERIFY_WITH_TIMEOUT(frames > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(photoButton(window.get())->isEnabled(), 60000);
        photoButton(window.get())->click();

        GalleryModel *model = child<MainToolBar_right>(window.get(), "toolbarRight")->model();
        QCOMPARE(model->count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(model->isWritten(0), 60000);
        QFile file(model->fileOf(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(QFileInfo(file).suffix(), keepsJpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
        // The photo's frame may still be on its way to the receiver's queue.
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (keepsJpeg)
            QTRY_VERIFY_WITH_TIMEOUT(delivered.contains(hash), 60000);
        else
            QVERIFY(!delivered.contains(hash));
        QCOMPARE(QImage::fromData(bytes).size(), QSize(3840, 2880));
    }

    // Without the capture module no real camera can open: the window says why,
    // instead of "could not open" for a camera that is fine.
    void missingCaptureModuleIsShown()
    {
        auto window = startWith({});
        window->captureWorker()->setFrameSourceFactory(
            [](const QString &) { return std::unique_ptr<FrameSource>(); });
        m_cameras->set({camera(10, "USB Camera: Doc Stand", "1bcf2289", "1280x720")});
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()),
                                  StatusTexts::text(CameraStatus::CaptureModuleMissing), 60000);
        QVERIFY(!photoButton(window.get())->isEnabled());
    }

    void ordinaryCameraOpensUnturned()
    {
        auto window = startWith({camera(10, "Integrated Webcam", "", "1280x720")});
        waitLive(window.get());
        QCOMPARE(e_defaultAngle, 0);
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(1280, 720));
        QTRY_VERIFY(photoButton(window.get())->isEnabled());
    }

    void largeSensorLabelsAndDefault()
    {
        auto window = startWith({camera(10, "Doc", "1bcf2289", kLargeSizes)});
        waitLive(window.get());
        QCOMPARE(lineTexts(resolutionMenu(window.get())),
                 (QStringList{"4096x3072(1300W)", "3264x2448(800W)", "1920x1080(200W)", "1280x720(100W)"}));
        QCOMPARE(checkedStates(resolutionMenu(window.get())), (QList<bool>{false, false, true, false}));
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(1920, 1080));
        QVERIFY(window->largeSensorSeen());

        // A small camera after a large one: the large sensor was the other camera's,
        // so it opens at its own first size with that entry ticked.
        // (Unplugged first: the watcher reports changes of the count only.)
        m_cameras->set({});
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()), QStringLiteral("正在查找设备..."), 60000);
        m_cameras->set({camera(12, "Small", "", "1280x720,640x480")});
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), QStringLiteral("/dev/video12"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1280, 720), 60000);
        QCOMPARE(lineTexts(resolutionMenu(window.get())), QStringList{"1280x720(100W)"});
        QCOMPARE(checkedStates(resolutionMenu(window.get())), QList<bool>{true});
        QVERIFY(!window->largeSensorSeen());
    }

    void smallCameraOneLabel()
    {
        auto window = startWith({camera(10, "Small", "", "1280x720,640x480")});
        waitLive(window.get());
        QCOMPARE(lineTexts(resolutionMenu(window.get())), QStringList{"1280x720(100W)"});
        QCOMPARE(checkedStates(resolutionMenu(window.get())), QList<bool>{true});
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(1280, 720));
    }

    // A plain webcam that offers none of the five sizes opens at its own largest
    // size up to 1920x1080; its menu lists its own sizes.
    void cameraWithOwnSizesOpens()
    {
        auto window = startWith({camera(10, "Odd", "", "640x480,800x600")});
        waitLive(window.get());
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(800, 600));
        QCOMPARE(lineTexts(resolutionMenu(window.get())), (QStringList{"800x600", "640x480"}));
        QCOMPARE(checkedStates(resolutionMenu(window.get())), (QList<bool>{true, false}));
        menuLines(resolutionMenu(window.get())).at(1)->click();
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(640, 480), 60000);
    }

    void failingCameraAlone()
    {
        auto window = startWith({camera(10, "Broken", "", "1280x720", "fail-open")});
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()), QStringLiteral("摄像头打开失败"), 60000);
        QCOMPARE(checkedStates(deviceMenu(window.get())), QList<bool>{false});
    }

    // Two cameras that both fail: still round and round, but with a pause of a
    // second between the attempts instead of hundreds of opens.
    void failingCamerasAreRetriedWithAPause()
    {
        auto window = startWith({camera(10, "Broken A", "", "1280x720", "fail-open"),
                                 camera(11, "Broken B", "", "1280x720", "fail-open")});
        // Queued after the window's own reaction to the same end: each failed open has
        // left the window pausing, not opening the next camera.
        int failedOpens = 0;
        int followedByAPause = 0;
        QStringList tried;
        QObject receiver; // goes first, with any call still queued to it
        connect(window->captureWorker(), &GetCameraFrameWorker::cameraClosed, &receiver, [&](int code) {
            if (code != -2)
                return;
            ++failedOpens;
            followedByAPause += window->isPausingBeforeRetry();
            tried << window->currentDevice();
        }, Qt::QueuedConnection);
        QTRY_VERIFY(failedOpens >= 4);
        QCOMPARE(followedByAPause, failedOpens);
        QVERIFY2(tried.contains("/dev/video10") && tried.contains("/dev/video11"), qPrintable(tried.join(' ')));
        QCOMPARE(shownStatusText(window.get()), QStringLiteral("正在打开摄像头..."));
    }

    // While another camera is being started, the sizes of the one before are gone
    // from the menu, and a size asked for opens nothing.
    void resolutionMenuEmptiedWhileAnotherCameraStarts()
    {
        auto window = startWith({camera(10, "A", "", "1280x720"), camera(11, "B", "", "1920x1080", "no-formats")});
        waitLive(window.get());
        QCOMPARE(lineTexts(resolutionMenu(window.get())), QStringList{"1280x720(100W)"});
        menuLines(deviceMenu(window.get())).at(1)->click();
        QTRY_COMPARE(window->currentDevice(), QStringLiteral("/dev/video11"));
        QTRY_COMPARE(lineTexts(resolutionMenu(window.get())), QStringList());
        // The first camera's capture has ended; the window decides in the call itself
        // whether a size opens a camera, and an opening starts the capture thread.
        QThread *capture = window->captureWorker()->thread();
        QTRY_VERIFY(!capture->isRunning());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onResolutionChanged", Q_ARG(QString, "1280x720(100W)")));
        QVERIFY(!capture->isRunning());
        QVERIFY(!window->captureWorker()->isRunning());
        QCOMPARE(shownStatusText(window.get()), QStringLiteral("正在打开摄像头..."));
    }

    void failingCameraHandsOverToTheNext()
    {
        auto window = startWith({camera(10, "Broken", "1bcf2289", "1280x720", "fail-open"),
                                 camera(11, "Good", "", "1920x1080")});
        waitLive(window.get());
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video11"));
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), (QList<bool>{false, true}));
    }

    void lostCameraGivesWayToTheOther()
    {
        auto window = startWith({camera(10, "Doc", "1bcf2289", "1280x720", "drop-after=15"),
                                 camera(11, "Webcam", "", "1920x1080")});
        waitLive(window.get());
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video10"));
        // The lost run ends with -1 while the count of cameras is unchanged: the next
        // camera starts at once, without a report from the watcher.
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), QStringLiteral("/dev/video11"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1920, 1080), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(photoButton(window.get())->isEnabled(), 60000);
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), (QList<bool>{false, true}));
        // The cable is out: the watcher's report keeps the camera that runs.
        m_cameras->set({camera(11, "Webcam", "", "1920x1080")});
        QTRY_COMPARE_WITH_TIMEOUT(checkedStates(deviceMenu(window.get())), QList<bool>{true}, 60000);
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video11"));
        QVERIFY(photoButton(window.get())->isEnabled());
    }

    void pullingTheOnlyCamera()
    {
        auto window = startWith({camera(10, "Webcam", "", "1280x720")});
        waitLive(window.get());
        m_cameras->set({});
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()), QStringLiteral("正在查找设备..."), 60000);
        QVERIFY(!child<QAbstractButton>(window.get(), "pDevices")->isEnabled());
        // Plugged back in: it opens again.
        m_cameras->set({camera(10, "Webcam", "", "1280x720")});
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()), QString(), 60000);
    }

    void choosingAnotherCamera()
    {
        auto window = startWith({camera(10, "A", "", "1280x720"), camera(11, "B", "", "1920x1080")});
        waitLive(window.get());
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video10"));
        menuLines(deviceMenu(window.get())).at(1)->click();
        QTRY_COMPARE(window->currentDevice(), QStringLiteral("/dev/video11"));
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1920, 1080), 60000);
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), (QList<bool>{false, true}));
    }

    void unchoosingTheOpenCamera()
    {
        auto window = startWith({camera(10, "A", "", "1280x720")});
        waitLive(window.get());
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), QList<bool>{true});
        QVERIFY(QMetaObject::invokeMethod(deviceMenu(window.get()), "deviceChanged", Q_ARG(bool, false), Q_ARG(int, 0)));
        QTRY_COMPARE(shownStatusText(window.get()), QStringLiteral("选择摄像头"));
        QCOMPARE(liveView(window.get())->property("USE_CAMERA").toString(), QStringLiteral("true"));
        QCOMPARE(checkedStates(deviceMenu(window.get())), QList<bool>{false});
        QTRY_VERIFY(!photoButton(window.get())->isEnabled());
        // Still bound to the camera: the next device change opens the preferred one again.
        m_cameras->set({camera(10, "A", "", "1280x720"), camera(11, "Doc", "1bcf2289", "1920x1080")});
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), QStringLiteral("/dev/video11"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatusText(window.get()), QString(), 60000);
    }

    // A camera in trouble, as real ones are (JPEG warnings, broken frames, a read
    // that hangs in the driver, frames of every length), while the teacher changes
    // the frame size or the camera, the cable comes out, or the program quits: the
    // window's loop keeps turning (a timer keeps ticking) and the right camera ends
    // up live.
    void troubledCameraNeverFreezesTheWindow_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("action");
        const QStringList behaviours{"jpeg-warnings", "corrupt-every=3", "hang-after=20", "mjpeg"};
        for (const QString &behaviour : behaviours) {
            for (const char *action : {"frame size", "camera", "unplug", "quit"})
                QTest::addRow("%s, %s", qPrintable(behaviour), action) << behaviour << QString::fromLatin1(action);
        }
    }
    void troubledCameraNeverFreezesTheWindow()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, action);
        const QString troubled = camera(10, "USB Camera: Doc", "1bcf2289", "1920x1080,1280x720", behaviour);
        const QString webcam = camera(11, "USB Camera: Webcam", "", "1280x720");
        auto window = startWith({troubled, webcam});
        // Counted from the first frame on: the capture starts from the event loop.
        auto frames = std::make_shared<std::atomic<int>>(0);
        connect(window->captureWorker(), &GetCameraFrameWorker::newLiveFrame, this, [frames] { ++*frames; },
                Qt::DirectConnection);
        // Past the hang, or past five warned-about or broken frames in all.
        QTRY_VERIFY_WITH_TIMEOUT(*frames >= (behaviour.startsWith("hang") ? 20 : 12), 60000);
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video10"));

        int ticks = 0;
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        sinceTick.start();
        timer.start(10);
        QString expectedDevice = QStringLiteral("/dev/video10");
        if (action == QLatin1String("frame size")) {
            QVERIFY(QMetaObject::invokeMethod(window.get(), "onResolutionChanged", Q_ARG(QString, "1280x720(100W)")));
        } else if (action == QLatin1String("camera")) {
            menuLines(deviceMenu(window.get())).at(1)->click();
            expectedDevice = QStringLiteral("/dev/video11");
        } else if (action == QLatin1String("unplug")) {
            m_cameras->set({webcam});
            expectedDevice = QStringLiteral("/dev/video11");
        } else {
            window.reset();
        }
        const int ticksBefore = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= ticksBefore + 20, 60000);
        if (window) {
            QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), expectedDevice, 60000);
            waitForLiveFrames(window.get(), 5);
            QTRY_VERIFY_WITH_TIMEOUT(liveView(window.get())->showsVideo(), 60000);
            if (action == QLatin1String("frame size"))
                QCOMPARE(window->captureWorker()->currentLiveFrame().frameSize(), QSize(1280, 720));
        }
        // However long the camera's threads took, the window's loop never stood still
        // for anything like it (a generous bound: a hung read would stop it for good).
        QVERIFY2(longestGap < 10000, qPrintable(QString::number(longestGap)));
        // A capture left behind ends once its camera is gone, and nothing of it
        // outlives it.
        window.reset();
        m_cameras->set({});
        QTRY_COMPARE_WITH_TIMEOUT(CameraThreads::count(), 0, 60000);
    }

    // A lesson with the document camera and a webcam: the document camera's cable
    // comes out in the middle of a stroke, and goes back in.
    void documentCameraLostAndBackMidStroke()
    {
        const QString doc = camera(10, "USB Camera: Lesson Stand", "1bcf2289", "1920x1080");
        const QString webcam = camera(11, "USB Camera: Webcam", "046d0825", "1280x720");
        auto window = startWith({doc, webcam});
        waitLive(window.get());
        CustomLabel *live = liveView(window.get());
        GraphicsView *view = live->view();
        QCOMPARE(window->currentDevice(), QStringLiteral("/dev/video10"));
        QTRY_COMPARE_WITH_TIMEOUT(describe(pageMarks(live->grab().toImage())), QStringLiteral("top-right/right"), 60000);

        // Half a stroke with the pen, the pen still down (scene points, as the view
        // hands them on).
        QVERIFY(window->runShortcut(ShortcutTable::Command::Pen));
        Scene *scene = view->scene();
        const auto at = [view](int x, int y) { return view->mapToScene(QPoint(x, y)).toPoint(); };
        const QPoint from = at(view->width() / 3, view->height() / 2);
        scene->drawStart(0, from);
        scene->drawPressed(0, from);
        for (int i = 1; i <= 10; ++i)
            scene->drawMove(0, at(view->width() / 3 + i * view->width() / 60, view->height() / 2));
        QVERIFY(scene->strokeCount() > 0);
        const QRect drawn = strokesOnScreen(view);

        m_cameras->set({webcam});
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), QStringLiteral("/dev/video11"), 60000);
        // The pen goes on moving and lifts: the stroke had ended where the pen was.
        scene->drawMove(0, at(view->width() * 4 / 5, view->height() / 5));
        scene->drawRelease(0);
        scene->drawEnd();
        // The webcam upright, live, with a page of its own.
        waitForLiveFrames(window.get(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(describe(pageMarks(live->grab().toImage())), QStringLiteral("top-left/top"), 60000);
        const auto shownChanges = [&] {
            const QImage before = live->grab().toImage();
            QTest::qWait(150);
            return before != live->grab().toImage();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownChanges(), 60000);
        QCOMPARE(scene->strokeCount(), 0);
        QVERIFY(!window->freezeBadge()->isVisible());

        // Back in: the document camera is shown again by itself, turned as before,
        // with its ink, and the teacher is told.
        m_cameras->set({doc, webcam});
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), QStringLiteral("/dev/video10"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(window->cameraBackTip()->isVisible(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(describe(pageMarks(live->grab().toImage())), QStringLiteral("top-right/right"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(scene->strokeCount() > 0, 60000);
        const QRect kept = strokesOnScreen(view);
        QVERIFY2(qAbs(kept.left() - drawn.left()) <= 4 && qAbs(kept.right() - drawn.right()) <= 4
                     && qAbs(kept.top() - drawn.top()) <= 4 && qAbs(kept.bottom() - drawn.bottom()) <= 4,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(kept.x()).arg(kept.y()).arg(kept.width()).arg(kept.height())));
        QVERIFY(!window->documentCameraTip()->isVisible());
    }

    // With the pen chosen, the camera page shown again holds no stale first frame:
    // frames keep coming until the pen touches the page, and what it holds then is
    // the newest.
    void penHoldsTheNewestFrameWhenTheCameraComesBack()
    {
        const QString webcam = camera(11, "USB Camera: Webcam", "046d0825", "1280x720");
        auto window = startWith({webcam});
        waitLive(window.get());
        CustomLabel *live = liveView(window.get());
        GraphicsView *view = live->view();
        QVERIFY(window->runShortcut(ShortcutTable::Command::Pen));
        QTRY_VERIFY(window->freezeBadge()->isVisible()); // held where it was
        m_cameras->set({});
        QTRY_VERIFY_WITH_TIMEOUT(!live->showsVideo(), 60000);
        m_cameras->set({webcam});
        QTRY_VERIFY_WITH_TIMEOUT(live->showsVideo(), 60000);
        waitForLiveFrames(window.get(), 5);
        const auto shownChanges = [&] {
            const QImage before = live->grab().toImage();
            QTest::qWait(150);
            return before != live->grab().toImage();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownChanges(), 60000);
        QVERIFY(!window->freezeBadge()->isVisible());
        // The pen touches: the picture holds from here on.
        const QPoint at(view->width() / 2, view->height() / 2);
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 0));
        QTRY_VERIFY(window->freezeBadge()->isVisible());
        waitForLiveFrames(window.get(), 3);
        QVERIFY(!shownChanges());
    }

    void resolutionChangeDropsTheClosedReaction()
    {
        auto window = startWith({camera(10, "Doc", "1bcf2289", kLargeSizes)});
        waitLive(window.get());
        QTRY_COMPARE(checkedStates(deviceMenu(window.get())), QList<bool>{true});
        // Queued after the window's own reaction to the same end.
        int endedRuns = 0;
        QObject receiver;
        connect(window->captureWorker(), &GetCameraFrameWorker::cameraClosed, &receiver, [&] { ++endedRuns; },
                Qt::QueuedConnection);
        menuLines(resolutionMenu(window.get())).at(0)->click(); // "4096x3072(1300W)"
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(3840, 2880), 60000);
        // Had the stopped run's reaction been applied, the camera would be unticked
        // and the worker would have lost its device.
        QTRY_COMPARE(endedRuns, 1);
        QCOMPARE(checkedStates(deviceMenu(window.get())), QList<bool>{true});
        QVERIFY(photoButton(window.get())->isEnabled());
        QCOMPARE(liveView(window.get())->getPixmap().size(), QSize(3840, 2880));
    }
};

QTEST_MAIN(TestMainWidgetCamera)
#include "tst_mainwidget_camera.moc"
