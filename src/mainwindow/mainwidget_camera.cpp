// The camera state machine: which camera to open with which frame size, restarts
// when cameras come and go or the user chooses, and the status pictures on failure.
// Which start and which capture run belong to which camera is kept in the run
// ledger, so that late signals of starts and runs given up since change nothing.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "camera/cameramemory.h"
#include "camera/displaypicturemaker.h"
#include "camera/framesource.h"
#include "camera/getcameraframeworker.h"
#include "camera/getresolutionlistworker.h"
#include "camera/listeningdevicesworker.h"
#include "canvas/graphicsview.h"
#include "mainwindow/custompushbutton_4.h"
#include "mainwindow/camerachoice.h"
#include "mainwindow/resolutionchoice.h"
#include "mainwindow/statustexts.h"
#include "widgets/messagebox_tip.h"
#include "widgets/panetags.h"

#include <QThread>
#include <QTimer>
#include <climits>

namespace {
constexpr int kRunNotEnded = INT_MIN;
} // namespace

// --- capture runs ------------------------------------------------------------------

void MainWidget::applyEndedCaptureReaction()
{
    if (m_runs.reactionPending() && m_captureEndCode.load() != kRunNotEnded)
        onCaptureRunEnded(m_runs.runSerial(), m_captureEndCode.load());
}

bool MainWidget::captureOpen()
{
    applyEndedCaptureReaction();
    return m_frameWorker->isRunning();
}

// Never longer than a moment: a read that hangs in the driver must not freeze the
// window. The hung run is left behind and a fresh worker takes over.
void MainWidget::waitForCaptureThread()
{
    m_captureStopRequested = true;
    if (!stopAndJoin(m_frameThread, [this] { m_frameWorker->stopRunning(); }, kCameraThreadWaitMs))
        abandonCaptureWorker();
    applyEndedCaptureReaction();
}

// The worker given up hears nothing from the window and the window nothing from
// it; should its read ever return it ends and deletes itself. The run it had
// never gets a closed reaction: the window has moved on from it.
void MainWidget::abandonCaptureWorker()
{
    GetCameraFrameWorker *hung = m_frameWorker;
    const QString device = hung->getDeviceName();
    const FrameSource::Factory sources = hung->frameSourceFactory();
    const DisplayPictureMaker::Request request = hung->displayRequest();
    qCWarning(lcMainWindow) << "the capture of" << device << "does not end; leaving it behind";
    hung->abandon();
    letGoWhenFinished(m_frameThread, hung);
    m_runs.dropReaction();
    createCaptureWorker();
    m_frameWorker->setFrameSourceFactory(sources);
    m_frameWorker->setDeviceName(device);
    if (request.fitted)
        m_frameWorker->setDisplayFit(request.size, request.angle);
    else
        m_frameWorker->setDisplayRequest(request.size, request.angle);
    syncCaptureMirror();
}

// The enumerator has reported, or is given up: a listing that hangs in the
// driver is left behind like a hung capture.
void MainWidget::finishResolutionThread()
{
    if (stopAndJoin(m_resolutionThread, [] {}, kCameraThreadWaitMs))
        return;
    qCWarning(lcMainWindow) << "listing the frame sizes does not end; leaving it behind";
    m_resolutionWorker->disconnect();
    letGoWhenFinished(m_resolutionThread, m_resolutionWorker);
    createResolutionWorker();
}

void MainWidget::startCaptureThread()
{
    if (m_frameThread->isRunning())
        waitForCaptureThread();
    const int serial = m_runs.beginRun(m_frameWorker->getDeviceName());
    m_captureRunSerialShared.store(serial);
    m_captureEndCode.store(kRunNotEnded);
    m_captureStopRequested = false;
    requestFittedFirstFrames();
    m_frameThread->start();
}

