// Which language the program speaks, and what installing it changes.
#include "app/languagechoice.h"
#include "app/translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using Language = LanguageChoice::Language;
// QtTest stores column values in QVariant, so the enum must be a known metatype before addColumn
// and QFETCH use it.
Q_DECLARE_METATYPE(LanguageChoice::Language)

class TestLanguageChoice : public QObject
{
    Q_OBJECT
private slots:
    // Each row fills the columns in the order declared here: override, LC_ALL, LC_MESSAGES, LANG,
    // LANGUAGE, expected result. Together the rows fix the precedence: a known override wins, then
    // the first locale variable that is set picks the locale, and LANGUAGE can change the outcome
    // unless that locale is C.
    void decide_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("languageList");
        QTest::addColumn<Language>("expected");
        const Language zh = Language::Chinese;
        const Language en = Language::English;
        QTest::newRow("Kylin desktop") << "" << "" << "" << "zh_CN.UTF-8" << "zh_CN" << zh;
        QTest::newRow("no locale at all") << "" << "" << "" << "" << "" << zh;
        QTest::newRow("C") << "" << "" << "" << "C" << "" << zh;
        QTest::newRow("C.UTF-8") << "" << "" << "" << "C.UTF-8" << "" << zh;
        QTest::newRow("POSIX") << "" << "" << "" << "POSIX" << "" << zh;
        // The list asks for English, yet Chinese is expected: the C locale is settled before the
        // list is looked at.
        QTest::newRow("C ignores LANGUAGE as gettext does") << "" << "" << "" << "C" << "en_US" << zh;
        QTest::newRow("Taiwan reads Chinese") << "" << "" << "" << "zh_TW.UTF-8" << "" << zh;
        QTest::newRow("English desktop") << "" << "" << "" << "en_US.UTF-8" << "" << en;
        QTest::newRow("British") << "" << "" << "" << "en_GB.UTF-8" << "" << en;
        QTest::newRow("German gets English") << "" << "" << "" << "de_DE.UTF-8" << "" << en;
        QTest::newRow("LC_ALL before LANG") << "" << "en_US.UTF-8" << "" << "zh_CN.UTF-8" << "" << en;
        // A variable set to C counts as set, unlike an empty one, so the English LANG is not
        // reached.
        QTest::newRow("LC_ALL=C before LANG") << "" << "C" << "" << "en_US.UTF-8" << "" << zh;
        QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "zh_CN.UTF-8" << "en_US.UTF-8" << "" << zh;
        // The locale alone would give English, so Chinese can only come from the list: fr is
        // skipped and zh_CN stands before en.
        QTest::newRow("LANGUAGE list first known entry")
            << "" << "" << "" << "de_DE.UTF-8" << "fr:zh_CN:en" << zh;
        // When no entry is known the locale decides again. A German locale gets English, but a de
        // in this list does not.
        QTest::newRow("LANGUAGE without a known entry") << "" << "" << "" << "zh_CN.UTF-8" << "fr:de" << zh;
        QTest::newRow("LANGUAGE English on a Chinese locale") << "" << "" << "" << "zh_CN.UTF-8" << "en_US" << en;
        QTest::newRow("override en") << "en" << "" << "" << "zh_CN.UTF-8" << "zh_CN" << en;
        // The override is tested against English in LC_ALL, LANG and LANGUAGE at once.
        QTest::newRow("override zh_CN") << "zh_CN" << "en_US.UTF-8" << "" << "en_US.UTF-8" << "en" << zh;
        // Without the override the C locale would give Chinese, so this row shows that the
        // override is looked at first.
        QTest::newRow("override en on C") << "en" << "" << "" << "C" << "" << en;
        QTest::newRow("override upper case") << "EN" << "" << "" << "zh_CN.UTF-8" << "" << en;
        // This row and the next differ in their locale and in their result, which shows that an
        // unknown override falls through to the locale and not to a fixed language.
        QTest::newRow("unknown override ignored") << "fr" << "" << "" << "zh_CN.UTF-8" << "" << zh;
        QTest::newRow("unknown override, English locale") << "xx" << "" << "" << "en_US.UTF-8" << "" << en;
    }

    void decide()
    {
        QFETCH(QString, override);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, languageList);
        QFETCH(Language, expected);
        QCOMPARE(LanguageChoice::decide(override, lcAll, lcMessages, lang, languageList), expected);
    }

    void environmentIsRead()
    {
        // Starts empty and is filled by hand, so the result does not depend on the machine running
        // the test.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        QCOMPARE(LanguageChoice::fromEnvironment(environment), Language::English);
        // LANG stays English, so the change to Chinese must come from ZOVOZ_LANG.
        environment.insert(QStringLiteral("ZOVOZ_LANG"), QStringLiteral("zh_CN"));
        QCOMPARE(LanguageChoice::fromEnvironment(environment), Language::Chinese);
    }

    // Qt's own buttons speak Chinese in the Chinese program, the program's texts
    // English in the English one, and both leave with their owner.
    void installing_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("qtCancel");
        QTest::addColumn<QString>("photo");
        QTest::newRow("Chinese") << Language::Chinese << QStringLiteral("取消") << QStringLiteral("拍照");
        QTest::newRow("English") << Language::English << QStringLiteral("Cancel") << QStringLiteral("Photo");
    }

    void installing()
    {
        QFETCH(Language, language);
        QFETCH(QString, qtCancel);
        QFETCH(QString, photo);
        {
            // Declared before the dialog box and therefore destroyed after it; the end of this
            // block is what ends the installation.
            QObject owner;
            Translations::installForProgram(language, &owner);
            QCOMPARE(Translations::language(), language);
            QDialogButtonBox box(QDialogButtonBox::Cancel);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), qtCancel);
            // The source text is itself Chinese. In the Chinese row it comes back as it is, and in
            // the English row a translation must be found under this context.
            QCOMPARE(QCoreApplication::translate("MainToolBar_MidRight", "拍照"), photo);
        }
        // Whichever language the row installed, destroying the owner brings back Chinese and
        // leaves Qt's texts untranslated. The next row and the later tests start from that state.
        QCOMPARE(Translations::language(), Language::Chinese);
        QCOMPARE(QCoreApplication::translate("MainToolBar_MidRight", "拍照"), QStringLiteral("拍照"));
        QVERIFY(!Translations::qtTextsTranslated());
    }

    // The dialogs Qt draws itself (Xvfb and many desktops have no native ones) in each
    // language: Chinese in the Chinese program, Qt's English in the English one.
    void qtDialogs_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("ok");
        QTest::newRow("Chinese") << Language::Chinese << QStringLiteral("查找范围：") << QStringLiteral("打开(&O)")
                                 << QStringLiteral("取消") << QStringLiteral("确定");
        QTest::newRow("English") << Language::English << QStringLiteral("Look in:") << QStringLiteral("&Open")
                                 << QStringLiteral("Cancel") << QStringLiteral("OK");
    }

    void qtDialogs()
    {
        QFETCH(Language, language);
        QObject owner;
        Translations::installForProgram(language, &owner);

        // Built after the installation, so its texts are looked up in the language under test.
        QFileDialog files(nullptr, QStringLiteral("x"));
        // A native dialog would not have the child widgets that are searched for below.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setFileMode(QFileDialog::ExistingFiles);
        // lookInLabel and buttonBox are object names inside Qt's own dialog. Each result is
        // checked for null before use, so a renamed child fails the test and does not crash it.
        auto *lookIn = files.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QTEST(lookIn->text(), "lookIn");
        auto *buttons = files.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        // QTEST compares with the named column of the current row. The button text still holds its
        // & shortcut mark, so the expected texts carry it too.
        QTEST(buttons->button(QDialogButtonBox::Open)->text(), "open");
        QTEST(buttons->button(QDialogButtonBox::Cancel)->text(), "cancel");

        QMessageBox box(QMessageBox::Warning, QStringLiteral("x"), QStringLiteral("y"), QMessageBox::Ok);
        QTEST(box.button(QMessageBox::Ok)->text(), "ok");
    }

    // Inside a host that translated Qt's texts already, the plug-in adds no second copy;
    // in a host that did not, it brings Qt's Chinese texts itself.
    void pluginRespectsTheHost()
    {
        QObject host;
        QTranslator hostQt(&host);
        // The host's catalogue has to load, or the checks below would say nothing about a
        // translated host.
        QVERIFY(hostQt.load(QStringLiteral("qtbase_zh_CN"), Translations::qtCatalogueFolder()));
        QCoreApplication::installTranslator(&hostQt);
        {
            QObject plugin;
            Translations::installForPlugin(Language::Chinese, &plugin);
            // Translators the plug-in installs are looked for among its owner's children; none
            // means that it relied on the host's.
            QVERIFY(plugin.findChildren<QTranslator *>().isEmpty());
        }
        // The plug-in's owner is gone by now, and the host's translation must have survived it.
        QVERIFY(Translations::qtTextsTranslated());
        // From here the host counts as untranslated, so the same call must now add exactly one
        // translator.
        QCoreApplication::removeTranslator(&hostQt);
        QObject plugin;
        Translations::installForPlugin(Language::Chinese, &plugin);
        QCOMPARE(plugin.findChildren<QTranslator *>().size(), 1);
        QVERIFY(Translations::qtTextsTranslated());
    }

    void picturesWithWordsHaveAnEnglishDrawing()
    {
        // Registers the pictures explicitly, which Qt requires when a resource is linked in from a
        // static library.
        Q_INIT_RESOURCE(images);
        // No language is installed at this point, so the plain path is expected.
        QCOMPARE(Translations::picturePath(QStringLiteral("nuvikLogo.png")), QStringLiteral(":/images/nuvikLogo.png"));
        QObject owner;
        Translations::installForProgram(Language::English, &owner);
        QCOMPARE(Translations::picturePath(QStringLiteral("nuvikLogo.png")),
                 QStringLiteral(":/images/en/nuvikLogo.png"));
        // A path alone proves little, so the English picture is also loaded and must decode.
        QVERIFY(!QImage(Translations::picturePath(QStringLiteral("nuvikLogo.png"))).isNull());
        // A picture without an English drawing keeps its plain path even in the English program.
        QCOMPARE(Translations::picturePath(QStringLiteral("kongtai@2x.png")), QStringLiteral(":/images/kongtai@2x.png"));
    }
};

// With QtWidgets this main creates a QApplication, which the dialogs above need. The moc include
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLanguageChoice)
#include "tst_languagechoice.moc"
