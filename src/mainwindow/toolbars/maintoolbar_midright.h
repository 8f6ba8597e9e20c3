#pragma once
// Floating toolbar over the live picture: text recognition, photo, picture control
// and recording. The picture control button opens a fresh ControlMenu each time; its
// commands are relayed as this toolbar's signals. The recording button stays marked
// while a recording runs.
#include <QPoint>
#include <QSize>
#include <QWidget>

class ControlMenu;
class QLabel;
class QTimer;
class CustomPushButton_1;

namespace Ui {
class MainToolBar_MidRight;
}

class MainToolBar_MidRight : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBar_MidRight(QWidget *parent = nullptr);
    ~MainToolBar_MidRight() override;

    void resize();
    int getBorder() const;
    // Enables or greys out the photo button alone; the other buttons stay usable.
    void setEnabled(bool enabled);
    // Marks the recording button (without reporting a click).
    void setRecording(bool recording);
    bool isRecording() const;
    // Scan mode's confirmation: the number of pages scanned, on the photo button
    // (hidden at 0), and a short flash of it after each scan.
    void setScanCount(int count);
    QLabel *scanCountLabel() const { return m_scanCount; }

    static constexpr int kScanFlashMs = 400;
    static QSize sizeFor(int scale);
    // Top-left of the control menu, in the toolbar's parent's coordinates: centred
    // over the control button and 16S above the toolbar.
    static QPoint controlMenuPosition(const QPoint &toolbarPos, int buttonX, int buttonWidth,
                                      const QSize &menuSize, int scale);

signals:
    void action_screenshots();
    void action_ocr();
    void action_tackphoto();
    void action_record();
    void leftRotate();
    void rightRotate();
    void zoomIn();
    void zoomOut();
    void restoreRotate();
    void restoreScale();
    void mirrorToggled(bool mirror);
    void flipToggled(bool flip);
    void scanToggled(bool scanning);
    void enhanceToggled(bool enhance);
    // A control menu is about to show: the window tells it the mirror state.
    void controlMenuOpening(ControlMenu *menu);

private slots:
    void showControlMenu();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void styleScanCount(bool flashing);
    void initWidget();

    Ui::MainToolBar_MidRight *m_ui = nullptr;
    CustomPushButton_1 *m_record = nullptr;
    QLabel *m_scanCount = nullptr;
    QTimer *m_scanFlash = nullptr;
};
