// The update dialog against the stand-in server: offer, cancel, progress, failed,
// refused, chunked and redirected downloads, a verified release installed for real
// by the helper into a copy the user owns, or handed to a stand-in pkexec for a
// folder the user cannot write, with what the teacher is told when that fails.
#include "../ocr/smallfilesystem.h"
#include "releasekit.h"
#include "standinserver.h"
#include "update/c_slider.h"
#include "update/getupdatezip.h"
#include "app/usersettings.h"
#include "update/installcommand.h"
#include "update/updaterefusal.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs exec() while a poll waits for `ready` and then runs `action` once; a
// watchdog closes the dialog so that a fault cannot hang the test.
int execWhen(GetUpdateZip &dialog, const std::function<bool()> &ready,
             const std::function<void()> &action, int watchdogMs = 30000)
{
    // The poll runs inside the event loop of exec() and ends with this function, as it is a local
    // object.
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done && ready()) {
            // Set before the action runs: a click or a close may process events, and the next tick
            // 20 ms later must not run the action again.
            done = true;
            action();
        }
    });
    poll.start(20);
    // The dialog is the timer's context, so the watchdog is dropped if the dialog is destroyed
    // first. When it does fire, the action may never have run, and the caller sees its result
    // variables unchanged.
    QTimer::singleShot(watchdogMs, &dialog, [&dialog] { dialog.close(); });
    return dialog.exec();
}

// A program folder this user cannot write: a read-only mount for root (who may
// write anything else), the folder's mode for anyone else.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder()
    {
        // The space in the name also tests that the path is passed on whole and not split into
        // words.
        m_path = m_dir.filePath(QStringLiteral("program dir"));
        QDir().mkpath(m_path);
        if (::geteuid() != 0) {
            // Mode 0555 takes away the write permission from everyone; root would write all the
            // same, which is why root gets the mount below.
            m_ready = ::chmod(QFile::encodeName(m_path).constData(), 0555) == 0;
            return;
        }
        // Mounted read-only over the empty folder, so a write fails even for root. Where mounting
        // is not permitted, as in many containers, the command fails and isReady() stays false.
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("ro,size=64k"), QStringLiteral("zovoz-test"), m_path})
                    == 0;
        m_ready = m_mounted;
    }
    ~ReadOnlyFolder()
    {
        // Unmount first: the chmod has to reach the folder below the mount, not the read-only file
        // system. Only then can m_dir, destroyed after this body, remove the folder. The -l option
        // detaches the mount even while something still uses it.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    bool isReady() const { return m_ready; }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Set only on the root branch, so the destructor unmounts nothing that this object did not
    // mount.
    bool m_mounted = false;
    bool m_ready = false;
};

// The debug lines of the update's own category, gathered while a test listens.
QStringList g_updateDebugLines;
QtMessageHandler g_previousHandler = nullptr;

void gatherUpdateDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Filters by type and category, so a message logged elsewhere or at another level cannot
    // satisfy the test.
    if (type == QtDebugMsg && qstrcmp(context.category, "zovoz.update") == 0)
        g_updateDebugLines << message;
    // Passes every message on, so the test output stays as it was without this handler.
    g_previousHandler(type, context, message);
}

} // namespace

class TestGetUpdateZip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cancelReturnsZeroAndLeavesNothing();
    void progressDisplay();
    void closingDuringDownloadReturnsZero();
    void cutOffDownloadFails_data();
    void cutOffDownloadFails();
    void secureSocketSupportIsLoggedUnderTheUpdateCategory();
    void refusedArchives_data();
    void refusedArchives();
    void boundedDownloads_data();
    void boundedDownloads();
    void compulsoryUpdateInstalls();
    void unusualDownloads_data();
    void unusualDownloads();
    void readOnlyProgramFolderAsksTheAdministrator_data();
    void readOnlyProgramFolderAsksTheAdministrator();

