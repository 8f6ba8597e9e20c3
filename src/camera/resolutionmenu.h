#pragma once
// The list of frame sizes offered: one checkable line per size label in an
// exclusive group. The main window fills it; resolutionChanged(label) tells which
// line the user checked.
#include <QPushButton>
#include <QVector>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class ResolutionMenu;
}

class ResolutionMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ResolutionMenu(QWidget *parent = nullptr);
    ~ResolutionMenu() override;

    void show();
    // Replaces all lines; an empty list leaves the menu empty and its size as it was.
    void mSetAction(const QList<QString> &names);
    void clearAction();
    // Sets a line's state without emitting resolutionChanged; checking unchecks the
    // others, unchecking the checked line has no effect.
    void setChecked(int index, bool checked);
    void resizeWidget();
    int getBorder() const;

signals:
    void resolutionChanged(QString resolution);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onResolutionGroupToggled(QAbstractButton *button, bool checked);

private:
    void connectGroup();
    void disconnectGroup();
    void removeLines();

    Ui::ResolutionMenu *ui;
    QVector<QPushButton *> buttons;
    QButtonGroup *group;
};
