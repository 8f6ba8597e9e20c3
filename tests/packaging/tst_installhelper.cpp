// The root install helper, run for real as root against a program folder laid out
// as the package installs it (in a temporary root): what it installs ends up
// root's, and whatever it refuses or fails on leaves the old program as it was,
// byte for byte, owner for owner, mode for mode.
#include "update/releasekit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Serves as the folder name below /opt/apps, the appid in the info file and the package name asked
// of dpkg, so the three have to agree.
const QString kAppId = QStringLiteral("com.nuvik.zovoz");
// An ordinary user's id. chown takes it as a number, so no such account has to exist on the test
// machine.
const uint kTeacher = 1000;

// One member of a test archive; tar is driven through Python so that names,
// owners, modes and types can be anything a hostile archive could hold.
struct Member
{
    QString name;
    QByteArray content;
    int mode = 0644;
    // Written as the group id too.
    uint uid = 0;
    // Any value other than "dir" and "symlink" is written as a regular file; target is read for
    // symlinks only.
    QString type = QStringLiteral("file"); // file, dir, symlink
    QString target = QString();
};

// The members travel as JSON on the script's standard input, with the content in base64 because
// JSON cannot carry arbitrary bytes. A timeout, a crash or a Python exception, which ends in a
// non-zero exit code, all give false.
bool makeTar(const QString &path, const QList<Member> &members)
{
    QJsonArray list;
    for (const Member &m : members)
        list.append(QJsonObject{{"name", m.name}, {"content", QString::fromLatin1(m.content.toBase64())},
                                {"mode", m.mode}, {"uid", int(m.uid)}, {"type", m.type}, {"target", m.target}});
    // A raw string keeps the line breaks and indentation that Python depends on, and lets the
    // quotes stand unescaped.
    const char *script = R"PY(
import base64, io, json, sys, tarfile
with tarfile.open(sys.argv[1], "w:gz") as tar:
    for m in json.load(sys.stdin):
        info = tarfile.TarInfo(m["name"])
        info.mode, info.uid, info.gid, info.mtime = m["mode"], m["uid"], m["uid"], 1700000000
        data = base64.b64decode(m["content"])
        if m["type"] == "dir":
            info.type = tarfile.DIRTYPE
            tar.addfile(info)
        elif m["type"] == "symlink":
            info.type, info.linkname = tarfile.SYMTYPE, m["target"]
            tar.addfile(info)
        else:
            info.size = len(data)
            tar.addfile(info, io.BytesIO(data))
)PY";
    QProcess python;
    // With -c the first argument after the script becomes sys.argv[1], the archive's path.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    python.write(QJsonDocument(list).toJson());
    // json.load reads up to the end of input; with the channel left open the script would wait
    // until the 30 seconds ran out.
    python.closeWriteChannel();
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

QByteArray infoJson(const QString &version)
{
    // Used both to write an info file and to work out its expected hash, so the two match byte for
    // byte. The name is not ASCII, hence the UTF-8 conversion.
    return QStringLiteral("{\n  \"appid\": \"%1\",\n  \"name\": \"Nuvik展台\",\n  \"version\": \"%2\"\n}\n")
        .arg(kAppId, version)
        .toUtf8();
}

// Owner, group, mode and bytes of everything below a folder, by relative path.
QMap<QString, QString> snapshot(const QString &folder)
{
    // A QMap sorts by path, so two snapshots compare equal whatever order the file system lists
    // its entries in. The folder itself is not among the entries.
    QMap<QString, QString> entries;
    // Hidden brings in the .update-* folders and System brings in dangling links and special
    // files; without them such leftovers would go unnoticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        // lstat describes a link itself; stat would report the owner and mode of whatever it
        // points to.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QString bytes;
        // Folders and links keep an empty last field, since only regular files have bytes to hash.
        if (S_ISREG(info.st_mode))
            bytes = QString::fromLatin1(QCryptographicHash::hash(ReleaseKit::readFile(path), QCryptographicHash::Sha1).toHex());
        // A program reads as "0:0:0755:" followed by its hash. The mask 07777 keeps the set-uid,
        // set-gid and sticky bits, so a set-uid file shows as 4755 and cannot pass for 0755.
        entries.insert(QDir(folder).relativeFilePath(path),
                       QStringLiteral("%1:%2:%3:%4").arg(info.st_uid).arg(info.st_gid)
                           .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(bytes));
    }
    return entries;
}