private:
    template<typename T> T *child(GetUpdateZip &dialog, const char *name)
    {
        // Gives null when no child has both this name and the type T, so renaming a widget in the
        // dialog breaks the tests that use it.
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    void writeDeployConfig(bool withKey);
    QStringList leftovers() const;
    void makeRelease(const QString &damage);
    // Runs the dialog until "下载失败" shows, clicks "确定"; returns the tip text.
    QString failureShown(GetUpdateZip &dialog, int *result);

    // Holds everything the tests write, and removes it at the end of the run.
    QTemporaryDir m_root;
    QString m_app;
    QString m_program;
    QString m_release;
    ReleaseKit m_maker;
    // A second key pair whose public half is never written to the configuration, so its signatures
    // are well formed but not accepted.
    ReleaseKit m_stranger;
};

void TestGetUpdateZip::initTestCase()
{
    Q_INIT_RESOURCE(images);
    QVERIFY(m_root.isValid() && m_maker.isValid() && m_stranger.isValid());
    QVERIFY(m_maker.writePublicKey(m_root.filePath(QStringLiteral("release.pem"))));
    const QString stubs = m_root.filePath(QStringLiteral("stubs"));
    QVERIFY(QDir().mkpath(stubs));
    // The launcher only records that it ran: the dialog itself must never start it.
    QVERIFY(ReleaseKit::writeFile(stubs + "/RunNuvikZovoz",
                                  "#!/bin/sh\necho ran >> \"$(dirname \"$0\")/launcher.log\"\n"));
    // The administrator's prompt: records what it was asked to run and whether the
    // archive was there, then answers with the code in pkexec.answer (0: approved).
    QVERIFY(ReleaseKit::writeFile(stubs + "/pkexec",
                                  "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" >> \"$d/pkexec.log\"\n"
                                  "[ -s \"$2\" ] && [ -s \"$3\" ] && echo archive present >> \"$d/pkexec.log\"\n"
                                  "exit $(cat \"$d/pkexec.answer\" 2>/dev/null || echo 0)\n"));
    // A shell script needs the execute permission to be started by name; writeFile() does not set
    // it.
    for (const char *stub : {"/RunNuvikZovoz", "/pkexec"})
        QVERIFY(QFile::setPermissions(stubs + stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The stubs folder comes first in PATH, so a lookup of "pkexec" finds the stub before a real
    // one, and the rest of the system's commands are still found.
    qputenv("PATH", stubs.toUtf8() + ":" + qgetenv("PATH"));
    qputenv("ZOVOZ_DEPLOY_CONFIG", m_root.filePath(QStringLiteral("deploy.ini")).toUtf8());
    // Moves the download folder below m_root, so that leftovers() sees only files of this test and
    // the user's own cache is not touched.
    qputenv("XDG_CACHE_HOME", m_root.filePath(QStringLiteral("cache")).toUtf8());
}

void TestGetUpdateZip::init()
{
    m_app = m_root.filePath(QStringLiteral("program dir"));
    m_program = m_app + "/files/bin";
    m_release = m_root.filePath(QStringLiteral("release"));
    // Made anew for each row, as a row that installs replaces the program and the info file.
    QVERIFY(m_maker.makeInstalledCopy(m_app, QStringLiteral("1.0.6.0"), "old program"));
    QVERIFY(QDir().mkpath(m_release));
    writeDeployConfig(true);
    // Removes the whole Update group, where a refused approval could otherwise stay and change the
    // outcome of the next row: "the helper fails" expects no refusal although the rows before it
    // leave one.
    QSettings(UserSettings::ensureFile(), QSettings::IniFormat).remove(QStringLiteral("Update"));
}

void TestGetUpdateZip::cleanup()
{
    QDir(m_app).removeRecursively();
    QDir(m_release).removeRecursively();
    // The stubs append to their logs, so without removal the lines of one row would count in the
    // next.
    QFile::remove(m_root.filePath(QStringLiteral("stubs/launcher.log")));
    QFile::remove(m_root.filePath(QStringLiteral("stubs/pkexec.log")));
    QFile::remove(m_root.filePath(QStringLiteral("stubs/pkexec.answer")));
}

void TestGetUpdateZip::writeDeployConfig(bool withKey)
{
    // Starts from no file, so a limit that an earlier test added, such as Update/stallTimeoutMs,
    // does not carry over. Tests that need a limit add it after init() has called this.
    QFile::remove(m_root.filePath(QStringLiteral("deploy.ini")));
    QSettings ini(m_root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Update/launcher"), m_root.filePath(QStringLiteral("stubs/RunNuvikZovoz")));
    // m_program must be set before this is called. The helper is the copy below the program
    // folder, which makeInstalledCopy() took from the source tree.
    ini.setValue(QStringLiteral("Update/installHelper"), m_program + "/zovoz-install-update");
    if (withKey)
        ini.setValue(QStringLiteral("Update/publicKey"), QStringLiteral("release.pem"));
}

// Archives or unpacked files left in the program folder or the download folder.
QStringList TestGetUpdateZip::leftovers() const
{
    // Hidden names are listed only with QDir::Hidden, which the ".update-*" pattern below needs
    // because of its leading dot.
    QStringList found = QDir(m_program).entryList({QStringLiteral("update_*"), QStringLiteral("temp")},
                                                  QDir::AllEntries | QDir::NoDotAndDotDot);
    found += QDir(m_app).entryList({QStringLiteral(".update-*")}, QDir::AllEntries | QDir::Hidden);
    // Looks for files at any depth; an empty folder that stays in the cache is not counted.
    QDirIterator cache(GetUpdateZip::downloadRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (cache.hasNext())
        found << cache.next();
    return found;
}

QString TestGetUpdateZip::failureShown(GetUpdateZip &dialog, int *result)
{
    auto *tip = child<QLabel>(dialog, "label_finishTip");
    // One button serves several states, so its text is checked as well as its visibility.
    auto *ok = child<QPushButton>(dialog, "pushButton_restart");
    QString tipText;
    *result = execWhen(dialog, [&] { return ok->isVisible(); }, [&] {
        // Gives an empty text unless both the tip is visible and the button reads "确定", so
        // comparing the result with the expected tip checks all three at once. An empty text also
        // results when the watchdog closed the dialog.
        tipText = tip->isVisible() && ok->text() == QStringLiteral("确定") ? tip->text() : QString();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    return tipText;
}

// A release of 200 kB (so that progress comes in pieces) and its signature.
void TestGetUpdateZip::makeRelease(const QString &damage)
{
    // Noise, so that the archive stays about as large (for the full-disk case).
    QByteArray payload(200 * 1024, '\0');
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator noise(16);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(noise.bounded(256));
    const QString archive = m_release + "/update.tar.gz";
    QVERIFY(ReleaseKit::makeRelease(archive, QStringLiteral("1.0.7.0"), "new program",
                                    {{QStringLiteral("files/bin/data.bin"), payload}}));
    const QByteArray bytes = ReleaseKit::readFile(archive);
    // The signature is made from the intact bytes before the damage below, so with "flipped byte"
    // it belongs to the right key but no longer to the content. Any other text, such as "no key"
    // or an empty string, yields an intact and signed release.
    QByteArray signature = (damage == "other key" ? m_stranger : m_maker).sign(bytes);
    if (damage == "flipped byte") {
        QByteArray flipped = bytes;
        // XOR with 0x40 changes exactly one bit, so the byte is different whatever its value was;
        // for example 0x41 becomes 0x01. The length stays the same.
        flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x40);
        QVERIFY(ReleaseKit::writeFile(archive, flipped));
    }
    if (damage != "no signature")
        QVERIFY(ReleaseKit::writeFile(archive + ".sig", signature));
}

void TestGetUpdateZip::cancelReturnsZeroAndLeavesNothing()
{
    StandInServer server;
    makeRelease(QString());
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    // Posted before exec(), the click is delivered once the event loop of the dialog runs. A
    // direct click here would come before exec() has started.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_cancel"), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(leftovers(), QStringList());
    // The release is there to be fetched, so a count of zero shows that the dialog asks for
    // nothing before the user agrees.
    QCOMPARE(server.requestCount("/files/"), 0);
}

void TestGetUpdateZip::progressDisplay()
{
    GetUpdateZip dialog(QStringLiteral("新版本升级"), QString(), nullptr);
    dialog.show();
    // Switches to the progress view without a click. The address is empty because the test feeds
    // the progress values itself.
    dialog.installAuto();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *slider = child<C_Slider>(dialog, "label_slider");
    auto *percent = child<QLabel>(dialog, "label_progress");
    QVERIFY(slider->isVisible() && percent->isVisible());
    QVERIFY(!child<QPushButton>(dialog, "pushButton_update")->isVisible());
    QCOMPARE(slider->size(), QSize(424, 14));

    // The third value goes back from 500 to 400 on purpose: the text follows it to 40%, while the
    // bar keeps its width of 212.
    const QList<qlonglong> received{0, 500, 400, 1000};
    const QStringList texts{"0%", "50%", "40%", "100%"};
    // Widths out of 424 pixels: 500 of 1000 bytes is 424 / 2 = 212, and all 1000 bytes is 424.
    const QList<double> fills{0, 212, 212, 424};
    const QColor blue(20, 134, 250), track(199, 226, 254);
    for (int i = 0; i < received.size(); ++i) {
        // Called by name through the meta-object, so the slot need not be public. A renamed slot
        // or changed argument types make invokeMethod return false, which QVERIFY reports.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onDownloadProgress",
                                          Q_ARG(qlonglong, received[i]), Q_ARG(qlonglong, 1000)));
        QCOMPARE(percent->text(), texts[i]);
        QCOMPARE(slider->filledWidth(), fills[i]);
        const QImage bar = slider->grab().toImage();
        // Pixel 100 lies within the 212 filled pixels and pixel 300 beyond them, so the first
        // turns blue from the second step on and the other only at 424. Row 7 is the middle of the
        // 14 pixel height.
        QCOMPARE(QColor(bar.pixel(100, 7)), i == 0 ? track : blue);
        QCOMPARE(QColor(bar.pixel(300, 7)), i == 3 ? blue : track);
    }
    dialog.close();
}

void TestGetUpdateZip::closingDuringDownloadReturnsZero()
{
    StandInServer server;
    makeRelease(QString());
    // The rest of the archive would take twenty minutes: a dialog that waited for it
    // would outlast the test's time limit.
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--download-mode", "slow",
                          "--chunk-delay", "60"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    auto *percent = child<QLabel>(dialog, "label_progress");
    // The first change from "0%" shows that data has arrived, so the dialog is closed in the
    // middle of the transfer and not before it.
    const int result = execWhen(dialog, [&] { return percent->text() != QStringLiteral("0%"); },
                                [&] { dialog.close(); });
    QCOMPARE(result, 0);
    // Guards the case itself: at 100% the download would have finished and the close would have
    // proved nothing.
    QVERIFY(percent->text() != QStringLiteral("100%"));
    QCOMPARE(leftovers(), QStringList());
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/launcher.log"))));
}

void TestGetUpdateZip::cutOffDownloadFails_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("cut off half-way") << QStringLiteral("cutoff");
    QTest::newRow("never answers") << QStringLiteral("silent");
}

void TestGetUpdateZip::cutOffDownloadFails()
{
    QFETCH(QString, mode);
    // Without this the row "never answers" would depend on the default limit; 1500 ms ends it long
    // before the 30 second watchdog. The unnamed QSettings object is destroyed at the end of the
    // statement, so the value is in the file before the dialog is made.
    QSettings(m_root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Update/stallTimeoutMs"), 1500);
    StandInServer server;
    makeRelease(QString());
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--download-mode", mode}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    auto *tip = child<QLabel>(dialog, "label_finishTip");
    auto *ok = child<QPushButton>(dialog, "pushButton_restart");
    QString tipText, okText;
    bool sliderHidden = false;
    // The states are copied while the dialog is still open, since after exec() the widgets are
    // hidden and isVisible() would be false for all of them.
    const int result = execWhen(dialog, [&] { return ok->isVisible(); }, [&] {
        tipText = tip->isVisible() ? tip->text() : QString();
        okText = ok->text();
        sliderHidden = !child<QLabel>(dialog, "label_slider")->isVisible();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QCOMPARE(result, 0);
    QCOMPARE(tipText, QStringLiteral("下载失败"));
    QCOMPARE(okText, QStringLiteral("确定"));
    QVERIFY(sliderHidden);
    QCOMPARE(leftovers(), QStringList());
    // The signature is asked for only after a complete archive, so a broken download must not lead
    // to this request.
    QCOMPARE(server.requestCount("/files/update.tar.gz.sig"), 0);
}

void TestGetUpdateZip::secureSocketSupportIsLoggedUnderTheUpdateCategory()
{
    StandInServer server;
    makeRelease(QString());
    // The cut-off mode makes the download end by itself soon; this test needs only the attempt,
    // not a release that installs.
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--download-mode", "cutoff"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    g_updateDebugLines.clear();
    g_previousHandler = qInstallMessageHandler(gatherUpdateDebugLines);
    // -1 is neither of the results the dialog gives, so the comparison with 0 shows that exec()
    // returned and was stored.
    int result = -1;
    failureShown(dialog, &result);
    // Restored before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the handler installed for later tests.
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(result, 0);
    // Built from the same Qt query, so the test holds on systems with and without OpenSSL: it
    // checks the wording and the category, not the answer.
    const QString expected = QStringLiteral("support openssl: %1").arg(QSslSocket::supportsSsl() ? "true" : "false");
    QVERIFY2(g_updateDebugLines.contains(expected), qPrintable(g_updateDebugLines.join(QLatin1Char('|'))));
}

void TestGetUpdateZip::refusedArchives_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped byte") << "flipped byte";
    QTest::newRow("signed by another key") << "other key";
    QTest::newRow("no signature") << "no signature";
    QTest::newRow("no key configured") << "no key";
}

void TestGetUpdateZip::refusedArchives()
{
    QFETCH(QString, damage);
    makeRelease(damage);
    // Replaces the configuration that init() wrote; the release itself is intact and signed, so
    // only the missing key can cause the refusal.
    if (damage == "no key")
        writeDeployConfig(false);
    StandInServer server;
    // In the row "no signature" this path names a file that makeRelease() did not write, and
    // cleanup() has removed the one of the row before.
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--signature",
                          m_release + "/update.tar.gz.sig"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    auto *tip = child<QLabel>(dialog, "label_finishTip");
    auto *ok = child<QPushButton>(dialog, "pushButton_restart");
    QString tipText;
    const int result = execWhen(dialog, [&] { return ok->isVisible(); }, [&] {
        tipText = tip->text();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QCOMPARE(result, 0);
    QCOMPARE(tipText, QStringLiteral("下载失败"));
    // The prefix count takes in both requests. It shows that the refusal came after the download
    // and not from a transfer that broke off.
    QCOMPARE(server.requestCount("/files/update.tar.gz"), 2); // the archive and its signature
    QCOMPARE(leftovers(), QStringList());
    // A refused archive must leave the installed program as it was, down to its content.
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), QByteArray("old program"));
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/launcher.log"))));
}

// What a server sends is bounded: in size, in time, and it must come over the
// network; a disk that fills up ends the download at once.
void TestGetUpdateZip::boundedDownloads_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("settingKey");
    QTest::addColumn<int>("settingValue");
    // The limit is 1 MiB, about five times the size of the real release, so an ordinary download
    // would pass it.
    QTest::newRow("endless reply") << "endless" << "Update/maxArchiveBytes" << 1024 * 1024;
    // The stall limit stays out of the way: only the announced size may end it.
    QTest::newRow("announced size over the limit") << "huge" << "Update/stallTimeoutMs" << 60000;
    // Each byte that arrives is a sign of life, so a limit on silence alone may not end this one;
    // the limit on the total time, 1500 ms, does.
    QTest::newRow("one byte now and then") << "drip" << "Update/downloadTimeoutMs" << 1500;
    QTest::newRow("local file address") << "file" << "" << 0;
    QTest::newRow("full disk") << "full disk" << "" << 0;
}

void TestGetUpdateZip::boundedDownloads()
{
    QFETCH(QString, mode);
    QFETCH(QString, settingKey);
    QFETCH(int, settingValue);
    std::unique_ptr<SmallFileSystem> disk;
    // Only this row puts the cache on the small file system. It comes after initTestCase() has set
    // the usual cache, and the skip below happens before the variable is changed.
    if (mode == "full disk") {
        disk = std::make_unique<SmallFileSystem>(64);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->whyNot()));
        qputenv("XDG_CACHE_HOME", disk->path().toUtf8());
    }
    // QSettings is a temporary here too, so the limit is written before the dialog reads its
    // configuration. The row "announced size" sets 60 seconds, beyond the 30 second watchdog: if
    // only the stall limit acted, the tip would stay empty and the test would fail.
    if (!settingKey.isEmpty())
        QSettings(m_root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat).setValue(settingKey, settingValue);
    makeRelease(QString());
    const QString archive = m_release + "/update.tar.gz";
    StandInServer server;
    // These two rows need an ordinary server: the fault lies in the address or the disk, not in
    // what is sent.
    const QString serverMode = mode == "file" || mode == "full disk" ? QStringLiteral("normal") : mode;
    QVERIFY(server.start({"--archive", archive, "--signature", archive + ".sig", "--download-mode", serverMode,
                          "--chunk-delay", "0.2"}));
    // The file beside the address is a correctly signed release: only the address is wrong.
    const QString address = mode == "file" ? QUrl::fromLocalFile(archive).toString()
                                           : server.baseUrl() + "/files/update.tar.gz";
    GetUpdateZip dialog(QStringLiteral("新版本升级"), address, nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    int result = -1;
    const QString tip = failureShown(dialog, &result);
    // Collected while XDG_CACHE_HOME still names the folder that was used, as the search starts at
    // downloadRoot(). The variable is put back before the first comparison, which could leave the
    // function early and hand the small disk to later tests.
    const QStringList left = leftovers();
    qputenv("XDG_CACHE_HOME", m_root.filePath(QStringLiteral("cache")).toUtf8());
    QCOMPARE(result, 0);
    QCOMPARE(tip, QStringLiteral("下载失败"));
    QCOMPARE(left, QStringList());
    // No row gets as far as asking for the signature, so each download was ended before its
    // archive counted as complete.
    QCOMPARE(server.requestCount("/files/update.tar.gz.sig"), 0);
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), QByteArray("old program"));
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/launcher.log"))));
}

