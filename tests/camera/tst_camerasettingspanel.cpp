// The camera settings pop-up at 1920x1080 (S = 1) and 3840x2160 (S = 2): sizes
// and touch-sized sliders, every text fitting its widget, a slider that springs
// back when the camera refuses, the automatic switches, "恢复默认", and closing
// on a press outside like the other pop-ups.
#include "app/publicfunction.h"
#include "camera/cameracontrolsmodel.h"
#include "camera/camerasettingspanel.h"
#include "camera/backends/simulatedcontrols.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include <linux/videodev2.h>

namespace {
// Drives the settings pop-up through its model, with the simulated device supplying the list of
// controls. A slider, switch or button changes the model, which announces the wish through
// valueRequested. The test then plays the camera by calling onControlApplied itself. Each test
// starts with a new model and opens the panel when it needs it, which lets a test change the model
// first.
const QString kDevice = QStringLiteral("/dev/video41");

int scale()
{
    return int(PublicFunction::getScaling());
}
} // namespace

class TestCameraSettingsPanel : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<CameraControlsModel> m_model;
    // Turns null by itself when the panel is deleted, which the last test waits for.
    QPointer<CameraSettingsPanel> m_panel;

    void openPanel()
    {
        m_panel = new CameraSettingsPanel(m_model.get());
        // The distance from the screen corner leaves room for a press above and to the left of the
        // panel.
        m_panel->move(S(100), S(100));
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel));
    }

private slots:
    void init()
    {
        SimulatedControls::powerOn(kDevice);
        m_model = std::make_unique<CameraControlsModel>();
        m_model->setControls(SimulatedControls::controls(kDevice));
    }
    void cleanup()
    {
        // The panel was given a plain pointer to the model, so it has to go first. If it has
        // already deleted itself, this deletes null, which does nothing.
        delete m_panel;
        m_model.reset();
    }

    void sizedForTouchAtTheScreenScale()
    {
        openPanel();
        const int s = scale();
        QCOMPARE(m_panel->width(), CameraSettingsPanel::widthFor(s));
        // The line above only ties the panel to widthFor(). This one pins the number: 502 pixels
        // at S = 1 and 1004 at S = 2.
        QCOMPARE(m_panel->width(), 502 * s);
        // On a screen 1080 high at S = 1 the panel may take up to 880 pixels.
        QVERIFY(m_panel->height() <= QGuiApplication::primaryScreen()->geometry().height() - 200 * s);
        const QList<quint32> sliders{V4L2_CID_BRIGHTNESS, V4L2_CID_CONTRAST, V4L2_CID_WHITE_BALANCE_TEMPERATURE,
                                     V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_FOCUS_ABSOLUTE};
        for (const quint32 id : sliders) {
            QSlider *slider = m_panel->slider(id);
            QVERIFY(slider);
            QVERIFY(slider->height() >= 40 * s);
            // A slider's geometry is relative to its parent, so the parent's position is added to
            // get panel coordinates. This fits sliders nested exactly one level below the panel.
            QVERIFY(m_panel->rect().contains(slider->geometry().translated(slider->parentWidget()->pos())));
        }
        for (const quint32 id : {V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CID_EXPOSURE_AUTO, V4L2_CID_FOCUS_AUTO})
            QVERIFY(m_panel->automaticSwitch(id));
        QVERIFY(m_panel->choice(V4L2_CID_POWER_LINE_FREQUENCY, 1)->isChecked());
        QVERIFY(!m_panel->choice(V4L2_CID_POWER_LINE_FREQUENCY, 2)->isChecked());
        // Every word fits its label or button, at this scale.
        for (QLabel *label : m_panel->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(label->text()));
        }
        for (QAbstractButton *button : m_panel->findChildren<QAbstractButton *>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width(),
                     qPrintable(button->text()));
    }

    void sliderFollowsTheCamera()
    {
        openPanel();
        QSignalSpy requested(m_model.get(), &CameraControlsModel::valueRequested);
        QSlider *brightness = m_panel->slider(V4L2_CID_BRIGHTNESS);
        QCOMPARE(brightness->value(), 0);
        // Setting the value from code sends valueChanged just as dragging does, so it stands in
        // for the user's finger.
        brightness->setValue(30);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(1).toInt(), 30);
        // The camera refuses: the slider goes back to what the camera holds.
        m_model->onControlApplied(V4L2_CID_BRIGHTNESS, 30, 0, EBUSY);
        QCOMPARE(brightness->value(), 0);
        QCOMPARE(requested.size(), 1); // going back asks the camera for nothing

        // Manual values are locked while their automatic switch is on.
        QSlider *temperature = m_panel->slider(V4L2_CID_WHITE_BALANCE_TEMPERATURE);
        QAbstractButton *automatic = m_panel->automaticSwitch(V4L2_CID_AUTO_WHITE_BALANCE);
        QVERIFY(automatic->isChecked());
        QVERIFY(!temperature->isEnabled());
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(!automatic->isChecked());
        // The slider unlocks as soon as the switch is turned off, before any answer from the
        // camera has been passed in.
        QVERIFY(temperature->isEnabled());
        QCOMPARE(requested.last().at(0).toUInt(), quint32(V4L2_CID_AUTO_WHITE_BALANCE));
        QCOMPARE(requested.last().at(1).toInt(), 0);

        QTest::mouseClick(m_panel->choice(V4L2_CID_POWER_LINE_FREQUENCY, 2), Qt::LeftButton);
        QCOMPARE(requested.last().at(0).toUInt(), quint32(V4L2_CID_POWER_LINE_FREQUENCY));
        QCOMPARE(requested.last().at(1).toInt(), 2);
    }

    void restoreDefaultsAndNoControls()
    {
        // Set before the panel exists, so the panel has to read the model's current values when it
        // is built and not only follow later changes.
        m_model->setValue(V4L2_CID_BRIGHTNESS, 40);
        openPanel();
        QCOMPARE(m_panel->slider(V4L2_CID_BRIGHTNESS)->value(), 40);
        QTest::mouseClick(m_panel->restoreButton(), Qt::LeftButton);
        QCOMPARE(m_panel->slider(V4L2_CID_BRIGHTNESS)->value(), 0);

        // The camera closes: the panel says there is nothing to set.
        m_model->clear();
        // Clearing the model removes the sliders while the panel stays open, so a slider pointer
        // fetched earlier must not be used after this.
        QVERIFY(!m_panel->slider(V4L2_CID_BRIGHTNESS));
        QLabel *none = m_panel->findChild<QLabel *>(QStringLiteral("label_noControls"));
        QVERIFY(none && none->isVisible());
        QVERIFY(!m_panel->restoreButton()->isEnabled());
    }

    void closesOnAPressOutside()
    {
        QWidget window;
        // Covers the whole screen, so the press outside the panel still lands on a window of this
        // program.
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        openPanel();
        // Qt sends a press outside to the active pop-up, so the click must wait until the panel
        // has become that.
        QTRY_VERIFY(QApplication::activePopupWidget() == m_panel);
        // The point is relative to the panel. With the panel at 100, an offset of -50 hits the
        // screen at 50, outside the panel but inside the window.
        QTest::mouseClick(m_panel, Qt::LeftButton, {}, QPoint(-S(50), -S(50)));
        QTRY_VERIFY(m_panel.isNull()); // closed and deleted itself
    }
};

QTEST_MAIN(TestCameraSettingsPanel)
#include "tst_camerasettingspanel.moc"
