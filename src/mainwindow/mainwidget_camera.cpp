// The camera state machine: which camera to open with which frame size, restarts
// when cameras come and go or the user chooses, and the status pictures on failure.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "camera/getcameraframeworker.h"
#include "camera/getresolutionlistworker.h"
#include "camera/listeningdevicesworker.h"
#include "gallery/custompushbutton_4.h"
#include "mainwindow/camerachoice.h"
#include "mainwindow/resolutionchoice.h"

#include <QThread>
#include <climits>

namespace {
const char kSearching[] = "正在查找设备...";
const char kOpening[] = "正在打开摄像头...";
const char kOpenFailed[] = "摄像头打开失败";
const char kChooseCamera[] = "选择摄像头";
constexpr int kRunNotEnded = INT_MIN;
} // namespace

// --- capture runs ------------------------------------------------------------------

void MainWidget::applyEndedCaptureReaction()
{
    if (m_closedReactionPending && m_captureEndCode.load() != kRunNotEnded)
        onCameraClosed(m_captureEndCode.load());
}

bool MainWidget::captureOpen()
{
    applyEndedCaptureReaction();
    return m_frameWorker->isRunning();
}

void MainWidget::waitForCaptureThread()
{
    m_captureStopRequested = true;
    stopAndJoin(m_frameThread, [this] { m_frameWorker->stopRunning(); }, -1);
    applyEndedCaptureReaction();
}

void MainWidget::startCaptureThread()
{
    if (m_frameThread->isRunning())
        waitForCaptureThread();
    ++m_captureRunSerial;
    m_captureRunSerialShared.store(m_captureRunSerial);
    m_captureEndCode.store(kRunNotEnded);
    m_closedReactionPending = true;
    m_captureStopRequested = false;
    m_frameThread->start();
}

void MainWidget::stopCaptureAndWait()
{
    m_captureStopRequested = true;
    m_frameWorker->stopRunning();
    m_frameThread->quit();
    waitForCaptureThread();
}

void MainWidget::onCaptureRunEnded(int serial, int code)
{
    // A run whose reaction was applied (or dropped) already is over and done with.
    if (serial != m_captureRunSerial)
        return;
    onCameraClosed(code);
}

void MainWidget::tickCamera(int index, bool checked)
{
    ui->menuDeviceList->setChecked(index, checked);
    ui->toolbarRight->setCameraItemChecked(index, checked);
}

bool MainWidget::cameraWanted() const
{
    if (onLivePage())
        return liveViewUsesCamera();
    return firstCameraPane() != nullptr;
}

// --- device changes ----------------------------------------------------------------

void MainWidget::onDeviceNumChanged()
{
    m_deviceNames = m_devicesWorker->getDeviceNameList();
    m_deviceIds = m_devicesWorker->getDevicePidVidList();
    const QStringList labels = CameraChoice::cameraLabels(m_devicesWorker->getDevicesDescription());
    // The watcher may rebuild between two reads; keep the lists index-parallel.
    if (m_deviceIds.size() != m_deviceNames.size())
        m_deviceIds = m_deviceIds.mid(0, m_deviceNames.size());
    while (m_deviceIds.size() < m_deviceNames.size())
        m_deviceIds << QString();

    ui->menuDeviceList->clearAction();
    ui->menuDeviceList->mSetAction(labels, m_deviceNames);
    ui->toolbarRight->clearCameraItem();
    for (const QString &label : labels)
        ui->toolbarRight->addCameraItem(label);

    applyEndedCaptureReaction();
    const int openIndex = m_deviceNames.indexOf(m_frameWorker->getDeviceName());
    if (openIndex >= 0 && !m_frameWorker->getDeviceName().isEmpty()) {
        tickCamera(openIndex, true);
        ui->menuMain->setDeviceBtnEnabled(true);
        return;
    }

    if (captureOpen()) {
        stopGetFrameWorker();
        m_frameWorker->setDeviceName(QString());
    }
    if (m_deviceNames.isEmpty()) {
        if (liveViewUsesCamera()) {
            showDisplayPixmap(QString::fromUtf8(kSearching));
            ui->menuMain->setDeviceBtnEnabled(false);
        }
        return;
    }
    if (!cameraWanted())
        return;
    if (m_frameThread->isRunning())
        waitForCaptureThread();
    startPreferredCamera();
    ui->toolbarRight->setCameraCoverVisable(true);
    ui->menuMain->setDeviceBtnEnabled(true);
}

void MainWidget::startPreferredCamera()
{
    // The window's own copy of the ids, so that the index fits its copy of the names.
    const int chosen = CameraChoice::preferredIndex(m_deviceIds);
    m_currentDevice = m_deviceNames.value(chosen);
    startGetFrameWorker(m_currentDevice);
    tickCamera(chosen, true);
}

// --- starting a camera -------------------------------------------------------------

void MainWidget::startGetFrameWorker(const QString &deviceName)
{
    const int index = m_deviceNames.indexOf(deviceName);
    e_defaultAngle = CameraChoice::defaultAngleForId(m_deviceIds.value(index));
    showDisplayPixmap(QString::fromUtf8(kOpening));
    if (m_resolutionThread->isRunning()) {
        // An earlier enumeration ended without reporting.
        m_resolutionThread->quit();
        m_resolutionThread->wait();
    }
    m_resolutionWorker->setDeviceName(deviceName);
    m_resolutionThread->start();
}

