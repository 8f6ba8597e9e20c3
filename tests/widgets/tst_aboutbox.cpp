#include "app/publicfunction.h"
#include "widgets/aboutus.h"
#include "widgets/custompushbutton.h"
#include "widgets/msgwidget.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }
    void cleanup() { qunsetenv("ZOVOZ_DEPLOY_CONFIG"); }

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
        QCOMPARE(MsgWidget::scaledRect(QRect(1529, 73, 42, 42), r), QRect(2038, 97, 56, 56));
        QCOMPARE(MsgWidget::scaled(463, r), 617);
    }

    void centredOverTheWindow()
    {
        QWidget window;
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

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
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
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