void TestGetUpdateZip::compulsoryUpdateInstalls()
{
    // What a download killed half-way left behind goes with the next attempt.
    const QString stale = GetUpdateZip::downloadRoot() + "/update-AbC123";
    QVERIFY(QDir().mkpath(stale));
    QVERIFY(ReleaseKit::writeFile(stale + "/update_20260101000000.tar.gz", "half an archive"));
    makeRelease(QString());
    StandInServer server;
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--signature",
                          m_release + "/update.tar.gz.sig"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    // Starts the update without a question; the checks below confirm that neither button is left
    // for the user to decline with.
    dialog.installAuto();
    QVERIFY(!child<QPushButton>(dialog, "pushButton_update")->isVisible());
    QVERIFY(!child<QPushButton>(dialog, "pushButton_cancel")->isVisible());
    QVERIFY(child<QLabel>(dialog, "label_downloadTip")->isVisible());
    QTest::qWait(400);
    // The dialog shows itself first: 400 ms after the start nothing has been requested yet,
    // although the event loop has been running.
    QCOMPARE(server.requestCount("/files/"), 0);

    // The dialog waits for the helper and leaves once the release is installed.
    QTimer::singleShot(30000, &dialog, [&dialog] { dialog.close(); });
    // 1 stands for an installed release. A dialog closed by the watchdog gives 0, as in the
    // closing test, so a helper that hangs is reported as a failure.
    QCOMPARE(dialog.exec(), 1);
    // Counted from before installAuto(), so it covers the pause before the download as well as the
    // install.
    QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(child<QLabel>(dialog, "label_progress")->text(), QStringLiteral("100%"));
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), QByteArray("new program"));
    QVERIFY(QFile::exists(m_program + "/data.bin"));
    QCOMPARE(ReleaseKit::readFile(m_app + "/info"), ReleaseKit::infoJson(QStringLiteral("1.0.7.0")));
    QCOMPARE(leftovers(), QStringList());
    // Start-up starts the new version, not the dialog or the helper.
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/launcher.log"))));
    // The program folder is writable, so the helper must run directly, without a prompt for the
    // administrator.
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/pkexec.log"))));
}

