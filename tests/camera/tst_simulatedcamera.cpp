/*
 * Checks the simulated cameras from the text line that describes one to the picture shown.
 * SimulatedCameraFile parses the line, SimulatedPage draws the frames, SimulatedFrameSource
 * delivers them, and GetCameraFrameWorker captures them on its own thread and signals the test
 * thread. The tests take these parts one at a time first and then run a whole capture, during
 * which the camera list may change. Pictures are recognised by their colours, above all by a pure
 * red block in the top left corner.
 */
#include "camera/getcameraframeworker.h"
#include "camera/jpegcodec.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/simulatedframesource.h"
#include "camera/backends/simulatedpage.h"
#include "camera/simulatedcameras.h"

#include <QtTest>

#include <opencv2/core.hpp>

namespace {

// Pixels are in the order blue, green, red, so (0, 0, 255) is pure red. The match is exact, so it
// suits pages as drawn; pictures that went through JPEG are checked with limits instead.
int countPureRed(const cv::Mat &bgr)
{
    int count = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        const cv::Vec3b *row = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x)
            count += row[x] == cv::Vec3b(0, 0, 255);
    }
    return count;
}

// Looks at the green channel only: white paper has 255 there and dark ink a low value. Red has a
// low green too, so the area must keep clear of the red block. It must also lie inside the
// picture, or OpenCV throws.
bool hasDarkPixels(const cv::Mat &bgr, const QRect &area)
{
    const cv::Mat part = bgr(cv::Rect(area.x(), area.y(), area.width(), area.height()));
    for (int y = 0; y < part.rows; ++y)
        for (int x = 0; x < part.cols; ++x)
            if (part.at<cv::Vec3b>(y, x)[1] < 100)
                return true;
    return false;
}

// Global because a Qt message handler is a plain function and cannot carry the list with it.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

} // namespace

