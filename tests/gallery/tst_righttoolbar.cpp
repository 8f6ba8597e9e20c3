/*
 * Tests the right-hand toolbar together with the picture menu it opens, by clicking the real
 * buttons and rows and watching the toolbar's signals. The toolbar passes through three states:
 * normal, comparison and save. Clicks on rows are passed on as signals in the first two, but are
 * merely counted in save mode. Leaving comparison or save mode has to bring back the earlier
 * selection without announcing it as a new choice.
 */
#include "gallery/custompushbutton_2.h"
#include "gallery/custompushbutton_5.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_refore.h"
#include "gallery/maintoolbar_right.h"
#include "app/globals.h"
#include "ui_maintoolbar_right.h"
#include "ui_maintoolbar_refore.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
QPixmap filled(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::darkYellow);
    return pixmap;
}

// A stand-in main window with the toolbar near its bottom right corner.
struct Fixture
{
    // The toolbar is a child of this window and is deleted with it, so the fixture needs no
    // clean-up of its own.
    QWidget window;
    MainToolBar_right *bar;
    explicit Fixture(int pictures, const char *side = "right")
    {
        window.resize(1920, 1080);
        bar = new MainToolBar_right(&window);
        // Tells the toolbar which side it is on; the pop-up's horizontal alignment depends on it.
        bar->setProperty("SHOW_WHICH", side);
        bar->move(1500, 1000);
        for (int i = 0; i < pictures; ++i)
            bar->addItem(filled(40, 30), 0);
    }
    ImageMenu *menu() const { return bar->imageMenu(); }
    Ui::MainToolBar_right *ui() const { return bar->form(); }
};
} // namespace

class TestRightToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // The flag is global, so each test and data row starts with ticking allowed.
    void init() { e_Checkable = true; }

    void modeButtonsNeedAPicture()
    {
        Fixture f(0);
        QVERIFY(!f.ui()->pContrast->isEnabled() && !f.ui()->pSave->isEnabled());
        f.bar->addItem(filled(40, 30), 0);
        QVERIFY(f.ui()->pContrast->isEnabled() && f.ui()->pSave->isEnabled());
        // Removing the last picture has to disable both buttons again, not just leave them as they
        // were.
        emit f.menu()->item(0)->deleteSignal();
        QVERIFY(!f.ui()->pContrast->isEnabled() && !f.ui()->pSave->isEnabled());
        // 277x48 plus a border of 3 on each side: 277 + 6 = 283 and 48 + 6 = 54.
        QCOMPARE(f.bar->size(), QSize(283, 54));
    }

    void enteringComparisonPassesTheShownPicture_data()
    {
        QTest::addColumn<int>("shown");
        // The id doubles as a flag: -1 stands for the camera, so no row is clicked and
        // enableContrast must carry -1.
        QTest::newRow("picture 3 shown") << 3;
        QTest::newRow("camera shown") << -1;
    }
    void enteringComparisonPassesTheShownPicture()
    {
        QFETCH(int, shown);
        Fixture f(4);
        QSignalSpy display(f.bar, &MainToolBar_right::displayImage);
        QSignalSpy contrast(f.bar, &MainToolBar_right::enableContrast);
        if (shown >= 0) {
            f.menu()->item(shown)->click();
            QCOMPARE(display.count(), 1);
            QCOMPARE(display.at(0), QVariantList({true, shown}));
            // The click only announces the picture; which one is bound is set by a separate call,
            // and that must happen before comparison starts.
            f.bar->setCameraDisplayBindId(shown);
        }
        f.ui()->pContrast->click();
        QCOMPARE(contrast.count(), 1);
        QCOMPARE(contrast.at(0).at(0).toInt(), shown);
        QVERIFY(f.ui()->frame->isHidden() && !f.ui()->frame_contrast->isHidden());
        QVERIFY(f.menu()->item(0)->contrastModel());
    }

    void comparisonCountsPicturesAndCameras()
    {
        Fixture f(2);
        f.bar->addCameraItem("cam");
        QSignalSpy camera(f.bar, &MainToolBar_right::cameraChecked);
        f.ui()->pContrast->click();
        QCOMPARE(f.ui()->label_text_contrast->text(), QString("0 / 4"));
        f.menu()->item(0)->click();
        f.menu()->item(1)->click();
        f.menu()->cameraItem(0)->click();
        // Pictures and cameras share the four places: two pictures and one camera make 3. The
        // camera's click is still passed on here, unlike in save mode.
        QCOMPARE(f.ui()->label_text_contrast->text(), QString("3 / 4"));
        QCOMPARE(camera.count(), 1);
        QCOMPARE(camera.at(0), QVariantList({true, 0}));
    }

    void leavingComparisonRechecksTheBoundPicture()
    {
        Fixture f(3);
        f.menu()->item(1)->click();
        f.bar->setCameraDisplayBindId(1);
        f.ui()->pContrast->click();
        f.menu()->item(2)->click();
        // Both spies are created after the clicks, so they see only what leaving comparison emits:
        // one cancelContrast and no displayImage. The tick on picture 2 is dropped and the one on
        // picture 1 returns.
        QSignalSpy cancel(f.bar, &MainToolBar_right::cancelContrast);
        QSignalSpy display(f.bar, &MainToolBar_right::displayImage);
        f.ui()->pCancelContrast->click();
        QCOMPARE(cancel.count(), 1);
        QCOMPARE(display.count(), 0);
        QCOMPARE(f.menu()->getCheckedNum(), 1);
        QVERIFY(f.menu()->item(1)->isChecked());
        QVERIFY(!f.menu()->item(1)->contrastModel());
    }

    void saveModeOnlyCountsAndRestoresTheShownPicture()
    {
        Fixture f(3);
        f.bar->addCameraItem("cam");
        f.menu()->item(0)->click();
        QSignalSpy display(f.bar, &MainToolBar_right::displayImage);
        QSignalSpy camera(f.bar, &MainToolBar_right::cameraChecked);
        f.ui()->pSave->click();
        QVERIFY(!f.bar->mIsHidden());
        QVERIFY(!f.ui()->frame_save->isHidden());
        // The picture already shown enters save mode ticked, so the count starts at 1. Two more
        // pictures make 3, and the camera click adds nothing.
        QCOMPARE(f.ui()->label_text_save->text(), QString("已选：1张"));
        f.menu()->item(1)->click();
        f.menu()->item(2)->click();
        f.menu()->cameraItem(0)->click();
        QCOMPARE(f.ui()->label_text_save->text(), QString("已选：3张"));
        QCOMPARE(display.count(), 0);
        QCOMPARE(camera.count(), 0);
        f.ui()->pCancelSave->click();
        QVERIFY(f.ui()->frame_save->isHidden() && !f.ui()->frame->isHidden());
        // Picture 0 comes back as the only checked one, although this test never bound an id, and
        // no displayImage is emitted for it.
        QCOMPARE(f.menu()->getCheckedIndex(), 0);
        QCOMPARE(f.menu()->getCheckedNum(), 1);
        QCOMPARE(display.count(), 0);
    }

    void deletingTheShownPictureReturnsToTheCamera()
    {
        Fixture f(3);
        f.menu()->item(2)->click();
        f.bar->setCameraDisplayBindId(2);
        QSignalSpy display(f.bar, &MainToolBar_right::displayImage);
        emit f.menu()->item(2)->deleteSignal();
        QCOMPARE(display.count(), 1);
        // The shown picture is reported as switched off under the id it had before the deletion,
        // and the binding falls back to -1, the camera.
        QCOMPARE(display.at(0), QVariantList({false, 2}));
        QCOMPARE(f.bar->getCameraDisplayBindId(), -1);
    }

    void popUpOpensAboveOnTheToolbarsSide_data()
    {
        QTest::addColumn<QString>("side");
        QTest::newRow("right") << "right";
        QTest::newRow("left") << "left";
    }
    void popUpOpensAboveOnTheToolbarsSide()
    {
        QFETCH(QString, side);
        Fixture f(1, side.toLatin1().constData());
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QSignalSpy shown(f.bar, &MainToolBar_right::showBtnClicked);
        f.bar->showMenu();
        QVERIFY(!f.bar->mIsHidden());
        const QRect menu = f.menu()->geometry();
        // The pop-up ends 16 pixels above the toolbar, apart from its own border. With the toolbar
        // at y = 1000, a menu 810 high with a border of 3 would start at 1000 + 3 - 810 - 16 =
        // 177.
        QCOMPARE(menu.y(), f.bar->y() + f.menu()->getBorder() - menu.height() - 16);
        if (side == "right")
            QCOMPARE(menu.right(), f.bar->geometry().right());
        else
            QCOMPARE(menu.x(), f.bar->x());
        f.bar->showMenu(); // already open: stays open
        QVERIFY(!f.bar->mIsHidden());
        f.bar->hideMenu();
        QVERIFY(f.bar->mIsHidden());
        // Two signals for three calls: opening, opening again and hiding.
        QCOMPARE(shown.count(), 2);
    }

    void popUpMayGoFirstAtTeardown()
    {
        auto *window = new QWidget;
        auto *bar = new MainToolBar_right(window);
        // The menu is deleted ahead of the toolbar. The toolbar must then answer null instead of a
        // stale pointer, and must not delete the menu a second time when the window goes.
        delete bar->imageMenu();
        QVERIFY(bar->imageMenu() == nullptr);
        delete window;
    }

    void sideSwitchBarEmitsItsClick()
    {
        MainToolBar_Refore bar;
        QSignalSpy clicked(&bar, &MainToolBar_Refore::btnClicked);
        bar.mSetIcon(filled(17, 18));
        bar.form()->pRefore->click();
        QCOMPARE(clicked.count(), 1);
        // 24x48 plus the border of 3 on each side gives 30x54.
        QCOMPARE(bar.size(), QSize(30, 54));
        QCOMPARE(bar.getBorder(), 3);
    }
};

QTEST_MAIN(TestRightToolBar)
#include "tst_righttoolbar.moc"
