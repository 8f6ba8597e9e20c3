// Construction, layout, events, status pictures and the live frame path.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "app/usersettings.h"
#include "camera/camerathreads.h"
#include "camera/getcameraframeworker.h"
#include "camera/getresolutionlistworker.h"
#include "camera/listeningdevicesworker.h"
#include "canvas/graphicsview.h"
#include "canvas/scene.h"
#include "ocr/ocrwidget.h"
#include "recording/recorder.h"
#include "mainwindow/custompushbutton_4.h"
#include "gallery/gallerymodel.h"
#include "mainwindow/panelayout.h"
#include "mainwindow/statuspicture.h"
#include "mainwindow/statustexts.h"
#include "mainwindow/toolbarplacement.h"
#include "scan/pagescanner.h"
#include "widgets/panetags.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QSessionManager>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {
// A camera read that never returns must not keep the process alive at exit.
constexpr int kShutdownWaitMs = 3000;
constexpr int kRetryPauseMs = 1000;
}

MainWidget::MainWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MainWidget)
    , m_captureEndCode(0)
{
    ui->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/application.ico")));
    installEventFilter(this);
    // Keys and Ctrl+wheel reach whichever child has the focus or the pointer; the
    // window sees them first (and only its own, see belongsToWindow()).
    qApp->installEventFilter(this);
    // Logout asks each program to save its data; the recording and the photos are
    // made safe at once, without a question that would hold the logout up.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { endForSessionEnd(); },
            Qt::DirectConnection);
    getConfig();
    initWidget();
    resize();
}

MainWidget::~MainWidget()
{
    stopRecordingForQuit();
    shutDownThreads();
    // The gallery outlives ui (it is a child widget) and must not ask us for ink.
    ui->toolbarRight->model()->setInkSource({});
    delete ui;
}

bool MainWidget::stopAndJoin(QThread *thread, const std::function<void()> &requestStop, int limitMs)
{
    // The request is repeated while waiting: one made before the worker's loop has
    // begun would be overwritten when the loop raises its keep-running flag.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        requestStop();
        thread->quit();
        if (thread->wait(20))
            return true;
        if (limitMs >= 0 && waited.elapsed() >= limitMs)
            return false;
    }
}

void MainWidget::letGoWhenFinished(QThread *thread, QObject *worker)
{
    // Whichever comes first, the thread's end or this check, lets them go, once.
    auto letGo = std::make_shared<std::atomic_bool>(false);
    connect(thread, &QThread::finished, thread, [thread, worker, letGo] {
        if (letGo->exchange(true))
            return;
        CameraThreads::remove(thread);
        delete worker; // on its own thread, which is ending
        thread->deleteLater();
    }, Qt::DirectConnection);
    if (thread->isFinished() && !letGo->exchange(true)) {
        CameraThreads::remove(thread);
        delete worker;
        delete thread;
    }
}

void MainWidget::shutDownThreads()
{
    // Nothing of a worker may reach this window any more, even a late signal from a
    // thread that has to be left behind.
    m_devicesWorker->disconnect(this);
    m_resolutionWorker->disconnect(this);
    m_frameWorker->disconnect(this);
    shutDownScanThread();
    struct Pair
    {
        QThread *thread;
        QObject *worker;
        std::function<void()> stop;
    };
    const Pair pairs[] = {{m_devicesThread, m_devicesWorker, [this] { m_devicesWorker->stopWorker(); }},
                          {m_resolutionThread, m_resolutionWorker, [] {}},
                          {m_frameThread, m_frameWorker, [this] { m_frameWorker->stopRunning(); }}};
    for (const Pair &pair : pairs) {
        if (stopAndJoin(pair.thread, pair.stop, kShutdownWaitMs)) {
            CameraThreads::remove(pair.thread);
            delete pair.worker;
            delete pair.thread;
        } else {
            // A camera read that never returns: let the thread go; the process can
            // end anyway. Should the read return after all, the thread cleans up.
            qCWarning(lcMainWindow) << "a worker thread did not finish; leaving it behind";
            if (pair.worker == m_frameWorker)
                m_frameWorker->abandon();
            letGoWhenFinished(pair.thread, pair.worker);
        }
    }
}

