#pragma once
// The list of frame sizes offered: one checkable line per size label in an
// exclusive group. The main window fills it; resolutionChanged(label) tells which
// line the user checked.
#include "camera/cameralistmenu.h"

class QAbstractButton;

namespace Ui {
class ResolutionMenu;
}

class ResolutionMenu : public CameraListMenu
{
    Q_OBJECT
public:
    explicit ResolutionMenu(QWidget *parent = nullptr);
    ~ResolutionMenu() override;

    // Replaces all lines; an empty list leaves the menu empty and its size as it was.
    void mSetAction(const QList<QString> &names);
    // Sets a line's state without emitting resolutionChanged; checking unchecks the
    // others, unchecking the checked line has no effect.
    void setChecked(int index, bool checked);

signals:
    void resolutionChanged(QString resolution);

private slots:
    void onResolutionGroupToggled(QAbstractButton *button, bool checked);

private:
    Ui::ResolutionMenu *ui;
};
