// Sizes and placement of the splash and the update dialog at the screen's scale.
#include "app/publicfunction.h"
#include "update/applicationstart.h"
#include "update/c_slider.h"
#include "update/getupdatezip.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// Shows the real windows and measures them, with the design sizes passed through S(). QtTest runs
// initTestCase first, then one slot per window state, and every slot builds a window of its own.
// Child widgets are found by object name, so renaming one in the windows breaks the lookup here.
class TestUpdateLayout : public QObject
{
    Q_OBJECT
private slots:
    // A resource file linked in from a static library can be dropped unless it is named like this,
    // and it has to be registered before a window loads its images.
    void initTestCase() { Q_INIT_RESOURCE(images); }
    void splash();
    void dialogOffer();
    void dialogDownloading();
};

// Uses the whole screen, panels included. On 1920 x 1080 a window of 584 x 408 belongs at (668,
// 336).
static QPoint centredOnScreen(const QSize &size)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}

void TestUpdateLayout::splash()
{
    ApplicationStart splash(nullptr);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.size(), QSize(S(584), S(408)));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    // pos() counts a window frame and size() does not; the two fit together here because the
    // splash is frameless.
    QCOMPARE(splash.pos(), centredOnScreen(splash.size()));
    auto *tip = splash.findChild<QLabel *>(QStringLiteral("label_tip"));
    auto *name = splash.findChild<QLabel *>(QStringLiteral("label_applicationName"));
    auto *logo = splash.findChild<QLabel *>(QStringLiteral("label_logo"));
    QVERIFY(tip && name && logo);
    QCOMPARE(tip->text(), QStringLiteral("正在检查更新..."));
    QCOMPARE(name->text(), QStringLiteral("Nuvik展台"));
    QCOMPARE(tip->font().pixelSize(), S(13));
    QCOMPARE(logo->size(), QSize(S(32), S(32)));
    // The row sits at the bottom: logo 20S from the left and 16S above the edge,
    // the tip 20S from the right.
    QCOMPARE(logo->geometry().left(), S(20));
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 for the edge itself
    // and the - 1 when a gap is measured.
    QCOMPARE(logo->geometry().bottom() + 1, S(408) - S(16));
    QCOMPARE(tip->geometry().right() + 1, S(584) - S(20));
    QCOMPARE(name->geometry().left() - logo->geometry().right() - 1, S(16));
}

void TestUpdateLayout::dialogOffer()
{
    GetUpdateZip dialog(QStringLiteral("新版本升级"), QStringLiteral("http://127.0.0.1:1/x"), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(S(584), S(473)));
    QCOMPARE(dialog.pos(), centredOnScreen(dialog.size()));
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("label_version"));
    QCOMPARE(version->text(), QStringLiteral("新版本升级"));
    QCOMPARE(version->font().pixelSize(), S(32));
    // 75 is QFont::Bold on Qt 5's weight scale.
    QCOMPARE(version->font().weight(), 75);
    QCOMPARE(version->geometry().left(), S(40));
    auto *update = dialog.findChild<QPushButton *>(QStringLiteral("pushButton_update"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("pushButton_cancel"));
    QCOMPARE(update->text(), QStringLiteral("立即更新"));
    QCOMPARE(cancel->text(), QStringLiteral("取消更新"));
    for (QPushButton *button : {update, cancel}) {
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), QSize(S(96), S(38)));
        QCOMPARE(button->font().pixelSize(), S(14));
    }
    QCOMPARE(cancel->geometry().left() - update->geometry().right() - 1, S(20));
    // isVisible() is also false for children of a window not yet shown, so this check says
    // something only after show().
    for (const char *name : {"label_slider", "label_downloadTip", "label_progress", "label_finishTip"})
        QVERIFY2(!dialog.findChild<QLabel *>(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pushButton_restart"))->isVisible());
}

void TestUpdateLayout::dialogDownloading()
{
    // No button is pressed: installAuto() alone has to bring up the download widgets.
    GetUpdateZip dialog(QStringLiteral("新版本升级"), QString(), nullptr);
    dialog.show();
    dialog.installAuto();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *slider = dialog.findChild<C_Slider *>(QStringLiteral("label_slider"));
    QVERIFY(slider->isVisible());
    QCOMPARE(slider->size(), QSize(S(424), S(14)));
    // Halving an odd difference loses half a pixel, so one pixel either way is accepted.
    QVERIFY(qAbs(slider->x() - (dialog.width() - slider->width()) / 2) <= 1);
    auto *tip = dialog.findChild<QLabel *>(QStringLiteral("label_downloadTip"));
    QCOMPARE(tip->text(), QStringLiteral("升级包正在下载与安装"));
    QCOMPARE(tip->font().pixelSize(), S(14));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_progress"))->font().pixelSize(), S(22));
    dialog.close();
}

QTEST_MAIN(TestUpdateLayout)
#include "tst_updatelayout.moc"