// Downloads as real servers send them: without a length (chunked), behind
// redirects (a CDN); and redirects that must not be followed.
void TestGetUpdateZip::unusualDownloads_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("installed");
    QTest::newRow("no Content-Length, ended cleanly") << QStringList{"--download-mode", "chunked"} << true;
    // Two redirects are followed and six are not, so the accepted number lies somewhere between;
    // the rows do not fix the exact limit.
    QTest::newRow("two redirects") << QStringList{"--redirects", "2"} << true;
    QTest::newRow("more redirects than allowed") << QStringList{"--redirects", "6"} << false;
    QTest::newRow("redirect to a local file") << QStringList{"--redirect-to", "file:///RELEASE"} << false;
    QTest::newRow("redirect elsewhere over http") << QStringList{"--redirect-to", "http://d.example/u.tar.gz"} << false;
}

void TestGetUpdateZip::unusualDownloads()
{
    QFETCH(QStringList, options);
    QFETCH(bool, installed);
    makeRelease(QString());
    const QString archive = m_release + "/update.tar.gz";
    // Points the redirect at the correctly signed archive, which would install if it were read.
    // Only the kind of address can therefore cause the refusal. Rows without the placeholder are
    // not changed.
    options.replaceInStrings(QStringLiteral("file:///RELEASE"), QUrl::fromLocalFile(archive).toString());
    StandInServer server;
    QVERIFY(server.start(QStringList{"--archive", archive, "--signature", archive + ".sig"} + options));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    int result = -1;
    QString tip;
    if (installed) {
        // execWhen() is not used here, as a successful update closes the dialog by itself and
        // shows no button to click.
        QTimer::singleShot(30000, &dialog, [&dialog] { dialog.close(); });
        result = dialog.exec();
    } else {
        tip = failureShown(dialog, &result);
    }
    QCOMPARE(result, installed ? 1 : 0);
    // tip is still empty in the rows that install, so one comparison covers both outcomes.
    QCOMPARE(tip, installed ? QString() : QStringLiteral("下载失败"));
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), installed ? QByteArray("new program") : QByteArray("old program"));
    QCOMPARE(leftovers(), QStringList());
}

