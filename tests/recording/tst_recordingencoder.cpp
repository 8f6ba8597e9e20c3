// The encoder and the recorder against Debian's ffprobe and ffmpeg: the files they
// write are WebM with VP9 (and Opus when there is sound), at the right size, length
// and rate, complete under their final name, and playable to the end however the
// recording stopped.
#include "mediaprobe.h"
#include "standinaudio.h"

#include "recording/recorder.h"
#include "recording/recordingencoder.h"
#include "recording/recordingfile.h"
#include "recording/webmwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A page-like picture: white with a pure-red block and a frame number bar.
QImage page(const QSize &size, int frame)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(8, 8, size.width() / 5, size.height() / 5), QColor(255, 0, 0));
    painter.fillRect(QRect((frame * 7) % size.width(), size.height() / 2, 24, 24), QColor(0, 0, 255));
    return image;
}

struct Outcome
{
    bool ok = false;
    QString path;
    QString error;
    bool diskFull = false;
};

Outcome waitForOutcome(RecordingEncoder &encoder)
{
    Outcome outcome;
    bool done = false;
    QObject::connect(&encoder, &RecordingEncoder::finished, &encoder,
                     [&](bool ok, const QString &path, const QString &error, bool diskFull) {
                         outcome = {ok, path, error, diskFull};
                         done = true;
                     });
    if (!QTest::qWaitFor([&] { return done; }, 60000))
        outcome.error = QStringLiteral("no outcome in time");
    return outcome;
}

// Hands the encoder one frame, waiting while its queue is full.
bool feed(RecordingEncoder &encoder, const QImage &picture, qint64 frame)
{
    return QTest::qWaitFor([&] {
        return picture.isNull() ? encoder.repeatPicture(frame) : encoder.addPicture(picture, frame);
    }, 10000);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}
} // namespace

class TestRecordingEncoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!MediaProbe::toolsPresent())
            QSKIP("ffprobe and ffmpeg (Debian package ffmpeg) are needed to check the files");
    }

    void videoAndSoundAtTheirRates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nuvik展台录制-a.webm"));
        RecordingEncoder encoder;
        WebmWriter::Settings settings;
        settings.size = QSize(640, 360);
        settings.audio = true;
        encoder.start(path, settings, DiskSpaceGuard(dir.path()));
        ToneSource tone;
        // Two seconds: 50 frames, every fifth a new picture and the rest repeats,
        // and two seconds of sound in 20 ms blocks.
        for (int frame = 0; frame < 50; ++frame) {
            if (frame % 5 == 0)
                QVERIFY(feed(encoder, page(QSize(1280, 720), frame), frame));
            else
                QVERIFY(feed(encoder, QImage(), frame));
            encoder.addSamples(tone.block());
            encoder.addSamples(tone.block());
        }
        encoder.finish();
        const Outcome outcome = waitForOutcome(encoder);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.path, path);
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});

        const MediaProbe::Info info = MediaProbe::probe(path);
        QVERIFY2(info.container.contains(QLatin1String("webm")), qPrintable(info.container));
        QCOMPARE(info.videoCodec, QStringLiteral("vp9"));
        QCOMPARE(info.size, QSize(640, 360));
        QCOMPARE(info.videoFrames, 50);
        QVERIFY2(qAbs(info.frameRate - 25) < 0.5, qPrintable(QString::number(info.frameRate)));
        QVERIFY2(qAbs(info.duration - 2.0) < 0.1, qPrintable(QString::number(info.duration)));
        QCOMPARE(info.audioCodec, QStringLiteral("opus"));
        QCOMPARE(info.sampleRate, 48000);
        QCOMPARE(info.channels, 1);
        QVERIFY(MediaProbe::decodesToTheEnd(path));
        // The scaled picture keeps its red block where it was drawn.
        const QImage frame = MediaProbe::frameAt(path, 1.0);
        QCOMPARE(frame.size(), QSize(640, 360));
        QVERIFY(MediaProbe::pixelsNear(frame, QRect(10, 10, 100, 50), QColor(255, 0, 0), 40) > 4000);
    }

    void diskBelowTheReserveEndsAPlayableFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.webm"));
        RecordingEncoder encoder;
        WebmWriter::Settings settings;
        settings.size = QSize(320, 240);
        std::atomic<qint64> free{DiskSpaceGuard::kReserveBytes * 2};
        encoder.start(path, settings,
                      DiskSpaceGuard(dir.path(), [&](const QString &) { return free.load(); }));
        int frame = 0;
        for (; frame < 40; ++frame)
            QVERIFY(feed(encoder, page(QSize(320, 240), frame), frame));
        QTRY_COMPARE(encoder.queuedFrames(), 0);
        free = DiskSpaceGuard::kReserveBytes - 1;
        // Pictures keep coming until the encoder stops taking them.
        QVERIFY(QTest::qWaitFor([&] {
            encoder.addPicture(page(QSize(320, 240), frame), frame);
            ++frame;
            return !encoder.isRunning();
        }, 30000));
        QVERIFY(!encoder.addPicture(page(QSize(320, 240), frame), frame));
        const Outcome outcome = waitForOutcome(encoder);
        QVERIFY(outcome.diskFull);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(outcome.path, path);
        QVERIFY(!QFileInfo::exists(RecordingFile::temporaryPath(path)));
        QVERIFY(MediaProbe::decodesToTheEnd(path));
        const MediaProbe::Info info = MediaProbe::probe(path);
        QVERIFY(info.videoFrames >= 40);
        QVERIFY(info.duration >= 40 / 25.0 - 0.05);
    }

    void unwritableFileIsReportedNotHidden()
    {
        RecordingEncoder encoder;
        WebmWriter::Settings settings;
        settings.size = QSize(320, 240);
        encoder.start(QStringLiteral("/nonexistent-folder/x.webm"), settings, DiskSpaceGuard());
        const Outcome outcome = waitForOutcome(encoder);
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.path.isEmpty());
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!encoder.addPicture(page(QSize(320, 240), 0), 0));
    }

    void oddSizeIsRefused()
    {
        WebmWriter writer;
        WebmWriter::Settings settings;
        settings.size = QSize(321, 240);
        QTemporaryDir dir;
        QVERIFY(!writer.open(dir.filePath(QStringLiteral("x.webm")), settings));
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(filesIn(dir.path()).isEmpty());
    }

    void recorderPacesTheRenderedPage_data()
    {
        QTest::addColumn<bool>("microphone");
        QTest::newRow("with microphone") << true;
        QTest::newRow("without microphone") << false;
    }
    void recorderPacesTheRenderedPage()
    {
        QFETCH(bool, microphone);
        QTemporaryDir dir;
        Recorder recorder;
        recorder.setFolders({dir.filePath(QStringLiteral("Videos"))});
        int renders = 0;
        recorder.setPageRenderer([&](const QSize &size) { return page(size, ++renders); });
        recorder.setAudioFactory([microphone](QObject *parent) -> AudioSource * {
            if (microphone)
                return new ToneSource(parent);
            return new NoDeviceSource(parent);
        });
        QStringList notices;
        connect(&recorder, &Recorder::notice, this, [&](const QString &text, const QString &) { notices << text; });
        QSignalSpy finished(&recorder, &Recorder::finished);

        QString path;
        double recordedSeconds = 0;
        for (int take = 0; take < 2; ++take) {
            // A busy machine may end the recording later than the two seconds waited:
            // the file holds those and at most the time until the end came.
            QElapsedTimer recording;
            recording.start();
            QVERIFY(recorder.start(QSize(800, 600)));
            QCOMPARE(recorder.hasSound(), microphone);
            QTest::qWait(400);
            // The page did not repaint: its picture is repeated, not rendered again.
            const int rendered = renders;
            QTest::qWait(400);
            QCOMPARE(renders, rendered);
            recorder.markPageChanged();
            QTRY_COMPARE(renders, rendered + 1);
            QTest::qWait(1200);
            recorder.stop(Recorder::StopReason::User);
            recordedSeconds = recording.elapsed() / 1000.0;
            QVERIFY(!recorder.isRecording());
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), take + 1, 60000);
            path = finished.last().at(1).toString();
            QVERIFY(finished.last().at(0).toBool());
        }
        const QString noMicrophone = QStringLiteral("未检测到麦克风，录制的视频没有声音");
        QCOMPARE(notices.count(noMicrophone), microphone ? 0 : 1);
        QVERIFY(notices.contains(QStringLiteral("录制已保存：%1").arg(QFileInfo(path).fileName())));
        QCOMPARE(QFileInfo(path).absolutePath(), dir.filePath(QStringLiteral("Videos")));

        const MediaProbe::Info info = MediaProbe::probe(path);
        QCOMPARE(info.size, QSize(800, 600));
        QCOMPARE(info.audioStreams, microphone ? 1 : 0);
        QVERIFY2(info.duration > 2.0 - 0.3 && info.duration < recordedSeconds + 0.3,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(info.duration).arg(recordedSeconds)));
        QVERIFY(MediaProbe::decodesToTheEnd(path));
    }

    void recorderRefusesAFullDiskAtStart()
    {
        QTemporaryDir dir;
        Recorder recorder;
        recorder.setFolders({dir.path()});
        recorder.setPageRenderer([](const QSize &size) { return page(size, 0); });
        recorder.setAudioFactory([](QObject *parent) { return new NoDeviceSource(parent); });
        recorder.setFreeSpace([](const QString &) { return DiskSpaceGuard::kReserveBytes + 1; });
        QSignalSpy notices(&recorder, &Recorder::notice);
        QVERIFY(!recorder.start(QSize(800, 600)));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().at(0).toString(), QStringLiteral("磁盘空间不足，无法开始录制"));
        QVERIFY(filesIn(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestRecordingEncoder)
#include "tst_recordingencoder.moc"
