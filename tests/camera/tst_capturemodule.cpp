// The capture module: found beside the program or the plug-in, loaded once, giving
// frame sources that read frames; a missing or foreign module is reported, not
// called.
#include "camera/capturemodule.h"
#include "camera/simulatedcameras.h"

#include <QFile>
#include <QLibraryInfo>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

class TestCaptureModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The automatic back end also asks gphoto2 about files; never needed here.
        qputenv("OPENCV_VIDEOIO_PRIORITY_GPHOTO2", "0");
    }

    // The window asks for the module when it picks a real camera, so that it loads
    // while the camera is asked for its sizes; a simulated camera needs none.
    void preparingARealCameraLoadsTheModule()
    {
        const SimulatedCameras cameras({QStringLiteral("/dev/video76;Doc;1bcf2289;640x480")});
        FrameSource::prepareForDevice(QStringLiteral("/dev/video76"));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(!CaptureModule::shared().isLoaded());

        FrameSource::prepareForDevice(QStringLiteral("/dev/video77"));
        QTRY_VERIFY_WITH_TIMEOUT(CaptureModule::shared().isLoaded(), 60000);
        QVERIFY(CaptureModule::shared().createSource());
    }

    void loadsAndGivesFrames()
    {
        QTemporaryDir folder;
        const QString clip = folder.filePath(QStringLiteral("clip.avi"));
        {
            cv::VideoWriter writer(clip.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30,
                                   cv::Size(320, 240));
            for (int i = 0; i < 3; ++i)
                writer.write(cv::Mat(240, 320, CV_8UC3, cv::Scalar(40 * i, 100, 200)));
        }
        // The first place that holds the module wins; missing places are passed over.
        CaptureModule module({QStringLiteral("/nonexistent/zovoz/libzovozcapture.so"),
                              QStringLiteral(ZOVOZ_CAPTURE_MODULE_FILE)});
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        for (int source = 0; source < 2; ++source) {
            std::unique_ptr<FrameSource> capture = module.createSource();
            QVERIFY(capture);
            QVERIFY(capture->open(clip));
            cv::Mat frame;
            QVERIFY(capture->read(frame));
            QCOMPARE(frame.cols, 320);
            QCOMPARE(frame.rows, 240);
            capture->release();
        }
    }

    void missingOrForeignModule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/zovoz/libzovozcapture.so") << QString();
        QTest::newRow("not a library") << QStringLiteral("text") << QStringLiteral("libzovozcapture.so");
        QTest::newRow("another library")
            << QLibraryInfo::location(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt5Core.so.5")
            << QStringLiteral("is not this program's capture module");
    }
    void missingOrForeignModule()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        if (file == QLatin1String("text")) {
            file = folder.filePath(CaptureModule::fileName());
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        }
        CaptureModule module({file});
        QVERIFY(!module.load());
        QVERIFY(!module.createSource());
        QVERIFY(!module.load()); // the answer stays
        const QString error = module.errorString();
        QVERIFY2(error.contains(QStringLiteral("capture module")) && error.contains(file), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // The program in bin/ and the plug-in in plugins/ both find the module in the
    // lib/ folder beside theirs, in the build tree as in the package.
    void foundBesideTheProgramAndThePlugin_data()
    {
        QTest::addColumn<QString>("binaryFolder");
        QTest::newRow("program") << QStringLiteral(ZOVOZ_BINARY_DIR "/bin");
        QTest::newRow("plug-in") << QStringLiteral(ZOVOZ_BINARY_DIR "/plugins");
    }
    void foundBesideTheProgramAndThePlugin()
    {
        QFETCH(QString, binaryFolder);
        const QStringList candidates = CaptureModule::candidatesBeside(binaryFolder);
        QCOMPARE(candidates.first(), QFileInfo(QStringLiteral(ZOVOZ_CAPTURE_MODULE_FILE)).absoluteFilePath());
        QCOMPARE(candidates.last(), binaryFolder + QStringLiteral("/libzovozcapture.so"));
        QCOMPARE(CaptureModule::candidatesBeside(QStringLiteral("/opt/apps/com.nuvik.zovoz/files/bin")).first(),
                 QStringLiteral("/opt/apps/com.nuvik.zovoz/files/lib/libzovozcapture.so"));
    }
};

QTEST_GUILESS_MAIN(TestCaptureModule)
#include "tst_capturemodule.moc"
