// The widget-free parts of the self-update: reading the server's reply, the
// progress arithmetic, redirects, the signature check, what the install helper is
// given and what its answer means. The helper itself runs for real in
// tests/packaging/tst_installhelper.
#include "app/deployconfig.h"
#include "releasekit.h"
#include "update/installcommand.h"
#include "update/signatureverifier.h"
#include "update/updatecheck.h"
#include "update/updateprogress.h"
#include "update/updaterefusal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

// Feeds fixed inputs to the update's static functions and compares their answers, with neither a
// window nor a server. QtTest runs the slots in the order declared here and calls a slot ending in
// _data before its namesake, which then runs once per row. The slots keep no common members, and
// those that write files do so in a temporary folder of their own. The one setting that reaches
// beyond a slot is the environment variable in limitSettings, which is removed again before the
// result is compared.
class TestUpdateLogic : public QObject
{
    Q_OBJECT
private slots:
    void versionRequestAddress();
    void replyDecision_data();
    void replyDecision();
    void downloadAddresses_data();
    void downloadAddresses();
    void limitSettings_data();
    void limitSettings();
    void progress();
    void completion_data();
    void completion();
    void redirects_data();
    void redirects();
    void signature_data();
    void signature();
    void signReleaseScriptIsUnderstood();
    void archivePath();
    void helperGetsOnlyTheRelease();
    void helperAnswers_data();
    void helperAnswers();
    void packagedHelperIsTheOnePolkitNames();
    void refusedOfferWaitsForTheNextDay();
    void staleDownloadsAreRemoved();
};

// The query carries versionCode=100000, while the rows of replyDecision treat 100006 as the same
// version. What counts as newer is therefore decided here from the reply, not by the number sent
// to the server.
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

    // The three arguments go into the JSON as they stand, so the caller picks the type as well as
    // the value: R"("1")" becomes the string "1" and plain "1" the number 1. The rows below depend
    // on that difference.
    const auto offer = [](const char *state, const char *version, const char *constraint) {
        return QByteArray(R"({"state":)") + state + R"(,"data":{"versionCode":)" + version
               + R"(,"downloadUrl":"https://d.example/u.tar.gz","fileStyle":"tar.gz","fileSize":12,)"
               + R"("isConstraint":)" + constraint + "}}";
    };
    QTest::newRow("newer") << offer(R"("1")", R"("100007")", "0") << 1 << true << false;
    QTest::newRow("same version") << offer(R"("1")", R"("100006")", "0") << 1 << false << false;
    QTest::newRow("older version") << offer(R"("1")", R"("100005")", "1") << 1 << false << false;
    // The state has to be a string. The number 1 reads as state 0, just like a reply that says
    // "0", and nothing is offered.
    QTest::newRow("state as number") << offer("1", R"("100007")", "0") << 0 << false << false;
    QTest::newRow("state 0") << offer(R"("0")", R"("100007")", "0") << 0 << false << false;
    QTest::newRow("compulsory number 1") << offer(R"("1")", R"("100007")", "1") << 1 << true << true;
    // Here the rule is the other way round: only the number 1 makes an update compulsory. The
    // string "1" still gives an offer, but one that may be declined.
    QTest::newRow("compulsory string 1") << offer(R"("1")", R"("100007")", R"("1")") << 1 << true << false;
    // The version code must be a string holding a whole number. A bare 100007 is not offered
    // although it is higher, and neither is "1.0.7".
    QTest::newRow("version as number") << offer(R"("1")", "100007", "0") << 1 << false << false;
    QTest::newRow("version not a number") << offer(R"("1")", R"("1.0.7")", "0") << 1 << false << false;
    QTest::newRow("empty data") << QByteArray(R"({"state":"1","data":{}})") << 1 << false << false;
    QTest::newRow("missing data") << QByteArray(R"({"state":"1"})") << 1 << false << false;
    // A newer version marked compulsory is still no offer when there is nowhere to download it
    // from.
    QTest::newRow("no download address")
        << QByteArray(R"({"state":"1","data":{"versionCode":"100007","isConstraint":1}})") << 1 << false << false;
    // -1 stands for a body that could not be read as JSON, which keeps it apart from the 0 of a
    // reply that was read but reports no success.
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
    // The compulsory column is compared only for rows with an offer. "older version" sends
    // isConstraint 1 and lists false, which is never checked because no offer comes out.
    if (offered) {
        QCOMPARE(offer.downloadUrl, QStringLiteral("https://d.example/u.tar.gz"));
        QCOMPARE(offer.versionCode, QStringLiteral("100007"));
        QCOMPARE(offer.isConstraint, compulsory);
    }
}

