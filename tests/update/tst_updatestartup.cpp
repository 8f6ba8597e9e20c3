// The real program against the stand-in server: a compulsory, correctly signed
// offer is downloaded and installed, the old process ends with status 0 after
// starting its successor, and the successor starts normally.
#include "releasekit.h"
#include "standinserver.h"
#include "update/installcommand.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

bool isAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

// Live processes of this test run: they carry a marker in their environment.
QList<qint64> markedProcesses(const QByteArray &marker)
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker)
            && isAlive(pid))
            pids << pid;
    }
    return pids;
}

} // namespace

class TestUpdateStartup : public QObject
{
    Q_OBJECT
private slots:
    void compulsoryUpdateRestartsTheProgram();
    void cleanup();

private:
    QByteArray m_marker;
};

void TestUpdateStartup::cleanup()
{
    if (m_marker.isEmpty())
        return;
    const QList<qint64> pids = markedProcesses(m_marker);
    for (qint64 pid : pids)
        ::kill(pid_t(pid), SIGKILL);
    // Gone before the test ends, so that the wrapper can clear the guard segment.
    for (qint64 pid : pids)
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(pid), 60000);
}

void TestUpdateStartup::compulsoryUpdateRestartsTheProgram()
{
    const QString built = QStringLiteral(ZOVOZ_BINARY_DIR "/bin/NuvikZovoz");
    if (!QFileInfo::exists(built))
        QSKIP("the program has not been built");

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program dir"));
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(stubs));
    QVERIFY(QFile::copy(built, program + "/NuvikZovoz"));
    QVERIFY(ReleaseKit::writeFile(stubs + "/killall", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/killall.log\"\n"));
    QVERIFY(ReleaseKit::writeFile(stubs + "/RunNuvikZovoz", "#!/bin/sh\necho ran >> \"$(dirname \"$0\")/launcher.log\"\n"));
    for (const char *stub : {"/killall", "/RunNuvikZovoz"})
        QVERIFY(QFile::setPermissions(stubs + stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ReleaseKit maker;
    QVERIFY(maker.isValid());
    const QString archive = root.filePath(QStringLiteral("update.tar.gz"));
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("release.txt"), "1.0.7.0"}}));
    QVERIFY(maker.signFile(archive, archive + ".sig"));
    QVERIFY(maker.writePublicKey(root.filePath(QStringLiteral("release.pem"))));

    StandInServer server;
    QVERIFY(server.start({"--reply", StandInServer::offerReply("100007", "1"), "--offer-count", "1",
                          "--archive", archive, "--signature", archive + ".sig"}));
    {
        QSettings ini(root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Update/baseUrl"), server.baseUrl());
        ini.setValue(QStringLiteral("Update/publicKey"), QStringLiteral("release.pem"));
        ini.setValue(QStringLiteral("Update/launcher"), stubs + "/RunNuvikZovoz");
    }

    m_marker = "ZOVOZ_UPDATE_TEST_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), stubs + ":" + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("ZOVOZ_DEPLOY_CONFIG"), root.filePath(QStringLiteral("deploy.ini")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QString::fromLatin1(m_marker.split('=').at(0)), QString::fromLatin1(m_marker.split('=').at(1)));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program + "/NuvikZovoz", QStringList());
    QVERIFY(first.waitForStarted(10000));
    QVERIFY2(first.waitForFinished(240000), "the updated program did not end");
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);

    QCOMPARE(ReleaseKit::readFile(stubs + "/launcher.log"), QByteArray("ran\n"));
    QCOMPARE(ReleaseKit::readFile(stubs + "/killall.log"), "-9 -u " + InstallCommand::currentUser().toUtf8() + " NuvikZovoz\n");
    QCOMPARE(ReleaseKit::readFile(program + "/release.txt"), QByteArray("1.0.7.0"));
    QCOMPARE(QDir(program).entryList({QStringLiteral("update_*"), QStringLiteral("temp")},
                                     QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The archive went through a private folder of the user's cache and is gone.
    QDirIterator cache(root.filePath(QStringLiteral("cache")), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!cache.hasNext(), qPrintable(cache.hasNext() ? cache.next() : QString()));

    // The successor passes the single-instance guard, asks again (nothing newer now)
    // and carries on into the main window.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(QStringLiteral("/version/")), 2, 120000);
    QList<qint64> successors;
    QTRY_VERIFY_WITH_TIMEOUT(!(successors = markedProcesses(m_marker)).isEmpty(), 60000);
    QCOMPARE(successors.size(), 1);
    // Past its check (one second) and the main window's start it is still running.
    QTest::qWait(3000);
    QVERIFY(isAlive(successors.first()));
    QCOMPARE(server.requestCount(QStringLiteral("/files/")), 2);
}

QTEST_GUILESS_MAIN(TestUpdateStartup)
#include "tst_updatestartup.moc"