class TestSimulatedCamera : public QObject
{
    Q_OBJECT
private slots:
    // A line has the fields node, description, USB id, sizes and an optional behaviour, separated
    // by semicolons. In rows that are not valid the columns after that flag are only fillers,
    // since the test returns before it reads them.
    void parsesLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("usbId");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<int>("dropAfter");
        using B = SimulatedCamera::Behaviour;
        const QList<QSize> four{{3840, 2880}, {3264, 2448}, {1920, 1080}, {1280, 720}};
        QTest::newRow("full") << "/dev/video10;USB Camera: Doc Stand;1bcf2289;3840x2880,3264x2448,1920x1080,1280x720"
                              << true << "/dev/video10" << "USB Camera: Doc Stand" << "1bcf2289" << four
                              << int(B::Ok) << 0;
        // Spaces around the fields go, but a repeated size stays, so that a simulated camera can
        // report duplicates as a driver might.
        QTest::newRow("empty id, repeats kept") << " /dev/video3 ; Cam ;;640x480,640x480 ;ok"
                                                << true << "/dev/video3" << "Cam" << ""
                                                << QList<QSize>{{640, 480}, {640, 480}} << int(B::Ok) << 0;
        QTest::newRow("fail-open") << "/dev/v;d;;640x480;fail-open" << true << "/dev/v" << "d" << ""
                                   << QList<QSize>{{640, 480}} << int(B::FailOpen) << 0;
        QTest::newRow("no-formats") << "/dev/v;d;;;no-formats" << true << "/dev/v" << "d" << ""
                                    << QList<QSize>{} << int(B::NoFormats) << 0;
        QTest::newRow("drop-after") << "/dev/v;d;;640x480;drop-after=12" << true << "/dev/v" << "d" << ""
                                    << QList<QSize>{{640, 480}} << int(B::DropAfter) << 12;
        QTest::newRow("mjpeg") << "/dev/v;d;;640x480;mjpeg" << true << "/dev/v" << "d" << ""
                               << QList<QSize>{{640, 480}} << int(B::Mjpeg) << 0;
        // A size that cannot be used costs only itself: of these five entries 320x240 is left, and
        // the line is still a camera.
        QTest::newRow("bad sizes dropped") << "/dev/v;d;;0x480,abc,99999x2,320x240,9000x10" << true << "/dev/v"
                                           << "d" << "" << QList<QSize>{{320, 240}} << int(B::Ok) << 0;
        QTest::newRow("comment") << "# /dev/v;d;;640x480" << false << "" << "" << "" << QList<QSize>{} << 0 << 0;
        QTest::newRow("blank") << "   " << false << "" << "" << "" << QList<QSize>{} << 0 << 0;
        QTest::newRow("too few fields") << "/dev/v;d;1bcf2289" << false << "" << "" << "" << QList<QSize>{} << 0 << 0;
        QTest::newRow("no device") << ";d;;640x480" << false << "" << "" << "" << QList<QSize>{} << 0 << 0;
        // Unlike a bad size, a behaviour that cannot be read rejects the whole line. So does a bad
        // count, as the next row and the one with 0 show.
        QTest::newRow("unknown behaviour") << "/dev/v;d;;640x480;explode" << false << "" << "" << ""
                                           << QList<QSize>{} << 0 << 0;
        QTest::newRow("bad drop count") << "/dev/v;d;;640x480;drop-after=x" << false << "" << "" << ""
                                        << QList<QSize>{} << 0 << 0;
        QTest::newRow("jpeg-warnings") << "/dev/v;d;;640x480;jpeg-warnings" << true << "/dev/v" << "d" << ""
                                       << QList<QSize>{{640, 480}} << int(B::JpegWarnings) << 0;
        QTest::newRow("corrupt-every") << "/dev/v;d;;640x480;corrupt-every=7" << true << "/dev/v" << "d" << ""
                                       << QList<QSize>{{640, 480}} << int(B::CorruptEvery) << 7;
        QTest::newRow("corrupt-every=0") << "/dev/v;d;;640x480;corrupt-every=0" << false << "" << "" << ""
                                         << QList<QSize>{} << 0 << 0;
        QTest::newRow("hang-after") << "/dev/v;d;;640x480;hang-after=9" << true << "/dev/v" << "d" << ""
                                    << QList<QSize>{{640, 480}} << int(B::HangAfter) << 9;
    }
    void parsesLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        const auto camera = SimulatedCameraFile::parseLine(line);
        QCOMPARE(camera.has_value(), valid);
        // There is no camera to look into below when the line was rejected, as expected.
        if (!valid)
            return;
        QTEST(camera->deviceName, "deviceName");
        QTEST(camera->description, "description");
        QTEST(camera->usbId, "usbId");
        QTEST(camera->frameSizes, "sizes");
        QTEST(int(camera->behaviour), "behaviour");
        // The behaviour's count, whichever it is.
        QTEST(camera->dropAfterFrames + camera->corruptEvery + camera->hangAfterFrames, "dropAfter");
    }

    void parsesDeskMotions_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("motion");
        using M = SimulatedDesk::Motion;
        // The bare word means the same as desk=still.
        QTest::newRow("desk") << "desk" << true << int(M::Still);
        QTest::newRow("desk=still") << "desk=still" << true << int(M::Still);
        QTest::newRow("desk=moving") << "desk=moving" << true << int(M::Moving);
        QTest::newRow("desk=hand") << "desk=hand" << true << int(M::Hand);
        QTest::newRow("desk=dancing") << "desk=dancing" << false << 0;
    }
    void parsesDeskMotions()
    {
        QFETCH(QString, behaviour);
        QFETCH(bool, valid);
        // The rows give only the last field; the rest of the line is the same for all of them.
        const auto camera = SimulatedCameraFile::parseLine(QStringLiteral("/dev/v;d;;1280x960;") + behaviour);
        QCOMPARE(camera.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(camera->behaviour, SimulatedCamera::Behaviour::Desk);
        QTEST(int(camera->deskMotion), "motion");
    }

    void parsesTheExampleFile()
    {
        // The macro is a string literal that the compiler joins with the path. Editing the example
        // file can break this test, since it expects two cameras and the id of the second.
        const auto cameras = SimulatedCameraFile::load(QStringLiteral(ZOVOZ_SOURCE_DIR "/examples/simulated-cameras.txt"));
        QCOMPARE(cameras.size(), 2);
        QCOMPARE(cameras.at(1).usbId, QStringLiteral("1bcf2289"));
        // A missing file gives an empty list, which a watcher takes as no cameras plugged.
        QVERIFY(SimulatedCameraFile::load(QStringLiteral("/nonexistent/cameras.txt")).isEmpty());
    }

    // The file is read on every poll; a bad line must not flood the log.
    void badLineIsLoggedOncePerChangeOfTheFile()
    {
        // One good line and one bad one: the good camera is still loaded, so every poll finds one.
        SimulatedCameras cameras({QStringLiteral("/dev/video10;Doc;1bcf2289;640x480"), QStringLiteral("broken line")});
        const QString path = cameras.path();
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        for (int poll = 0; poll < 5; ++poll)
            QCOMPARE(SimulatedCameraFile::load(path).size(), 1);
        const int afterFirstVersion = g_messages.size();
        // Two things to log this time: a broken line, and a camera whose only size is 0x0. That
        // camera still counts, so the polls find two.
        cameras.set({QStringLiteral("/dev/video10;Doc;1bcf2289;640x480"), QStringLiteral("broken again"),
                     QStringLiteral("/dev/video11;x;y;0x0")});
        for (int poll = 0; poll < 5; ++poll)
            QCOMPARE(SimulatedCameraFile::load(path).size(), 2);
        // Put back before the checks on the messages, which return from the test when they fail.
        qInstallMessageHandler(previous);
        QCOMPARE(afterFirstVersion, 1);
        QVERIFY(g_messages.at(0).contains(QStringLiteral("broken line")));
        // One message for the first content and two for the second, although the file was loaded
        // ten times.
        QCOMPARE(g_messages.size(), 3);
        QVERIFY(g_messages.at(1).contains(QStringLiteral("broken again")));
        QVERIFY(g_messages.at(2).contains(QStringLiteral("0x0")));
    }

    void pageHasItsOrientationMarks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x480") << QSize(640, 480);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        // So small that a hundredth of the height rounds down to 0, which the marks have to
        // survive.
        QTest::newRow("tiny") << QSize(40, 30);
    }
    void pageHasItsOrientationMarks()
    {
        QFETCH(QSize, size);
        SimulatedPage page(size, QStringLiteral("USB Camera: Doc Stand"));
        const cv::Mat frame = page.frame(7);
        QCOMPARE(frame.type(), CV_8UC3);
        QCOMPARE(QSize(frame.cols, frame.rows), size);
        // The block's size depends on the page size, so the test asks for it and only fixes its
        // place in the corner.
        const QRect block = SimulatedPage::redBlockRect(size);
        QCOMPARE(block.topLeft(), QPoint(0, 0));
        // The block is solid pure red, and nothing else on the page is.
        QCOMPARE(countPureRed(frame), block.width() * block.height());
        // Paper is white away from the printing; the arrow is dark at the top centre.
        QCOMPARE(frame.at<cv::Vec3b>(size.height() * 45 / 100, size.width() - 1), cv::Vec3b(255, 255, 255));
        // One hundredth of the height, but at least 1: 480 gives 4, and 30 would give 0 and an
        // empty search area.
        const int unit = std::max(1, size.height() / 100);
        // For 640x480 this is the area from x 316 and y 4, 8 wide and 40 high.
        QVERIFY(hasDarkPixels(frame, QRect(size.width() / 2 - unit, unit, 2 * unit, 10 * unit)));
    }

    void pagePrintsItsText()
    {
        const QSize size(1280, 720);
        const cv::Mat frame = SimulatedPage(size, QStringLiteral("Cam")).frame(0);
        // For 720 lines the unit is 7 and the left edge is 1280 / 12 = 106. The title's band,
        // baseline 20, then starts at y = 17 * 7 = 119 and is 21 high, so it ends at the baseline.
        const int unit = size.height() / 100;
        const int left = size.width() / 12;
        // Title, English and Chinese lines, caption: each band has ink.
        for (int baseline : {20, 26, 31, 36, 47})
            QVERIFY2(hasDarkPixels(frame, QRect(left, (baseline - 3) * unit, size.width() / 3, 3 * unit)),
                     qPrintable(QString::number(baseline)));
    }

    void onlyTheMovingStripChanges()
    {
        const QSize size(640, 480);
        SimulatedPage page(size, QStringLiteral("Cam"));
        // A copy of its own, so that the comparison does not depend on how the page reuses its
        // buffers.
        const cv::Mat first = page.frame(1).clone();
        const cv::Mat second = page.frame(2);
        const QRect strip = SimulatedPage::movingStripRect(size);
        cv::Mat difference;
        cv::absdiff(first, second, difference);
        cv::Mat outside = difference.clone();
        // Blanks the strip in a copy of the difference; whatever is left differs where nothing
        // should move.
        outside(cv::Rect(strip.x(), strip.y(), strip.width(), strip.height())).setTo(cv::Scalar::all(0));
        // countNonZero() takes a single channel, so reshape(1) lays the three colour values out
        // side by side without copying.
        QCOMPARE(cv::countNonZero(outside.reshape(1)), 0);
        QVERIFY(cv::countNonZero(difference.reshape(1)) > 0);
    }

    void heldFrameIsNotOverwritten()
    {
        SimulatedPage page(QSize(320, 240), QStringLiteral("Cam"));
        // Shares its pixels with the page's buffer, as a frame still in use elsewhere would, while
        // the clone keeps what they were.
        const cv::Mat held = page.frame(1);
        const cv::Mat copy = held.clone();
        page.frame(45);
        // NORM_INF is the largest single difference, so 0 means that not one value has changed.
        QCOMPARE(cv::norm(held, copy, cv::NORM_INF), 0.0);
    }

    // A page drawn for a camera is that camera's first frame buffer; when the camera
    // closes the cache gets it as printed, the counter and marker wiped, and a frame
    // still held elsewhere keeps its pixels.
    void closedPageIsCachedAsPrinted_data()
    {
        QTest::addColumn<bool>("holdFrame");
        QTest::newRow("nothing held") << false;
        QTest::newRow("last frame held") << true;
    }
    void closedPageIsCachedAsPrinted()
    {
        QFETCH(bool, holdFrame);
        const QSize size(320, 240);
        // Each row has its own description, so that the second row does not meet a page cached by
        // the first.
        const QString description = QStringLiteral("Closing %1").arg(QTest::currentDataTag());
        cv::Mat held;
        cv::Mat heldCopy;
        {
            // The end of this block destroys the page, which is the moment the camera closes. The
            // local frame goes before it, so only held can still share the buffer.
            SimulatedPage page(size, description);
            const cv::Mat frame = page.frame(3);
            if (holdFrame) {
                held = frame;
                heldCopy = frame.clone();
            }
        }
        const cv::Mat cached = SimulatedPage::basePage(size, description);
        const QRect strip = SimulatedPage::movingStripRect(size);
        cv::Mat notPaper;
        // Marks each value in the strip that is not 255. None may be left, since frame(3) had
        // drawn there and the cached page must be plain paper again.
        cv::compare(cached(cv::Rect(strip.x(), strip.y(), strip.width(), strip.height())), cv::Scalar::all(255),
                    notPaper, cv::CMP_NE);
        QCOMPARE(cv::countNonZero(notPaper.reshape(1)), 0);
        if (holdFrame) {
            // A held frame keeps its counter and marker, so the cache cannot use that memory and
            // needs its own.
            QVERIFY(cached.data != held.data);
            QCOMPARE(cv::norm(held, heldCopy, cv::NORM_INF), 0.0);
        }
    }

    void basePageIsDrawnOncePerSize()
    {
        const cv::Mat a = SimulatedPage::basePage(QSize(320, 240), QStringLiteral("Cam"));
        const cv::Mat b = SimulatedPage::basePage(QSize(320, 240), QStringLiteral("Cam"));
        // The same address means that the second call got the page already drawn. The page a stays
        // alive, so a new page could not have got its address by chance.
        QCOMPARE(a.data, b.data);
        QVERIFY(SimulatedPage::basePage(QSize(320, 200), QStringLiteral("Cam")).data != a.data);
    }

    void deliveredSize_data()
    {
        QTest::addColumn<QList<QSize>>("listed");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("delivered");
        const QList<QSize> two{{320, 240}, {160, 120}};
        QTest::newRow("listed request") << two << QSize(160, 120) << QSize(160, 120);
        QTest::newRow("no request") << two << QSize() << QSize(320, 240);
        // A size that is not listed falls back to the first one listed, as does no request at all.
        // With nothing listed the camera delivers 640x480.
        QTest::newRow("unlisted request") << two << QSize(1920, 1080) << QSize(320, 240);
        QTest::newRow("nothing listed") << QList<QSize>{} << QSize(1920, 1080) << QSize(640, 480);
    }
    void deliveredSize()
    {
        QFETCH(QList<QSize>, listed);
        QFETCH(QSize, requested);
        QFETCH(QSize, delivered);
        // Filled in by hand instead of parsed, to test the choice of size alone.
        SimulatedCamera camera;
        camera.deviceName = QStringLiteral("/dev/video10");
        camera.frameSizes = listed;
        SimulatedFrameSource source(camera);
        QVERIFY(source.open(camera.deviceName));
        // A default QSize is not valid, and for it the request is left out altogether.
        if (requested.isValid())
            source.requestFrameSize(requested.width(), requested.height());
        cv::Mat frame;
        QVERIFY(source.read(frame));
        QCOMPARE(QSize(frame.cols, frame.rows), delivered);
    }

    // The capture worker through the environment, as the program uses it. After a
    // few frames the test stops the run, takes the camera out of the file, or puts
    // another camera on its node: a camera gone fails its reads as a pulled cable
    // does, a hung read included. Warnings of the JPEG decoder are no failures.
    void captureThroughTheEnvironment_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("then"); // stop, unplug, swap or nothing
        QTest::addColumn<QStringList>("expected"); // events, frames folded into one "frames"
        // The number after "closed:" is the code of the signal: 0 after a stop, -1 when a running
        // camera is lost, -2 when it could not be opened, in which case neither "open" nor
        // "frames" comes before it.
        const QStringList stopped{"open", "frames", "closed:0"};
        const QStringList lost{"open", "frames", "closed:-1"};
        QTest::newRow("ok, stopped") << "/dev/video10;Cam;;320x240,160x120" << "/dev/video10" << "stop" << stopped;
        QTest::newRow("fail-open") << "/dev/video10;Cam;;320x240;fail-open" << "/dev/video10" << ""
                                   << QStringList{"closed:-2"};
        QTest::newRow("drop-after") << "/dev/video10;Cam;;320x240,160x120;drop-after=3" << "/dev/video10" << ""
                                    << lost;
        QTest::newRow("not listed") << "/dev/video10;Cam;;320x240" << "/dev/video11" << "" << QStringList{"closed:-2"};
        QTest::newRow("jpeg-warnings") << "/dev/video10;Cam;;160x120;jpeg-warnings" << "/dev/video10" << "stop"
                                       << stopped;
        // Every second frame is damaged, yet the run goes on until it is stopped, because good
        // frames come in between.
        QTest::newRow("corrupt-every") << "/dev/video10;Cam;;160x120;corrupt-every=2" << "/dev/video10" << "stop"
                                       << stopped;
        QTest::newRow("mjpeg unplugged") << "/dev/video10;Cam;;160x120;mjpeg" << "/dev/video10" << "unplug" << lost;
        QTest::newRow("swapped on its node") << "/dev/video10;Cam;;160x120" << "/dev/video10" << "swap" << lost;
        // The camera delivers four frames and then its read hangs. Taking it out of the file must
        // end that read as well.
        QTest::newRow("hang-after, unplugged") << "/dev/video10;Cam;;160x120;hang-after=4" << "/dev/video10"
                                               << "unplug" << lost;
    }
    void captureThroughTheEnvironment()
    {
        QFETCH(QString, line);
        QFETCH(QString, device);
        QFETCH(QString, then);
        QFETCH(QStringList, expected);
        // Not const, since the list is changed while the capture runs.
        SimulatedCameras cameras({line});
        auto *worker = new GetCameraFrameWorker;
        QThread thread;
        worker->moveToThread(&thread);
        connect(&thread, &QThread::started, worker, &GetCameraFrameWorker::startWorker);
        QStringList events;
        int frames = 0;
        QPixmap last;
        connect(worker, &GetCameraFrameWorker::openCameraFinished, this, [&] { events << "open"; });
        connect(worker, &GetCameraFrameWorker::newFrame, this, [&](const QPixmap &p) {
            // How many frames arrive depends on timing, so only the first one leaves an entry and
            // the lists can be compared exactly.
            if (!frames++)
                events << "frames";
            last = p;
        });
        connect(worker, &GetCameraFrameWorker::cameraClosed, this,
                [&](int code) { events << QStringLiteral("closed:%1").arg(code); });
        // Asks for 160x120, which is the second size in some of the lines. The check of the last
        // picture shows that the request was met and not replaced by the first size.
        worker->initWorker(device, 160, 120);
        thread.start();
        if (!then.isEmpty()) {
            // Past five frames in a row: undecodable or warned-about frames would have ended the run.
            QTRY_VERIFY(frames >= (line.contains("hang-after") ? 4 : 12));
            // Called directly from the test thread, since the worker's own thread is busy with the
            // capture.
            if (then == QLatin1String("stop"))
                worker->stopRunning();
            else if (then == QLatin1String("unplug"))
                cameras.set({});
            else
                cameras.set({QStringLiteral("/dev/video10;Other Cam;046d0825;160x120")});
        }
        // No quit() is sent in this test: the end of the run has to end the thread too, after a
        // stop, a lost camera or a failed open alike.
        QVERIFY(thread.wait(60000));
        // The last signals may still be queued for the test thread when the worker's thread has
        // ended, so the comparison is tried until they arrive.
        QTRY_COMPARE(events, expected);
        // Exactly as many frames as the line allows before the camera is lost, none dropped and
        // none extra. The hanging camera is checked the same way.
        if (line.contains("drop-after=3"))
            QCOMPARE(frames, 3);
        if (line.contains("hang-after=4"))
            QCOMPARE(frames, 4);
        // Cameras that never opened have no picture to look at.
        if (frames) {
            QCOMPARE(last.size(), QSize(160, 120));
            const QColor corner(last.toImage().pixel(2, 2));
            // Limits instead of pure red, since some rows send the page through JPEG, which shifts
            // colours a little.
            QVERIFY(corner.red() > 200 && corner.green() < 60 && corner.blue() < 60);
        }
        delete worker;
    }

    // A real MJPEG camera's frames differ in length; the simulated one's too, and a
    // warned-about frame is decoded whole.
    void jpegFramesAsRealCamerasSendThem_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<QString>("warning");
        QTest::newRow("mjpeg") << "mjpeg" << QString();
        // 0xd9 marks the end of a JPEG picture, so the stray bytes come after the picture data and
        // the frame can still be decoded whole.
        QTest::newRow("jpeg-warnings") << "jpeg-warnings" << "extraneous bytes before marker 0xd9";
    }
    void jpegFramesAsRealCamerasSendThem()
    {
        QFETCH(QString, behaviour);
        QFETCH(QString, warning);
        const auto camera = SimulatedCameraFile::parseLine("/dev/video10;Cam;;320x240;" + behaviour);
        // Has to hold before the camera is used below, since a rejected line gives no value.
        QVERIFY(camera);
        SimulatedFrameSource source(*camera);
        QVERIFY(source.open(camera->deviceName));
        QSet<int> lengths;
        JpegCodec codec;
        for (int i = 0; i < 6; ++i) {
            cv::Mat frame;
            QVERIFY(source.read(frame));
            // The frame holds JPEG bytes here and not pixels, so its number of elements is the
            // length of the JPEG.
            lengths.insert(int(frame.total()));
            cv::Mat decoded;
            // The empty size asks for no scaling, and the picture comes out at the camera's full
            // 320x240.
            QVERIFY(codec.decode(frame, QSize(), decoded));
            QCOMPARE(QSize(decoded.cols, decoded.rows), QSize(320, 240));
            // Channel 2 is red, and the pixel lies inside the red block.
            QCOMPARE(decoded.at<cv::Vec3b>(2, 2)[2] > 200, true);
            if (warning.isEmpty())
                QVERIFY2(codec.lastWarning().isEmpty(), qPrintable(codec.lastWarning()));
            else
                QVERIFY2(codec.lastWarning().contains(warning), qPrintable(codec.lastWarning()));
        }
        // Six frames with at least three different lengths, so code that counts on a fixed frame
        // length would be noticed.
        QVERIFY(lengths.size() >= 3);
    }

    // An MJPEG camera's frames reach the live view as display pictures made from its
    // JPEG, while the frame itself stays the camera's JPEG for a photo.
    void mjpegCameraDeliversDisplayPictures()
    {
        const SimulatedCameras cameras({QStringLiteral("/dev/video12;Doc;;640x480;mjpeg")});
        auto *worker = new GetCameraFrameWorker;
        QThread thread;
        worker->moveToThread(&thread);
        connect(&thread, &QThread::started, worker, &GetCameraFrameWorker::startWorker);
        QList<LiveFrame> frames;
        int wholeFrames = 0;
        connect(worker, &GetCameraFrameWorker::newLiveFrame, this, [&](const LiveFrame &f) { frames << f; });
        connect(worker, &GetCameraFrameWorker::newFrame, this, [&] { ++wholeFrames; });
        worker->initWorker(QStringLiteral("/dev/video12"), 640, 480);
        // Set before the thread starts, so that the request holds from the first frame on.
        worker->setDisplayRequest(QSize(320, 240), 90);
        thread.start();
        QTRY_VERIFY(frames.size() >= 3);
        worker->stopRunning();
        QVERIFY(thread.wait(10000));

        const LiveFrame last = frames.last();
        // With a display request the MJPEG frames come through newLiveFrame only, so the other
        // signal must stay silent.
        QCOMPARE(wholeFrames, 0);
        QCOMPARE(last.angle(), 90);
        // The size asked for applies before the turn: 640x480 is scaled to 320x240 and then turned
        // to 240x320. Fitting the turned 480x640 into 320x240 would have given 180x240.
        QCOMPARE(last.picture().size(), QSize(240, 320));
        QCOMPARE(last.frameSize(), QSize(640, 480));
        // The page's red block, top left in the frame, is top right once turned.
        const QColor corner = last.picture().pixelColor(last.picture().width() - 3, 2);
        // The pixel is at x = 240 - 3 = 237 and y = 2, which shows that the turn is clockwise.
        // Limits are used because JPEG does not keep the exact red.
        QVERIFY(corner.red() > 200 && corner.green() < 60 && corner.blue() < 60);
        // A JPEG starts with the bytes ff d8, so the frame still carries compressed data next to
        // the small picture.
        QVERIFY(last.jpeg().startsWith("\xff\xd8"));
        // The full picture is neither scaled nor turned, unlike the one for the display.
        QCOMPARE(last.fullPicture().size(), QSize(640, 480));
        // The current frame can still be fetched at full size after the run has ended.
        QCOMPARE(worker->getCurrentFrame().size(), QSize(640, 480));
        delete worker;
    }
};

// This test handles QPixmap, which needs a GUI application object, so the guiless main of the
// other tests would not do.
QTEST_MAIN(TestSimulatedCamera)
#include "tst_simulatedcamera.moc"