void TestUpdateLogic::downloadAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://d.example/u.tar.gz" << true;
    // Plain http is accepted only towards this machine, whether written as an IPv4 address, as
    // localhost or as a bracketed IPv6 address, with or without a port.
    QTest::newRow("http to loopback") << "http://127.0.0.1:8080/u.tar.gz" << true;
    QTest::newRow("http to localhost") << "http://localhost/u.tar.gz" << true;
    QTest::newRow("http to IPv6 loopback") << "http://[::1]:8080/u.tar.gz" << true;
    QTest::newRow("http elsewhere") << "http://d.example/u.tar.gz" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    // Loopback alone is not enough: the scheme must be http or https as well. The next row is the
    // reverse case, a good scheme without a host.
    QTest::newRow("ftp") << "ftp://127.0.0.1/u.tar.gz" << false;
    QTest::newRow("no host") << "https:///u.tar.gz" << false;
    QTest::newRow("relative") << "u.tar.gz" << false;
    QTest::newRow("empty") << "" << false;
}

// Each address is tried directly and then inside a whole reply. For the reply, a one-element JSON
// array does the quoting and escaping: ["u.tar.gz"] loses its first and last character, and
// "u.tar.gz" with its quotes remains, ready to be placed after the colon.
void TestUpdateLogic::downloadAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(UpdateCheck::downloadAddressAllowed(address), allowed);
    // An offer with such an address is offered only when it can be downloaded.
    const QByteArray body = R"({"state":"1","data":{"versionCode":"100007","downloadUrl":)"
                            + QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                            + "}}";
    // A caller that wants only the yes or no may pass nullptr for the offer. The body has no
    // isConstraint, so this also shows that a missing one does not stop an offer.
    QCOMPARE(UpdateCheck::offersNewerVersion(UpdateCheck::parseReply(body), nullptr), allowed);
}

// A limit of zero or less, or one that is no number, would let a request wait for
// ever; it gives the default instead.
void TestUpdateLogic::limitSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("stall 0") << "Update/stallTimeoutMs" << "0" << qint64(30000);
    QTest::newRow("stall kept") << "Update/stallTimeoutMs" << "1500" << qint64(1500);
    // An empty value means that the key is not written at all, so this row reads the built-in
    // default of ten minutes.
    QTest::newRow("download default") << "Update/downloadTimeoutMs" << "" << qint64(600000);
    QTest::newRow("download -1") << "Update/downloadTimeoutMs" << "-1" << qint64(600000);
    QTest::newRow("download kept") << "Update/downloadTimeoutMs" << "2500" << qint64(2500);
    QTest::newRow("token 0") << "Ocr/tokenTimeoutMs" << "0" << qint64(15000);
    QTest::newRow("token -1") << "Ocr/tokenTimeoutMs" << "-1" << qint64(15000);
    QTest::newRow("request unparsable") << "Ocr/requestTimeoutMs" << "ten seconds" << qint64(30000);
    QTest::newRow("request -1") << "Ocr/requestTimeoutMs" << "-1" << qint64(30000);
    QTest::newRow("archive default") << "Update/maxArchiveBytes" << "" << qint64(512) * 1024 * 1024;
    QTest::newRow("archive 0") << "Update/maxArchiveBytes" << "0" << qint64(512) * 1024 * 1024;
    // 3000000000 is above 2147483647, the largest 32-bit int, so this row fails if the limit
    // passes through an int anywhere on the way.
    QTest::newRow("archive kept") << "Update/maxArchiveBytes" << "3000000000" << qint64(3000000000);
}