// The view tells the capture how it shows the picture once it has painted a frame.
// Until then it is known all the same: fitted whole at the camera's turn. Without
// it the first frames of a 4K camera would be converted whole, and scaled by the
// screen, on the way to the first picture.
void MainWidget::requestFittedFirstFrames()
{
    if (!onLivePage() || !liveViewUsesCamera() || ui->label_display->showsVideo())
        return;
    const int angle = e_rotation + e_defaultAngle;
    m_frameWorker->setDisplayFit(ui->label_display->view()->firstFrameBox(angle), angle);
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
    const CameraRunLedger::Reaction reaction = m_runs.takeReaction(serial);
    if (reaction == CameraRunLedger::Reaction::None)
        return;
    reactToEndedRun(code, reaction == CameraRunLedger::Reaction::Current);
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
    const QStringList idsBefore = m_deviceIds;
    const QStringList namesBefore = m_deviceNames;
    const QStringList identitiesBefore = m_deviceIdentities;
    // One snapshot: three separate reads could straddle a rebuild of the lists.
    const ListeningDevicesWorker::DeviceLists lists = m_devicesWorker->getDeviceLists();
    m_deviceNames = lists.deviceNames;
    m_deviceIds = lists.ids;
    m_deviceIdentities = CameraChoice::identities(lists.deviceNames, lists.ids, lists.descriptions);
    m_deviceDescriptions = lists.descriptions;
    const QStringList labels = CameraChoice::cameraLabels(lists.descriptions);

    ui->menuDeviceList->clearAction();
    ui->menuDeviceList->mSetAction(labels, m_deviceNames);
    ui->toolbarRight->clearCameraItem();
    for (const QString &label : labels)
        ui->toolbarRight->addCameraItem(label);

    applyEndedCaptureReaction();
    // The camera on its way or live is still attached: keep it (a second start,
    // from a repeated show or report, would only restart it). Another camera on its
    // node since the last report is not it.
    const QString wanted = m_runs.wanted();
    const bool sameCamera =
        CameraChoice::stillAttached(wanted, namesBefore, identitiesBefore, m_deviceNames, m_deviceIdentities);
    if (m_runs.isUnderway(wanted) && sameCamera) {
        tickCamera(int(m_deviceNames.indexOf(wanted)), true);
        ui->menuMain->setDeviceBtnEnabled(true);
        if (!switchBackToReturnedCamera())
            offerDocumentCamera(idsBefore);
        return;
    }

    m_runs.stopped();
    m_retryTimer->stop();
    if (!wanted.isEmpty() && !sameCamera)
        noteShownCameraLost();
    if (captureOpen()) {
        stopRecordingWhenCameraLost();
        stopGetFrameWorker();
        m_frameWorker->setDeviceName(QString());
    }
    if (m_deviceNames.isEmpty()) {
        if (liveViewUsesCamera()) {
            showDisplayPixmap(StatusTexts::text(CameraStatus::Searching));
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
    tickCamera(chosen, true);
    startGetFrameWorker(m_deviceNames.value(chosen));
}

// --- starting a camera -------------------------------------------------------------

void MainWidget::startGetFrameWorker(const QString &deviceName)
{
    if (!m_runs.beginStart(deviceName))
        return;
    m_retryTimer->stop();
    const int index = m_deviceNames.indexOf(deviceName);
    switchCameraPage(deviceName);
    e_defaultAngle = CameraChoice::defaultAngleForId(m_deviceIds.value(index));
    // The sizes listed belong to the camera before; nothing may be picked from them.
    ui->menuResolutionList->clearAction();
    ui->menuMain->setResolutionBtnEnabled(false);
    // An earlier enumeration ended without reporting, or still lists.
    if (m_resolutionThread->isRunning())
        finishResolutionThread();
    m_resolutionWorker->setDeviceName(deviceName);
    m_resolutionThread->start();
    // A real camera's source comes from the capture module, a third of a second to
    // load: it loads meanwhile, not after the sizes are known.
    FrameSource::prepareForDevice(deviceName);
    // While the camera is asked for its sizes: its answer is handled only after
    // this, and the window's picture of a 4K screen takes a while to make.
    showDisplayPixmap(StatusTexts::text(CameraStatus::Opening));
}

void MainWidget::onGetResolutionListFinished()
{
    finishResolutionThread();
    // A report of an enumeration given up since, or a second report of one.
    if (!m_runs.acceptSizes(m_resolutionWorker->listedDeviceName()))
        return;
    const QVector<QString> sizes = m_resolutionWorker->getResolutionList();
    ResolutionChoice::Plan plan = ResolutionChoice::plan(sizes);
    m_largeSensor = plan.largeSensor;
    if (plan.labels.isEmpty()) {
        qCDebug(lcMainWindow) << "the camera reports no usable frame size";
        m_runs.stopped();
        return;
    }
    plan = ResolutionChoice::withRememberedSize(plan, recallCamera(m_runs.wanted()));
    ui->menuResolutionList->clearAction();
    ui->menuResolutionList->mSetAction(plan.labels);
    ui->menuMain->setResolutionBtnEnabled(true);
    ui->menuResolutionList->setChecked(plan.checkedIndex, true);

    // A run still winding down is finished, and its reaction applied, before the
    // worker is given the next device.
    if (m_frameThread->isRunning())
        waitForCaptureThread();
    applyEndedCaptureReaction();
    m_frameWorker->initWorker(m_runs.wanted(), -1, -1);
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
    onCaptureRunEnded(m_runs.runSerial(), ret);
}

void MainWidget::reactToEndedRun(int ret, bool wantedCameraRun)
{
    qCDebug(lcMainWindow) << "capture ended with" << ret << (wantedCameraRun ? "" : "(given up before)");
    m_frameThread->quit();
    updateFreezeBadge();
    ui->toolBarMidRight->setEnabled(false);
    const QString ended = m_runs.runDevice();
    // A camera started again since keeps its tick.
    const int endedIndex = m_deviceNames.indexOf(ended);
    if (endedIndex >= 0 && !m_runs.isUnderway(ended))
        tickCamera(endedIndex, false);

    if (wantedCameraRun && ret == -2) {
        ui->toolbarRight->setCameraCoverVisable(false);
        if (m_deviceNames.size() < 2)
            showDisplayPixmap(StatusTexts::text(CameraStatus::OpenFailed));
        else
            retryNextCamera(endedIndex);
    } else if (wantedCameraRun && ret == -1) {
        onCameraLost(endedIndex);
    } else if (wantedCameraRun && ret == GetCameraFrameWorker::endNoSource) {
        // No camera can open without the module: trying the others would only
        // hide why.
        ui->toolbarRight->setCameraCoverVisable(false);
        showDisplayPixmap(StatusTexts::text(CameraStatus::CaptureModuleMissing));
    }
    m_frameWorker->setDeviceName(QString());
}

// Reads failed: the cable may be out while another camera keeps the count of
// cameras unchanged, so the watcher may never report it. The last frame must not
// stay up as if the camera were live.
void MainWidget::onCameraLost(int lostIndex)
{
    stopRecordingWhenCameraLost();
    noteShownCameraLost();
    if (liveViewUsesCamera())
        showDisplayPixmap(StatusTexts::text(CameraStatus::OpenFailed));
    if (m_deviceNames.size() >= 2 && cameraWanted()) {
        const int next = CameraChoice::nextAfterFailedOpen(lostIndex, m_deviceNames.size());
        tickCamera(next, true);
        startGetFrameWorker(m_deviceNames.at(next));
    }
}

// Round and round the attached cameras, but with a pause after each failed open:
// two cameras that both fail must not keep a core busy.
void MainWidget::retryNextCamera(int failedIndex)
{
    const int next = CameraChoice::nextAfterFailedOpen(failedIndex, m_deviceNames.size());
    const QString device = m_deviceNames.at(next);
    m_runs.scheduleRetry(device);
    tickCamera(next, true);
    showDisplayPixmap(StatusTexts::text(CameraStatus::Opening));
    m_retryTimer->start();
}

bool MainWidget::isPausingBeforeRetry() const
{
    return m_retryTimer->isActive();
}

void MainWidget::onRetryDue()
{
    const QString device = m_runs.wanted();
    if (m_runs.retryDue(device) && m_deviceNames.contains(device) && cameraWanted())
        startGetFrameWorker(device);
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
        // Chosen again while it starts or runs: it stays as it is.
        if (m_runs.isUnderway(device)) {
            tickCamera(index, true);
            return;
        }
        // From here on a late end of another camera's run is that camera's affair.
        m_runs.choose(device);
        const QPixmap opening = makeStatusPixmap(ui->label_display->size(), StatusTexts::text(CameraStatus::Opening));
        if (captureOpen())
            stopCaptureAndWait();
        if (onLivePage()) {
            // Another camera, the same page: the live ink waits for its first frame.
            const bool liveInk = m_shownInkKey == InkLayers::kLivePage;
            if (liveInk)
                keepShownInk();
            ui->label_display->clearAll();
            if (liveInk)
                showInkOf(InkLayers::kLivePage);
            ui->label_display->mSetTipPixmap(opening);
        } else if (!firstCameraPane()) {
            addDisplayWidget(-1, true, QPixmap(), 0);
        }
        tickCamera(index, true);
        startGetFrameWorker(device);
        return;
    }

    if (!captureOpen() || m_frameWorker->getDeviceName() != device)
        return;
    m_runs.stopped();
    stopCaptureAndWait();
    tickCamera(index, false);
    if (onLivePage()) {
        showStatusOnLiveView(makeStatusPixmap(ui->label_display->size(), StatusTexts::text(CameraStatus::ChooseCamera)));
    } else if (CustomPushButton_4 *pane = firstCameraPane()) {
        PaneTags::setUsesCamera(pane, false);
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
    // Sizes belong to a camera: without one being shown there is nothing to open.
    const QString device = m_frameWorker->getDeviceName();
    if (device.isEmpty() || device != m_runs.wanted())
        return;
    if (captureOpen() || m_frameThread->isRunning()) {
        // This stop is the window's own: the run's closed reaction is dropped.
        m_runs.dropReaction();
        m_captureStopRequested = true;
        m_frameWorker->stopRunning();
        m_frameThread->quit();
        waitForCaptureThread();
    }
    const int index = m_deviceNames.indexOf(device);
    if (index >= 0) {
        ui->toolbarRight->setCameraItemChecked(index, true);
        ui->menuDeviceList->setChecked(index, true);
    }
    m_frameWorker->setResolution(width, height);
    rememberFrameSize(width, height);
    startCaptureThread();
}

// --- pages of the cameras ----------------------------------------------------------

QString MainWidget::cameraPageKey(const QString &deviceName) const
{
    const int index = int(m_deviceNames.indexOf(deviceName));
    return index < 0 ? QString() : CameraMemory::keyFor(m_deviceIds.value(index), m_deviceDescriptions.value(index));
}

// The camera shown went away (its cable, its reads): the stroke in progress ends
// where the pen was, and the page stays this camera's.
void MainWidget::noteShownCameraLost()
{
    if (m_shownCameraKey.isEmpty() || m_shownCameraLost)
        return;
    m_shownCameraLost = true;
    if (GraphicsView *view = ui->label_display->view())
        view->endInput();
}

// A camera taking over after a lost one shows a page of its own: its ink kept from
// before, or none, at its own turn (upright when it has none). A camera returning
// to a page it left gets it back, and the page it takes over from is kept alike.
// The teacher's own choice of another camera keeps the one page, as ever.
void MainWidget::switchCameraPage(const QString &deviceName)
{
    const QString key = cameraPageKey(deviceName);
    if (key.isEmpty())
        return;
    if (key == m_shownCameraKey) { // back on its own page, which never left
        m_shownCameraLost = false;
        return;
    }
    const bool returning = m_keptCameraPages.contains(key);
    GraphicsView *view = ui->label_display->view();
    const bool cameraPage = onLivePage() && liveViewUsesCamera() && m_shownInkKey == InkLayers::kLivePage;
    if (view && cameraPage && !m_shownCameraKey.isEmpty() && (m_shownCameraLost || returning)) {
        view->endInput();
        m_keptCameraPages.insert(m_shownCameraKey, KeptCameraPage{view->takeLayer(), e_rotation});
        const KeptCameraPage page = m_keptCameraPages.take(key);
        view->showLayer(page.ink);
        e_rotation = page.turn;
    }
    m_shownCameraKey = key;
    m_shownCameraLost = false;
}

// The preferred camera came back to a page it had to leave: it is shown again by
// itself, with a short word to the teacher.
bool MainWidget::switchBackToReturnedCamera()
{
    const int preferred = CameraChoice::preferredIndex(m_deviceIds);
    const QString device = m_deviceNames.value(preferred);
    if (device.isEmpty() || device == m_runs.wanted() || !m_keptCameraPages.contains(cameraPageKey(device))
        || !onLivePage() || !liveViewUsesCamera() || m_shownInkKey != InkLayers::kLivePage)
        return false;
    qCDebug(lcMainWindow) << "the document camera is back: shown again";
    m_runs.choose(device);
    if (captureOpen() || m_frameThread->isRunning())
        stopCaptureAndWait();
    showStatusOnLiveView(makeStatusPixmap(ui->label_display->size(), StatusTexts::text(CameraStatus::Opening)));
    tickCamera(preferred, true);
    startGetFrameWorker(device);
    m_documentCameraTip->hide();
    m_cameraBackTip->move((width() - m_cameraBackTip->width()) / 2, S(80));
    m_cameraBackTip->showFor(kCameraBackTipMs);
    m_cameraBackTip->raise();
    return true;
}
