#pragma once
// The host window: a whiteboard page and a page that holds the camera window.
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class RivododeroRidiv_Interface;

class WhiteboardHost : public QWidget
{
    Q_OBJECT
public:
    explicit WhiteboardHost(QWidget *parent = nullptr);
    // Loads the plug-in at path and builds the camera window; false with a reason.
    bool loadPlugin(const QString &path, QString *error);
    QWidget *cameraWindow() const { return m_cameraWindow; }
    int cameraHiddenCount() const { return m_cameraHiddenCount; }

public slots:
    void showCamera();
    void onCameraHidden();

private:
    QStackedLayout *m_pages = nullptr;
    QPushButton *m_showCameraButton = nullptr;
    QLabel *m_status = nullptr;
    RivododeroRidiv_Interface *m_plugin = nullptr;
    QWidget *m_cameraWindow = nullptr;
    int m_cameraHiddenCount = 0;
};
