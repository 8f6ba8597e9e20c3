// The encoder and the recorder against Debian's ffprobe and ffmpeg: the files they
// write are WebM with VP9 (and Opus when there is sound), at the right size, length
// and rate, complete under their final name, and playable to the end however the
// recording stopped.
#include "mediaprobe.h"
#include "standinaudio.h"
#include "../ocr/smallfilesystem.h"

#include "recording/recorder.h"
#include "recording/recordingencoder.h"
#include "recording/recordingfile.h"
#include "recording/recordingrescue.h"
#include "recording/webmwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Seconds of 320x240 video: finished (duration and index) or left as a
// killed program leaves it (no trailer, the last cluster never written).
void writeRecording(const QString &path, int frames, bool finish)
{
    WebmWriter writer;
    WebmWriter::Settings settings;
    settings.size = QSize(320, 240);
    QVERIFY2(writer.open(path, settings), qPrintable(writer.errorString()));
    for (int i = 0; i < frames; ++i)
        QVERIFY(writer.writeVideo(page(settings.size, i), i));
    if (finish)
        QVERIFY(writer.finish());
    else
        writer.abandon();
}

// Writes to the file until the disk has no room left.
void fillDisk(const QString &path)
{
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(16 * 1024, 'x');
    while (filler.write(block) > 0) {
    }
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

    // A recording cut off at several points, found at the next start: what plays is
    // copied into "<name>.webm" with its duration, and the temporary goes.
    void cutOffRecordingIsRescued_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<int>("minFrames"); // 0: nothing playable, nothing kept
        QTest::addColumn<int>("maxFrames");
        QTest::newRow("header only") << "header" << 0 << 0;
        QTest::newRow("mid-cluster") << "mid" << 1 << 89;
        // Clusters of a second: no more than the last second is lost.
        QTest::newRow("killed, never finished") << "killed" << 90 - 25 << 90;
        QTest::newRow("whole") << "whole" << 90 << 90;
    }
    void cutOffRecordingIsRescued()
    {
        QFETCH(QString, cut);
        QFETCH(int, minFrames);
        QFETCH(int, maxFrames);
        QTemporaryDir dir;
        const QString finalPath = dir.filePath(RecordingFile::fileName(QDateTime(QDate(2024, 3, 5), QTime(14, 25, 1))));
        const QString part = RecordingFile::temporaryPath(finalPath);
        writeRecording(part, cut == "header" ? 0 : 90, cut != "killed" && cut != "header");
        if (cut == "mid") {
            QFile file(part);
            QVERIFY(file.resize(file.size() * 55 / 100));
        }
        if (cut == "killed") // it plays as it stands
            QVERIFY(MediaProbe::probe(part).videoFrames >= minFrames);
        // Not the program's own: left alone.
        QFile foreign(dir.filePath(QStringLiteral("download.webm.part")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        QCOMPARE(RecordingRescue::leftovers(dir.path()), QStringList{part});

        if (minFrames == 0)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("nothing playable")));
        const QStringList rescued = RecordingRescue::rescueAll({dir.path()});
        QVERIFY(!QFileInfo::exists(part));
        QVERIFY(QFileInfo::exists(foreign.fileName()));
        if (minFrames == 0) {
            QVERIFY(rescued.isEmpty());
            QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("download.webm.part")});
            return;
        }
        QCOMPARE(rescued, QStringList{finalPath});
        QVERIFY(MediaProbe::decodesToTheEnd(finalPath));
        const MediaProbe::Info info = MediaProbe::probe(finalPath);
        QVERIFY2(info.videoFrames >= minFrames && info.videoFrames <= maxFrames,
                 qPrintable(QString::number(info.videoFrames)));
        QVERIFY2(qAbs(info.duration - info.videoFrames / 25.0) < 0.1, qPrintable(QString::number(info.duration)));
    }

    // Only its owner may read a recording in progress (and a rescue leaves it alone);
    // the finished file gets what the user's umask gives any new file.
    void recordingInProgressIsPrivate_data()
    {
        QTest::addColumn<int>("umask");
        QTest::newRow("022") << 022;
        QTest::newRow("002") << 002;
        QTest::newRow("077") << 077;
    }
    void recordingInProgressIsPrivate()
    {
        QFETCH(int, umask);
        const mode_t before = ::umask(mode_t(umask));
        auto restore = qScopeGuard([before] { ::umask(before); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("private.webm"));
        const QString part = RecordingFile::temporaryPath(path);
        RecordingEncoder encoder;
        WebmWriter::Settings settings;
        settings.size = QSize(320, 240);
        encoder.start(path, settings, DiskSpaceGuard());
        for (int frame = 0; frame < 10; ++frame)
            QVERIFY(feed(encoder, page(settings.size, frame), frame));
        QTRY_VERIFY(QFileInfo(part).size() > 0);
        QCOMPARE(modeOf(part), mode_t(0600));
        QCOMPARE(RecordingRescue::rescue(part).outcome, RecordingRescue::Outcome::InUse);
        encoder.finish();
        const Outcome outcome = waitForOutcome(encoder);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(modeOf(path), mode_t(0666 & ~umask));
    }

    // A disk that fills at once: the notice does not claim a saved file, the part
    // stays, and the next start makes a playable file of it once there is room.
    void suddenlyFullDiskIsToldTrulyAndRescuedLater()
    {
        SmallFileSystem disk(4096);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        QStringList notices;
        QString part;
        {
            Recorder recorder;
            recorder.setFolders({disk.path()});
            int frame = 0;
            // Noise: every frame takes room on the disk.
            recorder.setPageRenderer([&frame](const QSize &size) {
                QImage picture = page(size, ++frame);
                for (int y = 0; y < size.height(); y += 2)
                    for (int x = 0; x < size.width(); x += 2)
                        picture.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000u);
                return picture;
            });
            recorder.setAudioFactory([](QObject *parent) { return new NoDeviceSource(parent); });
            // Filled between two looks of the guard: the next write finds no room.
            recorder.setFreeSpace([](const QString &) { return DiskSpaceGuard::kReserveBytes * 4; });
            connect(&recorder, &Recorder::notice, this, [&](const QString &text, const QString &) { notices << text; });
            QSignalSpy finished(&recorder, &Recorder::finished);
            QVERIFY(recorder.start(QSize(800, 600)));
            part = RecordingFile::temporaryPath(recorder.currentPath());
            // Past the header: a second of pictures is on the disk.
            QTRY_VERIFY(QFileInfo(part).size() > 64 * 1024);
            fillDisk(disk.filePath(QStringLiteral("filler")));
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
            QVERIFY(!finished.first().at(0).toBool());
        }
        QCOMPARE(notices.last(), QStringLiteral("磁盘空间不足，录像未能保存，下次启动时将恢复录好的部分"));
        QVERIFY(QFileInfo::exists(part));
        QCOMPARE(filesIn(disk.path()).size(), 2); // the part and the filler

        QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler"))));
        Recorder nextStart;
        nextStart.setFolders({disk.path()});
        QSignalSpy notice(&nextStart, &Recorder::notice);
        QSignalSpy rescued(&nextStart, &Recorder::leftoversRescued);
        nextStart.rescueLeftovers();
        QTRY_COMPARE_WITH_TIMEOUT(rescued.count(), 1, 60000);
        const QString path = part.chopped(5);
        QCOMPARE(rescued.first().at(0).toStringList(), QStringList{path});
        QCOMPARE(notice.count(), 1);
        QCOMPARE(notice.first().at(0).toString(), QStringLiteral("录制已保存：%1").arg(path));
        QCOMPARE(notice.first().at(1).toString(), disk.path());
        QVERIFY(!QFileInfo::exists(part));
        QVERIFY(MediaProbe::decodesToTheEnd(path));
        QVERIFY(MediaProbe::probe(path).duration > 0.5);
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
        QVERIFY(notices.contains(QStringLiteral("录制已保存：%1").arg(path)));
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
