// The camera's own settings in the real window with the simulated cameras: the
// settings panel from the main menu changing the picture, mirror and flip on the
// live picture and on photos, the memory of two cameras across a restart, and
// the tip offering a document camera plugged in while another camera runs.
#include "mainwindowtesthelpers.h"

#include "app/usersettings.h"

#include "camera/cameracontrolsmodel.h"
#include "camera/cameramemory.h"
#include "camera/camerasettingspanel.h"
#include "camera/backends/simulatedcontrols.h"
#include "mainwindow/custompushbutton_4.h"
#include "gallery/maintoolbar_right.h"
#include "widgets/messagebox_tip.h"

#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <linux/videodev2.h>

using namespace MainWindowTest;

namespace {
const QString kDoc = QStringLiteral("/dev/video11");
const QString kWeb = QStringLiteral("/dev/video10");
const QString kDocUsbId = QStringLiteral("1bcf2289");
const QString kWebUsbId = QStringLiteral("046d0825");
const QString kDocCamera = camera(11, "USB Camera: Doc Stand", "1bcf2289", "1920x1080,1280x720");
const QString kWebcam = camera(10, "Integrated Webcam", "046d0825", "1280x720,1920x1080");

double meanGreen(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < image.height(); y += 4) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4)
            sum += qGreen(line[x]);
    }
    return double(sum) / ((image.height() + 3) / 4) / ((image.width() + 3) / 4);
}
} // namespace

