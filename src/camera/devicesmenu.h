#pragma once
// The list of attached cameras: one checkable line per camera in an exclusive
// group. Knows nothing of cameras; the main window fills it and reacts to
// deviceChanged(checked, index), which reports unchecking as well as checking.
#include "camera/cameralistmenu.h"

class QAbstractButton;

namespace Ui {
class DevicesMenu;
}

class DevicesMenu : public CameraListMenu
{
    Q_OBJECT
public:
    explicit DevicesMenu(QWidget *parent = nullptr);
    ~DevicesMenu() override;

    void mSetAction(const QList<QString> &names, const QList<QString> &deviceNames);
    // Sets a line's state without emitting deviceChanged; the other lines keep theirs.
    void setChecked(int index, bool checked);

signals:
    void deviceChanged(bool checked, int index);

private slots:
    void onDevicesGroupToggled(QAbstractButton *button, bool checked);

private:
    Ui::DevicesMenu *ui;
};