// An installed program lives in a folder the user cannot write: the verified
// release and its signature, downloaded into the user's cache, are handed to the
// installed helper through pkexec, once. The teacher is told what failed: the
// administrator's approval (not asked again today) or the install.
void TestGetUpdateZip::readOnlyProgramFolderAsksTheAdministrator_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tip");
    QTest::newRow("administrator approves") << "0" << "";
    // 126 and 127 are exit codes of pkexec itself when the approval is dismissed or cannot be
    // obtained. Other codes come from the program it ran, which is why 1 is shown as a failed
    // install. "missing" is no code: it tells the test to hide the stub.
    QTest::newRow("administrator refuses") << "126" << "需要管理员授权";
    QTest::newRow("no authentication agent") << "127" << "需要管理员授权";
    QTest::newRow("no pkexec") << "missing" << "需要管理员授权";
    QTest::newRow("the helper fails") << "1" << "安装失败";
}

void TestGetUpdateZip::readOnlyProgramFolderAsksTheAdministrator()
{
    QFETCH(QString, answer);
    QFETCH(QString, tip);
    // Declared before the dialog and so destroyed after it; the folder stays in place as long as
    // the dialog may look at it.
    ReadOnlyFolder folder;
    if (!folder.isReady())
        QSKIP("no read-only folder can be made here (needs a tmpfs mount as root)");
    // Checks both directions first, so that a folder which turns out to be writable is noticed
    // here and not as a puzzling install later.
    QVERIFY(GetUpdateZip::needsAdministrator(folder.path()));
    QVERIFY(!GetUpdateZip::needsAdministrator(m_program));
    const QString pkexec = m_root.filePath(QStringLiteral("stubs/pkexec"));
    const QString hidden = pkexec + ".hidden";
    if (answer == "missing") {
        // The explicit folders make findExecutable() ignore PATH, where the stub would be found. A
        // real pkexec would be reached once the stub is hidden, and could open a prompt.
        if (!QStandardPaths::findExecutable(QStringLiteral("pkexec"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")}).isEmpty())
            QSKIP("a real pkexec is installed here");
        QVERIFY(QFile::rename(pkexec, hidden));
    }
    // Read by the stub as its exit code. In the row "missing" the stub does not run, so the text
    // there has no effect.
    QVERIFY(ReleaseKit::writeFile(m_root.filePath(QStringLiteral("stubs/pkexec.answer")), answer.toUtf8()));
    QSettings(m_root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat)
        .setValue(QStringLiteral("Update/installHelper"), QStringLiteral("/opt/x/zovoz-install-update"));
    makeRelease(QString());
    StandInServer server;
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--signature",
                          m_release + "/update.tar.gz.sig"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    // The refusal is remembered for a version and a day, so the dialog has to know which version
    // it offers; the check below asks for the same number.
    dialog.setOfferedVersion(QStringLiteral("100007"));
    dialog.setProgramDirectory(folder.path());
    dialog.show();
    dialog.installAuto();
    int result = -1;
    QString shown;
    if (tip.isEmpty()) {
        QTimer::singleShot(30000, &dialog, [&dialog] { dialog.close(); });
        result = dialog.exec();
    } else {
        shown = failureShown(dialog, &result);
    }
    // Put back before the comparisons, since a failing one would leave the stub hidden for the
    // tests that follow.
    if (answer == "missing")
        QVERIFY(QFile::rename(hidden, pkexec));
    QCOMPARE(result, tip.isEmpty() ? 1 : 0);
    QCOMPARE(shown, tip);
    // Only a missing approval is remembered for today. A failed install with code 1 is not, nor is
    // a success.
    QCOMPARE(UpdateRefusal::refusedOn(UserSettings::ensureFile(), QStringLiteral("100007"), QDate::currentDate()),
             tip == QStringLiteral("需要管理员授权"));
    // The downloaded release is removed from the cache after a refusal as well as after an
    // approval.
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(server.requestCount("/files/update.tar.gz"), 2);
    // Without the stub nothing was logged, so the checks of its arguments do not apply.
    if (answer == "missing")
        return;
    const QStringList asked = QString::fromUtf8(ReleaseKit::readFile(m_root.filePath(QStringLiteral("stubs/pkexec.log"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The stub writes one line per argument, three in all, and a fourth when both files exist and
    // are not empty. A second prompt would make it eight.
    QCOMPARE(asked.size(), 4); // one prompt: the helper, the release, its signature; the release was there
    QCOMPARE(asked.at(0), QStringLiteral("/opt/x/zovoz-install-update"));
    // The folder name has a changing ending, so only the beginning and the extension are compared.
    QVERIFY2(asked.at(1).startsWith(GetUpdateZip::downloadRoot() + "/update-"), qPrintable(asked.at(1)));
    QVERIFY(asked.at(1).endsWith(QStringLiteral(".tar.gz")));
    // The signature has to lie beside the archive under the same name plus ".sig".
    QCOMPARE(asked.at(2), asked.at(1) + ".sig");
    QCOMPARE(asked.at(3), QStringLiteral("archive present"));
}

QTEST_MAIN(TestGetUpdateZip)
#include "tst_getupdatezip.moc"
