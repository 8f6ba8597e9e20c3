#pragma once
// The main menu panel above the left toolbar: device list, resolution, camera
// settings, about and quit. The device and resolution entries stay marked while their list is open,
// and at most one of them is marked at a time.
#include <QWidget>

namespace Ui {
class MainMenu;
}

class MainMenu : public QWidget
{
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent = nullptr);
    ~MainMenu() override;

    // Hides QWidget::hide(): unmarks the open entry first and reports widgetHide().
    void hide();
    // Closes the camera or resolution list opened from this menu; false when none is.
    bool closeOpenList();
    void setDeviceBtnEnabled(bool enabled);
    void setResolutionBtnEnabled(bool enabled);
    void resize();
    int getBorder() const;

    static QSize sizeFor(int scale);

signals:
    void showDeviceListMenu(bool checked);
    void showResolutionListMenu(bool checked);
    void showCameraSettings();
    void showAbout();
    void exitApplication();
    void widgetHide();

private slots:
    void onDevicesBtnToggled(bool checked);
    void onResolutionBtnToggled(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();

    Ui::MainMenu *m_ui = nullptr;
};
