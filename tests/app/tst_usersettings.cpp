/*
 * Checks how the settings file is created, kept private and read into the e_ globals. Most tests
 * put one key into an ini file, call loadIntoGlobals and compare the global it fills. The
 * first-start and privacy tests work in the folder QStandardPaths gives, the others that need a
 * file in temporary ones. The globals outlive each test, so a test that expects a default must not
 * lean on what an earlier one left.
 */
#include "app/globals.h"
#include "app/usersettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestUserSettings : public QObject
{
    Q_OBJECT
private:
    // The old file goes first, so the new one holds this key alone. The temporary QSettings writes
    // to disk when it is destroyed at the end of its statement, so the file can be read as soon as
    // the path is returned.
    QString writeIni(const QTemporaryDir &dir, const QString &key, const QString &value)
    {
        const QString path = dir.filePath(QStringLiteral("ZovozConfig.ini"));
        QFile::remove(path);
        QSettings(path, QSettings::IniFormat).setValue(key, value);
        return path;
    }

private slots:
    // AppDataLocation contains the application name, so it has to be set before any test asks for
    // the folder.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("NuvikZovoz")); }

    void makerFolderInserted()
    {
        QCOMPARE(UserSettings::insertMakerFolder(QStringLiteral("/home/teacher/.local/share/NuvikZovoz")),
                 QStringLiteral("/home/teacher/.local/share/Nuvik/NuvikZovoz"));
    }

    void firstStartWritesDefaults()
    {
        const QString expectedDir = UserSettings::insertMakerFolder(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // Without this, a file from an earlier run would break the check for size 0 below.
        QDir(expectedDir).removeRecursively();
        const QString path = UserSettings::ensureFile();
        QCOMPARE(path, expectedDir + QStringLiteral("/ZovozConfig.ini"));
        QVERIFY(QFile::exists(path));
        // ensureFile only creates the file; the defaults get into it through loadIntoGlobals.
        QCOMPARE(QFileInfo(path).size(), qint64(0));

        UserSettings::loadIntoGlobals(path);
        // The file stores an index and the global a width: index 1 in {4, 8, 12, 16} is 8.
        QCOMPARE(e_PenSize, 8);
        QCOMPARE(e_PenColor, QColor(QStringLiteral("#F73859")));
        QCOMPARE(e_rotation, 0);
        QSettings written(path, QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("Pen/size")).toString(), QStringLiteral("1"));
        QCOMPARE(written.value(QStringLiteral("Pen/color")).toString(), QStringLiteral("#F73859"));
        QCOMPARE(written.value(QStringLiteral("Camera/rotation")).toString(), QStringLiteral("0"));
    }

    // The settings folder and file are the user's alone, and stay so after a save.
    void settingsArePrivate()
    {
        // Under this mask new files normally come out as 0644, so a mode of 0600 below has to be
        // set on purpose. The mask belongs to the whole process and is put back afterwards.
        const mode_t before = ::umask(022);
        const QString dir = UserSettings::ensureDirectory();
        ::chmod(QFile::encodeName(dir).constData(), 0755); // as older versions made it
        QFile::remove(dir + QStringLiteral("/ZovozConfig.ini"));
        const QString path = UserSettings::ensureFile();
        UserSettings::write(path, QStringLiteral("Pen/size"), 2);
        ::umask(before);
        struct stat folder, file;
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &folder), 0);
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
        // The mask 07777 strips the file type bits that stat puts in the same field.
        QCOMPARE(folder.st_mode & 07777, mode_t(0700));
        QCOMPARE(file.st_mode & 07777, mode_t(0600));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Pen/size")).toInt(), 2);
    }

    void uncreatableFileKeepsDefaults()
    {
        QTemporaryDir dir;
        // A plain file stands where the path needs a folder, so the settings file cannot be
        // created.
        const QString blocked = dir.filePath(QStringLiteral("file"));
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // 0 is no valid width, so finding 8 afterwards proves that the load assigned the default.
        e_PenSize = 0;
        UserSettings::loadIntoGlobals(blocked + QStringLiteral("/sub/ZovozConfig.ini"));
        QCOMPARE(e_PenSize, 8);
        QCOMPARE(e_rotation, 0);
    }

    void penSize_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << "0" << 4;
        QTest::newRow("1") << "1" << 8;
        QTest::newRow("2") << "2" << 12;
        QTest::newRow("3") << "3" << 16;
        QTest::newRow("-1") << "-1" << 8;
        QTest::newRow("4") << "4" << 8;
        QTest::newRow("7") << "7" << 8;
        // Text that is no number converts to 0, which is a valid index, so the result is 4 and not
        // the default 8.
        QTest::newRow("word gives index 0") << "abc" << 4;
    }
    void penSize()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QTemporaryDir dir;
        UserSettings::loadIntoGlobals(writeIni(dir, QStringLiteral("Pen/size"), stored));
        QCOMPARE(e_PenSize, width);
    }

    void penColor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << "red" << QColor(255, 0, 0);
        QTest::newRow("hex") << "#000000" << QColor(0, 0, 0);
        QTest::newRow("five digits") << "#12345" << QColor(QStringLiteral("#F73859"));
        QTest::newRow("word") << "chalk" << QColor(QStringLiteral("#F73859"));
    }
    void penColor()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, color);
        QTemporaryDir dir;
        UserSettings::loadIntoGlobals(writeIni(dir, QStringLiteral("Pen/color"), stored));
        QCOMPARE(e_PenColor, color);
    }

    void rotation_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("rotation");
        QTest::newRow("45") << "45" << 0;
        QTest::newRow("270") << "270" << 270;
        QTest::newRow("-90") << "-90" << -90;
        QTest::newRow("360") << "360" << 360;
        QTest::newRow("-360") << "-360" << -360;
        // Beyond one turn: a damaged file, read as no turn.
        QTest::newRow("450") << "450" << 0;
        QTest::newRow("-720") << "-720" << 0;
        // 23860929 * 90, so only the limit of one turn rejects it.
        QTest::newRow("near INT_MAX, a multiple of 90") << "2147483610" << 0;
        // Not a multiple of 90 (remainder 38), and its absolute value does not fit in an int.
        QTest::newRow("INT_MIN") << "-2147483648" << 0;
    }
    void rotation()
    {
        QFETCH(QString, stored);
        QFETCH(int, rotation);
        QTemporaryDir dir;
        UserSettings::loadIntoGlobals(writeIni(dir, QStringLiteral("Camera/rotation"), stored));
        QCOMPARE(e_rotation, rotation);
    }

    // The stored index picks a width by position, so reordering the list would change what
    // existing files mean.
    void penSizeListOrder() { QCOMPARE(e_penSizeList, QList<int>({4, 8, 12, 16})); }
};

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
