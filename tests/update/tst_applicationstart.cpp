// The splash and its update check against the stand-in update server.
#include "releasekit.h"
#include "standinserver.h"
#include "update/applicationstart.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// QtTest calls initTestCase() once, and init() and cleanup() around each test and each data row.
// The key file in m_dir is shared by all tests, while deploy.ini is written by the tests that need
// one and removed after each.
class TestApplicationStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void notConfiguredAsksNothing();
    void noReleaseKeyAsksNothing();
    void replies_data();
    void replies();
    void silentServerGivesUpAfterFiveSeconds();

private:
    void writeDeployConfig(const QString &baseUrl, bool withKey);

    QTemporaryDir m_dir;
    ReleaseKit m_kit;
};

void TestApplicationStart::initTestCase()
{
    Q_INIT_RESOURCE(images);
    QVERIFY(m_dir.isValid() && m_kit.isValid());
    QVERIFY(m_kit.writePublicKey(m_dir.filePath(QStringLiteral("release.pem"))));
}

void TestApplicationStart::init()
{
    // Points the configuration at a file that does not exist yet; a test without
    // writeDeployConfig() therefore runs unconfigured.
    qputenv("ZOVOZ_DEPLOY_CONFIG", m_dir.filePath(QStringLiteral("deploy.ini")).toUtf8());
}

void TestApplicationStart::cleanup()
{
    QFile::remove(m_dir.filePath(QStringLiteral("deploy.ini")));
}

void TestApplicationStart::writeDeployConfig(const QString &baseUrl, bool withKey)
{
    // QSettings writes its file at the latest when ini is destroyed, so deploy.ini is complete
    // once this method returns. The key is named relative to it: release.pem lies in the same
    // folder.
    QSettings ini(m_dir.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Update/baseUrl"), baseUrl);
    if (withKey)
        ini.setValue(QStringLiteral("Update/publicKey"), QStringLiteral("release.pem"));
}

namespace {
// Whether `call` waited: the check waits for the server in an event loop of its own,
// which delivers a timer posted before the call.
template<typename Call>
bool waitedInAnEventLoop(Call call)
{
    bool eventLoopRan = false;
    QTimer::singleShot(0, [&] { eventLoopRan = true; });
    call();
    // Read the flag before the wait below, which runs an event loop itself and would set it in
    // every case. The lambda holds a reference to this local variable, so the function must not
    // return while the timer is pending.
    const bool waited = eventLoopRan;
    QTest::qWaitFor([&eventLoopRan] { return eventLoopRan; }); // the timer, before its flag goes
    return waited;
}
} // namespace

void TestApplicationStart::notConfiguredAsksNothing()
{
    ApplicationStart splash(nullptr);
    // Starts as true, so that the last check can pass only if checkUpdate() really ran and
    // answered false.
    bool offered = true;
    QVERIFY2(!waitedInAnEventLoop([&] { offered = splash.checkUpdate(); }),
             "start-up must not wait when there is nothing to ask");
    QVERIFY(!offered);
}

void TestApplicationStart::noReleaseKeyAsksNothing()
{
    StandInServer server;
    QVERIFY(server.start({"--reply", StandInServer::offerReply("100007", "1")}));
    // The server is up and would offer 100007 as compulsory: only the lack of a key can explain
    // that no request arrives.
    writeDeployConfig(server.baseUrl(), false);
    ApplicationStart splash(nullptr);
    bool offered = true;
    QVERIFY(!waitedInAnEventLoop([&] { offered = splash.checkUpdate(); }));
    QVERIFY(!offered);
    QCOMPARE(server.requests().size(), 0);
}

void TestApplicationStart::replies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("compulsory");
    // The rows sit on both sides of 100006: 100007 and 100010 are offered, 100006 itself is not,
    // even when marked compulsory. A reply that cannot be parsed counts as no offer.
    QTest::newRow("newer, optional") << StandInServer::offerReply("100007", "0") << true << false;
    QTest::newRow("newer, compulsory") << StandInServer::offerReply("100010", "1") << true << true;
    QTest::newRow("same version") << StandInServer::offerReply("100006", "1") << false << false;
    QTest::newRow("not JSON") << QStringLiteral("<html>busy</html>") << false << false;
}

void TestApplicationStart::replies()
{
    QFETCH(QString, reply);
    QFETCH(bool, offered);
    QFETCH(bool, compulsory);
    StandInServer server;
    QVERIFY(server.start({"--reply", reply}));
    writeDeployConfig(server.baseUrl(), true);

    ApplicationStart splash(nullptr);
    splash.show();
    QElapsedTimer clock;
    clock.start();
    // Runs before elapsed() is read, so the time covers the whole check. Its upper bound of 4000
    // ms stays below the five seconds after which a silent server is given up, so a reply that was
    // missed cannot pass as an answer.
    QCOMPARE(splash.checkUpdate(), offered);
    const qint64 elapsed = clock.elapsed();
    // The splash stays a second even when the server answers at once.
    QVERIFY2(elapsed >= 1000 && elapsed < 4000, qPrintable(QString::number(elapsed)));
    // Compares the whole list, so a second request or a changed parameter fails too.
    QCOMPARE(server.requests(),
             QStringList{"GET /version/terminalproduct/getLatestInstaller"
                         "?perms=Kylin:nuvik:zovoz&versionCode=100000"});
    if (offered) {
        // The reply held "{base}/files/update.tar.gz"; the dialog must receive it with the
        // server's address filled in.
        QCOMPARE(splash.getDownloadUrl(), server.baseUrl() + "/files/update.tar.gz");
        QCOMPARE(splash.isConstraint(), compulsory);
        QVERIFY(splash.getVersion().toInt() > 100006);
    } else {
        QVERIFY(splash.getDownloadUrl().isEmpty());
    }
}

void TestApplicationStart::silentServerGivesUpAfterFiveSeconds()
{
    StandInServer server;
    QVERIFY(server.start({"--version-mode", "silent"}));
    writeDeployConfig(server.baseUrl(), true);
    ApplicationStart splash(nullptr);
    splash.show();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!splash.checkUpdate());
    // A server that never answers ends the wait (the test's own time limit catches
    // one that does not), and not before the five seconds it is given.
    const qint64 elapsed = clock.elapsed();
    // 4500 rather than 5000 leaves half a second for a timer that fires a little early.
    QVERIFY2(elapsed >= 4500, qPrintable(QString::number(elapsed)));
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestApplicationStart)
#include "tst_applicationstart.moc"
