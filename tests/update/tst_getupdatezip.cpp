// The update dialog against the stand-in server: offer, cancel, progress, failed
// and refused downloads, and a verified install run for real in a scratch folder.
#include "releasekit.h"
#include "standinserver.h"
#include "update/c_slider.h"
#include "update/getupdatezip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Runs exec() while a poll waits for `ready` and then runs `action` once; a
// watchdog closes the dialog so that a fault cannot hang the test.
int execWhen(GetUpdateZip &dialog, const std::function<bool()> &ready,
             const std::function<void()> &action, int watchdogMs = 30000)
{
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!done && ready()) {
            done = true;
            action();
        }
    });
    poll.start(20);
    QTimer::singleShot(watchdogMs, &dialog, [&dialog] { dialog.close(); });
    return dialog.exec();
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
    void refusedArchives_data();
    void refusedArchives();
    void compulsoryUpdateInstalls();

private:
    template<typename T> T *child(GetUpdateZip &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    void writeDeployConfig(bool withKey);
    QStringList leftovers() const;
    void makeRelease(const QString &damage);

    QTemporaryDir m_root;
    QString m_program;
    QString m_release;
    ReleaseKit m_maker;
    ReleaseKit m_stranger;
};

void TestGetUpdateZip::initTestCase()
{
    Q_INIT_RESOURCE(images);
    QVERIFY(m_root.isValid() && m_maker.isValid() && m_stranger.isValid());
    QVERIFY(m_maker.writePublicKey(m_root.filePath(QStringLiteral("release.pem"))));
    const QString stubs = m_root.filePath(QStringLiteral("stubs"));
    QVERIFY(QDir().mkpath(stubs));
    // killall must not reach real processes; the launcher only records that it ran.
    QVERIFY(ReleaseKit::writeFile(stubs + "/killall",
                                  "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/killall.log\"\n"));
    QVERIFY(ReleaseKit::writeFile(stubs + "/RunNuvikZovoz",
                                  "#!/bin/sh\necho ran >> \"$(dirname \"$0\")/launcher.log\"\n"));
    for (const char *stub : {"/killall", "/RunNuvikZovoz"})
        QVERIFY(QFile::setPermissions(stubs + stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("PATH", stubs.toUtf8() + ":" + qgetenv("PATH"));
    qputenv("ZOVOZ_DEPLOY_CONFIG", m_root.filePath(QStringLiteral("deploy.ini")).toUtf8());
}

void TestGetUpdateZip::init()
{
    m_program = m_root.filePath(QStringLiteral("program dir"));
    m_release = m_root.filePath(QStringLiteral("release"));
    QVERIFY(QDir().mkpath(m_program) && QDir().mkpath(m_release));
    QVERIFY(ReleaseKit::writeFile(m_program + "/NuvikZovoz", "old program"));
    QFile installed(m_program + "/NuvikZovoz");
    QVERIFY(installed.open(QIODevice::ReadWrite));
    QVERIFY(installed.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    writeDeployConfig(true);
}

void TestGetUpdateZip::cleanup()
{
    QDir(m_program).removeRecursively();
    QDir(m_release).removeRecursively();
    QFile::remove(m_root.filePath(QStringLiteral("stubs/killall.log")));
    QFile::remove(m_root.filePath(QStringLiteral("stubs/launcher.log")));
}

void TestGetUpdateZip::writeDeployConfig(bool withKey)
{
    QFile::remove(m_root.filePath(QStringLiteral("deploy.ini")));
    QSettings ini(m_root.filePath(QStringLiteral("deploy.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Update/launcher"), m_root.filePath(QStringLiteral("stubs/RunNuvikZovoz")));
    if (withKey)
        ini.setValue(QStringLiteral("Update/publicKey"), QStringLiteral("release.pem"));
}

QStringList TestGetUpdateZip::leftovers() const
{
    return QDir(m_program).entryList({QStringLiteral("update_*"), QStringLiteral("temp")},
                                      QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A release of 200 kB (so that progress comes in pieces) and its signature.
void TestGetUpdateZip::makeRelease(const QString &damage)
{
    QByteArray payload(200 * 1024, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char((i * 7919) % 251);
    const QString archive = m_release + "/update.tar.gz";
    QVERIFY(ReleaseKit::makeArchive(archive, {{QStringLiteral("NuvikZovoz"), "new program"},
                                              {QStringLiteral("data.bin"), payload}}));
    const QByteArray bytes = ReleaseKit::readFile(archive);
    QByteArray signature = (damage == "other key" ? m_stranger : m_maker).sign(bytes);
    if (damage == "flipped byte") {
        QByteArray flipped = bytes;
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
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_cancel"), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(server.requestCount("/files/"), 0);
}

void TestGetUpdateZip::progressDisplay()
{
    GetUpdateZip dialog(QStringLiteral("新版本升级"), QString(), nullptr);
    dialog.show();
    dialog.installAuto();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *slider = child<C_Slider>(dialog, "label_slider");
    auto *percent = child<QLabel>(dialog, "label_progress");
    QVERIFY(slider->isVisible() && percent->isVisible());
    QVERIFY(!child<QPushButton>(dialog, "pushButton_update")->isVisible());
    QCOMPARE(slider->size(), QSize(424, 14));

    const QList<qlonglong> received{0, 500, 400, 1000};
    const QStringList texts{"0%", "50%", "40%", "100%"};
    const QList<double> fills{0, 212, 212, 424};
    const QColor blue(20, 134, 250), track(199, 226, 254);
    for (int i = 0; i < received.size(); ++i) {
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onDownloadProgress",
                                          Q_ARG(qlonglong, received[i]), Q_ARG(qlonglong, 1000)));
        QCOMPARE(percent->text(), texts[i]);
        QCOMPARE(slider->filledWidth(), fills[i]);
        const QImage bar = slider->grab().toImage();
        QCOMPARE(QColor(bar.pixel(100, 7)), i == 0 ? track : blue);
        QCOMPARE(QColor(bar.pixel(300, 7)), i == 3 ? blue : track);
    }
    dialog.close();
}

void TestGetUpdateZip::closingDuringDownloadReturnsZero()
{
    StandInServer server;
    makeRelease(QString());
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--download-mode", "slow",
                          "--chunk-delay", "0.25"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(child<QPushButton>(dialog, "pushButton_update"), Qt::LeftButton); });
    auto *percent = child<QLabel>(dialog, "label_progress");
    QElapsedTimer clock;
    clock.start();
    const int result = execWhen(dialog, [&] { return percent->text() != QStringLiteral("0%"); },
                                [&] { dialog.close(); });
    QCOMPARE(result, 0);
    QVERIFY2(clock.elapsed() < 4500, "the dialog must not wait for the rest of the download");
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
    QCOMPARE(server.requestCount("/files/update.tar.gz.sig"), 0);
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
    if (damage == "no key")
        writeDeployConfig(false);
    StandInServer server;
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
    QCOMPARE(server.requestCount("/files/update.tar.gz"), 2); // the archive and its signature
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), QByteArray("old program"));
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("stubs/launcher.log"))));
}