void TestUpdateLogic::limitSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(qint64, expected);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("deploy.ini"));
    // The temporary QSettings object writes its file when it is destroyed at the end of the
    // statement, so the value is on disk before DeployConfig looks for it. With an empty value the
    // path names a file that does not exist.
    if (!value.isEmpty())
        QSettings(ini, QSettings::IniFormat).setValue(key, value);
    qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
    // Maps the key of a row to the function that reads it. A new row with an unlisted key would
    // get an empty std::function, and calling that throws, so add the reader here too.
    const QMap<QString, std::function<qint64()>> readers{
        {"Update/stallTimeoutMs", [] { return qint64(DeployConfig::updateStallTimeoutMs()); }},
        {"Update/downloadTimeoutMs", [] { return qint64(DeployConfig::updateDownloadTimeoutMs()); }},
        {"Update/maxArchiveBytes", [] { return DeployConfig::updateMaxArchiveBytes(); }},
        {"Ocr/tokenTimeoutMs", [] { return qint64(DeployConfig::ocrTokenTimeoutMs()); }},
        {"Ocr/requestTimeoutMs", [] { return qint64(DeployConfig::ocrRequestTimeoutMs()); }},
    };
    // Read first, compare last: a failing QCOMPARE leaves the function at once, and the variable
    // would then still point the later tests at a deleted file.
    const qint64 read = readers.value(key)();
    qunsetenv("ZOVOZ_DEPLOY_CONFIG");
    QCOMPARE(read, expected);
}

void TestUpdateLogic::progress()
{
    // The reports of a download of 1000 bytes into a bar 424 pixels wide; one
    // report goes backwards, the bar must not.
    const QList<QPair<qlonglong, QString>> reports{
        {0, QStringLiteral("0%")}, {500, QStringLiteral("50%")},
        {400, QStringLiteral("40%")}, {1000, QStringLiteral("100%")}};
    // 500 of 1000 bytes fill half of 424, which is 212. The 400 that follows would give 169.6, so
    // the width stays at 212 although the text does drop to 40%.
    const QList<double> widths{0, 212, 212, 424};
    double fill = 0;
    for (int i = 0; i < reports.size(); ++i) {
        QCOMPARE(UpdateProgress::percentText(reports[i].first, 1000), reports[i].second);
        // The previous width goes back in as the first argument; the function keeps no memory of
        // its own, so the caller has to carry the value from report to report.
        fill = UpdateProgress::nextFillWidth(fill, reports[i].first, 1000, 424);
        QCOMPARE(fill, widths[i]);
        // The clean end is claimed for every report, yet only the last one counts as complete:
        // with a known length the bytes must have arrived too.
        QCOMPARE(UpdateProgress::downloadComplete(reports[i].first, 1000, true), i == 3);
    }
    // 33.3 percent is shown as a whole number.
    QCOMPARE(UpdateProgress::percentText(333, 1000), QStringLiteral("33%"));
}

// A reply without a length (chunked, as many servers send) is whole when the
// server ended it cleanly; the size limit is the download's own (tst_getupdatezip).
void TestUpdateLogic::completion_data()
{
    QTest::addColumn<qlonglong>("received");
    QTest::addColumn<qlonglong>("announced");
    QTest::addColumn<bool>("endedCleanly");
    QTest::addColumn<bool>("complete");
    QTest::newRow("all announced bytes") << 1000LL << 1000LL << true << true;
    QTest::newRow("fewer than announced") << 999LL << 1000LL << true << false;
    // -1 is what Qt reports as the total when the server announces no length. Only the clean end
    // can then tell a whole file from a cut one, as the next row shows with the same 5000 bytes.
    QTest::newRow("no length, ended cleanly") << 5000LL << -1LL << true << true;
    QTest::newRow("no length, cut off") << 5000LL << -1LL << false << false;
    // An error outweighs the byte count, even when the count is exactly right.
    QTest::newRow("all bytes, then an error") << 1000LL << 1000LL << false << false;
}

