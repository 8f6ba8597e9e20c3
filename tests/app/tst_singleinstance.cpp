// One program per user: the guard itself, and the real program started twice.
#include "app/runtimedir.h"
#include "app/singleinstanceguard.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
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
        QVERIFY(first.waitForFinished(10000));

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