void MainWidget::initWidget()
{
    ui->verticalLayoutWidget_9->hide();
    setLayout(ui->verticalLayout);
    ui->stackedWidget->setCurrentWidget(ui->sWidget1);
    ui->sWidget1->setLayout(ui->horizontalLayout);
    ui->horizontalLayoutWidget->hide();
    ui->sWidget2->setLayout(ui->horizontalLayout_6);
    ui->horizontalLayoutWidget_4->hide();

    m_contrastView = new GraphicsView(this);
    m_contrastView->setEnabled(false);
    m_contrastView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_contrastView->hide();

    m_freezeBadge = new QLabel(tr("定格"), this);
    m_freezeBadge->setObjectName(QStringLiteral("freezeBadge"));
    m_freezeBadge->setAlignment(Qt::AlignCenter);
    m_freezeBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_freezeBadge->hide();

    ui->toolbarLeft->raise();
    ui->toolBarMidLeft->raise();
    ui->toolBarMidRight->raise();
    ui->toolbarRefore_left->raise();
    ui->toolbarRefore_right->raise();
    ui->toolbarRight->raise();

    ui->toolbarRefore_left->mSetIcon(QPixmap(QStringLiteral("://images/qiehuan_1@2x.png")));
    ui->toolbarRefore_right->mSetIcon(QPixmap(QStringLiteral("://images/qiehuan2_1@2x.png")));

    ui->menuMain->QWidget::hide();
    ui->menuDeviceList->hide();
    ui->menuResolutionList->hide();
    ui->controlMenu->hide();

    PaneTags::setToolbarSide(ui->toolbarRight, PaneTags::Side::Right);
    PaneTags::setUsesCamera(ui->label_display, true);
    PaneTags::setBoundPictureId(ui->label_display, -1);

    connectToolbars();
    connectMenus();
    createWorkers();
    initCameraSettings();
    setUpRecording();
    setUpScanning();

    m_paneGroup = new QButtonGroup(this);
    m_paneGroup->setExclusive(true);
}

void MainWidget::onToolChosen(ViewTool::Tool tool, bool checked)
{
    hideMenu(nullptr);
    if (!checked)
        return;
    ui->label_display->setViewTool(tool);
    updateFreezeBadge();
    m_contrastView->setUseType(tool);
    const bool drawing = tool != ViewTool::Move;
    m_contrastView->setEnabled(drawing);
    m_contrastView->setAttribute(Qt::WA_TransparentForMouseEvents, !drawing);
}

