// The widget-free parts of the self-update: reading the server's reply, the
// progress arithmetic, the signature check and the install command (run for real).
#include "releasekit.h"
#include "update/installcommand.h"
#include "update/signatureverifier.h"
#include "update/updatecheck.h"
#include "update/updateprogress.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestUpdateLogic : public QObject
{
    Q_OBJECT
private slots:
    void versionRequestAddress();
    void replyDecision_data();
    void replyDecision();
    void progress();
    void progressWithUnknownTotal();
    void signature_data();
    void signature();
    void signReleaseScriptIsUnderstood();
    void archivePath();
    void scriptKeepsItsEightStepsInOrder();
    void installRunsForReal_data();
    void installRunsForReal();
};

void TestUpdateLogic::versionRequestAddress()
{
    QCOMPARE(UpdateCheck::versionRequestAddress(QStringLiteral("https://u.example")),
             QStringLiteral("https://u.example/version/terminalproduct/getLatestInstaller"
                            "?perms=Kylin:nuvik:zovoz&versionCode=100000"));
}

void TestUpdateLogic::replyDecision_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("compulsory");

    const auto offer = [](const char *state, const char *version, const char *constraint) {
        return QByteArray(R"({"state":)") + state + R"(,"data":{"versionCode":)" + version
               + R"(,"downloadUrl":"https://d.example/u.tar.gz","fileStyle":"tar.gz","fileSize":12,)"
               + R"("isConstraint":)" + constraint + "}}";
    };
    QTest::newRow("newer") << offer(R"("1")", R"("100007")", "0") << 1 << true << false;
    QTest::newRow("same version") << offer(R"("1")", R"("100006")", "0") << 1 << false << false;
    QTest::newRow("older version") << offer(R"("1")", R"("100005")", "1") << 1 << false << false;
    QTest::newRow("state as number") << offer("1", R"("100007")", "0") << 0 << false << false;
    QTest::newRow("state 0") << offer(R"("0")", R"("100007")", "0") << 0 << false << false;
    QTest::newRow("compulsory number 1") << offer(R"("1")", R"("100007")", "1") << 1 << true << true;
    QTest::newRow("compulsory string 1") << offer(R"("1")", R"("100007")", R"("1")") << 1 << true << false;
    QTest::newRow("version as number") << offer(R"("1")", "100007", "0") << 1 << false << false;
    QTest::newRow("version not a number") << offer(R"("1")", R"("1.0.7")", "0") << 1 << false << false;
    QTest::newRow("empty data") << QByteArray(R"({"state":"1","data":{}})") << 1 << false << false;
    QTest::newRow("missing data") << QByteArray(R"({"state":"1"})") << 1 << false << false;
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << -1 << false << false;
    QTest::newRow("empty body") << QByteArray() << -1 << false << false;
}

void TestUpdateLogic::replyDecision()
{
    QFETCH(QByteArray, body);
    QFETCH(int, state);
    QFETCH(bool, offered);
    QFETCH(bool, compulsory);

    const VersionReply reply = UpdateCheck::parseReply(body);
    QCOMPARE(reply.state, state);
    CheckUpdateData offer;
    QCOMPARE(UpdateCheck::offersNewerVersion(reply, &offer), offered);
    if (offered) {
        QCOMPARE(offer.downloadUrl, QStringLiteral("https://d.example/u.tar.gz"));
        QCOMPARE(offer.versionCode, QStringLiteral("100007"));
        QCOMPARE(offer.isConstraint, compulsory);
    }
}

void TestUpdateLogic::progress()
{
    // The reports of a download of 1000 bytes into a bar 424 pixels wide; one
    // report goes backwards, the bar must not.
    const QList<QPair<qlonglong, QString>> reports{
        {0, QStringLiteral("0%")}, {500, QStringLiteral("50%")},
        {400, QStringLiteral("40%")}, {1000, QStringLiteral("100%")}};
    const QList<double> widths{0, 212, 212, 424};
    double fill = 0;
    for (int i = 0; i < reports.size(); ++i) {
        QCOMPARE(UpdateProgress::percentText(reports[i].first, 1000), reports[i].second);
        fill = UpdateProgress::nextFillWidth(fill, reports[i].first, 1000, 424);
        QCOMPARE(fill, widths[i]);
        QCOMPARE(UpdateProgress::isComplete(reports[i].first, 1000), i == 3);
    }
    QCOMPARE(UpdateProgress::percentText(333, 1000), QStringLiteral("33%"));
}

