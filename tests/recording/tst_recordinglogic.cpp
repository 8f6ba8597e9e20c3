// The recording's rules without any encoding: the frame clock, the picture size,
// the disk reserve, and the file's name and folder.
#include "recording/diskspaceguard.h"
#include "recording/framepacer.h"
#include "recording/recordingfile.h"
#include "recording/recordingindicator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the recording rules as plain calculations, with no window, camera or encoder. Qt Test
// runs a slot once per row of the slot with the same name plus _data, so the tables hold the cases
// and the slots beside them only fetch and compare. The slots share no state: each builds its own
// pacer, guard or temporary folder, so they can run alone or in another order. Free disk space
// comes from a lambda in the reserve test, while the path tests touch real files below a
// QTemporaryDir.
class TestRecordingLogic : public QObject
{
    Q_OBJECT
private slots:
    void pacerHandsOutFramesByWallTime_data()
    {
        QTest::addColumn<QList<int>>("tickMs");
        QTest::addColumn<QList<int>>("due");
        // At 25 frames per second frame n is due at n * 40 ms, starting with frame 0 at 0 ms. In
        // the next row the tick at 200 ms therefore gets 5, for frames 1 to 5.
        QTest::newRow("on time") << QList<int>{0, 40, 80, 120} << QList<int>{1, 1, 1, 1};
        // A camera or GUI slower than the clock: the late tick repeats the picture.
        QTest::newRow("late tick repeats") << QList<int>{0, 200, 240} << QList<int>{1, 5, 1};
        // Ticks faster than the clock hand out nothing in between (pictures dropped).
        QTest::newRow("fast ticks drop") << QList<int>{0, 10, 20, 39, 40, 79} << QList<int>{1, 0, 0, 0, 1, 0};
        // A negative time hands out nothing and does not use up frame 0, which the tick at 0 still
        // gets.
        QTest::newRow("before start") << QList<int>{-5, 0} << QList<int>{0, 1};
    }
    void pacerHandsOutFramesByWallTime()
    {
        QFETCH(QList<int>, tickMs);
        QFETCH(QList<int>, due);
        FramePacer pacer(25);
        QList<int> got;
        // The pacer remembers what it has handed out, so one pacer must see the whole row in
        // order.
        for (int ms : tickMs)
            got << pacer.takeDue(ms);
        QCOMPARE(got, due);
    }

    void pacerKeepsStepOverALongRecording()
    {
        // An hour of irregular ticks ends with exactly 25 frames per second handed out.
        FramePacer pacer(25);
        qint64 total = 0;
        qint64 ms = 0;
        for (int i = 0; ms < 3600 * 1000; ++i) {
            total += pacer.takeDue(ms);
            // Steps run from 17 to 66 ms, so some ticks get no frame and others more than one. A
            // rounding error that built up would show in the total.
            ms += 17 + (i * 7) % 50;
        }
        // The loop stops short of the hour or jumps past it, so this tick closes the count at
        // exactly 3600000 ms.
        total += pacer.takeDue(3600 * 1000);
        // Frame 0 and frame 90000, due exactly on the hour, both count: hence the extra 1.
        QCOMPARE(total, qint64(3600 * 25 + 1));
        QCOMPARE(pacer.nextFrame(), total);
        QVERIFY(pacer.dueAtMs(pacer.nextFrame()) > 3600 * 1000);
        QCOMPARE(pacer.dueAtMs(1), qint64(40));
    }

