/*
 * Checks the About panel and the overlay that centres it: size arithmetic, placement over a
 * window, and the texts taken from the deployment settings. Static size helpers are compared with
 * worked numbers, while the other cases build real widgets and measure them. Where settings
 * matter, a case first points ZOVOZ_DEPLOY_CONFIG at an ini file and then builds the panel. Labels
 * are looked up by object name, so renaming one breaks these cases.
 */
#include "app/publicfunction.h"
#include "widgets/aboutus.h"
#include "widgets/custompushbutton.h"
#include "widgets/msgwidget.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    // Registers the images resource by hand, since the linker can drop it from a static library
    // and paths under :/images/ would then not resolve.
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // The variable belongs to the whole process and cleanup() runs after each data row too, so no
    // path into a deleted temporary folder reaches the next case.
    void cleanup() { qunsetenv("ZOVOZ_DEPLOY_CONFIG"); }

    // The panel is 1645 by 963 on a screen 1920 wide and follows the width, with fractions cut: at
    // 1366 the factor is about 0.7115, so 1170.35 by 685.13 becomes 1170 by 685.
    void panelSize_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920") << 1920 << QSize(1645, 963);
        QTest::newRow("2560") << 2560 << QSize(2193, 1284);
        QTest::newRow("3840") << 3840 << QSize(3290, 1926);
        QTest::newRow("1366") << 1366 << QSize(1170, 685);
    }
    void panelSize()
    {
        QFETCH(int, screenWidth);
        QFETCH(QSize, size);
        QCOMPARE(MsgWidget::panelSizeForScreenWidth(screenWidth), size);
    }

    void fractionalChildGeometry()
    {
        // 2560 / 1920: every value is truncated on its own.
        const double r = 2560 / 1920.0;
        // 1529 * 4 / 3 is 2038.67 and gives 2038, where rounding would give 2039; 73 goes from
        // 97.33 to 97, and 42 comes out at 56.
        QCOMPARE(MsgWidget::scaledRect(QRect(1529, 73, 42, 42), r), QRect(2038, 97, 56, 56));
        QCOMPARE(MsgWidget::scaled(463, r), 617);
    }

    void centredOverTheWindow()
    {
        QWidget window;
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The guarded pointer turns null once the overlay is destroyed. The retry at the end runs
        // the event loop, so a deletion put off until then is seen as well.
        QPointer<AboutUs> overlay = AboutUs::showOver(&window);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), window.rect());
        MsgWidget *panel = overlay->msgWidget();
        QVERIFY(panel);
        const QSize expected = MsgWidget::panelSizeForScreenWidth(Scaling::primaryScreenWidth());
        QCOMPARE(panel->size(), expected);
        QCOMPARE(panel->pos(), AboutUs::centredPosition(window.size(), expected));
        QCOMPARE(panel->background(), QStringLiteral(":/images/beijing.png"));
        QVERIFY(overlay->childAt(5, 5) == nullptr);  // the overlay itself takes clicks around the panel

        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(overlay.isNull());
    }

    // An overlay put together by hand: it is never told about its panel, yet must find it among
    // its children and centre it. The case sets no position for the panel itself.
    void panelFoundWithoutSetter()
    {
        QWidget window;
        window.resize(1920, 1080);
        window.show();
        auto *overlay = new AboutUs(&window);
        auto *panel = new MsgWidget(overlay);
        panel->initWidget();
        panel->resize();
        overlay->setGeometry(window.rect());
        overlay->show();
        QCOMPARE(overlay->msgWidget(), panel);
        QCOMPARE(panel->pos(), AboutUs::centredPosition(window.size(), panel->size()));
    }

    void makerFactsFromDeploymentSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("deploy.ini"));
        {
            // The inner block closes the file, and so writes out what is still buffered, before
            // the panel reads the settings.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The tags in the website value show that the label prints them as they stand instead
            // of rendering them as rich text.
            f.write("[About]\naddress=1 Example Road\ntelephone=010-0000\nwebsite=<b>https://example.org</b>\n");
        }
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
        MsgWidget panel;
        panel.initWidget();
        QCOMPARE(panel.findChild<QLabel *>("addressValue")->text(), QStringLiteral("1 Example Road"));
        QCOMPARE(panel.findChild<QLabel *>("telephoneValue")->text(), QStringLiteral("010-0000"));
        QCOMPARE(panel.findChild<QLabel *>("webValue")->text(), QStringLiteral("<b>https://example.org</b>"));
        QCOMPARE(panel.findChild<QLabel *>("webValue")->textFormat(), Qt::PlainText);
        QCOMPARE(panel.findChild<QLabel *>("versionValue")->text(), QStringLiteral("1.0.6.0"));
        QVERIFY(!panel.findChild<QLabel *>("copyrightValue")->text().isEmpty());
    }

    // Facts as the installation writes them: a missing one takes its caption with it
    // and the rows below move up; commas need no quotes; nothing is cut.
    void factsAsConfigured_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("shown"); // value labels from top to bottom, with their texts
        const QString copyright = QStringLiteral("Copyright © Nuvik. All rights reserved.");
        QTest::newRow("nothing configured") << QByteArray()
                                            << QStringList{copyright, QStringLiteral("1.0.6.0")};
        // QSettings takes an unquoted comma in an ini value as a list separator, and a list of
        // several parts turns into an empty string under toString(). The row demands the address
        // whole.
        QTest::newRow("commas unquoted")
            << QByteArray("[About]\naddress=No. 12 Zhongguancun Road, Haidian District, Beijing\n")
            << QStringList{copyright, QStringLiteral("No. 12 Zhongguancun Road, Haidian District, Beijing"),
                           QStringLiteral("1.0.6.0")};
        QTest::newRow("commas quoted")
            << QByteArray("[About]\naddress=\"Haidian, Beijing\"\n")
            << QStringList{copyright, QStringLiteral("Haidian, Beijing"), QStringLiteral("1.0.6.0")};
        QTest::newRow("all three")
            << QByteArray("[About]\naddress=Haidian\ntelephone=+86 (010) 8888-8888 ext. 8001\n"
                          "website=https://www.nuvik.example.com.cn\n")
            << QStringList{copyright, QStringLiteral("Haidian"), QStringLiteral("+86 (010) 8888-8888 ext. 8001"),
                           QStringLiteral("https://www.nuvik.example.com.cn"), QStringLiteral("1.0.6.0")};
        QTest::newRow("website only") << QByteArray("[About]\nwebsite=nuvik.example\n")
                                      << QStringList{copyright, QStringLiteral("nuvik.example"),
                                                     QStringLiteral("1.0.6.0")};
    }
    void factsAsConfigured()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deploy.ini"));
        if (!ini.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        qputenv("ZOVOZ_DEPLOY_CONFIG", path.toLocal8Bit());
        QWidget window;
        window.resize(QGuiApplication::primaryScreen()->size());
        window.show();
        MsgWidget *panel = AboutUs::showOver(&window)->msgWidget();

        QList<QLabel *> captions, values;
        for (QLabel *label : panel->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->objectName().startsWith(QLatin1String("shortcut")))
                continue;
            if (label->objectName().endsWith(QLatin1String("Caption")))
                captions << label;
            else if (label->objectName().endsWith(QLatin1String("Value")))
                values << label;
        }
        // findChildren() follows the object tree, not the screen, so the labels are sorted before
        // they are paired by index. y() counts from the parent, so the order holds as long as the
        // labels share one.
        auto byTop = [](QLabel *a, QLabel *b) { return a->y() < b->y(); };
        std::sort(captions.begin(), captions.end(), byTop);
        std::sort(values.begin(), values.end(), byTop);
        QStringList texts;
        for (QLabel *value : values)
            texts << value->text();
        QCOMPARE(texts, shown);
        QCOMPARE(captions.size(), values.size());
        for (int i = 0; i < captions.size(); ++i) {
            QVERIFY2(captions.at(i)->text().endsWith(QStringLiteral("：")), qPrintable(captions.at(i)->text()));
            // Rows follow one another at the same pitch, each caption over its value.
            QVERIFY(values.at(i)->y() > captions.at(i)->y());
            if (i > 0)
                QCOMPARE(captions.at(i)->y() - captions.at(i - 1)->y(), captions.at(1)->y() - captions.at(0)->y());
            for (QLabel *label : {captions.at(i), values.at(i)}) {
                // Measured in the label's own font, because text() returns the full string even
                // when the label is too narrow to show it.
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                         qPrintable(label->text()));
                QVERIFY(panel->rect().contains(label->geometry()));
            }
        }
    }

    // Eleven characters repeated eight times make 88, more than the label can hold. The shown text
    // is shortened to fit, and the tool tip keeps the full address.
    void tooLongAValueEndsInAnEllipsis()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deploy.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString address = QStringLiteral("北京市海淀区中关村大街").repeated(8);
        f.write("[About]\naddress=" + address.toUtf8() + "\n");
        f.close();
        qputenv("ZOVOZ_DEPLOY_CONFIG", path.toLocal8Bit());
        MsgWidget panel;
        panel.initWidget();
        panel.resize();
        auto *value = panel.findChild<QLabel *>("addressValue");
        QVERIFY(value->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(value->font()).horizontalAdvance(value->text()) <= value->width());
        QCOMPARE(value->toolTip(), address);
    }

    // The panel keeps clear of what lies below the free area (the toolbars).
    void panelFitsTheFreeArea_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<double>("factor");
        const double r = DB_ApplicationScale::getScaling();
        // At scale r the panel needs 1645r by 963r. An area 960r high is 3r short, so height
        // decides and the factor is r * 960 / 963; in an area 1000r wide, width decides and gives
        // r * 1000 / 1645, about 0.61r. With room enough the factor stays r.
        QTest::newRow("whole screen") << QGuiApplication::primaryScreen()->size() << r;
        QTest::newRow("above toolbars") << QSize(int(1920 * r), int(960 * r)) << r * 960 / 963;
        QTest::newRow("narrow") << QSize(int(1000 * r), int(1080 * r)) << r * 1000 / 1645;
    }
    void panelFitsTheFreeArea()
    {
        QFETCH(QSize, area);
        QFETCH(double, factor);
        QCOMPARE(MsgWidget::factorToFit(DB_ApplicationScale::getScaling(), area), factor);
        QWidget window;
        window.resize(QGuiApplication::primaryScreen()->size());
        window.show();
        AboutUs *overlay = AboutUs::showOver(&window, QStringLiteral(":/images/beijing.png"), QRect(QPoint(0, 0), area));
        QCOMPARE(overlay->geometry(), window.rect());
        const QRect panel = overlay->msgWidget()->geometry();
        QVERIFY2(QRect(QPoint(0, 0), area).contains(panel), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())));
        // QRect::center() halves left + right, where right is left + width - 1, so an even width
        // lands a pixel short: 1000 wide from 0 has its centre at 499, not 500.
        QVERIFY(qAbs(panel.center().x() - area.width() / 2) <= 1 && qAbs(panel.center().y() - area.height() / 2) <= 1);
    }

    // A path to no file counts as no settings. The three value labels must exist all the same,
    // since findChild() returns null for a missing one and the text is read through it.
    void makerFactsEmptyWhenNotConfigured()
    {
        qputenv("ZOVOZ_DEPLOY_CONFIG", "/nonexistent/deploy.ini");
        MsgWidget panel;
        panel.initWidget();
        for (const char *name : {"addressValue", "telephoneValue", "webValue"})
            QVERIFY2(panel.findChild<QLabel *>(name)->text().isEmpty(), name);
        QCOMPARE(panel.findChild<QLabel *>("heading")->text(), QStringLiteral("ABOUT US"));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
