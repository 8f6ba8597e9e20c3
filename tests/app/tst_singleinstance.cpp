// One program per user: the guard itself, and the real program started twice.
#include "app/runtimedir.h"
#include "app/singleinstancechannel.h"
#include "app/singleinstanceguard.h"
#include "x11session.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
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
        const QString keyFile = SingleInstanceGuard(key).keyFile();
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

    // Two users share /tmp but each has a runtime folder of their own.
    void guardIsPerUser()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir alice, bob;
        const QString name = QStringLiteral("zovoz-users-%1").arg(QCoreApplication::applicationPid());
        qputenv("XDG_RUNTIME_DIR", alice.path().toLocal8Bit());
        SingleInstanceGuard alicesCopy(name);
        SingleInstanceGuard alicesSecondCopy(name);
        qputenv("XDG_RUNTIME_DIR", bob.path().toLocal8Bit());
        SingleInstanceGuard bobsCopy(name);
        qputenv("XDG_RUNTIME_DIR", saved);

        QVERIFY(alicesCopy.keyFile().startsWith(alice.path() + QLatin1Char('/')));
        QVERIFY(alicesCopy.tryAcquire());
        QVERIFY(!alicesSecondCopy.tryAcquire());
        QVERIFY(bobsCopy.tryAcquire());
    }

    void perUserPath_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("expected");
        const QString here = QDir::currentPath();
        const QString temp = QDir(QDir::tempPath()).filePath(QStringLiteral("NuvikZovoz.socket-%1").arg(getuid()));
        QTest::newRow("runtime folder") << here << here + QStringLiteral("/NuvikZovoz.socket");
        QTest::newRow("no such folder") << QStringLiteral("/run/user/no-such-user") << temp;
        QTest::newRow("unset") << QString() << temp;
    }
    void perUserPath()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        const QString path = perUserRuntimePath(QStringLiteral("NuvikZovoz.socket"));
        qputenv("XDG_RUNTIME_DIR", saved);
        QCOMPARE(path, expected);
    }

    void channelCarriesTheRaiseRequest()
    {
        const QString name = QStringLiteral("zovoz-channel-%1").arg(QCoreApplication::applicationPid());
        SingleInstanceChannel second(name);
        QVERIFY(!second.askToRaise(1000)); // nobody listens
        {
            // A killed program leaves its socket file behind.
            QFile leftover(second.socketPath());
            QVERIFY(leftover.open(QIODevice::WriteOnly));
        }
        SingleInstanceChannel running(name);
        QSignalSpy raised(&running, &SingleInstanceChannel::raiseRequested);
        QVERIFY(running.listen());
        QVERIFY(QFileInfo(running.socketPath()).permissions() & QFileDevice::ReadOwner);
        QVERIFY(second.askToRaise());
        QTRY_COMPARE(raised.count(), 1);
        QVERIFY(second.askToRaise());
        QTRY_COMPARE(raised.count(), 2);
    }

    // Under a window manager, as on a desktop: the teacher minimised the program and
    // starts it again from the menu.
    void secondStartBringsTheMinimisedWindowBack()
    {
        if (!QFile::exists(programPath()))
            QSKIP("the program is not built");
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs openbox and an X display");
        X11Session x;
        QVERIFY(x.isOpen());
        QProcess windowManager;
        windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        QVERIFY(windowManager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(x.hasWindowManager(), 60000);

        QTemporaryDir dir;
        const QString cameras = dir.filePath(QStringLiteral("cameras.txt"));
        QFile(cameras).open(QIODevice::WriteOnly);
        QProcess first;
        startProgram(first, cameras);
        xcb_window_t window = 0;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (xcb_window_t w : x.windowsOf(first.processId()))
                if (x.hasState(w, "_NET_WM_STATE_FULLSCREEN"))
                    window = w;
            return window != 0;
        }(), 120000);
        // The program goes full screen again whenever it is activated; on a busy machine
        // that activation can arrive after a first minimise, so minimise until it holds.
        QTRY_VERIFY_WITH_TIMEOUT(x.activeWindow() == window, 60000);
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            if (x.isMinimised(window))
                return true;
            x.minimise(window);
            return false;
        }(), 60000);

        QProcess second;
        startProgram(second, cameras);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!x.isMinimised(window) && x.activeWindow() == window, 60000);
        QVERIFY(x.hasState(window, "_NET_WM_STATE_FULLSCREEN"));
        QVERIFY(!x.hasState(window, "_NET_WM_STATE_HIDDEN"));
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(30000))
            first.kill();
        first.waitForFinished(10000);
        windowManager.terminate();
        windowManager.waitForFinished(10000);
    }

    void secondProgramEndsAtOnceAndAKilledOneIsNoObstacle()
    {
        if (!QFile::exists(programPath()))
            QSKIP("the program is not built");
        QTemporaryDir dir;
        const QString cameras = dir.filePath(QStringLiteral("cameras.txt"));
        QFile(cameras).open(QIODevice::WriteOnly);
        // Only the guard's holder listens on the socket, so its file tells us the first
        // program won the guard. The settings file is no such sign: an earlier run leaves
        // it behind, and then the second start could overtake the first.
        const QString socket = SingleInstanceChannel().socketPath();
        QFile::remove(socket);

        QProcess first;
        startProgram(first, cameras);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 60000);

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