void TestGetUpdateZip::compulsoryUpdateInstalls()
{
    makeRelease(QString());
    StandInServer server;
    QVERIFY(server.start({"--archive", m_release + "/update.tar.gz", "--signature",
                          m_release + "/update.tar.gz.sig"}));
    GetUpdateZip dialog(QStringLiteral("新版本升级"), server.baseUrl() + "/files/update.tar.gz", nullptr);
    dialog.setProgramDirectory(m_program);
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    dialog.installAuto();
    QVERIFY(!child<QPushButton>(dialog, "pushButton_update")->isVisible());
    QVERIFY(!child<QPushButton>(dialog, "pushButton_cancel")->isVisible());
    QVERIFY(child<QLabel>(dialog, "label_downloadTip")->isVisible());
    QTest::qWait(400);
    QCOMPARE(server.requestCount("/files/"), 0);

    // The install command ends this process in real life; here killall is a stub,
    // so the dialog leaves once the command has run.
    QTimer::singleShot(30000, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(child<QLabel>(dialog, "label_progress")->text(), QStringLiteral("100%"));
    QCOMPARE(ReleaseKit::readFile(m_program + "/NuvikZovoz"), QByteArray("new program"));
    QVERIFY(QFile::exists(m_program + "/data.bin"));
    QCOMPARE(leftovers(), QStringList());
    QCOMPARE(ReleaseKit::readFile(m_root.filePath(QStringLiteral("stubs/killall.log"))),
             QByteArray("-9 NuvikZovoz\n"));
    QCOMPARE(ReleaseKit::readFile(m_root.filePath(QStringLiteral("stubs/launcher.log"))), QByteArray("ran\n"));
}

QTEST_MAIN(TestGetUpdateZip)
#include "tst_getupdatezip.moc"
