// The comparison page: panes added and removed with the lone-pane rules, frames
// reaching the camera pane, ending the comparison, a gallery picture on the live
// page, and the view commands on the selected pane.
#include "mainwindowtesthelpers.h"

#include "mainwindow/custompushbutton_4.h"
#include "gallery/maintoolbar_right.h"
#include "mainwindow/customwidget.h"

using namespace MainWindowTest;

namespace {
QPixmap picture(QSize size, QColor colour)
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}
} // namespace

class TestMainWidgetPanes : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    static MainToolBar_right *rightToolbar(MainWidget *w) { return child<MainToolBar_right>(w, "toolbarRight"); }
    static bool display(MainWidget *w, bool show, int id)
    {
        return QMetaObject::invokeMethod(rightToolbar(w), "displayImage", Q_ARG(bool, show), Q_ARG(int, id));
    }
    static QStringList paneKinds(MainWidget *w)
    {
        QStringList kinds;
        for (CustomPushButton_4 *pane : w->displayPanes()) {
            if (pane->property("USE_CAMERA").toString() == "true")
                kinds << "camera";
            else if (pane->property("IS_NULL").toString() == "true")
                kinds << "empty";
            else
                kinds << QString::number(pane->property("ID").toInt());
        }
        return kinds;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void comparisonFromTheCamera()
    {
        m_cameras->set({camera(10, "Doc", "1bcf2289", "1280x720")});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        QCOMPARE(liveView(&window)->getRotateAngle(), 90);
        QVERIFY(QMetaObject::invokeMethod(rightToolbar(&window), "enableContrast", Q_ARG(int, -1)));
        QVERIFY(onComparisonPage(&window));
        QVERIFY(window.contrastOverlay()->isVisible());
        QCOMPARE(paneKinds(&window), (QStringList{"camera", "empty"}));
        QVERIFY(e_Checkable);
        // Frames go to the camera pane (a pane with a picture becomes selectable).
        QTRY_VERIFY_WITH_TIMEOUT(window.displayPanes().at(0)->isCheckable(), 60000);
        QVERIFY(!window.displayPanes().at(1)->isCheckable());
        // Panes sit in the grid at the fixed size of half the page.
        QCOMPARE(window.displayPanes().at(0)->size(), window.displayPanes().at(1)->size());
        QVERIFY(window.displayPanes().at(1)->x() > window.displayPanes().at(0)->x());

        // The camera pane paints the mounting angle itself: it starts at the user's
        // turn (0), and restoring brings it back there, as the live page shows it.
        CustomPushButton_4 *cameraPane = window.displayPanes().at(0);
        QCOMPARE(cameraPane->getRotateAngle(), 0);
        cameraPane->setChecked(true);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "rightRotate"));
        QCOMPARE(cameraPane->getRotateAngle(), 90);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "restoreRotate"));
        QCOMPARE(cameraPane->getRotateAngle(), e_rotation);

        // Ending removes panes and strokes and returns to the live page.
        QVERIFY(QMetaObject::invokeMethod(rightToolbar(&window), "cancelContrast"));
        QVERIFY(!onComparisonPage(&window));
        QVERIFY(!window.contrastOverlay()->isVisible());
        QVERIFY(window.displayPanes().isEmpty());
        QVERIFY(e_Checkable);
    }

    // The empty pane's prompt is painted at the window's size and stretched into the
    // pane, so its text is as large relative to the pane as the status text is to
    // the window (about 21 rows of text on a 1920x1080 screen, not 48).
    void emptyPanePromptIsScaledWithThePane()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        QVERIFY(QMetaObject::invokeMethod(rightToolbar(&window), "enableContrast", Q_ARG(int, -1)));
        QCOMPARE(paneKinds(&window), (QStringList{"camera", "empty"}));
        CustomPushButton_4 *empty = window.displayPanes().at(1);
        QTRY_VERIFY(empty->isVisible() && empty->width() > 100);
        const QImage shown = empty->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int textRows = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (qGreen(shown.pixel(x, y)) > 60) {
                    ++textRows;
                    break;
                }
            }
        }
        const double expected = 50.0 * PublicFunction::getScaling() * empty->height() / window.height();
        QVERIFY2(textRows > expected * 0.6 && textRows < expected * 1.4,
                 qPrintable(QStringLiteral("%1 rows of text, about %2 expected").arg(textRows).arg(expected)));
    }

    void picturesFillPanesUpToFour()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        for (int i = 0; i < 4; ++i)
            rightToolbar(&window)->addItem(picture(QSize(400, 300), QColor::fromHsv(i * 60, 255, 255)), 0);
        QVERIFY(display(&window, true, 0)); // shown on the live page first
        QVERIFY(QMetaObject::invokeMethod(rightToolbar(&window), "enableContrast", Q_ARG(int, 0)));
        QCOMPARE(paneKinds(&window), (QStringList{"0", "empty"}));
        QVERIFY(display(&window, true, 1));
        QCOMPARE(paneKinds(&window), (QStringList{"0", "1"}));
        QVERIFY(display(&window, true, 2));
        QVERIFY(e_Checkable);
        QVERIFY(display(&window, true, 3));
        QCOMPARE(paneKinds(&window), (QStringList{"0", "1", "2", "3"}));
        QVERIFY(!e_Checkable);
        const QList<CustomPushButton_4 *> panes = window.displayPanes();
        QVERIFY(panes.at(2)->y() > panes.at(0)->y());
        QCOMPARE(panes.at(2)->x(), panes.at(0)->x());

        // Un-ticking: a picture left alone gets an empty partner.
        QVERIFY(display(&window, false, 3));
        QVERIFY(e_Checkable);
        QVERIFY(display(&window, false, 2));
        QVERIFY(display(&window, false, 1));
        QCOMPARE(paneKinds(&window), (QStringList{"0", "empty"}));
        // The last picture beside an empty pane: both go, the page shows its prompt.
        QVERIFY(display(&window, false, 0));
        QVERIFY(window.displayPanes().isEmpty());
        QCOMPARE(child<CustomWidget>(&window, "sWidget2")->text(), QStringLiteral("选择图片或者摄像头"));
        // An id no pane has removes nothing.
        QVERIFY(display(&window, true, 1));
        QVERIFY(display(&window, false, 7));
        QCOMPARE(paneKinds(&window), (QStringList{"1", "empty"}));
    }

    void selectedPaneTurnsAndZooms()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        rightToolbar(&window)->addItem(picture(QSize(400, 300), Qt::red), 90);
        QVERIFY(display(&window, true, 0));
        QVERIFY(QMetaObject::invokeMethod(rightToolbar(&window), "enableContrast", Q_ARG(int, 0)));
        CustomPushButton_4 *pane = window.displayPanes().at(0);
        auto *control = child<QObject>(&window, "toolBarMidRight");
        // Nothing is selected yet: nothing turns.
        QVERIFY(QMetaObject::invokeMethod(control, "rightRotate"));
        QCOMPARE(pane->getRotateAngle(), liveView(&window)->getRotateAngle());
        const int start = pane->getRotateAngle();
        pane->setChecked(true);
        QVERIFY(QMetaObject::invokeMethod(control, "rightRotate"));
        QCOMPARE(pane->getRotateAngle(), start + 90);
        QPixmap stored;
        int angle = 0;
        rightToolbar(&window)->getPixmap(0, &stored, &angle);
        QCOMPARE(angle, start + 90);
        QVERIFY(QMetaObject::invokeMethod(control, "restoreRotate"));
        QCOMPARE(pane->getRotateAngle(), start);
        QVERIFY(QMetaObject::invokeMethod(control, "zoomIn"));
        QCOMPARE(pane->getZoomStep(), 1);
        QVERIFY(QMetaObject::invokeMethod(control, "restoreScale"));
        QCOMPARE(pane->getZoomStep(), 0);
    }

    // Frozen, a photo shown and put away: coming back to the camera shows its
    // picture (held still, the switch still on freeze), never a status picture.
    void frozenCameraComesBackAfterAPhoto()
    {
        m_cameras->set({camera(10, "Webcam", "", "1280x720")});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        e_FreezeFrame = true;
        rightToolbar(&window)->addItem(picture(QSize(640, 480), Qt::blue), 0);
        QVERIFY(display(&window, true, 0));
        QVERIFY(display(&window, false, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        QCOMPARE(shownStatusText(&window), QString());
        // Held: further frames do not replace it.
        const QImage held = liveView(&window)->getPixmap().toImage();
        QTest::qWait(300);
        QCOMPARE(liveView(&window)->getPixmap().toImage(), held);
        QVERIFY(e_FreezeFrame);
    }

    void galleryPictureOnTheLivePage()
    {
        m_cameras->set({camera(10, "Webcam", "", "1280x720")});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        rightToolbar(&window)->addItem(picture(QSize(640, 480), Qt::blue), 0);
        QVERIFY(display(&window, true, 0));
        QCOMPARE(liveView(&window)->property("USE_CAMERA").toString(), QStringLiteral("false"));
        QCOMPARE(liveView(&window)->property("BIND_PIXMAP_ID").toInt(), 0);
        QCOMPARE(rightToolbar(&window)->getCameraDisplayBindId(), 0);
        // The camera is stopped: the photo button goes grey, no frame replaces the picture.
        auto *photo = child<QAbstractButton>(child<QWidget>(&window, "toolBarMidRight"), "pTackPhoto");
        QTRY_VERIFY(!photo->isEnabled());

        // Un-ticking returns to the camera.
        QVERIFY(display(&window, false, 0));
        QCOMPARE(liveView(&window)->property("USE_CAMERA").toString(), QStringLiteral("true"));
        QCOMPARE(liveView(&window)->property("BIND_PIXMAP_ID").toInt(), -1);
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        QTRY_VERIFY(photo->isEnabled());
    }

    void rotationPixmapFitsAndCentres()
    {
        MainWidget window(nullptr);
        const QPixmap turned =
            window.getRotationPixmap(picture(QSize(4000, 3000), Qt::white), QSize(1920, 1080), 90, Qt::black);
        QCOMPARE(turned.size(), QSize(1920, 1080));
        const QImage image = turned.toImage();
        // 3000 x 4000 scaled by 0.27 to 810 x 1080, centred: columns 555 to 1364 are white.
        QCOMPARE(QColor(image.pixel(554, 540)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(556, 540)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(1363, 540)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(1366, 540)), QColor(Qt::black));
    }
};

QTEST_MAIN(TestMainWidgetPanes)
#include "tst_mainwidget_panes.moc"