QString describe(const QMap<QString, QString> &entries)
{
    // One line per entry, used as the message when a comparison fails, because a bare mismatch of
    // two maps would not say which file differs.
    QStringList lines;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        lines << it.key() + QLatin1Char(' ') + it.value();
    return lines.join(QLatin1Char('\n'));
}

// Creates missing parent folders, which stay with the user running the test; only the file gets
// the given owner and mode. The chown comes last and may clear a set-uid bit on Linux, so this
// order suits only plain modes like those used here.
bool writeOwned(const QString &path, const QByteArray &content, int mode, uint uid = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ReleaseKit::writeFile(path, content)
           && ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0
           && ::chown(QFile::encodeName(path).constData(), uid, uid) == 0;
}

} // namespace

// Both tests follow the same path: lay out an installed program, build and sign a release, take a
// snapshot, run the installed helper and compare the result with the snapshot or with the new
// release. copyOfTheProgram covers a folder dpkg knows nothing of, packagedProgramGoesThroughDpkg
// one that dpkg installed.
class TestInstallHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copyOfTheProgram_data();
    void copyOfTheProgram();
    void packagedProgramGoesThroughDpkg_data();
    void packagedProgramGoesThroughDpkg();

private:
    // The installed program as the package lays it out below <root>.
    QString makeInstallation(const QString &root, bool withLeftover);
    int runHelper(const QString &helper, const QStringList &arguments, const QString &pkexecUid,
                  QByteArray *output);
    QList<Member> releaseMembers(const QString &version, int exeMode, int fileMode, uint uid) const;

    // Its public key is installed as release.pem, so releases it signs carry the right signature;
    // m_stranger signs for the wrong-signature row only.
    ReleaseKit m_maker;
    ReleaseKit m_stranger;
    // The script as it stands in the source tree. It is installed, run and also shipped in each
    // new release, so an update replaces the very file that is running.
    QByteArray m_helper;
    // Differs from the template in the releases, so an overwritten deploy.ini shows. publicKey
    // names the key file lying in the same folder.
    const QByteArray m_adminConfig = "; the administrator's own settings\n[Update]\npublicKey=release.pem\n";
};

void TestInstallHelper::initTestCase()
{
    // Skipping in initTestCase skips the whole class. Root is needed for the chown calls as well,
    // not just for the helper.
    if (::geteuid() != 0)
        QSKIP("the install helper runs as root; this test needs root");
    QVERIFY(m_maker.isValid() && m_stranger.isValid());
    m_helper = ReleaseKit::readFile(QStringLiteral(ZOVOZ_SOURCE_DIR "/packaging/zovoz-install-update"));
    QVERIFY(!m_helper.isEmpty());
}

QString TestInstallHelper::makeInstallation(const QString &root, bool withLeftover)
{
    const QString app = root + "/opt/apps/" + kAppId;
    const QString bin = app + "/files/bin";
    // old-only.txt is in no release, so it tells a replaced folder from one that was merely
    // written over.
    bool ok = writeOwned(bin + "/NuvikZovoz", "old program", 0755)
              && writeOwned(bin + "/zovoz-install-update", m_helper, 0755)
              && writeOwned(bin + "/deploy.ini", m_adminConfig, 0644)
              && writeOwned(bin + "/old-only.txt", "dropped by the new release", 0644)
              && writeOwned(app + "/files/lib/libzovozcapture.so", "old capture module", 0644)
              && writeOwned(app + "/info", infoJson(QStringLiteral("1.0.6.0")), 0644)
              && m_maker.writePublicKey(bin + "/release.pem")
              && ::chmod(QFile::encodeName(bin + "/release.pem").constData(), 0644) == 0;
    // Asked for only by the good release, whose expected result has no .update-* entry: the
    // install must clear the folder away, not reuse it.
    if (withLeftover) {
        // What a teacher could have planted in an earlier, interrupted install.
        ok = ok && writeOwned(app + "/.update-AbCdEf/new/files/bin/NuvikZovoz", "planted", 0777, kTeacher);
    }
    return ok ? app : QString();
}

