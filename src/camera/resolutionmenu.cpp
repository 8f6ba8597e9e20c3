/*
 * Fills the size menu and turns a checked line into a signal. Lines and their button group live in
 * the base class, and the slot here listens to that group.
 */
#include "camera/resolutionmenu.h"

#include "ui_resolutionmenu.h"

#include <QButtonGroup>
#include <QVBoxLayout>

ResolutionMenu::ResolutionMenu(QWidget *parent)
    : CameraListMenu(CameraMenuGeometry::resolutionMenuDesignWidth, parent)
    , ui(new Ui::ResolutionMenu)
{
    // setupUi creates the layout and its widget, so it has to run before both are handed to
    // adoptLayout.
    ui->setupUi(this);
    adoptLayout(ui->verticalLayout, ui->verticalLayoutWidget);
    connect(group(), QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &ResolutionMenu::onResolutionGroupToggled);
}

ResolutionMenu::~ResolutionMenu()
{
    delete ui;
}

void ResolutionMenu::mSetAction(const QList<QString> &names)
{
    removeLines();
    if (names.isEmpty())
        return;
    for (const QString &name : names)
        addLine(name)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resizeWidget();
}

void ResolutionMenu::setChecked(int index, bool checked)
{
    setLineChecked(index, checked, false);
}

void ResolutionMenu::onResolutionGroupToggled(QAbstractButton *button, bool checked)
{
    // Moving the check from one line to another toggles two buttons; the one losing its check is
    // dropped here, so one choice gives one signal.
    if (!checked)
        return;
    const int index = lineIndex(button);
    if (index < 0)
        return;
    emit resolutionChanged(lineText(index));
}
