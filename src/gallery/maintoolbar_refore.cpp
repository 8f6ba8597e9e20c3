/*
 * Paints a small framed panel around one icon button and passes the button's click on as its own
 * signal. Sizes come from S(), so a changed scale shows only after resize() runs again.
 */
#include "gallery/maintoolbar_refore.h"
#include "ui_maintoolbar_refore.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"

#include <QPainter>

namespace {
int BORDER = 3;
}

MainToolBar_Refore::MainToolBar_Refore(QWidget *parent) : QWidget(parent), ui(new Ui::MainToolBar_Refore)
{
    ui->setupUi(this);
    connect(ui->pRefore, &QPushButton::clicked, this, &MainToolBar_Refore::btnClicked);
    resize();
}

MainToolBar_Refore::~MainToolBar_Refore() { delete ui; }

void MainToolBar_Refore::resize()
{
    // paintEvent() and getBorder() read this same value, so the drawn frame and the layout margins
    // stay equal.
    BORDER = S(3);
    ui->verticalLayout->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
    ui->pRefore->mSetIconSize(QSize(S(17), S(18)));
    ui->pRefore->setFixedSize(S(24), S(36));
    setFixedSize(S(24) + 2 * BORDER, S(48) + 2 * BORDER);
}

int MainToolBar_Refore::getBorder() const { return BORDER; }

void MainToolBar_Refore::mSetIcon(const QPixmap &icon) { ui->pRefore->mSetIcon(icon, QPixmap(), QPixmap()); }

void MainToolBar_Refore::paintEvent(QPaintEvent *)
{
    PanelPainter::paintPanel(this, BORDER, PanelPainter::scaledRadius(4));
}
