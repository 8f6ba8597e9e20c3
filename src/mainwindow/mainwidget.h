#pragma once
// The one top-level window: live camera picture, comparison panes, floating toolbars
// and menus. It owns every other window part and the three camera workers with their
// threads, and turns the toolbars' and menus' signals into actions.
#include "camera/liveframe.h"
#include "canvas/viewtool.h"
#include "mainwindow/camerarunledger.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVariant>
#include <QWidget>
#include <atomic>
#include <functional>

#include "canvas/inklayers.h"
#include "mainwindow/shortcuttable.h"
#include "scan/scannedpage.h"

#include <QHash>
#include <QPolygonF>

QT_BEGIN_NAMESPACE
namespace Ui {
class MainWidget;
}
class QButtonGroup;
class QKeyEvent;
class QLabel;
class QThread;
class QTimer;
class QWheelEvent;
QT_END_NAMESPACE

class CameraControlsModel;
class CustomPushButton_4;
class GetCameraFrameWorker;
class MessageBox_Tip;
class GetResolutionListWorker;
class GraphicsView;
class ListeningDevicesWorker;
class OCRWidget;
class PageScanner;
class Recorder;
class RecordingIndicator;
class RecordingNotice;

class MainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MainWidget(QWidget *parent = nullptr);
    using QWidget::resize;
    ~MainWidget() override;

    void show();
    // A second start of the program: the window comes back full screen and active.
    void bringToFront();
    // Logout, shutdown or a termination signal: the recording is finished, photos
    // never exported are kept for the next start's offer, and the program quits
    // without a question that would hold the session up.
    void endForSessionEnd();
    void initWidget();
    void resize();
    void hideMenu(QWidget *except);
    void setToolBarVisable(bool visible);
    void showDisplayPixmap(const QString &text);
    void getTextPixmap(QPixmap *target, QColor background, const QPixmap &picture, QSize pictureSize,
                       const QString &text, QSize textSize, const QFont &font);

    // Settings file (user choices).
    void getConfig();
    QString readSettingWithDefault(QSettings &settings, const QString &key, const QVariant &defaultValue);
    void setConfig(const QString &key, const QVariant &value);
    QString settingsPath() const { return m_settingsPath; }

    // Camera switching.
    void startGetFrameWorker(const QString &deviceName);
    void stopGetFrameWorker();
    QString currentDevice() const { return m_runs.wanted(); }
    // The camera being started or shown offers the large sensor's size.
    bool largeSensorSeen() const { return m_largeSensor; }

    // Display panes and comparison.
    void clearContrastDisplay();
    void addDisplayWidget(int id, bool camera, const QPixmap &pixmap, int angle);
    void removeDisplayWidget(int id);
    void removeDisplayWidget(CustomPushButton_4 *pane);
    QPixmap getRotationPixmap(const QPixmap &pixmap, QSize size, int angle, QColor background);
    QList<CustomPushButton_4 *> displayPanes() const { return m_displayPanes; }
    GraphicsView *contrastOverlay() const { return m_contrastView; }
    // Tests give the capture worker frame sources that misbehave.
    GetCameraFrameWorker *captureWorker() const { return m_frameWorker; }
    // A failed open is followed by a pause before the next camera is tried.
    bool isPausingBeforeRetry() const;
    Recorder *recorder() const { return m_recorder; }
    // The page as the teacher sees it (picture, turn, zoom, ink; no floating
    // toolbars or menus), scaled into a picture of the given size.
    QImage renderPageForRecording(const QSize &size);

    // Camera settings, mirror and the memory of each camera.
    CameraControlsModel *cameraControls() const { return m_cameraControls; }
    MessageBox_Tip *documentCameraTip() const { return m_documentCameraTip; }
    // Says that the document camera is back and shown again.
    MessageBox_Tip *cameraBackTip() const { return m_cameraBackTip; }
    static constexpr int kCameraBackTipMs = 3000;
    bool cameraMirrored() const { return m_cameraMirror; }
    bool cameraFlipped() const { return m_cameraFlip; }
    static constexpr int kDocumentCameraTipMs = 10000;
    // The longest the window waits for a camera thread to end before it leaves the
    // thread behind and goes on with a fresh one.
    static constexpr int kCameraThreadWaitMs = 1000;

    // Keyboard and presenter remotes: runs a command as its key does; false when it
    // had nothing to act on.
    bool runShortcut(ShortcutTable::Command command);

    // Scan mode ("扫描"): the page is outlined on the live picture and scanned by
    // itself when it lies still; false when there is no camera picture to scan.
    bool setScanning(bool scanning);
    bool isScanning() const { return m_scanning; }
    void setScanEnhance(bool enhance);
    bool scanEnhance() const { return m_scanEnhance; }
    int scanCount() const { return m_scanCount; }
    // The frame a scan was cut from (JPEG) and the corners used, by gallery key,
    // kept until the lesson ends so that the corners can be corrected.
    QByteArray scanOriginal(quint64 key) const { return m_scanOriginals.value(key).originalJpeg; }
    QPolygonF scanCorners(quint64 key) const { return m_scanOriginals.value(key).corners; }
    // The "定格" badge at the top of the live page.
    QLabel *freezeBadge() const { return m_freezeBadge; }

    // Ink per picture: the layers of the pictures not on the live page, and the key
    // of the one that is (InkLayers::kLivePage for the camera).
    const InkLayers &inkLayers() const { return m_inkLayers; }
    quint64 shownInkKey() const { return m_shownInkKey; }
    // Copies of the strokes on the picture with this key (the shown one's too).
    StrokePaths strokesOf(quint64 key) const;
    // How a picture's pixels land on the picture prepared for the live page by
    // getRotationPixmap() with the same arguments.
    static QTransform rotationPixmapMapping(QSize picture, QSize size, int angle);

