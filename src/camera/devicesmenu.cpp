/*
 * Fills the camera list with one line per name and turns the button group's toggles into
 * deviceChanged with the line's index.
 */
#include "camera/devicesmenu.h"

#include "app/logging.h"
#include "ui_devicesmenu.h"

#include <QButtonGroup>
#include <QVBoxLayout>

DevicesMenu::DevicesMenu(QWidget *parent)
    : CameraListMenu(CameraMenuGeometry::deviceMenuDesignWidth, parent)
    , ui(new Ui::DevicesMenu)
{
    ui->setupUi(this);
    adoptLayout(ui->verticalLayout, ui->verticalLayoutWidget);
    connect(group(), QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &DevicesMenu::onDevicesGroupToggled);
}

DevicesMenu::~DevicesMenu()
{
    delete ui;
}

void DevicesMenu::mSetAction(const QList<QString> &names, const QList<QString> &deviceNames)
{
    // value(i) gives an empty string where deviceNames is shorter than names, so such a line gets
    // an empty DEVICE_NAME instead of an access out of range.
    for (int i = 0; i < names.size(); ++i)
        addLine(names.at(i))->setProperty("DEVICE_NAME", deviceNames.value(i));
    resizeWidget();
}

void DevicesMenu::setChecked(int index, bool checked)
{
    setLineChecked(index, checked, true);
}

void DevicesMenu::onDevicesGroupToggled(QAbstractButton *button, bool checked)
{
    const int index = lineIndex(button);
    // A button without a line index is not reported, so listeners get indexes from 0 up.
    if (index < 0)
        return;
    qCDebug(lcCamera) << "emit ===============" << index;
    emit deviceChanged(checked, index);
}
