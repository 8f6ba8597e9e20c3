#pragma once
// Pop-up of the picture control button: rotate, zoom, the live/frozen switch, the
// mirror and flip switches, and scan mode with its "文档增强". Built anew at each opening, so the switches always
// show e_FreezeFrame and the mirror state the window gives; deletes itself when
// closed.
#include <QWidget>

class CustomPushButton;
class QFrame;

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
    // What the mirror switches show; disabled when nothing shown can be mirrored.
    void setMirrorState(bool enabled, bool mirror, bool flip);
    CustomPushButton *mirrorButton() const { return m_mirror; }
    CustomPushButton *flipButton() const { return m_flip; }
    // What the scan switches show: scan mode, and "文档增强" (usable while scanning).
    void setScanState(bool enabled, bool scanning, bool enhance);
    CustomPushButton *scanButton() const { return m_scan; }
    CustomPushButton *enhanceButton() const { return m_enhance; }

    static QSize sizeFor(int scale);

signals:
    void leftRotate();
    void rightRotate();
    void restoreRotate();
    void zoomOut();
    void zoomIn();
    void restoreScale();
    void mirrorToggled(bool mirror);
    void flipToggled(bool flip);
    void scanToggled(bool scanning);
    void enhanceToggled(bool enhance);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();

    Ui::ControlMenu *m_ui = nullptr;
    QFrame *m_mirrorFrame = nullptr;
    CustomPushButton *m_mirror = nullptr;
    CustomPushButton *m_flip = nullptr;
    QFrame *m_scanFrame = nullptr;
    CustomPushButton *m_scan = nullptr;
    CustomPushButton *m_enhance = nullptr;
};