void TestUpdateLogic::completion()
{
    QFETCH(qlonglong, received);
    QFETCH(qlonglong, announced);
    QFETCH(bool, endedCleanly);
    QFETCH(bool, complete);
    QCOMPARE(UpdateProgress::downloadComplete(received, announced, endedCleanly), complete);
    // Without a total there is no percentage and the bar stays where it is.
    QCOMPARE(UpdateProgress::percentText(500, -1), QString());
    // The fill of 10 comes back unchanged, so an unknown total neither empties the bar nor moves
    // it.
    QCOMPARE(UpdateProgress::nextFillWidth(10, 500, -1, 424), 10.0);
}

void TestUpdateLogic::redirects_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("followed");
    QTest::newRow("https to https (a CDN)") << "https://u.example/r.deb" << "https://cdn.example/r.deb" << true;
    QTest::newRow("relative") << "https://u.example/a/r.deb" << "/b/r.deb" << true;
    QTest::newRow("https down to http") << "https://u.example/r.deb" << "http://cdn.example/r.deb" << false;
    // Loopback http is a permitted download address in downloadAddresses, but not as the target of
    // an https one. The answer depends on both ends of the redirect, and a connection that began
    // encrypted must stay so.
    QTest::newRow("https to loopback http") << "https://u.example/r.deb" << "http://127.0.0.1/r.deb" << false;
    QTest::newRow("to a local file") << "https://u.example/r.deb" << "file:///etc/passwd" << false;
    QTest::newRow("to ftp") << "https://u.example/r.deb" << "ftp://cdn.example/r.deb" << false;
    // Plain http may be followed only when it both starts and ends on this machine.
    QTest::newRow("loopback stand-in to itself") << "http://127.0.0.1:8080/r" << "http://127.0.0.1:8080/s" << true;
    QTest::newRow("loopback stand-in to elsewhere") << "http://127.0.0.1:8080/r" << "http://d.example/s" << false;
}

void TestUpdateLogic::redirects()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, followed);
    QCOMPARE(UpdateCheck::redirectAllowed(QUrl(from), QUrl(to)), followed);
}

void TestUpdateLogic::signature_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("expected");
    // The results are cast to int because the column holds ints, which spares registering the enum
    // with Qt's meta-type system.
    const int valid = int(SignatureVerifier::Result::Valid);
    const int bad = int(SignatureVerifier::Result::BadSignature);
    QTest::newRow("correct") << "" << valid;
    QTest::newRow("flipped archive byte") << "flip archive" << bad;
    QTest::newRow("signed by another key") << "other key" << bad;
    QTest::newRow("no signature") << "no signature" << bad;
    QTest::newRow("truncated signature") << "truncated" << bad;
    // An empty path means that no key is configured and gives NoKey. A path that is set but leads
    // to nothing usable gives BadKey, whatever the reason.
    QTest::newRow("no key configured") << "no key" << int(SignatureVerifier::Result::NoKey);
    QTest::newRow("key file missing") << "missing key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("key file not a key") << "garbage key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("archive missing") << "no archive" << int(SignatureVerifier::Result::Unreadable);
    // Opening a pipe that nobody writes to can block, and reading a device such as /dev/zero never
    // reaches an end. Both must be turned down by their file type, or the check would hang instead
    // of answering.
    QTest::newRow("key is a named pipe") << "fifo key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("key is a device") << "device key" << int(SignatureVerifier::Result::BadKey);
    QTest::newRow("key is a folder") << "folder key" << int(SignatureVerifier::Result::BadKey);
    // The test appends 64 * 1024 = 65536 newlines to a good key, so the file passes the limit by
    // the length of the key itself.
    QTest::newRow("key file over 64 KiB") << "large key" << int(SignatureVerifier::Result::BadKey);
}

