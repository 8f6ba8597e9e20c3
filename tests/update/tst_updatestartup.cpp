// The real program against the stand-in server: a compulsory, correctly signed
// offer is downloaded and installed by the helper into a copy laid out as the
// package installs it; the old process waits for it, starts its successor from its
// own session (its environment and working folder) and ends with status 0, and the
// successor starts normally.
#include "releasekit.h"
#include "standinserver.h"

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
    const QString app = root.filePath(QStringLiteral("program dir"));
    const QString program = app + "/files/bin";
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    const QString home = root.filePath(QStringLiteral("teacher's folder"));
    QVERIFY(QDir().mkpath(stubs) && QDir().mkpath(home));
    ReleaseKit maker;
    QVERIFY(maker.isValid());
    const QByteArray built_ = ReleaseKit::readFile(built);
    QVERIFY(maker.makeInstalledCopy(app, QStringLiteral("1.0.6.0"), built_));
    // The launcher records who starts it, from where, then starts the program as the
    // package's launcher does.
    QVERIFY(ReleaseKit::writeFile(stubs + "/RunNuvikZovoz",
                                  "#!/bin/sh\necho \"ran $PWD $ZOVOZ_UPDATE_TEST_RUN\" >> \"$(dirname \"$0\")/launcher.log\"\n"
                                  "exec '" + program.toUtf8() + "/NuvikZovoz'\n"));
    QVERIFY(QFile::setPermissions(stubs + "/RunNuvikZovoz", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString archive = root.filePath(QStringLiteral("update.tar.gz"));
    QVERIFY(ReleaseKit::makeRelease(archive, QStringLiteral("1.0.7.0"), built_,
                                    {{QStringLiteral("files/bin/release.txt"), "1.0.7.0"}}));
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
        ini.setValue(QStringLiteral("Update/installHelper"), program + "/zovoz-install-update");
    }

    const QByteArray runId = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    m_marker = "ZOVOZ_UPDATE_TEST_RUN=" + runId;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOVOZ_DEPLOY_CONFIG"), root.filePath(QStringLiteral("deploy.ini")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("ZOVOZ_UPDATE_TEST_RUN"), QString::fromLatin1(runId));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(home);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program + "/NuvikZovoz", QStringList());
    QVERIFY(first.waitForStarted(10000));
    QVERIFY2(first.waitForFinished(240000), "the updated program did not end");
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);

    QCOMPARE(ReleaseKit::readFile(stubs + "/launcher.log"), "ran " + home.toUtf8() + " " + runId + "\n");
    QCOMPARE(ReleaseKit::readFile(program + "/release.txt"), QByteArray("1.0.7.0"));
    QCOMPARE(ReleaseKit::readFile(app + "/info"), ReleaseKit::infoJson(QStringLiteral("1.0.7.0")));
    QCOMPARE(QDir(app).entryList({QStringLiteral(".update-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    // The release went through a private folder of the user's cache and is gone.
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
