#include "camera/resolutionmenu.h"

#include "app/publicfunction.h"
#include "camera/cameramenugeometry.h"
#include "ui_resolutionmenu.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QPainter>
#include <QVBoxLayout>

namespace {
int BORDER = 3;

CameraMenuGeometry menuGeometry()
{
    return CameraMenuGeometry(CameraMenuGeometry::resolutionMenuDesignWidth, PublicFunction::getScaling());
}
} // namespace

ResolutionMenu::ResolutionMenu(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResolutionMenu)
    , group(new QButtonGroup(this))
{
    ui->setupUi(this);
    setLayout(ui->verticalLayout); // takes the layout off the form's container
    ui->verticalLayoutWidget->hide();
    group->setExclusive(true);
    connectGroup();
    resizeWidget();
}

ResolutionMenu::~ResolutionMenu()
{
    delete ui;
}

void ResolutionMenu::show()
{
    QWidget::show();
    raise();
}

void ResolutionMenu::connectGroup()
{
    connect(group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &ResolutionMenu::onResolutionGroupToggled);
}

void ResolutionMenu::disconnectGroup()
{
    disconnect(group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
               &ResolutionMenu::onResolutionGroupToggled);
}

void ResolutionMenu::mSetAction(const QList<QString> &names)
{
    removeLines();
    if (names.isEmpty())
        return;
    const CameraMenuGeometry g = menuGeometry();
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QPushButton(this);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setStyleSheet(g.lineStyleSheet());
        button->setText(names.at(i));
        ui->verticalLayout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        buttons.append(button);
        group->addButton(button);
    }
    resizeWidget();
}

void ResolutionMenu::clearAction()
{
    removeLines();
    setFixedSize(0, 0);
}

void ResolutionMenu::removeLines()
{
    for (QPushButton *button : qAsConst(buttons)) {
        ui->verticalLayout->removeWidget(button);
        group->removeButton(button);
        button->hide();
        button->deleteLater();
    }
    buttons.clear();
}

void ResolutionMenu::setChecked(int index, bool checked)
{
    if (index < 0 || index >= buttons.size())
        return;
    disconnectGroup();
    buttons.at(index)->setChecked(checked);
    connectGroup();
}

void ResolutionMenu::resizeWidget()
{
    const CameraMenuGeometry g = menuGeometry();
    BORDER = g.border();
    ui->verticalLayout->setContentsMargins(g.layoutMargins());
    ui->verticalLayout->setSpacing(g.spacing());
    setFixedSize(g.menuSize(buttons.size()));
    for (QPushButton *button : qAsConst(buttons)) {
        button->setFixedSize(g.lineSize());
        QFont font = button->font();
        font.setPixelSize(g.fontPixelSize());
        button->setFont(font);
    }
}

int ResolutionMenu::getBorder() const
{
    return BORDER;
}

void ResolutionMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PanelPainter::ShadowOptions options;
    options.border = BORDER;
    options.radius = menuGeometry().radius();
    PanelPainter::paintShadowedPanel(painter, size(), options);
}

void ResolutionMenu::onResolutionGroupToggled(QAbstractButton *button, bool checked)
{
    if (!checked)
        return;
    const int index = buttons.indexOf(static_cast<QPushButton *>(button));
    if (index < 0)
        return;
    emit resolutionChanged(buttons.at(index)->text());
}