void TestUpdateLogic::signature()
{
    QFETCH(QString, damage);
    QFETCH(int, expected);
    QTemporaryDir dir;
    ReleaseKit maker;
    // A second key pair, whose signatures are well formed but do not belong to the public key
    // written below.
    ReleaseKit stranger;
    QVERIFY(maker.isValid() && stranger.isValid());
    const QString keyPath = dir.filePath(QStringLiteral("release-public.pem"));
    QVERIFY(maker.writePublicKey(keyPath));
    const QString archive = dir.filePath(QStringLiteral("update.tar.gz"));
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("a.txt"), QByteArray(5000, 'a')}}));
    QByteArray signature = maker.sign(ReleaseKit::readFile(archive));
    // The undamaged signature has the expected length, so a row that fails later does so because
    // of its own damage.
    QCOMPARE(signature.size(), SignatureVerifier::kSignatureSize);

    QString usedKey = keyPath;
    // The archive is already signed at this point, so each branch spoils one thing in an otherwise
    // good release. The row "correct" has an empty damage and passes through untouched.
    if (damage == "flip archive") {
        QByteArray bytes = ReleaseKit::readFile(archive);
        // XOR with 1 turns over the lowest bit, so the byte is certain to change while the length
        // of the file stays the same.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        QVERIFY(ReleaseKit::writeFile(archive, bytes));
    } else if (damage == "other key") {
        signature = stranger.sign(ReleaseKit::readFile(archive));
    } else if (damage == "no signature") {
        signature.clear();
    } else if (damage == "truncated") {
        // One byte less than kSignatureSize.
        signature.chop(1);
    } else if (damage == "no key") {
        usedKey.clear();
    } else if (damage == "missing key") {
        usedKey = dir.filePath(QStringLiteral("absent.pem"));
    } else if (damage == "garbage key") {
        // The PEM frame is in order but its content is no key, so looking at the BEGIN and END
        // lines alone would not be enough.
        QVERIFY(ReleaseKit::writeFile(keyPath, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
    } else if (damage == "no archive") {
        QVERIFY(QFile::remove(archive));
    } else if (damage == "fifo key") {
        usedKey = dir.filePath(QStringLiteral("key.fifo"));
        // Mode 0600 lets the owner read the pipe, so it is not missing permission that makes the
        // key unusable.
        QVERIFY(::mkfifo(QFile::encodeName(usedKey).constData(), 0600) == 0);
    } else if (damage == "device key") {
        usedKey = QStringLiteral("/dev/zero");
    } else if (damage == "folder key") {
        usedKey = dir.path();
    } else if (damage == "large key") {
        // A valid key followed by comment lines: the size alone decides.
        QVERIFY(ReleaseKit::writeFile(keyPath, ReleaseKit::readFile(keyPath) + QByteArray(64 * 1024, '\n')));
    }
    QCOMPARE(int(SignatureVerifier::verifyFile(archive, signature, usedKey)), expected);
    // hasUsableKey looks at the key alone. It must say yes for a flipped archive, a foreign
    // signature or a missing archive, and no only where verifyFile answers NoKey or BadKey.
    QCOMPARE(SignatureVerifier::hasUsableKey(usedKey),
             expected != int(SignatureVerifier::Result::NoKey) && expected != int(SignatureVerifier::Result::BadKey));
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
    // The order matters: sign needs the private key that keygen has just written.
    for (const QStringList &args : {QStringList{QStringLiteral("keygen"), priv, pub},
                                    QStringList{QStringLiteral("sign"), priv, archive}}) {
        QProcess run;
        run.start(script, args);
        // Also false when the script could not be started, so a missing or non-executable script
        // fails here.
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
    }
    // The script leaves the signature beside the archive, under the archive's name with .sig
    // added.
    const QByteArray signature = ReleaseKit::readFile(archive + QStringLiteral(".sig"));
    QCOMPARE(SignatureVerifier::verifyFile(archive, signature, pub), SignatureVerifier::Result::Valid);
    // The same signature must fail once the content differs, which shows that the success above
    // was not given to just anything.
    QVERIFY(ReleaseKit::writeFile(archive, "tampered"));
    QCOMPARE(SignatureVerifier::verifyFile(archive, signature, pub),
             SignatureVerifier::Result::BadSignature);
}

void TestUpdateLogic::archivePath()
{
    // Single digits on purpose: 7 March 2026, 9:05:03 has to become 20260307090503, with every
    // part padded, so that the stamp always has 14 digits.
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 3));
    QCOMPARE(InstallCommand::archivePath(QStringLiteral("/opt/x"), when),
             QStringLiteral("/opt/x/update_20260307090503.tar.gz"));
    // The ending follows the path of the download address and ignores the query, so ?t=1 does not
    // hide the .deb. Without an address it is .tar.gz.
    QCOMPARE(InstallCommand::archivePath(QStringLiteral("/opt/x"), when, "https://u.example/zovoz_1.0.7.0.deb?t=1"),
             QStringLiteral("/opt/x/update_20260307090503.deb"));
    // A folder called deb must not decide the type; the end of the file name does.
    QCOMPARE(InstallCommand::archivePath(QStringLiteral("/opt/x"), when, "https://u.example/deb/release.tar.gz"),
             QStringLiteral("/opt/x/update_20260307090503.tar.gz"));
    const QRegularExpression pattern(QStringLiteral("^/opt/x/update_\\d{14}\\.tar\\.gz$"));
    QVERIFY(pattern.match(InstallCommand::archivePath(QStringLiteral("/opt/x"),
                                                      QDateTime::currentDateTime())).hasMatch());
}