void MainWidget::onGetResolutionListFinished()
{
    m_resolutionThread->quit();
    m_resolutionThread->wait();
    const QVector<QString> sizes = m_resolutionWorker->getResolutionList();
    if (sizes.isEmpty())
        return;
    const ResolutionChoice::Plan plan = ResolutionChoice::plan(sizes, m_largeSensor);
    m_largeSensor = plan.largeSensor;
    if (plan.labels.isEmpty()) {
        qCDebug(lcMainWindow) << "the camera offers none of the supported frame sizes";
        return;
    }
    ui->menuResolutionList->clearAction();
    ui->menuResolutionList->mSetAction(plan.labels);
    ui->menuMain->setResolutionBtnEnabled(true);
    ui->menuResolutionList->setChecked(plan.checkedIndex, true);

    // A run still winding down is finished, and its reaction applied, before the
    // worker is given the next device.
    if (m_frameThread->isRunning())
        waitForCaptureThread();
    applyEndedCaptureReaction();
    m_frameWorker->initWorker(m_currentDevice, -1, -1);
    m_frameWorker->setResolution(plan.defaultSize.width(), plan.defaultSize.height());
    startCaptureThread();
}

void MainWidget::onOpenCameraFinished()
{
    // The notice is queued: the run may have been stopped (and its closed reaction
    // applied) since, and the toolbar must not come back for a closed camera.
    if (m_captureStopRequested || !m_frameWorker->isRunning())
        return;
    ui->toolbarLeft->setMenuEnabled(true);
    ui->toolBarMidRight->setEnabled(true);
    ui->toolbarRight->setCameraCoverVisable(false);
}

// --- the closed reaction -----------------------------------------------------------

void MainWidget::onCameraClosed(int ret)
{
    if (!m_closedReactionPending)
        return;
    m_closedReactionPending = false;
    qCDebug(lcMainWindow) << "capture ended with" << ret;

    m_frameThread->quit();
    ui->toolBarMidRight->setEnabled(false);
    const int current = m_deviceNames.indexOf(m_currentDevice);
    if (current >= 0)
        tickCamera(current, false);

    if (ret == -2) {
        ui->toolbarRight->setCameraCoverVisable(false);
        const int failed = m_deviceNames.indexOf(m_frameWorker->getDeviceName());
        if (m_deviceNames.size() < 2) {
            showDisplayPixmap(QString::fromUtf8(kOpenFailed));
            if (failed != -1)
                tickCamera(failed, false);
        } else {
            const int next = CameraChoice::nextAfterFailedOpen(failed, m_deviceNames.size());
            m_currentDevice = m_deviceNames.at(next);
            tickCamera(next, true);
            startGetFrameWorker(m_currentDevice);
        }
    }
    m_frameWorker->setDeviceName(QString());
}

void MainWidget::stopGetFrameWorker()
{
    m_captureStopRequested = true;
    m_frameWorker->stopRunning();
    m_frameThread->quit();
    ui->menuResolutionList->clearAction();
    ui->menuMain->setResolutionBtnEnabled(false);
}

// --- the user's choices ------------------------------------------------------------

void MainWidget::onCameraChecked(bool checked, int index)
{
    if (ui->menuDeviceList->isVisible())
        ui->menuDeviceList->hide();
    const QString device = m_deviceNames.value(index);
    if (device.isEmpty())
        return;

    if (checked) {
        const QPixmap opening = makeStatusPixmap(ui->label_display->size(), QString::fromUtf8(kOpening));
        if (captureOpen())
            stopCaptureAndWait();
        if (onLivePage()) {
            ui->label_display->clearAll();
            ui->label_display->mSetTipPixmap(opening);
        } else if (!firstCameraPane()) {
            addDisplayWidget(-1, true, QPixmap(), 0);
        }
        tickCamera(index, true);
        m_currentDevice = device;
        startGetFrameWorker(device);
        return;
    }

    if (!captureOpen() || m_frameWorker->getDeviceName() != device)
        return;
    stopCaptureAndWait();
    tickCamera(index, false);
    if (onLivePage()) {
        showStatusOnLiveView(makeStatusPixmap(ui->label_display->size(), QString::fromUtf8(kChooseCamera)));
    } else if (CustomPushButton_4 *pane = firstCameraPane()) {
        pane->setProperty("USE_CAMERA", QStringLiteral("false"));
        removeDisplayWidget(pane);
    }
}

void MainWidget::onResolutionChanged(QString resolution)
{
    hideMenu(nullptr);
    int width = 0;
    int height = 0;
    if (!ResolutionChoice::sizeForLabel(resolution, &width, &height))
        return;
    if (captureOpen() || m_frameThread->isRunning()) {
        // This stop is the window's own: the run's closed reaction is dropped.
        m_closedReactionPending = false;
        m_captureStopRequested = true;
        m_frameWorker->stopRunning();
        m_frameThread->quit();
        waitForCaptureThread();
    }
    const int index = m_deviceNames.indexOf(m_frameWorker->getDeviceName());
    if (index >= 0 && !m_frameWorker->getDeviceName().isEmpty()) {
        ui->toolbarRight->setCameraItemChecked(index, true);
        ui->menuDeviceList->setChecked(index, true);
    }
    m_frameWorker->setResolution(width, height);
    startCaptureThread();
}
