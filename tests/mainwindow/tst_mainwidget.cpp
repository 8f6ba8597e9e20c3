// The main window under Xvfb at 1920x1080: construction and layout, the status
// picture, the live frame path, menus and events, view commands, leaving the view
// inside the whiteboard host.
#include "mainwindowtesthelpers.h"

#include "mainwindow/custompushbutton_4.h"
#include "gallery/maintoolbar_right.h"
#include "mainwindow/toolbars/mainmenu.h"
#include "mainwindow/toolbars/maintoolbar_left.h"
#include "mainwindow/toolbars/maintoolbar_midright.h"
#include "widgets/aboutus.h"
#include "widgets/msgwidget.h"

#include "camera/framesource.h"
#include "camera/getcameraframeworker.h"

#include <QPointer>
#include <QSemaphore>
#include <QSettings>
#include <opencv2/core.hpp>

#include <atomic>

using namespace MainWindowTest;

namespace {
const QString kDocCamera = camera(10, "USB Camera: Doc Stand", "1bcf2289", "1920x1080,1280x720");
const QString kWebcam = camera(11, "Integrated Webcam", "046d0825", "1280x720");
// A camera whose reads never return until the test opens the gate.
class HangingSource : public FrameSource
{
public:
    // Gate and flag are shared with the test, since this source can outlive the window whose
    // capture created it.
    HangingSource(std::shared_ptr<QSemaphore> gate, std::shared_ptr<std::atomic<bool>> readReturned)
        : m_gate(std::move(gate)), m_readReturned(std::move(readReturned))
    {
    }
    bool open(const QString &) override { return true; }
    bool isOpened() const override { return true; }
    void requestFrameSize(int, int) override {}
    bool read(cv::Mat &) override
    {
        // Blocks the reading thread until the test releases the gate. The flag is set only
        // afterwards, so a true flag proves that the read got through; the false result then
        // reports that there is no frame.
        m_gate->acquire();
        *m_readReturned = true;
        return false;
    }
    void release() override {}

private:
    std::shared_ptr<QSemaphore> m_gate;
    std::shared_ptr<std::atomic<bool>> m_readReturned;
};
} // namespace

