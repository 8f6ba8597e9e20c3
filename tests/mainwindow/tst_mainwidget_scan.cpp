// Scan mode on the real window with the simulated camera looking at a desk: the S
// key and the "扫描" switch, the outline over the live picture, the page scanned by
// itself into the gallery (marked, counted on the toolbar, its frame kept), and
// "拍照" scanning at once.
#include "mainwindowtesthelpers.h"

#include "camera/backends/simulateddesk.h"
#include "gallery/gallerymodel.h"
#include "gallery/maintoolbar_right.h"
#include "mainwindow/toolbars/controlmenu.h"
#include "mainwindow/toolbars/maintoolbar_midright.h"
#include "scan/pagestraightener.h"
#include "widgets/custompushbutton.h"

#include <QApplication>
#include <QLabel>

using namespace MainWindowTest;

namespace {
// This must agree with the "1280x960" in kDesk: the desk's corner fractions are multiplied by it,
// and a plain photo is expected to have this size.
const QSize kFrameSize(1280, 960);
const QString kDesk = camera(12, "Doc Stand", "", "1280x960", "desk");

GalleryModel *gallery(MainWidget *window)
{
    return child<MainToolBar_right>(window, "toolbarRight")->model();
}

QLabel *scanCount(MainWidget *window)
{
    return child<MainToolBar_MidRight>(window, "toolBarMidRight")->scanCountLabel();
}

// Gives null while no control menu is visible, so a caller can poll it until the pop-up opens. The
// visibility check keeps a closed menu that still exists from being taken for the open one.
ControlMenu *shownControlMenu()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<ControlMenu *>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

bool outlineNearDeskCorners(MainWidget *window)
{
    const QPolygonF outline = liveView(window)->view()->pageOutline();
    if (outline.size() != 4)
        return false;
    const auto shares = SimulatedDesk::defaultScript({}).corners;
    for (int i = 0; i < 4; ++i) {
        // The corners are fractions of the frame: a share of (0.1, 0.1) means pixel (128, 96).
        const QPointF expected(shares[std::size_t(i)].x() * kFrameSize.width(),
                               shares[std::size_t(i)].y() * kFrameSize.height());
        if (QLineF(outline.at(i), expected).length() > 0.01 * kFrameSize.width())
            return false;
    }
    return true;
}
} // namespace

// Each test opens a window through openOnDesk, drives it by key or button, and reads the result
// from the window, the gallery model and the toolbar label. The simulated cameras are shared by
// the tests and outlive each window.
class TestMainWidgetScan : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openOnDesk()
    {
        m_cameras->set({kDesk});
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        // The QTRY macros leave with a bare return on failure, which a function returning a value
        // can't contain, so the wait sits in a lambda. After a timeout the failure is recorded but
        // the window is still handed back.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!liveView(window.get())->getPixmap().isNull(), 10000); }();
        return window;
    }

private slots:
    void initTestCase()
    {
        // Qt needs this call when resources are linked in from a static library; it comes before
        // the first window is built.
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void stillPageIsScannedByItself()
    {
        auto window = openOnDesk();
        QVERIFY(!window->isScanning());
        QVERIFY(!scanCount(window.get()) || !scanCount(window.get())->isVisible());
        // The key goes to the viewport inside the view, so the test also covers its way from there
        // up to the scan shortcut.
        QTest::keyClick(liveView(window.get())->view()->viewport(), Qt::Key_S);
        QVERIFY(window->isScanning());
        QTRY_VERIFY(outlineNearDeskCorners(window.get()));

        GalleryModel *model = gallery(window.get());
        // No photo command has been sent yet, so a picture can only come from scan mode itself.
        QTRY_COMPARE(model->count(), 1);
        QVERIFY(model->isScan(0));
        const QImage scan = model->fullPicture(0);
        // On a scan 1000 pixels tall the tolerance allows 2 pixels of width.
        QVERIFY(std::abs(double(scan.width()) / scan.height() - PageStraightener::kA4) < 0.002);
        QVERIFY(!window->scanOriginal(model->keyAt(0)).isEmpty());
        QCOMPARE(window->scanCorners(model->keyAt(0)).size(), 4);
        QVERIFY(scanCount(window.get())->isVisible());
        QCOMPARE(scanCount(window.get())->text(), QStringLiteral("1"));

        // "拍照" while scanning: a scan at once, the same page or not.
        QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto");
        QTRY_COMPARE(model->count(), 2);
        QVERIFY(model->isScan(1));
        QCOMPARE(scanCount(window.get())->text(), QStringLiteral("2"));

        // S again: scan mode ends and the outline goes.
        QTest::keyClick(liveView(window.get())->view()->viewport(), Qt::Key_S);
        // Checked without waiting: the mode and the outline must both be gone when the key press
        // returns.
        QVERIFY(!window->isScanning());
        QVERIFY(liveView(window.get())->view()->pageOutline().isEmpty());
        // The photo button takes a plain photo again.
        QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto");
        QTRY_COMPARE(model->count(), 3);
        QVERIFY(!model->isScan(2));
        // The whole camera frame, not a straightened page, shows that the photo skipped the scan
        // path.
        QCOMPARE(model->fullPicture(2).size(), kFrameSize);
    }

    void controlMenuSwitchesScanAndEnhance()
    {
        auto window = openOnDesk();
        auto *toolbar = child<MainToolBar_MidRight>(window.get(), "toolBarMidRight");
        QPushButton *control = toolbar->findChild<QPushButton *>(QStringLiteral("pControl"));
        QVERIFY(control);
        control->click();
        ControlMenu *menu = nullptr;
        // The assignment runs again on each poll, so menu holds the visible pop-up once the wait
        // succeeds; the extra parentheses mark it as intended.
        QTRY_VERIFY((menu = shownControlMenu()));
        QVERIFY(menu->scanButton()->isEnabled());
        QVERIFY(!menu->scanButton()->isChecked());
        QVERIFY(!menu->enhanceButton()->isChecked());
        // Enhancing is switched on while scan mode is still off, so the two switches are shown to
        // work independently.
        menu->enhanceButton()->click();
        QVERIFY(window->scanEnhance());
        menu->scanButton()->click();
        QVERIFY(window->isScanning());
        QTRY_COMPARE(gallery(window.get())->count(), 1);
        menu->close();

        // Opened again, it shows the state.
        control->click();
        QTRY_VERIFY((menu = shownControlMenu()));
        QVERIFY(menu->scanButton()->isChecked());
        QVERIFY(menu->enhanceButton()->isChecked());
        menu->scanButton()->click();
        QVERIFY(!window->isScanning());
        menu->close();
    }
};

QTEST_MAIN(TestMainWidgetScan)
#include "tst_mainwidget_scan.moc"
