#pragma once
// The list of attached cameras: one checkable line per camera in an exclusive
// group. Knows nothing of cameras; the main window fills it and reacts to
// deviceChanged(checked, index), which reports unchecking as well as checking.
#include <QPushButton>
#include <QVector>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class DevicesMenu;
}

class DevicesMenu : public QWidget
{
    Q_OBJECT
public:
    explicit DevicesMenu(QWidget *parent = nullptr);
    ~DevicesMenu() override;

    void show();
    void mSetAction(const QList<QString> &names, const QList<QString> &deviceNames);
    void clearAction();
    // Sets a line's state without emitting deviceChanged; the other lines keep theirs.
    void setChecked(int index, bool checked);
    void resizeWidget();
    int getBorder() const;

signals:
    void deviceChanged(bool checked, int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onDevicesGroupToggled(QAbstractButton *button, bool checked);

private:
    void connectGroup();
    void disconnectGroup();

    Ui::DevicesMenu *ui;
    QVector<QPushButton *> buttons;
    QButtonGroup *group;
};