QList<Member> TestInstallHelper::releaseMembers(const QString &version, int exeMode, int fileMode, uint uid) const
{
    // Folders are 0775 here but 0755 in the expected result, so the helper has to set modes itself
    // instead of taking them from the archive. release.pem and old-only.txt are left out on
    // purpose: the first must survive the update, the second must go.
    return {
        {"./", {}, 0775, uid, "dir"},
        {"./info", infoJson(version), fileMode, uid},
        {"./files/", {}, 0775, uid, "dir"},
        {"./files/bin/", {}, 0775, uid, "dir"},
        {"./files/bin/NuvikZovoz", "new program", exeMode, uid},
        {"./files/bin/zovoz-install-update", m_helper, exeMode, uid},
        {"./files/bin/deploy.ini", "; the package's template\n", fileMode, uid},
        {"./files/lib/", {}, 0775, uid, "dir"},
        {"./files/lib/libzovozcapture.so", "new capture module", fileMode, uid},
        {"./files/plugins/", {}, 0775, uid, "dir"},
        {"./files/plugins/libRivododeroRidiv.so", "new plug-in", fileMode, uid},
    };
}

// Returns the helper's exit code, or -1 when it did not start, crashed or ran past two minutes; -1
// matches none of the expected statuses. After a timeout the output is left untouched.
int TestInstallHelper::runHelper(const QString &helper, const QStringList &arguments, const QString &pkexecUid,
                                 QByteArray *output)
{
    QProcess run;
    // Starts empty instead of copying the test's own environment, much as pkexec hands a program a
    // minimal one. PKEXEC_UID is the variable in which pkexec passes the calling user's id.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    if (!pkexecUid.isEmpty())
        env.insert(QStringLiteral("PKEXEC_UID"), pkexecUid);
    run.setProcessEnvironment(env);
    // Error messages join the normal output, so a failed check can show them.
    run.setProcessChannelMode(QProcess::MergedChannels);
    // All paths are passed as absolute ones; running from / keeps the helper from depending on the
    // folder the test was started in.
    run.setWorkingDirectory(QStringLiteral("/"));
    run.start(helper, arguments);
    if (!run.waitForFinished(120000))
        return -1;
    *output = run.readAll();
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

void TestInstallHelper::copyOfTheProgram_data()
{
    // Each tag makes copyOfTheProgram change one thing about an otherwise good run. The tags are
    // compared as plain strings, so a misspelt one changes nothing and the row runs as a good
    // release.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status"); // 0 installed, 2 refused, 1 failed
    QTest::newRow("good release") << "" << 0;
    QTest::newRow("archive owned by uid 1000") << "teacher's archive" << 0;
    // The signature is made after the cut and therefore matches, so the damage only shows on
    // unpacking: status 1, not 2.
    QTest::newRow("truncated archive, signed as it is") << "truncated" << 1;
    QTest::newRow("wrong signature") << "other key" << 2;
    QTest::newRow("path escape (../)") << "escape" << 2;
    QTest::newRow("link member") << "link" << 2;
    QTest::newRow("arguments pointing elsewhere") << "old arguments" << 2;
    QTest::newRow("older version") << "older" << 2;
    QTest::newRow("same version") << "same" << 2;
    QTest::newRow("a .deb for a copy dpkg does not own") << "deb" << 2;
}

void TestInstallHelper::copyOfTheProgram()
{
    QFETCH(QString, damage);
    QFETCH(int, status);
    // The teacher's side must be reachable for uid 1000, which the test run's own
    // temporary folder is not.
    QTemporaryDir scratch(QStringLiteral("/tmp/tst_installhelper-XXXXXX"));
    QVERIFY(scratch.isValid());
    // QTemporaryDir creates its folder with mode 0700, which would shut out uid 1000.
    QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
    const QString root = scratch.filePath(QStringLiteral("root"));
    const QString app = makeInstallation(root, damage.isEmpty());
    QVERIFY(!app.isEmpty());
    const QString teacher = scratch.filePath(QStringLiteral("teacher"));
    QVERIFY(QDir().mkpath(teacher));
    // The .deb of the "deb" row is written under this name too, so only its content gives it away.
    const QString release = teacher + "/update_20270101000000.tar.gz";
    const QString signature = release + ".sig";

    const uint uid = damage == "teacher's archive" ? kTeacher : 0;
    QList<Member> members = releaseMembers(damage == "older"  ? QStringLiteral("1.0.5.9")
                                           : damage == "same" ? QStringLiteral("1.0.6.0")
                                                              : QStringLiteral("1.0.7.0"),
                                           uid ? 04777 : 0775, uid ? 0666 : 0664, uid);
    // Unpacked in the program folder, files/.. leads back to that folder and the second .. to its
    // parent, so the file would land in /opt/apps below the root. That place is checked after the
    // run.
    if (damage == "escape")
        members.append({"./files/../../escaped.txt", "outside", 0644, 0});
    // A link out of the program folder; written through, it would reach /etc.
    if (damage == "link")
        members.append({"./files/bin/system", {}, 0777, 0, "symlink", "/etc"});
    // The package is newer and correctly signed, so what is left to refuse is its format: dpkg has
    // no record of this folder.
    if (damage == "deb") {
        QProcess deb;
        const QString pkg = scratch.filePath(QStringLiteral("pkg"));
        QVERIFY(writeOwned(pkg + "/DEBIAN/control",
                           "Package: com.nuvik.zovoz\nVersion: 1.0.7.0\nArchitecture: all\n"
                           "Maintainer: Nuvik <n@example.org>\nDescription: test\n", 0644));
        QVERIFY(writeOwned(pkg + "/opt/apps/com.nuvik.zovoz/files/bin/NuvikZovoz", "new program", 0755));
        deb.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-b"), pkg, release});
        QVERIFY(deb.waitForFinished(60000) && deb.exitCode() == 0);
    } else {
        QVERIFY(makeTar(release, members));
    }
    // Two thirds of the bytes, say 600 of 900, leave a gzip stream that starts well and breaks
    // off. This has to come before the signing.
    if (damage == "truncated") {
        const QByteArray bytes = ReleaseKit::readFile(release);
        QVERIFY(ReleaseKit::writeFile(release, bytes.left(bytes.size() * 2 / 3)));
    }
    // Signing follows every change to the archive, so only the "other key" row has a signature
    // that does not fit.
    QVERIFY((damage == "other key" ? m_stranger : m_maker).signFile(release, signature));
    // The folder is handed over with its files, as when the user has downloaded the release. The
    // signature exists only from the line above on, so this cannot move up.
    for (const QString &file : {teacher, release, signature})
        QVERIFY(::chown(QFile::encodeName(file).constData(), kTeacher, kTeacher) == 0);

    // A program that has nothing to do with the update. It must come through every row unchanged,
    // above all the one whose arguments point at it.
    const QString elsewhere = scratch.filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeOwned(elsewhere + "/NuvikZovoz", "someone else's program", 0755));
    QStringList arguments{release, signature};
    // Four arguments in place of two: a target folder, the archive, a program and a user. The
    // helper must not let its caller choose where root writes.
    if (damage == "old arguments")
        arguments = QStringList{elsewhere, release, elsewhere + "/NuvikZovoz", QStringLiteral("root")};

    // Taken after the setup is complete, since any later change to the folder would be put down to
    // the helper.
    const QMap<QString, QString> before = snapshot(app);
    const QMap<QString, QString> elsewhereBefore = snapshot(elsewhere);
    QByteArray output;
    // Runs the installed copy, not the one in the source tree. PKEXEC_UID is set only in the row
    // whose archive belongs to uid 1000.
    const int exitCode = runHelper(app + "/files/bin/zovoz-install-update", arguments,
                                   uid ? QString::number(uid) : QString(), &output);
    QVERIFY2(exitCode == status, qPrintable(QStringLiteral("exit %1: %2").arg(exitCode).arg(QString::fromUtf8(output))));
    QCOMPARE(snapshot(elsewhere), elsewhereBefore);
    QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("escaped.txt"))));
    QVERIFY(!QFileInfo::exists(root + "/opt/apps/escaped.txt"));
    // A refusal (2) and a failure midway (1) are held to the same rule: not one entry added,
    // removed or changed.
    if (status != 0) {
        const QMap<QString, QString> after = snapshot(app);
        QVERIFY2(after == before, qPrintable(describe(after)));
        return;
    }

    // Everything is root's and nobody else may change it; the administrator's
    // settings and key stayed; what the release dropped is gone.
    const auto entry = [](int mode, const QByteArray &bytes) {
        // Builds the same text as snapshot() for a root-owned entry. A null byte array stands for
        // a folder and leaves the hash empty, while an empty but non-null one would be hashed like
        // a file.
        return QStringLiteral("0:0:%1:%2").arg(mode, 4, 8, QLatin1Char('0'))
            .arg(bytes.isNull() ? QString()
                                : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    };
    const QByteArray key = ReleaseKit::readFile(app + "/files/bin/release.pem");
    // The list is complete and compared as a whole, so a leftover .update-* folder or old-only.txt
    // fails the test just as a missing file does.
    QMap<QString, QString> expected{
        {"info", entry(0644, infoJson(QStringLiteral("1.0.7.0")))},
        {"files", entry(0755, {})},
        {"files/bin", entry(0755, {})},
        {"files/bin/NuvikZovoz", entry(0755, "new program")},
        {"files/bin/zovoz-install-update", entry(0755, m_helper)},
        {"files/bin/deploy.ini", entry(0644, m_adminConfig)},
        {"files/bin/release.pem", entry(0644, key)},
        {"files/lib", entry(0755, {})},
        {"files/lib/libzovozcapture.so", entry(0644, "new capture module")},
        {"files/plugins", entry(0755, {})},
        {"files/plugins/libRivododeroRidiv.so", entry(0644, "new plug-in")},
    };
    const QMap<QString, QString> after = snapshot(app);
    QVERIFY2(after == expected, qPrintable(describe(after)));
}