signals:
    void hideWidget();
    // The window closed for good in the stand-alone program: the program ends.
    void quitRequested();
    void sendOCRPixmap(QPixmap pixmap);

protected:
    bool event(QEvent *event) override;
    // Every way of closing (the menu, the window manager, a session end) comes here;
    // only a session end closes without the unsaved photos question.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void showMainMenu(bool checked);
    void onDeviceNumChanged();
    void onGetResolutionListFinished();
    void onOpenCameraFinished();
    void onCameraClosed(int ret);
    void onNewFrame(QPixmap pixmap);
    void onLiveFrame(const LiveFrame &frame);
    void showDeviceListMenu(bool checked);
    void showResolutionListMenu(bool checked);
    void showAbout();
    void onDisplayImage(bool bo, int id);
    void onGalleryPictureRemoved(int id);
    void onEnableContrast(int id);
    void onCancelContrast();
    void showOCRWidget();
    void onTakingPhoto();
    void onLeftRotate();
    void onRightRotate();
    void onRestoreRotate();
    void onZoomIn();
    void onZoomOut();
    void onRestoreScale();
    void onResolutionChanged(QString resolution);
    void onReforeBtnClicked();
    void onCameraChecked(bool checked, int index);
    void onStartOCR(QRect rect);
    void onOcrResult(QStringList wordList);
    void onRedoOCR();
    void showCameraSettings();
    void onMirrorToggled(bool mirror);
    void onFlipToggled(bool flip);