void TestUpdateLogic::progressWithUnknownTotal()
{
    QCOMPARE(UpdateProgress::percentText(500, -1), QString());
    QCOMPARE(UpdateProgress::percentText(0, 0), QString());
    QCOMPARE(UpdateProgress::nextFillWidth(10, 500, -1, 424), 10.0);
    QCOMPARE(UpdateProgress::nextFillWidth(10, 0, 0, 424), 10.0);
    QVERIFY(!UpdateProgress::isComplete(500, -1));
}

void TestUpdateLogic::signature_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("expected");
    const int valid = int(SignatureVerifier::Result::Valid);
    const int bad = int(SignatureVerifier::Result::BadSignature);
    QTest::newRow("correct") << "" << valid;
    QTest::newRow("flipped archive byte") << "flip archive" << bad;
    QTest::newRow("signed by another key") << "other key" << bad;
    QTest::newRow("no signature") << "no signature" << bad;
    QTest::newRow("truncated signature") << "truncated" << bad;
    QTest::newRow("no key configured") << "no key" << int(SignatureVerifier::Result::NoKey);
    QTest::newRow("key file missing") << "missing key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("key file not a key") << "garbage key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("archive missing") << "no archive" << int(SignatureVerifier::Result::Unreadable);
}

void TestUpdateLogic::signature()
{
    QFETCH(QString, damage);
    QFETCH(int, expected);
    QTemporaryDir dir;
    ReleaseKit maker;
    ReleaseKit stranger;
    QVERIFY(maker.isValid() && stranger.isValid());
    const QString keyPath = dir.filePath(QStringLiteral("release-public.pem"));
    QVERIFY(maker.writePublicKey(keyPath));
    const QString archive = dir.filePath(QStringLiteral("update.tar.gz"));
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("a.txt"), QByteArray(5000, 'a')}}));
    QByteArray signature = maker.sign(ReleaseKit::readFile(archive));
    QCOMPARE(signature.size(), SignatureVerifier::kSignatureSize);

    QString usedKey = keyPath;
    if (damage == "flip archive") {
        QByteArray bytes = ReleaseKit::readFile(archive);
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        QVERIFY(ReleaseKit::writeFile(archive, bytes));
    } else if (damage == "other key") {
        signature = stranger.sign(ReleaseKit::readFile(archive));
    } else if (damage == "no signature") {
        signature.clear();
    } else if (damage == "truncated") {
        signature.chop(1);
    } else if (damage == "no key") {
        usedKey.clear();
    } else if (damage == "missing key") {
        usedKey = dir.filePath(QStringLiteral("absent.pem"));
    } else if (damage == "garbage key") {
        QVERIFY(ReleaseKit::writeFile(keyPath, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
    } else if (damage == "no archive") {
        QVERIFY(QFile::remove(archive));
    }
    QCOMPARE(int(SignatureVerifier::verifyFile(archive, signature, usedKey)), expected);
    QCOMPARE(SignatureVerifier::hasUsableKey(usedKey),
             damage != "no key" && damage != "missing key" && damage != "garbage key");
}

// A maker signs releases with the shipped script; the program must accept them.
void TestUpdateLogic::signReleaseScriptIsUnderstood()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the openssl command is not installed");
    QTemporaryDir dir;
    const QString script = QStringLiteral(ZOVOZ_SOURCE_DIR "/tools/sign-release.sh");
    const QString priv = dir.filePath(QStringLiteral("private.pem"));
    const QString pub = dir.filePath(QStringLiteral("public.pem"));
    const QString archive = dir.filePath(QStringLiteral("update.tar.gz"));
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("b.txt"), "release"}}));
    for (const QStringList &args : {QStringList{QStringLiteral("keygen"), priv, pub},
                                    QStringList{QStringLiteral("sign"), priv, archive}}) {
        QProcess run;
        run.start(script, args);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
    }
    const QByteArray signature = ReleaseKit::readFile(archive + QStringLiteral(".sig"));
    QCOMPARE(SignatureVerifier::verifyFile(archive, signature, pub), SignatureVerifier::Result::Valid);
    QVERIFY(ReleaseKit::writeFile(archive, "tampered"));
    QCOMPARE(SignatureVerifier::verifyFile(archive, signature, pub),
             SignatureVerifier::Result::BadSignature);
}

