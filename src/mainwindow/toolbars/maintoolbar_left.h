#pragma once
// Floating panel at the bottom left: the main menu button and, in the stand-alone
// program, the minimise button. It only emits signals; the main window acts.
#include <QWidget>

namespace Ui {
class MainToolBar_Left;
}

class MainToolBar_Left : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBar_Left(QWidget *parent = nullptr);
    ~MainToolBar_Left() override;

    void setShowMenuBtnChecked(bool checked);
    // Kept for callers that grey the menu out; the menu button stays usable.
    void setMenuEnabled(bool enabled);
    void resize();
    int getBorder() const;

    // Fixed size for scale factor s, stand-alone or inside the whiteboard host.
    static QSize sizeFor(int scale, bool embedded);

signals:
    void showMenu(bool checked);
    void toMinimize();

private slots:
    void onMenuBtnToggled(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();

    Ui::MainToolBar_Left *m_ui = nullptr;
};