void MainWidget::connectToolbars()
{
    auto *left = ui->toolbarLeft;
    connect(left, &MainToolBar_Left::showMenu, this, &MainWidget::showMainMenu);
    connect(left, &MainToolBar_Left::toMinimize, this, [this] {
        hideMenu(nullptr);
        showMinimized();
    });

    auto *draw = ui->toolBarMidLeft;
    connect(draw, &MainToolBar_MidLeft::moveBtnToggled, this, [this](bool c) { onToolChosen(ViewTool::Move, c); });
    connect(draw, &MainToolBar_MidLeft::penBtnToggled, this, [this](bool c) { onToolChosen(ViewTool::Pen, c); });
    connect(draw, &MainToolBar_MidLeft::eraserBtnToggled, this, [this](bool c) { onToolChosen(ViewTool::Eraser, c); });
    connect(draw, &MainToolBar_MidLeft::undoSignal, this, [this] {
        hideMenu(nullptr);
        onLivePage() ? ui->label_display->undo() : m_contrastView->undo();
    });
    connect(draw, &MainToolBar_MidLeft::redoSignal, this, [this] {
        hideMenu(nullptr);
        onLivePage() ? ui->label_display->redo() : m_contrastView->redo();
    });
    connect(draw, &MainToolBar_MidLeft::clearSignal, this, [this] {
        onLivePage() ? ui->label_display->clearScene() : m_contrastView->clearPathItem();
    });

    auto *control = ui->toolBarMidRight;
    connect(control, &MainToolBar_MidRight::action_ocr, this, &MainWidget::showOCRWidget);
    connect(control, &MainToolBar_MidRight::action_tackphoto, this, &MainWidget::onTakingPhoto);
    connect(control, &MainToolBar_MidRight::leftRotate, this, &MainWidget::onLeftRotate);
    connect(control, &MainToolBar_MidRight::rightRotate, this, &MainWidget::onRightRotate);
    connect(control, &MainToolBar_MidRight::zoomIn, this, &MainWidget::onZoomIn);
    connect(control, &MainToolBar_MidRight::zoomOut, this, &MainWidget::onZoomOut);
    connect(control, &MainToolBar_MidRight::restoreRotate, this, &MainWidget::onRestoreRotate);
    connect(control, &MainToolBar_MidRight::restoreScale, this, &MainWidget::onRestoreScale);

    auto *right = ui->toolbarRight;
    connect(right, &MainToolBar_right::showBtnClicked, this, [this] {
        // Closing the gallery from hideMenu() itself must not touch the menu it spared.
        if (!m_hidingMenus)
            hideMenu(ui->toolbarRight);
    });
    connect(right, &MainToolBar_right::displayImage, this, &MainWidget::onDisplayImage);
    connect(right, &MainToolBar_right::pictureRemoved, this, &MainWidget::onGalleryPictureRemoved);
    connect(right->model(), &GalleryModel::pictureRemoved, this,
            [this](int, quint64 key) { m_inkLayers.remove(key); });
    right->model()->setInkSource([this](quint64 key) { return strokesOf(key); });
    connect(right->model(), &GalleryModel::inkRestored, this, &MainWidget::onInkRestored);
    connect(right->model(), &GalleryModel::liveInkRestored, this,
            [this](const StrokePaths &ink) { onInkRestored(InkLayers::kLivePage, ink); });
    connect(ui->label_display->view()->scene(), &Scene::strokesChanged, this,
            [this] { keepInkOnDisk(m_shownInkKey); });
    connect(right, &MainToolBar_right::enableContrast, this, &MainWidget::onEnableContrast);
    connect(right, &MainToolBar_right::cancelContrast, this, &MainWidget::onCancelContrast);
    connect(right, &MainToolBar_right::cameraChecked, this, &MainWidget::onCameraChecked);
}

void MainWidget::connectMenus()
{
    connect(ui->menuDeviceList, &DevicesMenu::deviceChanged, this, &MainWidget::onCameraChecked);
    auto *menu = ui->menuMain;
    connect(menu, &MainMenu::showDeviceListMenu, this, &MainWidget::showDeviceListMenu);
    connect(menu, &MainMenu::showResolutionListMenu, this, &MainWidget::showResolutionListMenu);
    connect(menu, &MainMenu::showAbout, this, &MainWidget::showAbout);
    connect(menu, &MainMenu::exitApplication, this, &MainWidget::leaveCameraView);
    connect(menu, &MainMenu::widgetHide, this, [this] { ui->toolbarLeft->setShowMenuBtnChecked(false); });
    connect(ui->menuResolutionList, &ResolutionMenu::resolutionChanged, this, &MainWidget::onResolutionChanged);
    connect(ui->toolbarRefore_left, &MainToolBar_Refore::btnClicked, this, &MainWidget::onReforeBtnClicked);
    connect(ui->toolbarRefore_right, &MainToolBar_Refore::btnClicked, this, &MainWidget::onReforeBtnClicked);
}

void MainWidget::createWorkers()
{
    m_devicesWorker = new ListeningDevicesWorker(nullptr);
    m_devicesThread = new QThread;
    connect(m_devicesWorker, &ListeningDevicesWorker::deviceNumChanged, this, &MainWidget::onDeviceNumChanged,
            Qt::QueuedConnection);
    connect(m_devicesThread, &QThread::started, m_devicesWorker, &ListeningDevicesWorker::startWorker);
    m_devicesWorker->moveToThread(m_devicesThread);
    ListeningDevicesWorker *watcher = m_devicesWorker;
    CameraThreads::add(m_devicesThread, [watcher] { watcher->stopWorker(); });
    createResolutionWorker();
    createCaptureWorker();
    // The live view tells the capture how it shows the frame, so that the capture
    // thread makes the picture the screen needs.
    connect(ui->label_display->view(), &GraphicsView::displayRequestChanged, this,
            [this](QSize size, int angle) { m_frameWorker->setDisplayRequest(size, angle); });

    // After a failed open the next camera is tried after this pause.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(kRetryPauseMs);
    connect(m_retryTimer, &QTimer::timeout, this, &MainWidget::onRetryDue);
}

