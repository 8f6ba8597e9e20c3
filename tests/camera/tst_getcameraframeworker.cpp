#include "camera/getcameraframeworker.h"
#include "scriptedframesource.h"

#include "camera/jpegcodec.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <atomic>

namespace {

// One capture worker on its own thread, as the main window runs it, with the
// signals recorded in the order they arrive on the test (GUI) thread.
class CaptureRig : public QObject
{
    Q_OBJECT
public:
    CaptureRig()
    {
        worker = new GetCameraFrameWorker;
        worker->moveToThread(&thread);
        connect(&thread, &QThread::started, worker, &GetCameraFrameWorker::startWorker);
        connect(worker, &GetCameraFrameWorker::openCameraFinished, this, [this] { events << "open"; });
        connect(worker, &GetCameraFrameWorker::newFrame, this, [this](const QPixmap &frame) {
            events << "frame";
            lastFrame = frame;
        });
        connect(worker, &GetCameraFrameWorker::cameraClosed, this,
                [this](int code) { events << QStringLiteral("closed:%1").arg(code); });
        // Seen on the worker's thread at the moment of emission.
        connect(worker, &GetCameraFrameWorker::cameraClosed, worker,
                [this] { openWhenClosedEmitted = worker->isRunning(); }, Qt::DirectConnection);
    }
    ~CaptureRig() override
    {
        worker->stopRunning();
        thread.quit();
        thread.wait();
        delete worker;
    }
    int count(const QString &event) const { return events.count(event); }
    bool closed() const { return !events.filter(QStringLiteral("closed:")).isEmpty(); }

    GetCameraFrameWorker *worker;
    QThread thread;
    QStringList events;
    QPixmap lastFrame;
    std::atomic_bool openWhenClosedEmitted{true};
};

QString writeVideo(const QString &folder, int frames, const QSize &size)
{
    const QString path = folder + QStringLiteral("/clip.avi");
    cv::VideoWriter writer(path.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30,
                           cv::Size(size.width(), size.height()));
    for (int i = 0; i < frames; ++i)
        writer.write(cv::Mat(size.height(), size.width(), CV_8UC3, cv::Scalar(30 * i, 100, 200)));
    writer.release();
    return path;
}

} // namespace

class TestGetCameraFrameWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The automatic back end also asks gphoto2 about a missing file, and
        // libgphoto2 leaks its USB device lists; cameras are never opened that way.
        qputenv("OPENCV_VIDEOIO_PRIORITY_GPHOTO2", "0");
    }

    // A source that cannot open ends the run with -2; no source at all (the capture
    // module is missing) with -3, so that the window can say why.
    void openFailureEndsTheRun_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("closed");
        QTest::newRow("empty name") << QString() << "scripted" << "closed:-2";
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/zovoz/clip.avi") << "real" << "closed:-2";
        QTest::newRow("missing node") << QStringLiteral("/dev/video-zovoz-missing") << "real" << "closed:-2";
        QTest::newRow("source refuses") << QStringLiteral("/dev/video0") << "scripted" << "closed:-2";
        QTest::newRow("no source") << QStringLiteral("/dev/video0") << "none" << "closed:-3";
    }
    void openFailureEndsTheRun()
    {
        QFETCH(QString, deviceName);
        QFETCH(QString, source);
        QFETCH(QString, closed);
        CaptureRig rig;
        auto script = std::make_shared<FrameScript>();
        script->openSucceeds = false;
        if (source == QLatin1String("scripted"))
            rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        else if (source == QLatin1String("none"))
            rig.worker->setFrameSourceFactory([](const QString &) { return std::unique_ptr<FrameSource>(); });
        rig.worker->initWorker(deviceName, 640, 480);
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000)); // the run quits its own thread
        QTRY_COMPARE(rig.events, QStringList{closed});
        QVERIFY(!rig.worker->isRunning());
        QVERIFY(rig.worker->getCurrentFrame().isNull());
        if (deviceName.isEmpty())
            QCOMPARE(script->sourcesCreated, 0); // no attempt to open at all
    }

    // A JPEG decoded whole for the screen is decoded aside while the next frame is
    // read: the frames still come out in the camera's order, none twice, none lost
    // but the one left on its lane when an ordinary frame follows, and nothing after
    // the run has ended. Decoded at a reduced scale they go the ordinary way.
    void jpegFramesKeepTheirOrder_data()
    {
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("lostAtTheEnd");
        QTest::newRow("decoded whole, aside") << QSize(64, 48) << 1;
        QTest::newRow("decoded at half") << QSize(32, 24) << 0;
    }
    void jpegFramesKeepTheirOrder()
    {
        QFETCH(QSize, shown);
        QFETCH(int, lostAtTheEnd);
        CaptureRig rig;
        auto script = std::make_shared<FrameScript>();
        QList<QByteArray> sent;
        JpegCodec codec;
        for (int i = 0; i < 12; ++i) {
            const cv::Mat jpeg = codec.encode(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * i, 100, 200)), 90);
            script->reads.push_back(jpeg);
            sent << QByteArray(reinterpret_cast<const char *>(jpeg.data), int(jpeg.total()));
        }
        // Raw frames follow the script.
        QMutex mutex;
        QList<QByteArray> seen;
        QVector<QSize> sizes;
        QStringList events;
        connect(rig.worker, &GetCameraFrameWorker::newLiveFrame, rig.worker, [&](const LiveFrame &frame) {
            QMutexLocker locker(&mutex);
            if (frame.jpeg().isEmpty()) {
                events << "raw";
                return;
            }
            events << "jpeg";
            seen << frame.jpeg();
            sizes << frame.picture().size();
        }, Qt::DirectConnection);
        connect(rig.worker, &GetCameraFrameWorker::cameraClosed, rig.worker, [&] {
            QMutexLocker locker(&mutex);
            events << "closed";
        }, Qt::DirectConnection);
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->setDisplayRequest(shown, 0);
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        rig.thread.start();
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            QMutexLocker locker(&mutex);
            return events.count("raw") >= 3;
        }(), 60000);
        rig.worker->stopRunning();
        QVERIFY(rig.thread.wait(60000));
        QMutexLocker locker(&mutex);
        QCOMPARE(seen, sent.mid(0, sent.size() - lostAtTheEnd));
        QCOMPARE(sizes, QVector<QSize>(seen.size(), shown));
        QCOMPARE(events.last(), QStringLiteral("closed"));
        QCOMPARE(events.count("closed"), 1);
    }

    void stopWhileFramesFlow()
    {
        CaptureRig rig;
        auto script = std::make_shared<FrameScript>();
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        QVERIFY(rig.worker->getCurrentFrame().isNull());
        rig.thread.start();
        QTRY_VERIFY(rig.count("frame") >= 3);
        QVERIFY(rig.worker->isRunning());
        QVERIFY(!rig.worker->getCurrentFrame().isNull());
        rig.worker->stopRunning();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        QCOMPARE(rig.events.first(), QStringLiteral("open"));
        QCOMPARE(rig.events.last(), QStringLiteral("closed:0"));
        QCOMPARE(rig.count("closed:0"), 1);
        QVERIFY(script->released);
        QVERIFY(!rig.openWhenClosedEmitted); // released before the signal
        QCOMPARE(rig.worker->lastEndCode(), 0);
        // The last frame survives the run.
        QCOMPARE(rig.worker->getCurrentFrame().size(), QSize(32, 24));
    }

    // The thread may be asked to stop before the run it starts has begun; that
    // request must still end the run, and must not linger into the next one.
    void stopBeforeTheRunBeginsIsNotLost()
    {
        CaptureRig rig;
        auto script = std::make_shared<FrameScript>();
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        rig.worker->stopRunning();
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        QCOMPARE(rig.events.last(), QStringLiteral("closed:0"));
        QVERIFY(rig.count("frame") <= 1); // at most the one read of the first pass

        rig.events.clear();
        rig.worker->setResolution(640, 480); // prepares a new run
        rig.thread.start();
        QTRY_VERIFY(rig.count("frame") >= 3);
        QVERIFY(!rig.closed());
    }

    void endOfVideoFileEndsWithMinusOne()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString clip = writeVideo(dir.path(), 3, QSize(64, 48));
        CaptureRig rig;
        rig.worker->initWorker(clip, 320, 240); // a file ignores size requests
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        QCOMPARE(rig.events, (QStringList{"open", "frame", "frame", "frame", "closed:-1"}));
        QCOMPARE(rig.lastFrame.size(), QSize(64, 48));
        QVERIFY(!rig.worker->isRunning());
    }

    void failedReadsInARow_data()
    {
        QTest::addColumn<QString>("pattern"); // G good read, F failed read, U unusable frame
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("reads");
        QTest::newRow("five failures") << "FFFFF" << 0 << 5;
        QTest::newRow("four failures, then a frame") << "FFFFGFFFFF" << 1 << 10;
        QTest::newRow("frame resets the count") << "GFFFFGFFFFGFFFFF" << 3 << 16;
        QTest::newRow("unusable frames count as failures") << "GUUUUU" << 1 << 6;
    }
    void failedReadsInARow()
    {
        QFETCH(QString, pattern);
        QFETCH(int, frames);
        QFETCH(int, reads);
        auto script = std::make_shared<FrameScript>();
        script->endlessAfterScript = false;
        for (const QChar c : pattern) {
            if (c == 'G')
                script->reads.push_back(FrameScript::good());
            else if (c == 'U')
                script->reads.push_back(cv::Mat(8, 8, CV_32FC3, cv::Scalar(0.5, 0.5, 0.5)));
            else
                script->reads.push_back(FrameScript::fail());
        }
        CaptureRig rig;
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        QCOMPARE(rig.events.last(), QStringLiteral("closed:-1"));
        QCOMPARE(rig.count("frame"), frames);
        QCOMPARE(script->readCount, reads);
    }

    void sizeRequests_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("requested");
        QTest::newRow("none") << -1 << -1 << false;
        QTest::newRow("width only") << 640 << -1 << false;
        QTest::newRow("height only") << -1 << 480 << false;
        QTest::newRow("both") << 1920 << 1080 << true;
    }
    void sizeRequests()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, requested);
        auto script = std::make_shared<FrameScript>();
        script->endlessAfterScript = false;
        CaptureRig rig;
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->initWorker(QStringLiteral("/dev/video0"), width, height);
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        const std::vector<QSize> expected =
            requested ? std::vector<QSize>{QSize(width, height)} : std::vector<QSize>{};
        QCOMPARE(script->sizeRequests, expected);
    }

    void greyCameraGivesGreyPictures()
    {
        cv::Mat grey(20, 30, CV_8UC1);
        for (int y = 0; y < grey.rows; ++y)
            for (int x = 0; x < grey.cols; ++x)
                grey.at<uchar>(y, x) = uchar(x * 8 + y);
        auto script = std::make_shared<FrameScript>();
        script->reads = {grey};
        script->endlessAfterScript = false;
        CaptureRig rig;
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        const QImage picture = rig.lastFrame.toImage();
        QCOMPARE(picture.size(), QSize(30, 20));
        for (const QPoint p : {QPoint(0, 0), QPoint(29, 19), QPoint(17, 5)}) {
            const int value = p.x() * 8 + p.y();
            QCOMPARE(QColor(picture.pixel(p)), QColor(value, value, value));
        }
    }

    // Frames handed over stay intact while the GUI thread still holds them, even
    // though the worker reuses its buffers and the source reads into them (as
    // OpenCV's capture does). With a display picture asked for, the frame itself is
    // kept for a photo and converted only when one is taken: after later reads.
    void heldFramesKeepTheirPixels_data()
    {
        QTest::addColumn<bool>("displayPicture");
        QTest::newRow("whole frames") << false;
        QTest::newRow("display pictures, frame kept") << true;
    }
    void heldFramesKeepTheirPixels()
    {
        QFETCH(bool, displayPicture);
        auto script = std::make_shared<FrameScript>();
        for (int i = 0; i < 12; ++i)
            script->reads.push_back(cv::Mat(24, 32, CV_8UC3, cv::Scalar(i * 20, i * 20, i * 20)));
        script->endlessAfterScript = false;
        CaptureRig rig;
        QList<QPixmap> heldPixmaps;
        QList<LiveFrame> heldFrames;
        connect(rig.worker, &GetCameraFrameWorker::newFrame, &rig, [&](const QPixmap &p) { heldPixmaps << p; });
        connect(rig.worker, &GetCameraFrameWorker::newLiveFrame, &rig, [&](const LiveFrame &f) { heldFrames << f; });
        rig.worker->setFrameSourceFactory(ScriptedFrameSource::factory(script));
        if (displayPicture)
            rig.worker->setDisplayRequest(QSize(16, 12), 0);
        rig.worker->initWorker(QStringLiteral("/dev/video0"), -1, -1);
        rig.thread.start();
        QVERIFY(rig.thread.wait(60000));
        QTRY_VERIFY(rig.closed());
        QCOMPARE(heldFrames.size(), 12);
        QCOMPARE(heldPixmaps.size(), displayPicture ? 0 : 12);
        for (int i = 0; i < heldFrames.size(); ++i) {
            const QColor expected(i * 20, i * 20, i * 20);
            QCOMPARE(QColor(heldFrames.at(i).fullPicture().pixel(3, 3)), expected);
            if (!displayPicture)
                QCOMPARE(QColor(heldPixmaps.at(i).toImage().pixel(3, 3)), expected);
        }
    }
};

QTEST_MAIN(TestGetCameraFrameWorker)
#include "tst_getcameraframeworker.moc"
