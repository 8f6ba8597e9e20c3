// Recording the live page end to end: the real window with the simulated camera
// under Xvfb, the button and Ctrl+R, ink on the page, and the ways a recording
// ends (the teacher, quitting, leaving to the whiteboard, a lost camera, a full
// disk). Every file is checked with ffprobe and decoded to its end with ffmpeg.
#include "mediaprobe.h"

#include "app/globals.h"
#include "app/terminationsignals.h"
#include "canvas/graphicsview.h"
#include "mainwindow/customlabel.h"
#include "mainwindow/mainwidget.h"
#include "mainwindow/toolbars/maintoolbar_midright.h"
#include "recording/recorder.h"
#include "recording/recordingindicator.h"
#include "recording/recordingnotice.h"
#include "widgets/custompushbutton.h"
#include "camera/simulatedcameras.h"

#include <QAbstractButton>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QSessionManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {
const QColor kInk(0, 170, 0);

QString cameraLine(const QString &behaviour = QString())
{
    QString line = QStringLiteral("/dev/video12;USB Camera: Doc Stand;1bcf2289;1920x1080,1280x720");
    return behaviour.isEmpty() ? line : line + QLatin1Char(';') + behaviour;
}

QString videosFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}
} // namespace

class TestRecordingWindow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openLive(const QString &camera)
    {
        m_cameras->set({camera});
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        window->activateWindow();
        auto *live = window->findChild<CustomLabel *>(QStringLiteral("label_display"));
        if (!QTest::qWaitFor([&] { return !live->getPixmap().isNull(); }, 20000))
            return nullptr;
        return window;
    }

    static QAbstractButton *recordButton(MainWidget *window)
    {
        return window->findChild<QAbstractButton *>(QStringLiteral("pRecord"));
    }

    static RecordingNotice *notice(MainWidget *window) { return window->findChild<RecordingNotice *>(); }

    // A pen stroke across the page, in window coordinates, as the mouse draws it.
    static void drawStroke(MainWidget *window, QPoint from, QPoint to)
    {
        auto *draw = window->findChild<QObject *>(QStringLiteral("toolBarMidLeft"));
        QVERIFY(QMetaObject::invokeMethod(draw, "penBtnToggled", Q_ARG(bool, true)));
        // The window loads the teacher's pen from the settings; this test's pen is green.
        e_PenColor = kInk;
        e_PenSize = 12;
        QWidget *viewport = window->findChild<CustomLabel *>(QStringLiteral("label_display"))->view()->viewport();
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            const QPoint local = viewport->mapFrom(window, at);
            QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 20; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 20, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        // Back to moving, where the live picture keeps coming.
        QVERIFY(QMetaObject::invokeMethod(draw, "moveBtnToggled", Q_ARG(bool, true)));
    }

    // Waits for the recording to end and returns its file, checked to play to its end.
    static QString finishedFile(QSignalSpy &finished)
    {
        if (!QTest::qWaitFor([&] { return finished.count() > 0; }, 60000))
            return QString();
        const QString path = finished.last().at(1).toString();
        QByteArray errors;
        if (!QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part"))
            || !MediaProbe::decodesToTheEnd(path, &errors)) {
            qWarning() << "not a complete file:" << path << errors;
            return QString();
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        if (!MediaProbe::toolsPresent())
            QSKIP("ffprobe and ffmpeg (Debian package ffmpeg) are needed to check the files");
        m_cameras = std::make_unique<SimulatedCameras>();
    }

    void init()
    {
        e_FreezeFrame = false;
        e_rotation = 0;
        e_EmbeddedToWhiteBoard = false;
    }

    void recordsThePageWithItsInk()
    {
        auto window = openLive(cameraLine());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        drawStroke(window.get(), QPoint(760, 540), QPoint(1160, 540));

        Recorder *recorder = window->recorder();
        QSignalSpy finished(recorder, &Recorder::finished);
        auto *indicator = window->findChild<RecordingIndicator *>();
        // Timed from the moment the running time shows to the moment it goes.
        QElapsedTimer recorded;
        double seconds = 0;
        connect(recorder, &Recorder::recordingChanged, this, [&](bool recording) {
            if (recording)
                recorded.start();
            else
                seconds = recorded.elapsed() / 1000.0;
        });
        QTest::mouseClick(recordButton(window.get()), Qt::LeftButton);
        QVERIFY(recorder->isRecording());
        QVERIFY(recordButton(window.get())->isChecked());
        QVERIFY(indicator->isVisible());
        QCOMPARE(indicator->text(), QStringLiteral("00:00"));
        QTest::qWait(5000);
        QVERIFY(indicator->text() >= QStringLiteral("00:04"));
        // The second press is Ctrl+R.
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!recorder->isRecording());
        QVERIFY(!indicator->isVisible());
        QVERIFY(!recordButton(window.get())->isChecked());

        const QString path = finishedFile(finished);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(videosFolder()).absolutePath());
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("Nuvik展台录制-")));
        QTRY_VERIFY(notice(window.get())->isVisible());
        QCOMPARE(notice(window.get())->text(), QStringLiteral("录制已保存：%1").arg(path));
        QVERIFY(notice(window.get())->openFolderButton()->isVisible());
        QCOMPARE(notice(window.get())->openFolderButton()->text(), QStringLiteral("打开文件夹"));

        const MediaProbe::Info info = MediaProbe::probe(path);
        QVERIFY2(info.container.contains(QLatin1String("webm")), qPrintable(info.container));
        QCOMPARE(info.videoCodec, QStringLiteral("vp9"));
        QCOMPARE(info.size, QSize(1920, 1080));
        // As long as the teacher recorded (the wait may overrun on a busy machine).
        const QString figures = QStringLiteral("recorded %1 s, file %2 s, %3 frames at %4 per second")
                                    .arg(seconds)
                                    .arg(info.duration)
                                    .arg(info.videoFrames)
                                    .arg(info.frameRate);
        qInfo().noquote() << figures;
        QVERIFY2(qAbs(info.duration - seconds) <= 0.05 * seconds, qPrintable(figures));
        QVERIFY2(qAbs(info.frameRate - 25) < 0.5, qPrintable(figures));
        QVERIFY2(info.videoFrames >= 0.9 * 25 * info.duration, qPrintable(figures));
        // No microphone on this machine: a video track alone.
        QCOMPARE(info.audioStreams, 0);

        const QImage middle = MediaProbe::frameAt(path, 2.5);
        if (!qEnvironmentVariableIsEmpty("ZOVOZ_KEEP_FRAME"))
            middle.save(qEnvironmentVariable("ZOVOZ_KEEP_FRAME"));
        QCOMPARE(middle.size(), QSize(1920, 1080));
        QVERIFY2(MediaProbe::pixelsNear(middle, middle.rect(), QColor(255, 0, 0), 30) > 2000,
                 "the page's pure-red corner mark is missing");
        QVERIFY2(MediaProbe::pixelsNear(middle, QRect(800, 534, 320, 12), kInk, 50) > 1500,
                 "the ink is missing where the stroke was drawn");
        // The floating toolbars are not recorded: the record button's red dot is not
        // in the picture where the toolbar sits.
        QWidget *toolbar = window->findChild<QWidget *>(QStringLiteral("toolBarMidRight"));
        const QRect button = recordButton(window.get())->geometry().translated(toolbar->pos());
        QCOMPARE(MediaProbe::pixelsNear(middle, button, QColor(235, 40, 40), 30), 0);
    }

    void endingWithTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("quit") << "quit";
        QTest::newRow("back to the whiteboard") << "whiteboard";
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("session end") << "session end";
    }
    void endingWithTheProgram()
    {
        QFETCH(QString, how);
        e_EmbeddedToWhiteBoard = how == QLatin1String("whiteboard");
        auto window = openLive(cameraLine());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // A busy machine may take a while to end the recording: the file must hold the
        // two seconds waited and at most the time until the end came.
        QElapsedTimer recording;
        recording.start();
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(window->recorder()->isRecording());
        const QString path = window->recorder()->currentPath();
        QTest::qWait(2000);
        if (how == QLatin1String("quit")) {
            // The program deletes its window when its event loop ends.
            window.reset();
        } else if (how == QLatin1String("whiteboard")) {
            QSignalSpy hidden(window.get(), &MainWidget::hideWidget);
            QVERIFY(QMetaObject::invokeMethod(window->findChild<QObject *>(QStringLiteral("menuMain")),
                                              "exitApplication"));
            QCOMPARE(hidden.count(), 1);
            QVERIFY(!window->recorder()->isRecording());
            QTRY_COMPARE_WITH_TIMEOUT(window->recorder()->state(), Recorder::State::Idle, 60000);
        } else {
            // Logout or shutdown: the file is complete before the program quits.
            TerminationSignals termination;
            connect(&termination, &TerminationSignals::received, window.get(), &MainWidget::endForSessionEnd);
            QSignalSpy quit(window.get(), &MainWidget::quitRequested);
            if (how == QLatin1String("SIGTERM"))
                ::raise(SIGTERM);
            else
                emit qApp->commitDataRequest(*qApp->findChild<QSessionManager *>());
            QTRY_COMPARE(quit.count(), 1);
            QCOMPARE(window->recorder()->state(), Recorder::State::Idle);
        }
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
        const double recordedSeconds = recording.elapsed() / 1000.0;
        QVERIFY(MediaProbe::decodesToTheEnd(path));
        const MediaProbe::Info info = MediaProbe::probe(path);
        QVERIFY2(info.duration > 2.0 - 0.5 && info.duration < recordedSeconds + 0.5,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(info.duration).arg(recordedSeconds)));
    }

    void lostCameraEndsAPlayableFile()
    {
        // About three seconds of pictures, then every read fails as when unplugged.
        auto window = openLive(cameraLine(QStringLiteral("drop-after=90")));
        QVERIFY(window);
        Recorder *recorder = window->recorder();
        QSignalSpy finished(recorder, &Recorder::finished);
        QVERIFY(recorder->start(window->size()));
        QTRY_VERIFY(!recorder->isRecording());
        const QString path = finishedFile(finished);
        QVERIFY(!path.isEmpty());
        QTRY_COMPARE(notice(window.get())->text(),
                     QStringLiteral("摄像头已断开，录制已停止，已保存：%1").arg(path));
        QVERIFY(MediaProbe::probe(path).duration > 0.5);
    }

    void fullDiskStopsWithATip()
    {
        if (geteuid() != 0)
            QSKIP("needs root to mount a small tmpfs as the videos folder");
        const QString videos = videosFolder();
        QVERIFY(QDir().mkpath(videos));
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=300m", "tmpfs", videos}) != 0)
            QSKIP("mounting a tmpfs failed here");
        struct Unmount
        {
            QString path;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {"-l", path}); }
        } unmount{videos};

        auto window = openLive(cameraLine());
        QVERIFY(window);
        Recorder *recorder = window->recorder();
        QSignalSpy finished(recorder, &Recorder::finished);
        QVERIFY(recorder->start(window->size()));
        QTest::qWait(1500);
        // Something else fills the disk to below the reserve while the lesson records.
        QFile filler(QDir(videos).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 120; ++i)
            QCOMPARE(filler.write(block), qint64(block.size()));
        filler.close();
        QTRY_VERIFY(!recorder->isRecording());
        const QString path = finishedFile(finished);
        QVERIFY(!path.isEmpty());
        QTRY_COMPARE(notice(window.get())->text(),
                     QStringLiteral("磁盘空间不足，录制已停止，已保存：%1").arg(path));
        QVERIFY(notice(window.get())->openFolderButton()->isVisible());
        // Nothing more may start until there is room again.
        QVERIFY(!recorder->start(window->size()));
        QCOMPARE(notice(window.get())->text(), QStringLiteral("磁盘空间不足，无法开始录制"));
        window.reset();
    }
};

QTEST_MAIN(TestRecordingWindow)
#include "tst_recordingwindow.moc"
