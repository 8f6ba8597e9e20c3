// The camera's own settings: the settings panel, mirror and flip of the picture,
// the memory of each camera (frame size, mirror, changed control values) and the
// tip that offers a document camera plugged in while another camera runs.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "camera/cameracontrolsession.h"
#include "camera/cameracontrolsmodel.h"
#include "camera/cameramemory.h"
#include "camera/camerasettingspanel.h"
#include "camera/framemirror.h"
#include "camera/getcameraframeworker.h"
#include "camera/listeningdevicesworker.h"
#include "mainwindow/custompushbutton_4.h"
#include "mainwindow/camerachoice.h"
#include "mainwindow/menuplacement.h"
#include "mainwindow/toolbars/controlmenu.h"
#include "widgets/messagebox_tip.h"
#include "widgets/panetags.h"

#include <QLayout>
#include <QShortcut>

// The capture worker's side; again for each worker made.
void MainWidget::connectCaptureSettings()
{
    // Values travel both ways: the session reports what the camera lists and what it has applied,
    // and closing the camera empties the model, so the panel cannot go on showing controls of a
    // camera that is gone.
    CameraControlSession *session = m_frameWorker->controlSession();
    connect(session, &CameraControlSession::controlsListed, m_cameraControls, &CameraControlsModel::setControls);
    connect(session, &CameraControlSession::controlApplied, m_cameraControls,
            &CameraControlsModel::onControlApplied);
    connect(m_frameWorker, &GetCameraFrameWorker::cameraClosed, m_cameraControls, &CameraControlsModel::clear);
}

void MainWidget::initCameraSettings()
{
    // The model must exist before connectCaptureSettings, which uses it as the receiver of every
    // connection it makes.
    m_cameraControls = new CameraControlsModel(this);
    connectCaptureSettings();
    // The lambda looks up m_frameWorker when a value is requested, so the request reaches the
    // session of the current worker. That is why this connection is made once here and is not
    // repeated for each worker.
    connect(m_cameraControls, &CameraControlsModel::valueRequested, this,
            [this](quint32 id, qint32 value) { m_frameWorker->controlSession()->requestValue(id, value); });
    connect(m_cameraControls, &CameraControlsModel::changedValuesUpdated, this, [this] {
        const QMap<quint32, qint32> changed = m_cameraControls->changedValues();
        // The next run of this camera (a new frame size) sets them again.
        m_frameWorker->controlSession()->setInitialValues(changed);
        // An empty key means that the camera could not be identified; its values then reach the
        // session but are not stored.
        if (!m_cameraKey.isEmpty())
            CameraMemory(m_settingsPath).saveControls(m_cameraKey, changed);
    });

    connect(ui->menuMain, &MainMenu::showCameraSettings, this, &MainWidget::showCameraSettings);
    auto *control = ui->toolBarMidRight;
    connect(control, &MainToolBar_MidRight::mirrorToggled, this, &MainWidget::onMirrorToggled);
    connect(control, &MainToolBar_MidRight::flipToggled, this, &MainWidget::onFlipToggled);
    // The menu keeps no state to be synchronised: each opening fills it from the source it would
    // act on. A camera answers with the window's own mirror and flip, a picture pane with its own,
    // and without either the first argument is false.
    connect(control, &MainToolBar_MidRight::controlMenuOpening, this, [this](ControlMenu *menu) {
        CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
        const bool camera = onLivePage() ? liveViewUsesCamera()
                                         : PaneTags::usesCamera(pane);
        if (camera)
            menu->setMirrorState(true, m_cameraMirror, m_cameraFlip);
        else if (pane)
            menu->setMirrorState(true, pane->isMirrored(), pane->isFlipped());
        else
            menu->setMirrorState(false, false, false);
    });
    auto *mirrorKey = new QShortcut(QKeySequence(Qt::Key_H), this);
    connect(mirrorKey, &QShortcut::activated, this, [this] {
        CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
        // The shortcut carries no state, so the wanted value is the opposite of the present one.
        // With a picture pane already mirrored, H asks for false. If the live page shows a still
        // picture, the camera's opposite value is passed on, but setPictureMirror drops it.
        onMirrorToggled(pane && !PaneTags::usesCamera(pane) ? !pane->isMirrored() : !m_cameraMirror);
    });
    auto *flipKey = new QShortcut(QKeySequence(Qt::Key_V), this);
    connect(flipKey, &QShortcut::activated, this, [this] {
        CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
        onFlipToggled(pane && !PaneTags::usesCamera(pane) ? !pane->isFlipped() : !m_cameraFlip);
    });

    m_documentCameraTip = new MessageBox_Tip(this);
    m_documentCameraTip->setObjectName(QStringLiteral("documentCameraTip"));
    m_documentCameraTip->setText(tr("检测到展台摄像头，点击切换"));
    m_documentCameraTip->hide();
    m_cameraBackTip = new MessageBox_Tip(this);
    m_cameraBackTip->setObjectName(QStringLiteral("cameraBackTip"));
    m_cameraBackTip->setText(tr("展台摄像头已恢复"));
    m_cameraBackTip->hide();
    connect(m_documentCameraTip, &MessageBox_Tip::clicked, this, [this] {
        // The position is looked up at the click, not when the tip appears, because the device
        // list may have changed in between. An unplugged camera gives -1 and the click does
        // nothing, as it does when that camera is already the wanted one.
        const int index = m_deviceIds.indexOf(CameraChoice::documentCameraId());
        if (index >= 0 && m_deviceNames.value(index) != m_runs.wanted())
            onCameraChecked(true, index);
    });
}

