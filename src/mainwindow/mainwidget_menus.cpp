// Placement of the main menu and of the camera and resolution lists beside it.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/publicfunction.h"
#include "mainwindow/menuplacement.h"
#include "mainwindow/shortcuttable.h"
#include "widgets/aboutus.h"
#include "widgets/msgwidget.h"
#include "widgets/panetags.h"

bool MainWidget::toolbarsOnRight() const
{
    // The side is kept as a tag on toolbarRight, which onReforeBtnClicked changes with each swap;
    // the menus read it anew whenever they are placed.
    return PaneTags::toolbarSide(ui->toolbarRight) == PaneTags::Side::Right;
}

void MainWidget::showMainMenu(bool checked)
{
    // This runs for unchecking too, before the early return, so the other menus are handled the
    // same way in both cases.
    hideMenu(ui->toolbarLeft);
    if (!checked) {
        ui->menuMain->hide();
        return;
    }
    const QPoint at = MenuPlacement::mainMenu(ui->toolbarLeft->geometry(), ui->toolbarLeft->getBorder(),
                                              ui->menuMain->size(), S(16), toolbarsOnRight());
    ui->menuMain->move(at);
    ui->menuMain->raise();
    ui->menuMain->show();
}

void MainWidget::showDeviceListMenu(bool checked)
{
    if (!checked) {
        ui->menuDeviceList->hide();
        return;
    }
    // The place is derived from the main menu's geometry, so showMainMenu has to have positioned
    // that menu first.
    ui->menuDeviceList->move(MenuPlacement::deviceList(ui->menuMain->geometry(), ui->menuDeviceList->size(),
                                                       PublicFunction::getScaling(), toolbarsOnRight()));
    ui->menuDeviceList->show();
    ui->menuDeviceList->raise();
}

void MainWidget::showResolutionListMenu(bool checked)
{
    if (!checked) {
        ui->menuResolutionList->hide();
        return;
    }
    ui->menuResolutionList->move(MenuPlacement::resolutionList(ui->menuMain->geometry(),
                                                               ui->menuResolutionList->size(),
                                                               PublicFunction::getScaling(), height(),
                                                               toolbarsOnRight()));
    ui->menuResolutionList->show();
    ui->menuResolutionList->raise();
}

QRect MainWidget::areaAboveToolbars() const
{
    // Starting from the full height means that hidden toolbars cost nothing but the margin. With a
    // height of 1080, the highest toolbar at y 960, a border of 10 and a scaled margin of 16, the
    // area is 954 high.
    int top = height();
    const QList<QWidget *> toolbars{ui->toolbarLeft,    ui->toolbarRefore_left,  ui->toolBarMidLeft,
                                    ui->toolBarMidRight, ui->toolbarRefore_right, ui->toolbarRight};
    for (const QWidget *toolbar : toolbars) {
        // isHidden is true only for a toolbar hidden explicitly, so one whose window is not on the
        // screen yet still counts.
        if (!toolbar->isHidden())
            top = std::min(top, toolbar->y() + ui->toolBarMidRight->getBorder());
    }
    return QRect(0, 0, width(), std::max(0, top - S(16)));
}

void MainWidget::showAbout()
{
    ui->menuMain->hide();
    AboutUs *about = AboutUs::showOver(this, QStringLiteral(":/images/beijing.png"), areaAboveToolbars());
    if (MsgWidget *panel = about->msgWidget())
        panel->setShortcutText(ShortcutTable::aboutText());
    about->raise();
}
