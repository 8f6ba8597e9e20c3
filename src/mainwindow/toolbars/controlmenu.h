#pragma once
// Pop-up of the picture control button: rotate, zoom and the live/frozen switch.
// Built anew at each opening, so the switch always shows e_FreezeFrame; deletes
// itself when closed.
#include <QWidget>

namespace Ui {
class ControlMenu;
}

class ControlMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ControlMenu(QWidget *parent = nullptr);
    ~ControlMenu() override;

    // Clicks "定格" (true) or "实时" (false), so that the flag and the switch agree.
    void changeStaticState(bool frozen);
    void resize();

    static QSize sizeFor(int scale);

signals:
    void leftRotate();
    void rightRotate();
    void restoreRotate();
    void zoomOut();
    void zoomIn();
    void restoreScale();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();

    Ui::ControlMenu *m_ui = nullptr;
};