// Nothing but the release and its signature: no folder, no program, no user that
// the teacher's side could point elsewhere.
void TestUpdateLogic::helperGetsOnlyTheRelease()
{
    const QString archive = QStringLiteral("/home/t/.cache/NuvikZovoz/update-a1b2c3/update_20260307090503.deb");
    QCOMPARE(InstallCommand::helperArguments(archive, archive + ".sig"), (QStringList{archive, archive + ".sig"}));
    // The same two arguments with the helper's path in front, because pkexec takes the program to
    // run as its first argument.
    QCOMPARE(InstallCommand::privilegedArguments("/opt/x/zovoz-install-update", archive, archive + ".sig"),
             (QStringList{"/opt/x/zovoz-install-update", archive, archive + ".sig"}));
}

void TestUpdateLogic::helperAnswers_data()
{
    QTest::addColumn<bool>("privileged");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("outcome");
    const int installed = int(InstallCommand::Outcome::Installed);
    const int approval = int(InstallCommand::Outcome::ApprovalMissing);
    const int failed = int(InstallCommand::Outcome::InstallFailed);
    QTest::newRow("installed") << true << true << 0 << installed;
    // With pkexec in between, 126 and 127 are its own answers and mean that the helper never got
    // permission to run.
    QTest::newRow("prompt dismissed or refused") << true << true << 126 << approval;
    QTest::newRow("no agent, no bus, not authorised") << true << true << 127 << approval;
    // Nothing was started, so the exit code means nothing. "helper crashed" has the same -1 and a
    // different outcome; only the started flag separates them.
    QTest::newRow("no pkexec") << true << false << -1 << approval;
    QTest::newRow("helper refused the release") << true << true << 2 << failed;
    QTest::newRow("helper failed") << true << true << 1 << failed;
    QTest::newRow("helper crashed") << true << true << -1 << failed;
    QTest::newRow("own copy installed") << false << true << 0 << installed;
    // Without pkexec there is no approval to miss, so 127 counts as a failure like any other code
    // but 0, and so does a helper that did not start.
    QTest::newRow("own copy: 127 is the helper's") << false << true << 127 << failed;
    QTest::newRow("own copy: no helper") << false << false << -1 << failed;
}