class TestMainWidgetCameraSettings : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openLive(const QStringList &cameras)
    {
        m_cameras->set(cameras);
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        waitLive(window.get());
        return window;
    }
    static void waitLive(MainWidget *window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(window)->getPixmap().isNull(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->cameraControls()->isEmpty(), 60000);
    }
    static QObject *controlToolbar(MainWidget *window) { return child<QObject>(window, "toolBarMidRight"); }
    static void chooseCamera(MainWidget *window, int line)
    {
        menuLines(child<QWidget>(window, "menuDeviceList")).at(line)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->cameraControls()->isEmpty(), 60000);
    }
    static void chooseResolution(MainWidget *window, const QString &label)
    {
        QWidget *menu = child<QWidget>(window, "menuResolutionList");
        const int line = lineTexts(menu).indexOf(label);
        QVERIFY(line >= 0);
        menuLines(menu).at(line)->click();
    }
    // What the settings file holds for the camera with this USB id: the value, or
    // nothing when the control is not remembered.
    static QVariant rememberedControl(MainWidget *window, const QString &usbId, quint32 id)
    {
        QSettings settings(window->settingsPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Cameras"));
        for (const QString &key : settings.childGroups()) {
            if (!key.startsWith(usbId))
                continue;
            const QMap<quint32, qint32> controls = CameraMemory(window->settingsPath()).load(key).controls;
            return controls.contains(id) ? QVariant(controls.value(id)) : QVariant();
        }
        return QVariant();
    }

    static void setControl(MainWidget *window, const QString &device, quint32 id, qint32 value)
    {
        window->cameraControls()->setValue(id, value);
        qint32 held = INT_MIN;
        QTRY_VERIFY_WITH_TIMEOUT(SimulatedControls::get(device, id, &held) == 0 && held == value, 60000);
        // The window remembers a value once the camera has answered for it, a moment
        // after the camera holds it; a default is not remembered at all.
        const CameraControl *control = window->cameraControls()->control(id);
        QVERIFY(control);
        const QVariant expected = value == control->defaultValue ? QVariant() : QVariant(value);
        const QString usbId = device == kDoc ? kDocUsbId : kWebUsbId;
        QTRY_COMPARE_WITH_TIMEOUT(rememberedControl(window, usbId, id), expected, 60000);
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init()
    {
        resetGlobals();
        // Each case starts with cameras the program has never seen.
        QSettings(UserSettings::ensureFile(), QSettings::IniFormat).remove(QStringLiteral("Cameras"));
    }
    void cleanupTestCase() { m_cameras.reset(); }

    void panelFromTheMainMenuBrightensThePicture()
    {
        auto window = openLive({kWebcam});
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(child<QWidget>(child<QWidget>(window.get(), "toolbarLeft"), "pMenu"), Qt::LeftButton);
        QWidget *entry = child<QWidget>(child<QWidget>(window.get(), "menuMain"), "pCameraSettings");
        QTRY_VERIFY(entry->isVisible());
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CameraSettingsPanel *>(QApplication::activePopupWidget()));
        auto *panel = qobject_cast<CameraSettingsPanel *>(QApplication::activePopupWidget());
        QVERIFY(!child<QWidget>(window.get(), "menuMain")->isVisible());
        QVERIFY(window->rect().contains(window->mapFromGlobal(panel->geometry().topLeft())));
        QVERIFY(window->rect().contains(window->mapFromGlobal(panel->geometry().bottomRight())));

        const double before = meanGreen(liveView(window.get())->getPixmap());
        QSlider *brightness = panel->slider(V4L2_CID_BRIGHTNESS);
        QVERIFY(brightness && brightness->isEnabled());
        brightness->setValue(-60);
        QTRY_VERIFY_WITH_TIMEOUT(meanGreen(liveView(window.get())->getPixmap()) < before - 30, 60000);
        QCOMPARE(SimulatedControls::values(kWeb).brightness, -60);
        // A manual value the camera refuses (its automatic switch is on) springs back.
        QSlider *temperature = panel->slider(V4L2_CID_WHITE_BALANCE_TEMPERATURE);
        QVERIFY(!temperature->isEnabled());
        window->cameraControls()->setValue(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3000);
        QCOMPARE(temperature->value(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(temperature->value(), 4600, 60000);
        panel->close();
    }

    // The red corner mark moves to the other side of the screen, for an upright
    // webcam and for the document camera turned by its mounting angle.
    void mirrorAndFlipAsSeen_data()
    {
        QTest::addColumn<QString>("cameraLine");
        QTest::addColumn<bool>("startsLeft");
        QTest::newRow("webcam") << kWebcam << true;
        QTest::newRow("document camera") << kDocCamera << false; // turned: the mark stands top right
    }
    void mirrorAndFlipAsSeen()
    {
        QFETCH(QString, cameraLine);
        QFETCH(bool, startsLeft);
        auto window = openLive({cameraLine});
        const auto red = [&] { return redBlockCentre(window->grab().toImage()); };
        const int middleX = window->width() / 2;
        const int middleY = window->height() / 2;
        QTRY_VERIFY_WITH_TIMEOUT(red().x() >= 0 && (red().x() < middleX) == startsLeft, 60000);
        QVERIFY(red().y() < middleY);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_H);
        QVERIFY(window->cameraMirrored());
        QTRY_VERIFY_WITH_TIMEOUT(red().x() >= 0 && (red().x() < middleX) != startsLeft, 60000);
        QVERIFY(red().y() < middleY);

        QVERIFY(QMetaObject::invokeMethod(controlToolbar(window.get()), "flipToggled", Q_ARG(bool, true)));
        QTRY_VERIFY_WITH_TIMEOUT(red().y() > middleY, 60000);
        QVERIFY((red().x() < middleX) != startsLeft);

        // The photo is the picture as seen: shown at its angle, the mark is where
        // the screen had it.
        QVERIFY(QMetaObject::invokeMethod(controlToolbar(window.get()), "action_tackphoto"));
        QPixmap photo;
        int angle = -1;
        child<MainToolBar_right>(window.get(), "toolbarRight")->getPixmap(0, &photo, &angle);
        QVERIFY(!photo.isNull());
        const QImage seen = photo.toImage().transformed(QTransform().rotate(angle));
        const QPointF mark = redBlockCentre(seen);
        QVERIFY((mark.x() < seen.width() / 2) != startsLeft);
        QVERIFY(mark.y() > seen.height() / 2);

        // Off again: no copy is made of the frames, and the mark is back.
        QTest::keyClick(window.get(), Qt::Key_H);
        QTest::keyClick(window.get(), Qt::Key_V);
        QVERIFY(!window->cameraMirrored() && !window->cameraFlipped());
        QTRY_VERIFY_WITH_TIMEOUT(red().y() >= 0 && red().y() < middleY && (red().x() < middleX) == startsLeft, 60000);
    }

    // On the comparison page the selected picture pane is mirrored as it is
    // painted; the camera and its memory are left alone.
    void selectedPaneMirrors()
    {
        m_cameras->set({});
        MainWidget window(nullptr);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPixmap page(400, 300);
        page.fill(Qt::white);
        QPainter(&page).fillRect(QRect(0, 0, 60, 60), Qt::red);
        auto *right = child<MainToolBar_right>(&window, "toolbarRight");
        right->addItem(page, 0);
        QVERIFY(QMetaObject::invokeMethod(right, "displayImage", Q_ARG(bool, true), Q_ARG(int, 0)));
        QVERIFY(QMetaObject::invokeMethod(right, "enableContrast", Q_ARG(int, 0)));
        CustomPushButton_4 *pane = window.displayPanes().at(0);
        const auto red = [pane] { return redBlockCentre(pane->grab().toImage()); };
        QTRY_VERIFY(red().x() >= 0 && red().x() < pane->width() / 2);

        QTest::keyClick(&window, Qt::Key_H); // nothing selected: nothing mirrors
        QVERIFY(!pane->isMirrored());
        pane->setChecked(true);
        QTest::keyClick(&window, Qt::Key_H);
        QVERIFY(pane->isMirrored());
        QTRY_VERIFY(red().x() > pane->width() / 2 && red().y() < pane->height() / 2);
        QVERIFY(QMetaObject::invokeMethod(controlToolbar(&window), "flipToggled", Q_ARG(bool, true)));
        QTRY_VERIFY(red().x() > pane->width() / 2 && red().y() > pane->height() / 2);
        QVERIFY(!window.cameraMirrored() && !window.cameraFlipped());
        QSettings settings(window.settingsPath(), QSettings::IniFormat);
        QVERIFY(!settings.childGroups().contains(QStringLiteral("Cameras")));
    }

    void twoCamerasRememberedAcrossARestart()
    {
        {
            auto window = openLive({kWebcam, kDocCamera});
            QCOMPARE(window->currentDevice(), kDoc);
            chooseResolution(window.get(), QStringLiteral("1280x720(100W)"));
            QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1280, 720), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!window->cameraControls()->isEmpty(), 60000);
            QVERIFY(QMetaObject::invokeMethod(controlToolbar(window.get()), "mirrorToggled", Q_ARG(bool, true)));
            setControl(window.get(), kDoc, V4L2_CID_BRIGHTNESS, -40);
            setControl(window.get(), kDoc, V4L2_CID_FOCUS_AUTO, 0);
            setControl(window.get(), kDoc, V4L2_CID_FOCUS_ABSOLUTE, 200);

            chooseCamera(window.get(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1280, 720), 60000);
            QVERIFY(!window->cameraMirrored());
            chooseResolution(window.get(), QStringLiteral("1920x1080(200W)"));
            QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1920, 1080), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!window->cameraControls()->isEmpty(), 60000);
            QVERIFY(QMetaObject::invokeMethod(controlToolbar(window.get()), "flipToggled", Q_ARG(bool, true)));
            setControl(window.get(), kWeb, V4L2_CID_CONTRAST, 80);
            // Touched and put back: the default is not remembered as a change.
            setControl(window.get(), kWeb, V4L2_CID_BRIGHTNESS, 10);
            setControl(window.get(), kWeb, V4L2_CID_BRIGHTNESS, 0);
        }

        // The next lesson: the document camera opens as it was left...
        auto window = openLive({kWebcam, kDocCamera});
        QCOMPARE(window->currentDevice(), kDoc);
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1280, 720), 60000);
        QCOMPARE(checkedStates(child<QWidget>(window.get(), "menuResolutionList")), (QList<bool>{false, true}));
        QVERIFY(window->cameraMirrored());
        QVERIFY(!window->cameraFlipped());
        const SimulatedControls::Values doc = SimulatedControls::values(kDoc);
        QCOMPARE(doc.brightness, -40);
        QCOMPARE(doc.autoFocus, false);
        QCOMPARE(doc.focus, 200);
        QCOMPARE(window->cameraControls()->control(V4L2_CID_FOCUS_ABSOLUTE)->value, 200);

        // ...and the webcam with its own settings.
        chooseCamera(window.get(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(liveView(window.get())->getPixmap().size(), QSize(1920, 1080), 60000);
        QVERIFY(!window->cameraMirrored());
        QVERIFY(window->cameraFlipped());
        const SimulatedControls::Values web = SimulatedControls::values(kWeb);
        QCOMPARE(web.contrast, 80);
        QCOMPARE(web.brightness, 0);
        QVERIFY(web.autoFocus);
        QVERIFY(!window->cameraControls()->changedValues().contains(V4L2_CID_BRIGHTNESS));

        // "恢复默认" forgets the changed values for the next lesson too.
        window->cameraControls()->restoreDefaults();
        QTRY_VERIFY_WITH_TIMEOUT(SimulatedControls::values(kWeb).contrast == 50, 60000);
        QSettings settings(window->settingsPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Cameras"));
        int remembered = 0;
        for (const QString &key : settings.allKeys())
            remembered += key.contains(QLatin1String("controls")) ? 1 : 0;
        QCOMPARE(remembered, 3); // the document camera's three values alone
    }

    void documentCameraPluggedWhileAnotherRuns()
    {
        auto window = openLive({kWebcam});
        MessageBox_Tip *tip = window->documentCameraTip();
        QVERIFY(!tip->isVisible());
        m_cameras->set({kWebcam, kDocCamera});
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 60000);
        QCOMPARE(tip->textLabel()->text(), QStringLiteral("检测到展台摄像头，点击切换"));
        QCOMPARE(tip->timer()->interval(), MainWidget::kDocumentCameraTipMs);
        QCOMPARE(window->currentDevice(), kWeb); // nothing switches by itself
        const QRect onScreen = QRect(tip->mapTo(window.get(), QPoint()), tip->size());
        QVERIFY(window->rect().contains(onScreen));

        QTest::mouseClick(tip, Qt::LeftButton);
        QVERIFY(!tip->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(window->currentDevice(), kDoc, 60000);
        QTRY_COMPARE(checkedStates(child<QWidget>(window.get(), "menuDeviceList")), (QList<bool>{false, true}));
        QTRY_COMPARE_WITH_TIMEOUT(e_defaultAngle, 90, 60000);

        // Unplugged and plugged again while the document camera itself runs: no tip.
        m_cameras->set({kDocCamera});
        QTest::qWait(700); // two polls of the watcher
        m_cameras->set({kDocCamera, kWebcam});
        QTest::qWait(700);
        QVERIFY(!tip->isVisible());
    }
};

QTEST_MAIN(TestMainWidgetCameraSettings)
#include "tst_mainwidget_camerasettings.moc"