void TestUpdateLogic::archivePath()
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 3));
    QCOMPARE(InstallCommand::archivePath(QStringLiteral("/opt/x"), when),
             QStringLiteral("/opt/x/update_20260307090503.tar.gz"));
    const QRegularExpression pattern(QStringLiteral("^/opt/x/update_\\d{14}\\.tar\\.gz$"));
    QVERIFY(pattern.match(InstallCommand::archivePath(QStringLiteral("/opt/x"),
                                                      QDateTime::currentDateTime())).hasMatch());
}

void TestUpdateLogic::scriptKeepsItsEightStepsInOrder()
{
    const QStringList steps = InstallCommand::scriptSteps();
    QStringList commands;
    for (const QString &step : steps)
        commands << step.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(';'));
    QCOMPARE(commands, (QStringList{"mkdir", "tar", "killall", "rsync", "rm", "rm", "sync", "\"$3\""}));
    QCOMPARE(steps[0] + steps[1], QStringLiteral(R"(mkdir "$1/temp";tar -zxvmf "$2" -C "$1/temp";)"));
    QCOMPARE(steps[2], QStringLiteral("killall -9 NuvikZovoz;"));

    // The paths travel as arguments; the script text never contains them.
    const QString dir = QStringLiteral("/opt/x");
    const QString archive = QStringLiteral("/opt/x/update_20260307090503.tar.gz");
    const QString launcher = QStringLiteral("/opt/apps/com.nuvik.zovoz/files/bin/RunNuvikZovoz");
    QCOMPARE(InstallCommand::bashArguments(dir, archive, launcher),
             (QStringList{"-c", InstallCommand::script(), "bash", dir, archive, launcher}));
    QVERIFY(!InstallCommand::script().contains(QStringLiteral("/opt")));
}

void TestUpdateLogic::installRunsForReal_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::newRow("plain") << "bin";
    QTest::newRow("blanks, quotes and a command") << "my prog's \"dir\" $(touch PWNED); x";
}

void TestUpdateLogic::installRunsForReal()
{
    QFETCH(QString, programFolder);
    QTemporaryDir root;
    const QString program = root.filePath(programFolder);
    const QString stubs = root.filePath(QStringLiteral("stubs"));
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(stubs));
    QVERIFY(ReleaseKit::writeFile(program + "/NuvikZovoz", "old program"));
    QVERIFY(ReleaseKit::writeFile(program + "/settings.ini", "kept"));
    // An installed program is older than the release (rsync compares times and sizes).
    QFile installed(program + "/NuvikZovoz");
    QVERIFY(installed.open(QIODevice::ReadWrite));
    QVERIFY(installed.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    installed.close();

    const QString killallLog = root.filePath(QStringLiteral("killall.log"));
    const QString launcherLog = root.filePath(QStringLiteral("launcher.log"));
    const QString launcher = stubs + "/RunNuvikZovoz";
    QVERIFY(ReleaseKit::writeFile(stubs + "/killall", "#!/bin/sh\necho \"$@\" >> '" + killallLog.toUtf8() + "'\n"));
    QVERIFY(ReleaseKit::writeFile(launcher, "#!/bin/sh\necho ran >> '" + launcherLog.toUtf8() + "'\n"));
    for (const QString &stub : {stubs + "/killall", launcher})
        QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString archive = InstallCommand::archivePath(program, QDateTime::currentDateTime());
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("NuvikZovoz"), "new program"},
                                              {QStringLiteral("lib/libextra.so"), "library"}}));

    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), stubs + ":" + env.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(env);
    bash.setWorkingDirectory(root.path());
    bash.start(QStringLiteral("bash"), InstallCommand::bashArguments(program, archive, launcher));
    QVERIFY(bash.waitForFinished(30000));

    QCOMPARE(ReleaseKit::readFile(program + "/NuvikZovoz"), QByteArray("new program"));
    QCOMPARE(ReleaseKit::readFile(program + "/lib/libextra.so"), QByteArray("library"));
    QCOMPARE(ReleaseKit::readFile(program + "/settings.ini"), QByteArray("kept"));
    QVERIFY(!QFileInfo::exists(program + "/temp"));
    QVERIFY(!QFileInfo::exists(archive));
    QCOMPARE(ReleaseKit::readFile(killallLog), QByteArray("-9 NuvikZovoz\n"));
    QCOMPARE(ReleaseKit::readFile(launcherLog), QByteArray("ran\n"));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("PWNED"))));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}

QTEST_GUILESS_MAIN(TestUpdateLogic)
#include "tst_updatelogic.moc"