void TestUpdateLogic::helperAnswers()
{
    QFETCH(bool, privileged);
    QFETCH(bool, started);
    QFETCH(int, exitCode);
    QFETCH(int, outcome);
    QCOMPARE(int(InstallCommand::outcome(privileged, started, exitCode)), outcome);
}

// The package's polkit action names the place the package puts the helper, and the
// program asks for that one.
void TestUpdateLogic::packagedHelperIsTheOnePolkitNames()
{
    const QByteArray policy = ReleaseKit::readFile(ZOVOZ_SOURCE_DIR "/packaging/com.nuvik.zovoz.install-update.policy");
    // These are plain text searches, so even a change of spacing or attribute order in the policy
    // file makes them fail.
    QVERIFY(policy.contains("<action id=\"com.nuvik.zovoz.install-update\">"));
    QVERIFY(policy.contains("<annotate key=\"org.freedesktop.policykit.exec.path\">"
                            "/opt/apps/com.nuvik.zovoz/files/bin/zovoz-install-update</annotate>"));
    // auth_admin asks for an administrator's password on each run; auth_admin_keep would remember
    // the approval for a while.
    QVERIFY(policy.contains("<allow_active>auth_admin</allow_active>"));
    // pkexec picks the action whose exec.path equals the program it is given. If this path and the
    // annotation above drift apart, it falls back to its general action and this policy no longer
    // applies.
    QCOMPARE(DeployConfig::updateInstallHelper(), QStringLiteral("/opt/apps/com.nuvik.zovoz/files/bin/zovoz-install-update"));
}

void TestUpdateLogic::refusedOfferWaitsForTheNextDay()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("ZovozConfig.ini"));
    // A fixed day is passed in rather than read from the clock, so a run around midnight gives the
    // same result.
    const QDate today(2026, 12, 18);
    // The settings file does not exist yet, which has to count as no refusal.
    QVERIFY(!UpdateRefusal::refusedOn(settings, QStringLiteral("100007"), today));
    UpdateRefusal::remember(settings, QStringLiteral("100007"), today);
    QVERIFY(UpdateRefusal::refusedOn(settings, QStringLiteral("100007"), today));
    QVERIFY(!UpdateRefusal::refusedOn(settings, QStringLiteral("100007"), today.addDays(1)));
    // The refusal belongs to one version: a newer release is offered on the same day. An empty
    // version matches no refusal either.
    QVERIFY(!UpdateRefusal::refusedOn(settings, QStringLiteral("100008"), today));
    QVERIFY(!UpdateRefusal::refusedOn(settings, QString(), today));
}

// A download killed half-way (SIGTERM, a crash) leaves its folder; the next start
// clears every such folder and nothing else of the cache.
void TestUpdateLogic::staleDownloadsAreRemoved()
{
    QTemporaryDir dir;
    // Two endings of different length, so the match cannot rest on a fixed number of characters
    // after "update-".
    for (const QString &folder : {dir.filePath(QStringLiteral("update-AbC123")), dir.filePath(QStringLiteral("update-x"))}) {
        QVERIFY(QDir().mkpath(folder));
        // With a file inside, the folder goes only if it is removed together with its content.
        QVERIFY(ReleaseKit::writeFile(folder + "/update_1.tar.gz", "half"));
    }
    QVERIFY(ReleaseKit::writeFile(dir.filePath(QStringLiteral("other.txt")), "kept"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("thumbnails"))));
    InstallCommand::removeStaleDownloads(dir.path());
    // Compares the whole listing, so a folder left behind and a bystander removed both show up.
    // QDir sorts by name unless told otherwise, which fixes the order of the expected list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{"other.txt", "thumbnails"}));
}

// Starts a QCoreApplication only, so the test runs without a display; anything that needs a widget
// cannot be tested here.
QTEST_GUILESS_MAIN(TestUpdateLogic)
#include "tst_updatelogic.moc"