void MainWidget::createResolutionWorker()
{
    m_resolutionWorker = new GetResolutionListWorker(nullptr);
    m_resolutionThread = new QThread;
    connect(m_resolutionWorker, &GetResolutionListWorker::getResolutionListFinished, this,
            &MainWidget::onGetResolutionListFinished, Qt::QueuedConnection);
    connect(m_resolutionThread, &QThread::started, m_resolutionWorker, &GetResolutionListWorker::startWorker);
    m_resolutionWorker->moveToThread(m_resolutionThread);
    CameraThreads::add(m_resolutionThread, [] {});
}

// One capture worker and its thread; made anew when the one before hangs.
void MainWidget::createCaptureWorker()
{
    m_frameWorker = new GetCameraFrameWorker(nullptr);
    m_frameThread = new QThread;
    connect(m_frameWorker, &GetCameraFrameWorker::openCameraFinished, this, &MainWidget::onOpenCameraFinished,
            Qt::QueuedConnection);
    // The end code is recorded on the capture thread at once, so that a handler that
    // acts on the capture before the queued signal arrives can apply the reaction.
    connect(
        m_frameWorker, &GetCameraFrameWorker::cameraClosed, this,
        [this](int code) {
            const int serial = m_captureRunSerialShared.load();
            m_captureEndCode.store(code);
            QMetaObject::invokeMethod(
                this, [this, serial, code] { onCaptureRunEnded(serial, code); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(m_frameWorker, &GetCameraFrameWorker::newLiveFrame, this, &MainWidget::onLiveFrame,
            Qt::QueuedConnection);
    connect(m_frameThread, &QThread::started, m_frameWorker, &GetCameraFrameWorker::startWorker);
    m_frameWorker->moveToThread(m_frameThread);
    CameraThreads::add(m_frameThread, m_frameWorker);
    if (m_cameraControls)
        connectCaptureSettings();
}

void MainWidget::resize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 1920, 1080));
    const int W = width();
    const int H = height();
    m_contrastView->setGeometry(0, 0, W, H);
    ui->sWidget1->setFixedSize(W, H);
    ui->sWidget2->setFixedSize(W, H);
    placeToolbars(false);
    placeFreezeBadge();
    placeRecordingWidgets();

    QPalette palette = ui->sWidget2->palette();
    palette.setColor(QPalette::All, QPalette::Window, StatusPicture::background());
    ui->sWidget2->setPalette(palette);
    ui->sWidget2->setAutoFillBackground(true);
    ui->horizontalLayout_6->setContentsMargins(
        PaneLayout::pageMargins(PublicFunction::getScaling(), ui->toolBarMidLeft->height()));
}

void MainWidget::placeToolbars(bool swapped)
{
    ToolbarPlacement::Input in;
    in.window = size();
    in.margin = S(16);
    in.left = {ui->toolbarLeft->size(), ui->toolbarLeft->getBorder()};
    in.reforeLeft = {ui->toolbarRefore_left->size(), ui->toolbarRefore_left->getBorder()};
    in.midLeft = {ui->toolBarMidLeft->size(), ui->toolBarMidLeft->getBorder()};
    in.midRight = {ui->toolBarMidRight->size(), ui->toolBarMidRight->getBorder()};
    in.reforeRight = {ui->toolbarRefore_right->size(), ui->toolbarRefore_right->getBorder()};
    in.right = {ui->toolbarRight->size(), ui->toolbarRight->getBorder()};
    const ToolbarPlacement::Positions p = swapped ? ToolbarPlacement::swapped(in) : ToolbarPlacement::normal(in);
    ui->toolbarLeft->move(p.left);
    ui->toolbarRefore_left->move(p.reforeLeft);
    ui->toolBarMidLeft->move(p.midLeft);
    ui->toolBarMidRight->move(p.midRight);
    ui->toolbarRefore_right->move(p.reforeRight);
    ui->toolbarRight->move(p.right);
}

void MainWidget::show()
{
    QWidget::show();
    showDisplayPixmap(StatusTexts::text(CameraStatus::Searching));
    if (!m_devicesThread->isRunning())
        m_devicesThread->start();
    // The watcher reports only changes of the camera count; after the view was left
    // and shown again the same cameras must still be opened.
    if (m_shownBefore)
        QMetaObject::invokeMethod(this, &MainWidget::onDeviceNumChanged, Qt::QueuedConnection);
    else { // once the window is on screen, to carry the question and the tips
        QMetaObject::invokeMethod(this, [this] { ui->toolbarRight->offerRestore(this); }, Qt::QueuedConnection);
        m_recorder->rescueLeftovers();
    }
    m_shownBefore = true;
}

void MainWidget::bringToFront()
{
    showFullScreen(); // also ends the minimised state
    raise();
    activateWindow();
}

void MainWidget::endForSessionEnd()
{
    qCInfo(lcMainWindow) << "the session ends; photos never exported stay for the next start";
    stopRecordingForQuit();
    if (e_EmbeddedToWhiteBoard)
        return; // the host ends its own process
    m_sessionEnding = true;
    close();
}

void MainWidget::closeEvent(QCloseEvent *event)
{
    // Inside the whiteboard the host decides when the window goes; whatever was not
    // exported then stays for the next start (see MainToolBar_right).
    if (e_EmbeddedToWhiteBoard) {
        event->accept();
        return;
    }
    hideMenu(nullptr);
    if (!m_sessionEnding && !ui->toolbarRight->confirmQuit(this)) {
        event->ignore();
        return;
    }
    event->accept();
    emit quitRequested();
}

void MainWidget::leaveCameraView()
{
    if (!e_EmbeddedToWhiteBoard) {
        close();
        return;
    }
    stopRecordingForLeaving();
    // A watcher stuck in the system's camera listing is left to end on its own; the
    // next show starts it when it has.
    if (m_devicesWorker->isRunning() || m_devicesThread->isRunning())
        stopAndJoin(m_devicesThread, [this] { m_devicesWorker->stopWorker(); }, kShutdownWaitMs);
    // Whatever camera was on its way is given up; showing again starts afresh.
    m_runs.stopped();
    m_retryTimer->stop();
    if (captureOpen())
        stopCaptureAndWait();
    emit hideWidget();
}

void MainWidget::hideMenu(QWidget *except)
{
    if (except != ui->toolbarLeft && ui->menuMain->isVisible())
        ui->menuMain->hide();
    if (except != ui->toolbarRight && !ui->toolbarRight->mIsHidden()) {
        m_hidingMenus = true;
        ui->toolbarRight->hideMenu();
        m_hidingMenus = false;
    }
}

void MainWidget::setToolBarVisable(bool visible)
{
    QWidget *const toolbars[] = {ui->toolbarLeft,         ui->toolbarRefore_left, ui->toolBarMidLeft,
                                 ui->toolBarMidRight,     ui->toolbarRefore_right, ui->toolbarRight};
    for (QWidget *toolbar : toolbars)
        toolbar->setVisible(visible);
}

QPixmap MainWidget::makeStatusPixmap(const QSize &size, const QString &text) const
{
    return StatusPicture::make(size, text, PublicFunction::getScaling());
}

void MainWidget::showDisplayPixmap(const QString &text)
{
    showStatusOnLiveView(makeStatusPixmap(size(), text));
}

void MainWidget::showStatusOnLiveView(const QPixmap &status)
{
    if (liveViewUsesCamera())
        ui->label_display->hideVideoImage();
    ui->label_display->mSetTipPixmap(status);
}

void MainWidget::getTextPixmap(QPixmap *target, QColor background, const QPixmap &picture, QSize pictureSize,
                               const QString &text, QSize textSize, const QFont &font)
{
    StatusPicture::paint(target, background, picture, pictureSize, text, textSize, font);
}

bool MainWidget::onLivePage() const
{
    return ui->stackedWidget->currentIndex() == 0;
}

bool MainWidget::liveViewUsesCamera() const
{
    return PaneTags::usesCamera(ui->label_display);
}

// The badge tells the teacher that the camera picture stands still: frozen, or
// held because the pen or the eraser is in use.
bool MainWidget::liveStandsStill() const
{
    if (e_FreezeFrame)
        return true;
    const GraphicsView *view = ui->label_display->view();
    return onLivePage() && view && view->holdsPicture();
}

void MainWidget::placeFreezeBadge()
{
    QFont font = m_freezeBadge->font();
    font.setPixelSize(S(16));
    m_freezeBadge->setFont(font);
    m_freezeBadge->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 150); "
                                                "border-radius: %1px; }")
                                     .arg(S(6)));
    const QSize badge(S(64), S(30));
    m_freezeBadge->setFixedSize(badge);
    m_freezeBadge->move((width() - badge.width()) / 2, S(16));
}

