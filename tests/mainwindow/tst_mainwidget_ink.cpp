// What the teacher sees is what is kept: a photo is the picture on screen while
// the camera picture stands still (frozen, or held by the pen), the newest frame
// otherwise. The simulated page stamps a frame counter, so frames differ.
#include "mainwindowtesthelpers.h"

#include "camera/getcameraframeworker.h"
#include "canvas/toolbar/maintoolbar_midleft.h"
#include "widgets/custompushbutton_1.h"
#include "gallery/maintoolbar_right.h"

using namespace MainWindowTest;

namespace {
const QString kWebcam = camera(11, "Integrated Webcam", "046d0825", "1280x720");
}

class TestMainWidgetInk : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openLive()
    {
        m_cameras->set({kWebcam});
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!liveView(window.get())->getPixmap().isNull(), 10000); }();
        return window;
    }
    static QPixmap photo(MainWidget *window, int id)
    {
        QPixmap picture;
        int angle = 0;
        child<MainToolBar_right>(window, "toolbarRight")->getPixmap(id, &picture, &angle);
        return picture;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanup() { e_FreezeFrame = false; }
    void cleanupTestCase() { m_cameras.reset(); }

    void photoIsThePictureOnScreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("定格") << "freeze";
        QTest::newRow("pen holds the picture") << "pen";
    }
    void photoIsThePictureOnScreen()
    {
        QFETCH(QString, how);
        auto window = openLive();
        if (how == "freeze")
            e_FreezeFrame = true;
        else if (how == "pen")
            child<MainToolBar_MidLeft>(window.get(), "toolBarMidLeft")->penButton()->click();
        QTest::qWait(50); // frames already queued may still land
        const QImage shown = liveView(window.get())->getPixmap().toImage();
        GetCameraFrameWorker *worker = window->captureWorker();
        // The camera has moved on since: its newest frame is another one.
        QTRY_VERIFY_WITH_TIMEOUT(differingPixels(worker->getCurrentFrame().toImage(), shown) > 0, 5000);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto"));
        const QImage taken = photo(window.get(), 0).toImage();
        QVERIFY(!taken.isNull());
        QCOMPARE(differingPixels(taken, shown), 0);
    }
};

QTEST_MAIN(TestMainWidgetInk)
#include "tst_mainwidget_ink.moc"