// Each test builds its own window, most without a picture and some through openLive(), which waits
// for the first live frame. The simulated cameras are shared by all of them, so a test that
// depends on which cameras are attached sets its list before building the window.
class TestMainWidget : public QObject
{
    Q_OBJECT
private:
    // The window is 1920x1080, so 960 and 540 split it into quarters. Negative coordinates are
    // refused here and cannot pass for the top-left corner.
    static bool isLeftTop(const QPointF &p) { return p.x() >= 0 && p.x() < 960 && p.y() >= 0 && p.y() < 540; }
    static bool isRightBottom(const QPointF &p) { return p.x() > 960 && p.y() > 540; }
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openLive(const QStringList &cameras)
    {
        m_cameras->set(cameras);
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        liveFrameArrives(window.get());
        return window;
    }
    // The waiting macro leaves with a plain return on failure, which only a void function allows;
    // openLive() returns a window and so calls this helper instead.
    static void liveFrameArrives(MainWidget *window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(window)->getPixmap().isNull(), 60000);
    }
    // The cache key identifies the pixmap's contents without comparing pixels, so a new frame is
    // noticed even if it looks like the one before.
    static qint64 frameKey(MainWidget *window) { return liveView(window)->getPixmap().cacheKey(); }
    // Whether the live view's picture changes, waiting as long as the suite waits
    // for any state (it returns as soon as it does).
    static bool framesChange(MainWidget *window)
    {
        const qint64 before = frameKey(window);
        return QTest::qWaitFor([&] { return frameKey(window) != before; }, 60000);
    }
    // Whether the next `count` frames the capture hands to the window leave the live
    // view's picture as it was. Waiting for the frames themselves makes the answer
    // mean something on a machine too busy to deliver any for a while.
    static bool framesArriveUnshown(MainWidget *window, int count = 3)
    {
        const qint64 before = frameKey(window);
        int delivered = 0;
        // Queued to this thread after the window's own connection: when the count
        // moves, the window has handled that frame. The receiver goes with any call
        // still queued to it.
        QObject receiver;
        QObject::connect(window->captureWorker(), &GetCameraFrameWorker::newLiveFrame, &receiver,
                         [&delivered] { ++delivered; }, Qt::QueuedConnection);
        // Both conditions are needed: if too few frames arrive within the time the answer is
        // false, so a stalled camera is not taken for a picture being held.
        const bool arrived = QTest::qWaitFor([&] { return delivered >= count; }, 60000);
        return arrived && frameKey(window) == before;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void constructedWindow()
    {
        // The window is never shown here, so what is checked is the state the constructor leaves
        // behind.
        MainWidget window(nullptr);
        QCOMPARE(window.objectName(), QStringLiteral("MainWidget"));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.geometry(), QRect(0, 0, 1920, 1080));
        QVERIFY(!onComparisonPage(&window));
        QVERIFY(!window.contrastOverlay()->isVisible());
        QVERIFY(!window.contrastOverlay()->isEnabled());
        // isHidden() is used because isVisible() would be false for any child of a window that has
        // not been shown, even a menu that would appear together with it.
        for (const char *name : {"menuMain", "menuDeviceList", "menuResolutionList", "controlMenu"})
            QVERIFY2(child<QWidget>(&window, name)->isHidden(), name);
        QCOMPARE(liveView(&window)->property("USE_CAMERA").toString(), QStringLiteral("true"));
        QCOMPARE(liveView(&window)->property("BIND_PIXMAP_ID").toInt(), -1);
        QCOMPARE(child<QWidget>(&window, "toolbarRight")->property("SHOW_WHICH").toString(), QStringLiteral("right"));
        QCOMPARE(child<QWidget>(&window, "sWidget1")->size(), QSize(1920, 1080));
    }

    void toolbarsAlongTheBottom()
    {
        MainWidget window(nullptr);
        auto *left = child<MainToolBar_Left>(&window, "toolbarLeft");
        auto *midLeft = child<QWidget>(&window, "toolBarMidLeft");
        auto *midRight = child<MainToolBar_MidRight>(&window, "toolBarMidRight");
        auto *right = child<MainToolBar_right>(&window, "toolbarRight");
        auto *reforeLeft = child<QWidget>(&window, "toolbarRefore_left");
        auto *reforeRight = child<QWidget>(&window, "toolbarRefore_right");
        const int border = midRight->getBorder(); // 3S for every toolbar
        QCOMPARE(left->x(), 16);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The toolbar's
        // border reaches into the 16 pixel margin, so the part inside the border ends at 1080 - 16
        // = 1064.
        QCOMPARE(left->geometry().bottom() + 1, 1080 - 16 + border);
        QCOMPARE(reforeLeft->x(), left->x() + left->width());
        // The two middle toolbars are centred as one block: half of the width they leave free lies
        // to the left of the first, and the second follows without a gap.
        QCOMPARE(midLeft->x(), (1920 - midLeft->width() - midRight->width()) / 2);
        QCOMPARE(midRight->x(), midLeft->x() + midLeft->width());
        QCOMPARE(midRight->geometry().bottom() + 1, 1080 - 16 + border);
        QCOMPARE(right->x(), 1920 - 16 - right->width());
        QCOMPARE(reforeRight->x(), right->x() - reforeRight->width());
    }

    void sideSwitchTwiceRestores()
    {
        MainWidget window(nullptr);
        // The qualified call picks QWidget's show() rather than one declared by MainWidget; these
        // layout tests need the window on screen but no camera.
        window.QWidget::show();
        auto *left = child<QWidget>(&window, "toolbarLeft");
        auto *right = child<QWidget>(&window, "toolbarRight");
        auto *reforeLeft = child<QWidget>(&window, "toolbarRefore_left");
        auto *midLeft = child<QWidget>(&window, "toolBarMidLeft");
        // The starting places are kept, so that the second switch can be compared with them
        // exactly.
        const QPoint leftAt = left->pos(), rightAt = right->pos(), midAt = midLeft->pos();
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolbarRefore_left"), "btnClicked"));
        // After the switch each outer toolbar takes the other's margin: the right one starts at 16
        // and the left one ends 16 before the right edge, while the middle block stays where it
        // was.
        QCOMPARE(right->x(), 16);
        QCOMPARE(left->x(), 1920 - 16 - left->width());
        QCOMPARE(reforeLeft->x(), right->x() + right->width());
        QCOMPARE(midLeft->pos(), midAt);
        QCOMPARE(right->property("SHOW_WHICH").toString(), QStringLiteral("left"));

        // Swapped: the main menu opens right-aligned above the left toolbar.
        auto *menu = child<QWidget>(&window, "menuMain");
        child<MainToolBar_Left>(&window, "toolbarLeft")->setShowMenuBtnChecked(true);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->geometry().right(), left->geometry().right());
        // The menu ends 16 pixels above the toolbar's inner top, which lies one border width below
        // the widget's own top.
        QCOMPARE(menu->y(), left->y() + child<MainToolBar_Left>(&window, "toolbarLeft")->getBorder() - 16 - menu->height());

        // The way back goes through the button on the other side, since each side has its own
        // switch.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolbarRefore_right"), "btnClicked"));
        QCOMPARE(left->pos(), leftAt);
        QCOMPARE(right->pos(), rightAt);
        QCOMPARE(right->property("SHOW_WHICH").toString(), QStringLiteral("right"));
    }

    void toolChoiceReachesTheComparisonOverlay()
    {
        MainWidget window(nullptr);
        GraphicsView *overlay = window.contrastOverlay();
        auto *draw = child<QObject>(&window, "toolBarMidLeft");
        // The overlay lies over the panes and takes the mouse only while a drawing tool is chosen.
        // With the move tool it is disabled and transparent for mouse events, so that drags reach
        // the panes below.
        QVERIFY(QMetaObject::invokeMethod(draw, "penBtnToggled", Q_ARG(bool, true)));
        QVERIFY(overlay->isEnabled());
        QVERIFY(!overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(QMetaObject::invokeMethod(draw, "moveBtnToggled", Q_ARG(bool, true)));
        QVERIFY(!overlay->isEnabled());
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(QMetaObject::invokeMethod(draw, "eraserBtnToggled", Q_ARG(bool, true)));
        QVERIFY(overlay->isEnabled());
        // An unchecked tool changes nothing.
        QVERIFY(QMetaObject::invokeMethod(draw, "moveBtnToggled", Q_ARG(bool, false)));
        QVERIFY(overlay->isEnabled());
    }

    void aboutBoxCoversTheWindow()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        auto *menu = child<QWidget>(&window, "menuMain");
        menu->show();
        QVERIFY(QMetaObject::invokeMethod(menu, "showAbout"));
        auto *about = window.findChild<AboutUs *>();
        QVERIFY(about);
        // The box covers the whole window and shares its origin, which lets the card's position be
        // compared with those of the toolbars further down.
        QCOMPARE(about->geometry(), window.rect());
        QVERIFY(about->isVisible());
        QVERIFY(!menu->isVisible());
        // The card leaves the toolbars in sight.
        const QRect card = about->msgWidget()->geometry();
        for (const char *name : {"toolbarLeft", "toolBarMidLeft", "toolBarMidRight", "toolbarRight"}) {
            auto *toolbar = child<QWidget>(&window, name);
            // The card has to end above the inner top of each toolbar; the border of one toolbar
            // serves for all, because they share the same width.
            QVERIFY2(card.bottom() < toolbar->y() + child<MainToolBar_MidRight>(&window, "toolBarMidRight")->getBorder(),
                     name);
        }
    }

    void showSaysSearching()
    {
        // With no camera attached the search finds nothing, so the searching text stays and can be
        // waited for.
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        QTRY_COMPARE(shownStatusText(&window), QStringLiteral("正在查找设备..."));
    }

    void hideMenuKeepsTheExceptedMenu()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        auto *menu = child<QWidget>(&window, "menuMain");
        auto *right = child<MainToolBar_right>(&window, "toolbarRight");
        // Opening either pop-up closes the other, so the main menu is put up directly.
        right->showMenu();
        QTRY_VERIFY(!right->mIsHidden());
        menu->show();
        // The argument names the toolbar whose pop-up is spared: with the left one the main menu
        // stays and the gallery closes, and with the right one, further down, it is the reverse.
        window.hideMenu(child<QWidget>(&window, "toolbarLeft"));
        QVERIFY(menu->isVisible());
        QVERIFY(right->mIsHidden());

        right->showMenu();
        QTRY_VERIFY(!right->mIsHidden());
        menu->show();
        window.hideMenu(right);
        QVERIFY(!menu->isVisible());
        QVERIFY(!right->mIsHidden());
    }

    void leftClickOnTheWindowClosesMenus()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        // Clicks sent before the window is exposed might not reach it as expected, so the test
        // waits for that first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *menu = child<QWidget>(&window, "menuMain");
        auto *right = child<MainToolBar_right>(&window, "toolbarRight");
        right->showMenu();
        QTRY_VERIFY(!right->mIsHidden());
        menu->show();
        // The right button comes first as a counter-check: both pop-ups must survive it, so the
        // closing below is due to the left button and not to just any click.
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(960, 300));
        QVERIFY(menu->isVisible());
        QVERIFY(!right->mIsHidden());
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(960, 300));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(right->mIsHidden());
    }

    void reactivationReturnsToFullScreen()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(window.isFullScreen());
        // A second window takes the activation away, so that activating the main window later is a
        // real change and brings the event that returns it to full screen.
        QWidget other;
        other.setGeometry(100, 100, 200, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Full screen is left while the other window is active; on the active window there would
        // be no new activation to undo it.
        window.showNormal();
        QVERIFY(!window.isFullScreen());
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTRY_VERIFY(window.isFullScreen());
    }

    void freezeHoldsThePicture()
    {
        auto window = openLive({kWebcam});
        // Shows that frames are flowing before the freeze; otherwise a picture that never changes
        // would pass for a held one.
        QVERIFY(framesChange(window.get()));
        e_FreezeFrame = true;
        QVERIFY(framesArriveUnshown(window.get()));
        e_FreezeFrame = false;
        QVERIFY(framesChange(window.get()));
    }

    void framesForTheWrongTargetAreDropped()
    {
        auto window = openLive({kWebcam});
        // The live view shows a gallery picture: no frame reaches it.
        liveView(window.get())->setProperty("USE_CAMERA", QStringLiteral("false"));
        // The frames still arrive from the capture and are dropped only at the view, which is why
        // the picture changes again as soon as the property is set back.
        QVERIFY(framesArriveUnshown(window.get()));
        liveView(window.get())->setProperty("USE_CAMERA", QStringLiteral("true"));
        QVERIFY(framesChange(window.get()));

        // Comparison page with two panes: only the one bound to the camera gets frames.
        child<QStackedWidget>(window.get(), "stackedWidget")->setCurrentIndex(1);
        // The second argument binds a pane to the camera: the first pane is left unbound and the
        // second is bound, and displayPanes() returns them in that order.
        window->addDisplayWidget(-1, false, QPixmap(), 0);
        window->addDisplayWidget(-1, true, QPixmap(), 0);
        const QList<CustomPushButton_4 *> panes = window->displayPanes();
        QCOMPARE(panes.size(), 2);
        // A pane with a picture is selectable; one with only a prompt is not.
        QTRY_VERIFY_WITH_TIMEOUT(panes.at(1)->isCheckable(), 60000);
        // Checked only after the bound pane has received its picture, so the unbound one has had
        // the same chance to get a frame.
        QVERIFY(!panes.at(0)->isCheckable());
    }

    void closedCameraDropsFrames()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        QPixmap frame(64, 48);
        frame.fill(Qt::green);
        // Hands a frame straight to the slot, as one still queued from a closed camera would
        // arrive. The view must stay empty and keep its status text.
        QVERIFY(QMetaObject::invokeMethod(&window, "onNewFrame", Q_ARG(QPixmap, frame)));
        QVERIFY(liveView(&window)->getPixmap().isNull());
        QCOMPARE(shownStatusText(&window), QStringLiteral("正在查找设备..."));
    }

    void turnsSeenInTheLivePicture()
    {
        // The simulated page has a pure-red block in its top-left corner.
        auto window = openLive({kWebcam});
        QTRY_VERIFY_WITH_TIMEOUT(isLeftTop(redBlockCentre(window->grab().toImage())), 60000);
        // Two quarter turns make 180 degrees, which moves the block from the top-left corner to
        // the bottom-right one.
        for (int i = 0; i < 2; ++i)
            QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "rightRotate"));
        QTRY_VERIFY_WITH_TIMEOUT(isRightBottom(redBlockCentre(window->grab().toImage())), 60000);
        // Turns are written to the settings, so the stored value is put back to 0 for the tests
        // that follow.
        window->setConfig("Camera/rotation", 0);
    }

    void documentCameraTurnedByMountingAngle()
    {
        auto window = openLive({kDocCamera});
        QCOMPARE(e_defaultAngle, 90);
        // Waits until the status text has gone, so that the block is looked for in a picture of
        // the page alone.
        QTRY_COMPARE(shownStatusText(window.get()), QString());
        // Mounted a quarter turn clockwise: one left turn brings the page upright.
        QVERIFY(!isLeftTop(redBlockCentre(window->grab().toImage())));
        // A left turn stores -90, which with the mounting angle of 90 gives 0, the upright page.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "leftRotate"));
        QTRY_VERIFY_WITH_TIMEOUT(isLeftTop(redBlockCentre(window->grab().toImage())), 60000);
        window->setConfig("Camera/rotation", 0);
    }

    void cameraTurnsWrittenBack()
    {
        auto window = openLive({kWebcam});
        QList<int> stored;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "rightRotate"));
            // A fresh QSettings object is opened each time, so the comparison sees what was stored
            // after this very turn.
            stored << QSettings(window->settingsPath(), QSettings::IniFormat).value("Camera/rotation").toInt();
        }
        // The fourth turn wraps to 0 instead of reaching 360. Left turns keep their sign and run
        // through -90, -180 and -270 before they wrap to 0 as well.
        QCOMPARE(stored, (QList<int>{90, 180, 270, 0}));
        QCOMPARE(e_rotation, 0);
        stored.clear();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "leftRotate"));
            stored << QSettings(window->settingsPath(), QSettings::IniFormat).value("Camera/rotation").toInt();
        }
        QCOMPARE(stored, (QList<int>{-90, -180, -270, 0}));

        // A value outside one full turn is brought back into range by the next turn: 450 + 90 =
        // 540, and 540 - 360 = 180.
        e_rotation = 450;
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "rightRotate"));
        QCOMPARE(e_rotation, 180);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "restoreRotate"));
        QCOMPARE(e_rotation, 0);
        QCOMPARE(QSettings(window->settingsPath(), QSettings::IniFormat).value("Camera/rotation").toInt(), 0);
        // Restoring removes only the turn made by hand; the view goes back to the camera's
        // mounting angle, whatever that is.
        QCOMPARE(liveView(window.get())->getRotateAngle(), e_defaultAngle);
    }

    void photoOfTheTurnedDocumentCamera()
    {
        auto window = openLive({kDocCamera});
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "rightRotate"));
        QCOMPARE(e_rotation, 90);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto"));
        auto *right = child<MainToolBar_right>(window.get(), "toolbarRight");
        QPixmap photo;
        int angle = -1;
        right->getPixmap(0, &photo, &angle);
        QVERIFY(!photo.isNull());
        // The photo records mounting angle and turn together, 90 + 90 = 180. The start value -1
        // shows that the call really wrote the angle.
        QCOMPARE(angle, 180);
        QTRY_VERIFY(!right->mIsHidden());
        window->setConfig("Camera/rotation", 0);
    }

    void nothingWithoutAnOpenCamera()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        // Read as a string, so that a key that does not exist yet compares as empty both before
        // and after.
        const QString before = QSettings(window.settingsPath(), QSettings::IniFormat).value("Camera/rotation").toString();
        // Without an open camera neither action may leave a trace: no turn in memory, none in the
        // settings and no photo in the gallery.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "rightRotate"));
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_tackphoto"));
        QCOMPARE(e_rotation, 0);
        QCOMPARE(QSettings(window.settingsPath(), QSettings::IniFormat).value("Camera/rotation").toString(), before);
        QPixmap photo;
        int angle = 0;
        child<MainToolBar_right>(&window, "toolbarRight")->getPixmap(0, &photo, &angle);
        QVERIFY(photo.isNull());
    }

    void destructionDoesNotWaitForAHangingRead()
    {
        m_cameras->set({kWebcam});
        // Created with new because the moment of its destruction is what is being tested.
        auto *window = new MainWidget(nullptr);
        // The semaphore starts with no permits, so the very first read blocks.
        auto gate = std::make_shared<QSemaphore>(0);
        auto readReturned = std::make_shared<std::atomic<bool>>(false);
        // Set before show(), so that the first open already uses the hanging source. The lambda
        // keeps its own shares of gate and flag.
        window->captureWorker()->setFrameSourceFactory([gate, readReturned](const QString &) {
            return std::make_unique<HangingSource>(gate, readReturned);
        });
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window->captureWorker()->isRunning(), 60000);
        // Only this test can end the read; a window that waited for it would never
        // return from its destructor (the test's time limit catches that).
        QPointer<QThread> frameThread = window->captureWorker()->thread();
        delete window;
        // The destructor has returned while the read was still blocked, and the thread object is
        // still there; together they show that nobody waited for it.
        QVERIFY(!*readReturned);
        QVERIFY(frameThread);
        // The read returns at last: the thread left behind ends and cleans up.
        gate->release(1000);
        QTRY_VERIFY(*readReturned);
        // The guarded pointer becomes null when the thread object is destroyed; the event loop
        // that runs during the wait lets a deferred deletion take place.
        QTRY_VERIFY(frameThread.isNull());
    }

    void leavingTheViewInsideTheHost()
    {
        // Set before the window opens, so that the exit request further down only leaves the view,
        // as the single hideWidget signal shows.
        e_EmbeddedToWhiteBoard = true;
        auto window = openLive({kWebcam});
        QSignalSpy hidden(window.get(), &MainWidget::hideWidget);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "menuMain"), "exitApplication"));
        QCOMPARE(hidden.count(), 1);
        // The capture has ended with the view: frames still queued from it change nothing.
        QVERIFY(!window->captureWorker()->isRunning());
        QVERIFY(!window->captureWorker()->thread()->isRunning());
        // Remembers the picture, then delivers whatever is still queued; a late frame handled by
        // the window would change the key.
        const qint64 shown = frameKey(window.get());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(frameKey(window.get()), shown);
        window->hide();

        // Shown again with the same camera attached: it opens without any plugging.
        liveView(window.get())->clearAll();
        // The view was emptied just before, so the wait that follows can only be ended by a frame
        // from the newly opened camera and not by the old picture.
        window->show();
        liveFrameArrives(window.get());
        QVERIFY(framesChange(window.get()));
    }
};

QTEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
