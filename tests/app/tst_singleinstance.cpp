// One program per user: the guard itself, and the real program started twice.
#include "app/runtimedir.h"
#include "app/singleinstanceguard.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    QString programPath() const { return QStringLiteral(ZOVOZ_BINARY_DIR "/bin/NuvikZovoz"); }

    void startProgram(QProcess &process, const QString &cameras)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOVOZ_SIMULATED_CAMERAS"), cameras);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(programPath(), QStringList());
        QVERIFY(process.waitForStarted());
    }

private slots:
    void runtimeDir_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString own = QStringLiteral("/run/user/%1").arg(getuid());
        QTest::newRow("unset") << false << QString() << own;
        QTest::newRow("empty") << true << QString() << own;
        QTest::newRow("kept") << true << QStringLiteral("/tmp/elsewhere") << QStringLiteral("/tmp/elsewhere");
    }
    void runtimeDir()
    {
        QFETCH(bool, set);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        if (set)
            qputenv("XDG_RUNTIME_DIR", before.toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        ensureRuntimeDir();
        const QString result = qEnvironmentVariable("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", saved);
        QCOMPARE(result, after);
    }

    void guardHeldOnce()
    {
        const QString key = QStringLiteral("zovoz-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstanceGuard first(key);
        SingleInstanceGuard second(key);
        QVERIFY(first.tryAcquire());
        QVERIFY(!second.tryAcquire());
        first.release();
        QVERIFY(second.tryAcquire());
    }

    // ftok() keys keep only the low bits of the inode, and file systems reuse inodes:
    // a segment left by a process killed long ago can sit on the key our fresh key
    // file maps to. Such a segment has nobody attached and must not lock us out.
    void staleSegmentOnACollidingKeyIsCleared()
    {
        const QString key = QStringLiteral("zovoz-collide-%1").arg(QCoreApplication::applicationPid());
        const QString keyFile = QSharedMemory(key).nativeKey();
        QVERIFY(!QFile::exists(keyFile));
        // Files created and deleted just before in the same folder, each with a
        // stale segment on its key: the guard's key file takes one of the freed
        // inodes on most file systems, hence one of these keys.
        QList<int> staleIds;
        for (int i = 0; i < 32; ++i) {
            const QString decoy = keyFile + QStringLiteral(".decoy%1").arg(i);
            QVERIFY(QFile(decoy).open(QIODevice::WriteOnly));
            const int id = shmget(ftok(QFile::encodeName(decoy).constData(), 'Q'), 1, 0600 | IPC_CREAT | IPC_EXCL);
            if (id != -1)
                staleIds << id;
        }
        for (int i = 0; i < 32; ++i)
            QFile::remove(keyFile + QStringLiteral(".decoy%1").arg(i));
        QVERIFY(!staleIds.isEmpty());

        SingleInstanceGuard guard(key);
        const bool acquired = guard.tryAcquire();
        bool staleCleared = false;
        for (int id : staleIds) {
            shmid_ds status;
            if (shmctl(id, IPC_STAT, &status) == 0)
                shmctl(id, IPC_RMID, nullptr);
            else
                staleCleared = true;
        }
        if (acquired && !staleCleared)
            QSKIP("this file system gave the key file a fresh inode; nothing collided");
        QVERIFY(acquired);
        guard.release();
    }

    void secondProgramEndsAtOnceAndAKilledOneIsNoObstacle()
    {
        if (!QFile::exists(programPath()))
            QSKIP("the program is not built");
        QTemporaryDir dir;
        const QString cameras = dir.filePath(QStringLiteral("cameras.txt"));
        QFile(cameras).open(QIODevice::WriteOnly);
        const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Nuvik/NuvikZovoz/ZovozConfig.ini");

        QProcess first;
        startProgram(first, cameras);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 60000); // its window is built

        QProcess second;
        startProgram(second, cameras);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill(); // SIGKILL: the guard segment is left behind
        QVERIFY(first.waitForFinished(60000));

        QProcess third;
        startProgram(third, cameras);
        QVERIFY(!third.waitForFinished(3000));
        QCOMPARE(third.state(), QProcess::Running);
        third.terminate();
        if (!third.waitForFinished(10000))
            third.kill();
        third.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