private:
    void countShownFrame();
    // Construction.
    void connectToolbars();
    void connectMenus();
    void createWorkers();
    void placeToolbars(bool swapped);
    void leaveCameraView();
    void onToolChosen(ViewTool::Tool tool, bool checked);
    void turnQuarter(bool clockwise);
    bool toolbarsOnRight() const;
    // The window above the visible tops of the bottom toolbars, less their margin.
    QRect areaAboveToolbars() const;
    void shutDownThreads();
    static bool stopAndJoin(QThread *thread, const std::function<void()> &requestStop, int limitMs);
    // A thread that did not end in time: it deletes itself and its worker should
    // it ever end; nothing of it reaches the window.
    static void letGoWhenFinished(QThread *thread, QObject *worker);
    void createCaptureWorker();
    void connectCaptureSettings();
    void abandonCaptureWorker();
    void createResolutionWorker();
    void finishResolutionThread();

    // Capture runs and the ordering rule of their closed reaction.
    bool onLivePage() const;
    bool liveViewUsesCamera() const;
    bool cameraWanted() const;
    bool captureOpen();
    void applyEndedCaptureReaction();
    void startCaptureThread();
    void requestFittedFirstFrames();
    void stopCaptureAndWait();
    void waitForCaptureThread();
    void onCaptureRunEnded(int serial, int code);
    void tickCamera(int index, bool checked);
    void startPreferredCamera();
    void reactToEndedRun(int ret, bool wantedCameraRun);
    void onCameraLost(int lostIndex);
    void retryNextCamera(int failedIndex);
    void onRetryDue();
    QPixmap makeStatusPixmap(const QSize &size, const QString &text) const;
    void showStatusOnLiveView(const QPixmap &status);

    // Camera settings, mirror and the memory of each camera.
    void initCameraSettings();
    QString cameraKey(const QString &deviceName) const;
    QSize recallCamera(const QString &deviceName);
    void rememberFrameSize(int width, int height);
    void offerDocumentCamera(const QStringList &idsBefore);
    // Pages of the cameras that gave way: a lost camera's ink and turn are kept for
    // it, and it gets them back when it returns.
    QString cameraPageKey(const QString &deviceName) const;
    void switchCameraPage(const QString &deviceName);
    void noteShownCameraLost();
    bool switchBackToReturnedCamera();
    void setPictureMirror(bool mirror, bool flip);
    void syncCaptureMirror();
    // Scan mode.
    void setUpScanning();
    void startScanThread();
    void onPageScanned(const ScannedPage &page);
    void shutDownScanThread();
    // Recording the page.
    void setUpRecording();
    void toggleRecording();
    void onRecordingChanged(bool recording);
    void placeRecordingWidgets();
    void stopRecordingWhenCameraLost();
    void stopRecordingForQuit();
    void stopRecordingForLeaving();
    void notePageRepaint(QObject *painted);

    // Keyboard commands and what the picture on screen is.
    bool shortcutsSuspended() const;
    bool onKeyPress(QObject *watched, QKeyEvent *event);
    bool onWheel(QObject *watched, QWheelEvent *event);
    bool belongsToWindow(QObject *object) const;
    bool closeTopMost();
    bool stepGalleryPicture(int step);
    bool chooseToolByKey(ViewTool::Tool tool);
    bool toggleFreeze();
    bool liveStandsStill() const;
    QPixmap pictureForPhoto(QByteArray *cameraJpeg) const;
    void placeFreezeBadge();
    void updateFreezeBadge();
    void keepShownInk();
    void showInkOf(quint64 key);
    void copyLiveInkToNewestPicture();
    StrokePaths strokesOfPicture(int id) const;
    // The ink of key goes to the session folder, where a crash cannot take it.
    void keepInkOnDisk(quint64 key);
    void onInkRestored(quint64 key, const StrokePaths &ink);

    // Panes.
    CustomPushButton_4 *firstCameraPane() const;
    CustomPushButton_4 *selectedPane() const;
    void onPaneScaled(CustomPushButton_4 *pane, bool enlarged);
    void onPaneClosed(CustomPushButton_4 *pane);
    void collapseEnlargedPane();
    void closeEmptyPane(CustomPushButton_4 *pane);
    void takePane(CustomPushButton_4 *pane);
    void showEmptyComparisonPrompt();
    QSize comparisonAreaSize() const;
    void layoutPanes();
    QSize paneSize() const;
    void updateCheckable();

    Ui::MainWidget *ui = nullptr;
    bool m_sessionEnding = false;
    ListeningDevicesWorker *m_devicesWorker = nullptr;
    GetResolutionListWorker *m_resolutionWorker = nullptr;
    GetCameraFrameWorker *m_frameWorker = nullptr;
    qint64 m_shownFrames = 0;
    QElapsedTimer m_shownFramesClock;
    QThread *m_devicesThread = nullptr;
    QThread *m_resolutionThread = nullptr;
    QThread *m_frameThread = nullptr;
    QStringList m_deviceNames;
    QStringList m_deviceIds;
    QStringList m_deviceIdentities;
    QStringList m_deviceDescriptions;
    QList<CustomPushButton_4 *> m_displayPanes;
    QButtonGroup *m_paneGroup = nullptr;
    bool m_largeSensor = false;
    QString m_settingsPath;
    GraphicsView *m_contrastView = nullptr;
    // The pane enlarged to the whole comparison area, and its picture area before.
    QPointer<CustomPushButton_4> m_enlargedPane;
    QRect m_enlargedPaneRect;
    // The angle a gallery picture on the live page was drawn turned by.
    int m_livePictureAngle = 0;
    Recorder *m_recorder = nullptr;
    RecordingIndicator *m_recordingIndicator = nullptr;
    RecordingNotice *m_recordingNotice = nullptr;
    bool m_renderingForRecording = false;

    QLabel *m_freezeBadge = nullptr;
    // The open recognition overlay and the picture of the window it was opened over:
    // the overlay shows it under its veil and the recognition cuts from it.
    QPointer<OCRWidget> m_ocrOverlay;
    QPixmap m_ocrGrab;
    InkLayers m_inkLayers;
    quint64 m_shownInkKey = InkLayers::kLivePage;

    // Bookkeeping of camera starts and capture runs: the closed reaction of the
    // latest run is applied exactly once, from its queued signal or earlier when
    // the window acts again, and only as far as its camera is still wanted.
    CameraRunLedger m_runs;
    QTimer *m_retryTimer = nullptr;
    std::atomic<int> m_captureRunSerialShared{0};
    std::atomic<int> m_captureEndCode;
    bool m_captureStopRequested = false;
    bool m_shownBefore = false;
    bool m_hidingMenus = false;

    CameraControlsModel *m_cameraControls = nullptr;
    MessageBox_Tip *m_documentCameraTip = nullptr;
    MessageBox_Tip *m_cameraBackTip = nullptr;
    struct KeptCameraPage
    {
        StrokeLayer ink;
        int turn = 0;
    };
    QHash<QString, KeptCameraPage> m_keptCameraPages; // by camera memory key
    QString m_shownCameraKey; // whose page the live view shows
    bool m_shownCameraLost = false;
    QString m_cameraKey;
    bool m_cameraMirror = false;
    bool m_cameraFlip = false;

    PageScanner *m_scanner = nullptr;
    QThread *m_scanThread = nullptr;
    bool m_scanning = false;
    bool m_scanEnhance = false;
    int m_scanCount = 0;
    QHash<quint64, ScannedPage> m_scanOriginals;
};