// An installation the package manager owns takes a .deb through dpkg: its
// version, file list and conffile stay true.
void TestInstallHelper::packagedProgramGoesThroughDpkg_data()
{
    // offered is a version to build a .deb from, except for "tar.gz", which picks the other
    // format.
    QTest::addColumn<QString>("offered");
    QTest::addColumn<int>("status");
    QTest::newRow("newer package") << "1.0.7.0" << 0;
    QTest::newRow("older package") << "1.0.5.0" << 2;
    QTest::newRow("a .tar.gz for a packaged program") << "tar.gz" << 2;
}

void TestInstallHelper::packagedProgramGoesThroughDpkg()
{
    QFETCH(QString, offered);
    QFETCH(int, status);
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg")).isEmpty())
        QSKIP("dpkg is not installed");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString root = scratch.filePath(QStringLiteral("root"));
    // The least dpkg needs to work below another root: its folders, plus empty status and
    // available files, meaning that no package is installed. The machine's own package database
    // stays out of it.
    for (const char *folder : {"/var/lib/dpkg/info", "/var/lib/dpkg/updates", "/var/lib/dpkg/triggers"})
        QVERIFY(QDir().mkpath(root + folder));
    QVERIFY(ReleaseKit::writeFile(root + "/var/lib/dpkg/status", {}));
    QVERIFY(ReleaseKit::writeFile(root + "/var/lib/dpkg/available", {}));

    // Builds a package and returns its path, or an empty string on failure. The version is part of
    // both the folder and the file name, so the installed and the offered package do not mix.
    // deploy.ini is listed in conffiles, which makes dpkg treat it as a setting that may be
    // edited.
    const auto buildDeb = [&](const QString &version, const QByteArray &program, bool withOldOnly) {
        const QString pkg = scratch.filePath("pkg-" + version);
        const QString bin = pkg + "/opt/apps/com.nuvik.zovoz/files/bin";
        const QString deb = scratch.filePath("release-" + version + ".deb");
        bool ok = writeOwned(pkg + "/DEBIAN/control",
                             "Package: com.nuvik.zovoz\nVersion: " + version.toUtf8()
                                 + "\nArchitecture: all\nMaintainer: Nuvik <n@example.org>\nDescription: test\n", 0644)
                  && writeOwned(pkg + "/DEBIAN/conffiles", "/opt/apps/com.nuvik.zovoz/files/bin/deploy.ini\n", 0644)
                  && writeOwned(bin + "/NuvikZovoz", program, 0755)
                  && writeOwned(bin + "/zovoz-install-update", m_helper, 0755)
                  && writeOwned(bin + "/deploy.ini", "; template " + version.toUtf8() + "\n", 0644)
                  && writeOwned(pkg + "/opt/apps/com.nuvik.zovoz/info", infoJson(version), 0644);
        // Only the installed package has this file, so upgrading must remove it.
        if (withOldOnly)
            ok = ok && writeOwned(bin + "/old-only.txt", "dropped later", 0644);
        QProcess build;
        build.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--root-owner-group"), QStringLiteral("-b"), pkg, deb});
        ok = ok && build.waitForFinished(60000) && build.exitCode() == 0;
        return ok ? deb : QString();
    };
    const QString installed = buildDeb(QStringLiteral("1.0.6.0"), "old program", true);
    QVERIFY(!installed.isEmpty());
    // A real installation, so dpkg records the version, the file list and the checksums that the
    // checks at the end rely on.
    QCOMPARE(QProcess::execute(QStringLiteral("dpkg"), {"--root=" + root, "-i", installed}), 0);

    // The administrator configures the installation after installing it.
    const QString app = root + "/opt/apps/com.nuvik.zovoz";
    // The file now differs from the installed template, and the new package brings yet another
    // one. That is the case in which dpkg has to choose between the two.
    QVERIFY(writeOwned(app + "/files/bin/deploy.ini", m_adminConfig, 0644));
    QVERIFY(m_maker.writePublicKey(app + "/files/bin/release.pem"));

    QString release;
    if (offered == "tar.gz") {
        release = scratch.filePath(QStringLiteral("release.tar.gz"));
        // Newer than the installed version and signed like the others, so the format is the only
        // reason left to refuse it.
        QVERIFY(makeTar(release, releaseMembers(QStringLiteral("1.0.7.0"), 0755, 0644, 0)));
    } else {
        release = buildDeb(offered, "new program", false);
    }
    QVERIFY(!release.isEmpty());
    // Signed with the right key in every row; the outcome depends on version and format alone.
    QVERIFY(m_maker.signFile(release, release + ".sig"));

    const QMap<QString, QString> before = snapshot(app);
    QByteArray output;
    const int exitCode = runHelper(app + "/files/bin/zovoz-install-update", {release, release + ".sig"},
                                   QString(), &output);
    QVERIFY2(exitCode == status, qPrintable(QStringLiteral("exit %1: %2").arg(exitCode).arg(QString::fromUtf8(output))));

    QProcess query;
    // The format prints the bare version with no line break, so the output can be compared without
    // trimming.
    query.start(QStringLiteral("dpkg-query"), {"--root=" + root, "-W", "-f=${Version}", kAppId});
    QVERIFY(query.waitForFinished(30000));
    const QByteArray version = query.readAll();
    // A refusal must leave both sides alone: dpkg's record of the version and the files on disk.
    if (status != 0) {
        QCOMPARE(version, QByteArray("1.0.6.0"));
        QCOMPARE(snapshot(app), before);
        return;
    }
    QCOMPARE(version, QByteArray("1.0.7.0"));
    QCOMPARE(ReleaseKit::readFile(app + "/files/bin/NuvikZovoz"), QByteArray("new program"));
    QCOMPARE(ReleaseKit::readFile(app + "/files/bin/deploy.ini"), m_adminConfig);
    QCOMPARE(ReleaseKit::readFile(app + "/files/bin/deploy.ini.dpkg-dist"), QByteArray("; template 1.0.7.0\n"));
    QVERIFY(!QFileInfo::exists(app + "/files/bin/old-only.txt"));
    // The name starts with a dot, so without QDir::Hidden a leftover working folder would not be
    // listed.
    QCOMPARE(QDir(app).entryList({QStringLiteral(".update-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    QProcess verify;
    // dpkg -V compares the files with the recorded checksums and prints a line only for those that
    // differ. In the expected line the 5 in third place marks a changed checksum and the c a
    // conffile; a second line would mean that some other packaged file is not as dpkg recorded it.
    verify.start(QStringLiteral("dpkg"), {"--root=" + root, "-V", kAppId});
    QVERIFY(verify.waitForFinished(30000));
    // Only the administrator's own change of the conffile may show.
    QCOMPARE(verify.readAll().trimmed(), QByteArray("??5?????? c /opt/apps/com.nuvik.zovoz/files/bin/deploy.ini"));
}

// Nothing is drawn here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestInstallHelper)
#include "tst_installhelper.moc"
