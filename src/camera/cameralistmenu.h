#pragma once
// The panel both camera lists are made of: checkable lines in an exclusive
// group, sized by CameraMenuGeometry. Subclasses own their form and decide what
// a line carries and what a toggle means.
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "camera/cameramenugeometry.h"

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

class CameraListMenu : public QWidget
{
    Q_OBJECT
public:
    void show();
    void clearAction();
    void resizeWidget();
    int getBorder() const;

protected:
    CameraListMenu(int designWidth, QWidget *parent);

    // The form's layout lives on a container widget; the lines are laid out on
    // the menu itself so the painted border surrounds them.
    void adoptLayout(QVBoxLayout *layout, QWidget *formContainer);
    CameraMenuGeometry menuGeometry() const;
    QPushButton *addLine(const QString &text);
    void removeLines();
    // The group's signals stay silent, so a line set from code is never
    // mistaken for the user's choice. keepOthers lets several lines be checked.
    void setLineChecked(int index, bool checked, bool keepOthers);
    int lineIndex(QAbstractButton *button) const;
    QPushButton *lineAt(int index) const;
    // The line's whole text (the button may show it shortened).
    QString lineText(int index) const;
    QButtonGroup *group() const;

    void paintEvent(QPaintEvent *event) override;

private:
    int m_designWidth;
    int m_border = 3;
    QVBoxLayout *m_layout = nullptr;
    QVector<QPushButton *> m_lines;
    QStringList m_texts;
    QButtonGroup *m_group;
};