// Runs for every frame: it asks whether a camera picture is shown, never for the
// picture itself (that would convert the whole frame each time).
void MainWidget::updateFreezeBadge()
{
    const bool cameraShown = onLivePage() && liveViewUsesCamera() && m_frameWorker->isRunning()
        && !m_captureStopRequested && ui->label_display->showsVideo();
    const bool wanted = cameraShown && liveStandsStill() && !m_ocrOverlay;
    if (wanted == m_freezeBadge->isVisible())
        return;
    m_freezeBadge->setVisible(wanted);
    if (wanted)
        m_freezeBadge->raise();
}

void MainWidget::onNewFrame(QPixmap pixmap)
{
    onLiveFrame(LiveFrame::fromFullPicture(pixmap.toImage()));
}

void MainWidget::onLiveFrame(const LiveFrame &frame)
{
    // Frames keep coming while the picture stands still, so the badge follows the
    // control menu's switch without a signal of its own.
    updateFreezeBadge();
    // Frames still queued from a run the window has asked to stop count as frames
    // of a closed camera: they would cover the status picture shown meanwhile.
    if (m_captureStopRequested || !m_frameWorker->isRunning())
        return;
    if (onLivePage()) {
        if (!liveViewUsesCamera())
            return;
        // Frozen means the picture holds still, but an open camera must never stay
        // behind a status picture: the first frame after one is shown (and held).
        if (e_FreezeFrame && ui->label_display->showsVideo())
            return;
        syncCaptureMirror();
        ui->label_display->setDefaultRotation(e_rotation + e_defaultAngle);
        ui->label_display->loadLiveFrame(frame);
        if (m_scanning)
            m_scanner->offer(frame);
        countShownFrame();
        return;
    }
    if (e_FreezeFrame)
        return;
    // The comparison panes show the camera's frame whole, at their own turn.
    if (!frame.pictureIsFullFrame())
        m_frameWorker->setDisplayRequest(QSize(), 0);
    if (CustomPushButton_4 *pane = firstCameraPane())
        pane->mSetPixmap(QPixmap::fromImage(frame.fullPicture()));
}