QString MainWidget::cameraKey(const QString &deviceName) const
{
    // The watcher's lists as one snapshot, so the description belongs to the id.
    const ListeningDevicesWorker::DeviceLists lists = m_devicesWorker->getDeviceLists();
    const int index = int(lists.deviceNames.indexOf(deviceName));
    if (deviceName.isEmpty() || index < 0)
        return QString(); // gone: nothing to remember it by
    return CameraMemory::keyFor(lists.ids.value(index), lists.descriptions.value(index));
}

QSize MainWidget::recallCamera(const QString &deviceName)
{
    // The key is set before anything else because every later save of mirror, frame size or
    // control values goes to m_cameraKey. A camera without a key gets a default entry, so the
    // settings of the camera before it do not carry over.
    m_cameraKey = cameraKey(deviceName);
    const CameraMemory::Entry entry =
        m_cameraKey.isEmpty() ? CameraMemory::Entry() : CameraMemory(m_settingsPath).load(m_cameraKey);
    m_cameraMirror = entry.mirror;
    m_cameraFlip = entry.flip;
    syncCaptureMirror();
    m_frameWorker->controlSession()->setInitialValues(entry.controls);
    // The session needs the values themselves, the model only the ids of the controls that have a
    // remembered value.
    m_cameraControls->setRemembered(QSet<quint32>(entry.controls.keyBegin(), entry.controls.keyEnd()));
    return entry.frameSize;
}

void MainWidget::rememberFrameSize(int width, int height)
{
    if (!m_cameraKey.isEmpty())
        CameraMemory(m_settingsPath).saveFrameSize(m_cameraKey, QSize(width, height));
}

void MainWidget::syncCaptureMirror()
{
    // The teacher mirrors what the screen shows; the frame is turned on its way there.
    const auto [mirror, flip] = FrameMirror::forView(m_cameraMirror, m_cameraFlip, e_rotation + e_defaultAngle);
    FrameMirror &frameMirror = m_frameWorker->frameMirror();
    // The current state is compared first, so repeated calls with an unchanged mirror and rotation
    // leave the capture side alone.
    if (frameMirror.mirror() != mirror || frameMirror.flip() != flip)
        frameMirror.set(mirror, flip);
}

void MainWidget::setPictureMirror(bool mirror, bool flip)
{
    // A selected picture pane keeps its mirror to itself and is never written to the camera
    // memory. Every other case either concerns the camera or is ignored.
    CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
    if (pane && !PaneTags::usesCamera(pane)) {
        pane->setMirror(mirror, flip);
        return;
    }
    // On the live page a still picture cannot be mirrored here; on the comparison page nothing is
    // selected. Both leave the camera's remembered state as it was.
    if (onLivePage() ? !liveViewUsesCamera() : !pane)
        return;
    // The members change before syncCaptureMirror, which takes no arguments and reads them.
    m_cameraMirror = mirror;
    m_cameraFlip = flip;
    syncCaptureMirror();
    if (!m_cameraKey.isEmpty())
        CameraMemory(m_settingsPath).saveMirror(m_cameraKey, mirror, flip);
}

void MainWidget::onMirrorToggled(bool mirror)
{
    CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
    const bool picturePane = pane && !PaneTags::usesCamera(pane);
    // Only one axis was toggled, so the other is passed on with the present value of the same
    // target that setPictureMirror will choose. Taking it from the wrong one would change the flip
    // along with the mirror.
    setPictureMirror(mirror, picturePane ? pane->isFlipped() : m_cameraFlip);
}

void MainWidget::onFlipToggled(bool flip)
{
    CustomPushButton_4 *pane = onLivePage() ? nullptr : selectedPane();
    const bool picturePane = pane && !PaneTags::usesCamera(pane);
    setPictureMirror(picturePane ? pane->isMirrored() : m_cameraMirror, flip);
}

void MainWidget::showCameraSettings()
{
    ui->menuMain->hide();
    auto *panel = new CameraSettingsPanel(m_cameraControls, this);
    // The panel has not been shown yet, so its layout is activated before its size is used for the
    // placement.
    panel->layout()->activate();
    // Where the main menu stood, above the left toolbar, kept on the screen.
    QPoint at = MenuPlacement::mainMenu(ui->toolbarLeft->geometry(), ui->toolbarLeft->getBorder(), panel->size(),
                                        S(16), toolbarsOnRight());
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // In a window 1000 wide, a panel of 300 may start at 0 to 700; a panel of 1200 starts at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - panel->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - panel->height())));
    panel->move(mapToGlobal(at));
    panel->show();
    panel->raise();
}

void MainWidget::offerDocumentCamera(const QStringList &idsBefore)
{
    // The index is -1 when the wanted camera is not in the list. A negative answer from
    // pluggedDocumentCamera means there is nothing to offer.
    const int openIndex = m_deviceNames.indexOf(m_runs.wanted());
    if (CameraChoice::pluggedDocumentCamera(idsBefore, m_deviceIds, openIndex) < 0)
        return;
    qCDebug(lcMainWindow) << "document camera plugged in while another camera runs";
    m_documentCameraTip->move((width() - m_documentCameraTip->width()) / 2, S(80));
    m_documentCameraTip->showFor(kDocumentCameraTipMs);
}