    void frameSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("frame");
        QTest::newRow("full HD") << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("4K halves") << QSize(3840, 2160) << QSize(1920, 1080);
        QTest::newRow("odd sides round down") << QSize(1365, 767) << QSize(1364, 766);
        QTest::newRow("small stays") << QSize(1366, 768) << QSize(1366, 768);
        // The height limit of 1080 decides here: 2560 * 1080 / 1600 = 1728.
        QTest::newRow("16:10 keeps its shape") << QSize(2560, 1600) << QSize(1728, 1080);
        // 1080 * 1080 / 1920 = 607.5, which goes down to the even number 606.
        QTest::newRow("portrait") << QSize(1080, 1920) << QSize(606, 1080);
        // A side of 1 rounds down to 0, and the expected answer is the invalid default QSize, not
        // 0 x 0.
        QTest::newRow("nothing") << QSize(1, 1) << QSize();
    }
    void frameSize()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, frame);
        QCOMPARE(FramePacer::frameSize(screen), frame);
    }

    void diskReserve_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("mayStart");
        QTest::addColumn<bool>("mayContinue");
        const qint64 reserve = DiskSpaceGuard::kReserveBytes;
        // The qint64 keeps the product from overflowing int and matches the column's type, which
        // Qt Test checks.
        QTest::newRow("plenty") << qint64(50) * 1024 * 1024 * 1024 << true << true;
        QTest::newRow("just above the reserve") << reserve + 1024 << false << true;
        // Starting needs the reserve plus a headroom, continuing only the reserve itself. Between
        // the two limits a running recording goes on but a new one is refused. Both limits are
        // inclusive.
        QTest::newRow("at the reserve") << reserve << false << true;
        QTest::newRow("below the reserve") << reserve - 1 << false << false;
        QTest::newRow("start headroom") << reserve + DiskSpaceGuard::kStartHeadroomBytes << true << true;
        // A negative figure means the free space could not be found out, and that blocks neither
        // starting nor continuing.
        QTest::newRow("unknown") << qint64(-1) << true << true;
    }
    void diskReserve()
    {
        QFETCH(qint64, free);
        QFETCH(bool, mayStart);
        QFETCH(bool, mayContinue);
        QString asked;
        const DiskSpaceGuard guard(QStringLiteral("/videos"), [&](const QString &folder) {
            asked = folder;
            return free;
        });
        QCOMPARE(guard.enoughToStart(), mayStart);
        QCOMPARE(guard.enoughToContinue(), mayContinue);
        // Proves that the guard asks about its own folder; asked stays empty if the lambda is
        // never called.
        QCOMPARE(asked, QStringLiteral("/videos"));
    }

    void systemFreeSpaceOfARealFolder()
    {
        QTemporaryDir dir;
        QVERIFY(DiskSpaceGuard::systemFreeSpace(dir.path()) > 0);
    }

    void fileNameAndFreePath()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 25, 1));
        QCOMPARE(RecordingFile::fileName(moment), QStringLiteral("Nuvik展台录制-20240305-142501.webm"));
        QTemporaryDir dir;
        const QString first = RecordingFile::freePath(dir.path(), moment);
        QCOMPARE(first, dir.filePath(QStringLiteral("Nuvik展台录制-20240305-142501.webm")));
        QCOMPARE(RecordingFile::temporaryPath(first), first + QStringLiteral(".part"));
        // A finished file and one still being written both keep their names.
        QFile(first).open(QIODevice::WriteOnly);
        // The first name has no number, so the count begins at 2.
        const QString second = RecordingFile::freePath(dir.path(), moment);
        QCOMPARE(second, dir.filePath(QStringLiteral("Nuvik展台录制-20240305-142501-2.webm")));
        // Only the .part file exists for the second name, and that is enough to move on to 3.
        QFile(RecordingFile::temporaryPath(second)).open(QIODevice::WriteOnly);
        QCOMPARE(RecordingFile::freePath(dir.path(), moment),
                 dir.filePath(QStringLiteral("Nuvik展台录制-20240305-142501-3.webm")));
    }

    void folderFallsBackLikePictureExport()
    {
        QTemporaryDir dir;
        QCOMPARE(RecordingFile::candidateFolders(QStringLiteral("/home/t/Videos"), QStringLiteral("/opt/app")),
                 (QStringList{"/home/t/Videos", "/opt/app/Export/Videos"}));
        // QStandardPaths can return an empty location; it is left out instead of becoming an empty
        // candidate.
        QCOMPARE(RecordingFile::candidateFolders(QString(), QStringLiteral("/opt/app")),
                 QStringList{"/opt/app/Export/Videos"});
        // A plain file where the videos folder should be: nothing can be made below it.
        QFile blocker(dir.filePath(QStringLiteral("Videos")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Creating a folder below a plain file fails even for root, which a folder without write
        // permission would not ensure.
        const QString blocked = dir.filePath(QStringLiteral("Videos/sub"));
        const QString fallback = dir.filePath(QStringLiteral("app/Export/Videos"));
        QString attempted;
        QCOMPARE(RecordingFile::chooseFolder({blocked, fallback}, &attempted), fallback);
        QVERIFY(QFileInfo(fallback).isDir());
        // With no usable candidate the result is empty, and attempted names the folder that
        // failed.
        QCOMPARE(RecordingFile::chooseFolder({blocked}, &attempted), QString());
        QCOMPARE(attempted, blocked);
        // The first usable folder wins, created when missing.
        const QString videos = dir.filePath(QStringLiteral("home/Videos"));
        // The fallback already exists from the check above, so this shows that order decides, not
        // which folder is there already.
        QCOMPARE(RecordingFile::chooseFolder({videos, fallback}), videos);
    }

    void clockText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0 << "00:00";
        QTest::newRow("minute") << 61 << "01:01";
        // Minutes run on past 59 with no hours field: 4503 s is 75 * 60 + 3.
        QTest::newRow("past an hour") << 75 * 60 + 3 << "75:03";
        QTest::newRow("negative") << -4 << "00:00";
    }
    void clockText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(RecordingIndicator::clockText(seconds), text);
    }
};

QTEST_MAIN(TestRecordingLogic)
#include "tst_recordinglogic.moc"