// The start-up time and frame rate of the live picture, for measuring the program.
void MainWidget::countShownFrame()
{
    if (m_shownFrames++ == 0) {
        qCDebug(lcMainWindow) << "live picture: first frame at" << QDateTime::currentMSecsSinceEpoch();
        m_shownFramesClock.start();
        return;
    }
    constexpr int kFramesPerReport = 150;
    if (m_shownFrames % kFramesPerReport == 1) {
        const double seconds = m_shownFramesClock.restart() / 1000.0;
        qCDebug(lcMainWindow) << "live picture:" << kFramesPerReport / qMax(seconds, 0.001) << "frames per second";
    }
}

bool MainWidget::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        showFullScreen();
    return QWidget::event(event);
}

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && onKeyPress(watched, static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::Wheel && onWheel(watched, static_cast<QWheelEvent *>(event)))
        return true;
    if (event->type() == QEvent::Paint)
        notePageRepaint(watched);
    if (watched == this && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        hideMenu(nullptr);
    return QWidget::eventFilter(watched, event);
}

void MainWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), StatusPicture::background());
}

void MainWidget::getConfig()
{
    m_settingsPath = UserSettings::ensureFile();
    UserSettings::loadIntoGlobals(m_settingsPath);
}

QString MainWidget::readSettingWithDefault(QSettings &settings, const QString &key, const QVariant &defaultValue)
{
    return UserSettings::readSettingWithDefault(settings, key, defaultValue);
}

void MainWidget::setConfig(const QString &key, const QVariant &value)
{
    UserSettings::write(m_settingsPath, key, value);
}
