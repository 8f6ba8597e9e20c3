#include "camera/devicesmenu.h"

#include "app/logging.h"
#include "app/publicfunction.h"
#include "camera/cameramenugeometry.h"
#include "ui_devicesmenu.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QPainter>
#include <QVBoxLayout>

namespace {
int BORDER = 3;

CameraMenuGeometry menuGeometry()
{
    return CameraMenuGeometry(CameraMenuGeometry::deviceMenuDesignWidth, PublicFunction::getScaling());
}
} // namespace

DevicesMenu::DevicesMenu(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DevicesMenu)
    , group(new QButtonGroup(this))
{
    ui->setupUi(this);
    setLayout(ui->verticalLayout); // takes the layout off the form's container
    ui->verticalLayoutWidget->hide();
    group->setExclusive(true);
    connectGroup();
    resizeWidget();
}

DevicesMenu::~DevicesMenu()
{
    delete ui;
}

void DevicesMenu::show()
{
    QWidget::show();
    raise();
}

void DevicesMenu::connectGroup()
{
    connect(group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &DevicesMenu::onDevicesGroupToggled);
}

void DevicesMenu::disconnectGroup()
{
    disconnect(group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
               &DevicesMenu::onDevicesGroupToggled);
}

void DevicesMenu::mSetAction(const QList<QString> &names, const QList<QString> &deviceNames)
{
    const CameraMenuGeometry g = menuGeometry();
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QPushButton(this);
        button->setCheckable(true);
        button->setStyleSheet(g.lineStyleSheet());
        button->setProperty("DEVICE_NAME", deviceNames.value(i));
        button->setText(names.at(i));
        ui->verticalLayout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        buttons.append(button);
        group->addButton(button);
    }
    resizeWidget();
}

void DevicesMenu::clearAction()
{
    for (QPushButton *button : qAsConst(buttons)) {
        ui->verticalLayout->removeWidget(button);
        group->removeButton(button);
        button->hide();
        button->deleteLater();
    }
    buttons.clear();
    setFixedSize(0, 0);
}

void DevicesMenu::setChecked(int index, bool checked)
{
    if (index < 0 || index >= buttons.size())
        return;
    disconnectGroup();
    group->setExclusive(false);
    buttons.at(index)->setChecked(checked);
    group->setExclusive(true);
    connectGroup();
}

void DevicesMenu::resizeWidget()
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

int DevicesMenu::getBorder() const
{
    return BORDER;
}

void DevicesMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PanelPainter::ShadowOptions options;
    options.border = BORDER;
    options.radius = menuGeometry().radius();
    PanelPainter::paintShadowedPanel(painter, size(), options);
}

void DevicesMenu::onDevicesGroupToggled(QAbstractButton *button, bool checked)
{
    const int index = buttons.indexOf(static_cast<QPushButton *>(button));
    if (index < 0)
        return;
    qCDebug(lcCamera) << "emit ===============" << index;
    emit deviceChanged(checked, index);
}
