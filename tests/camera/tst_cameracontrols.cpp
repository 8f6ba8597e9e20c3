// Camera controls from the driver seam up to the model: the simulated camera's
// control table (query, set, out of range, refused), the capture side setting
// values between frames, the picture the controls change, and the model that
// sends the teacher's values and takes the camera's answers.
#include "camera/cameracontrolsession.h"
#include "camera/cameracontrolsmodel.h"
#include "camera/getcameraframeworker.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/simulatedcontrols.h"
#include "camera/backends/simulatedframesource.h"
#include "camera/backends/simulatedv4l2device.h"
#include "camera/simulatedcameras.h"

#include <QtTest>

#include <opencv2/core.hpp>

namespace {

// The simulated control values are kept under this name, outside the device and source objects, so
// a value set in one place is seen by the others.
const QString kDevice = QStringLiteral("/dev/video40");

SimulatedCamera simulatedCamera()
{
    SimulatedCamera camera;
    camera.deviceName = kDevice;
    camera.description = QStringLiteral("USB Camera: Doc Stand");
    camera.usbId = QStringLiteral("1bcf2289");
    camera.frameSizes = {QSize(640, 480)};
    return camera;
}

// Returns 0 on success, else the errno of the refusal. Clearing errno first keeps an error of an
// earlier call from being taken for this one.
int setControl(V4l2Device &device, quint32 id, qint32 value)
{
    v4l2_control control{};
    control.id = id;
    control.value = value;
    errno = 0;
    return device.setControl(control) == 0 ? 0 : errno;
}

// INT_MIN marks a failed read. It lies outside the ranges tested here, so it cannot be mistaken
// for a held value.
qint32 getControl(V4l2Device &device, quint32 id)
{
    v4l2_control control{};
    control.id = id;
    return device.getControl(control) == 0 ? control.value : INT_MIN;
}

// The pointer leads into the list, so it is good only while that list lives unchanged. It is null
// when the id is not listed.
const CameraControl *findIn(const CameraControlList &list, quint32 id)
{
    for (const CameraControl &c : list) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

double meanOf(const cv::Mat &frame, int channel)
{
    return cv::mean(frame)[channel];
}

// Mean difference between horizontal neighbours in the green channel. Blur lowers it because thin
// strokes lose depth: pixels 200, 10, 200 give 190, while the smeared 150, 110, 150 give 40.
double sharpness(const cv::Mat &frame)
{
    cv::Mat grey;
    cv::extractChannel(frame, grey, 1);
    cv::Mat dx;
    // Both ranges are one column narrower than the picture and shifted by one, so each pixel is
    // compared with its right neighbour.
    cv::absdiff(grey.colRange(1, grey.cols), grey.colRange(0, grey.cols - 1), dx);
    return cv::mean(dx)[0];
}

// A device that knows no control requests, as a camera without controls.
class BareDevice : public V4l2Device
{
public:
    bool open(const QString &) override { return true; }
    void close() override {}
    int enumFormat(v4l2_fmtdesc &) override { return -1; }
    int enumFrameSizes(v4l2_frmsizeenum &) override { return -1; }
};

} // namespace

class TestCameraControls : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs this before each test function and each data row, so no row sees the values a former
    // one set.
    void init() { SimulatedControls::powerOn(kDevice); }

    // What the driver answers to one request after an optional earlier one.
    void setTable_data()
    {
        QTest::addColumn<quint32>("priorId");
        QTest::addColumn<qint32>("priorValue");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint32>("held");
        // Zero stands for "no earlier request"; setTable then skips that step.
        const quint32 none = 0;
        QTest::newRow("brightness in range") << none << 0 << quint32(V4L2_CID_BRIGHTNESS) << 30 << 0 << 30;
        QTest::newRow("brightness lowest") << none << 0 << quint32(V4L2_CID_BRIGHTNESS) << -64 << 0 << -64;
        // One above the maximum of 64 is refused, not clamped, and the value stays at 0.
        QTest::newRow("brightness above range") << none << 0 << quint32(V4L2_CID_BRIGHTNESS) << 65 << ERANGE << 0;
        QTest::newRow("contrast below range") << none << 0 << quint32(V4L2_CID_CONTRAST) << -1 << ERANGE << 50;
        // Automatic white balance is on after power-on, so the manual value is refused and 4600
        // stays.
        QTest::newRow("temperature while automatic")
            << none << 0 << quint32(V4L2_CID_WHITE_BALANCE_TEMPERATURE) << 3000 << EBUSY << 4600;
        // With automatic off the value is taken, but laid on the step grid: 3004 is 20.4 steps of
        // 10 above 2800, which becomes 20 steps, hence 3000.
        QTest::newRow("temperature once automatic is off") << quint32(V4L2_CID_AUTO_WHITE_BALANCE) << 0
                                                           << quint32(V4L2_CID_WHITE_BALANCE_TEMPERATURE) << 3004
                                                           << 0 << 3000;
        QTest::newRow("exposure while automatic")
            << none << 0 << quint32(V4L2_CID_EXPOSURE_ABSOLUTE) << 500 << EBUSY << 250;
        QTest::newRow("exposure in manual mode") << quint32(V4L2_CID_EXPOSURE_AUTO) << qint32(V4L2_EXPOSURE_MANUAL)
                                                 << quint32(V4L2_CID_EXPOSURE_ABSOLUTE) << 500 << 0 << 500;
        // The camera's menu has manual and aperture priority only. Another mode is an invalid
        // value, not one out of range, and the mode in force stays.
        QTest::newRow("exposure mode the camera skips")
            << none << 0 << quint32(V4L2_CID_EXPOSURE_AUTO) << qint32(V4L2_EXPOSURE_AUTO) << EINVAL
            << qint32(V4L2_EXPOSURE_APERTURE_PRIORITY);
        QTest::newRow("focus while automatic") << none << 0 << quint32(V4L2_CID_FOCUS_ABSOLUTE) << 50 << EBUSY << 0;
        QTest::newRow("power line 60 Hz") << none << 0 << quint32(V4L2_CID_POWER_LINE_FREQUENCY) << 2 << 0 << 2;
        // Reading an unknown control fails as well, so the helper's INT_MIN is expected.
        QTest::newRow("control the camera lacks") << none << 0 << quint32(V4L2_CID_HUE) << 1 << EINVAL << INT_MIN;
    }
    void setTable()
    {
        QFETCH(quint32, priorId);
        QFETCH(qint32, priorValue);
        QFETCH(quint32, id);
        QFETCH(qint32, value);
        QFETCH(int, error);
        QFETCH(qint32, held);
        SimulatedV4l2Device device(simulatedCamera());
        QVERIFY(device.open(kDevice));
        // The earlier request must itself succeed, or the row would test the wrong starting state.
        if (priorId)
            QCOMPARE(setControl(device, priorId, priorValue), 0);
        QCOMPARE(setControl(device, id, value), error);
        QCOMPARE(getControl(device, id), held);
    }

    void queryListsOnlyWhatTheCameraOffers()
    {
        SimulatedV4l2Device device(simulatedCamera());
        QVERIFY(device.open(kDevice));
        const CameraControlList listed = CameraControlSession::listControls(device);
        QList<quint32> ids;
        for (const CameraControl &c : listed)
            ids << c.id;
        // The comparison covers the order too. It is not numeric: the power line id is lower than
        // the exposure ids, yet it comes last.
        QCOMPARE(ids, (QList<quint32>{V4L2_CID_BRIGHTNESS, V4L2_CID_CONTRAST, V4L2_CID_AUTO_WHITE_BALANCE,
                                      V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_EXPOSURE_AUTO,
                                      V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_FOCUS_AUTO, V4L2_CID_FOCUS_ABSOLUTE,
                                      V4L2_CID_POWER_LINE_FREQUENCY}));
        // The pointers below are used without a null check because the id list just compared
        // contains each of them.
        const CameraControl *temperature = findIn(listed, V4L2_CID_WHITE_BALANCE_TEMPERATURE);
        QCOMPARE(temperature->minimum, 2800);
        QCOMPARE(temperature->maximum, 6500);
        QCOMPARE(temperature->step, 10);
        QCOMPARE(temperature->defaultValue, 4600);
        QVERIFY(temperature->inactive);
        const CameraControl *exposure = findIn(listed, V4L2_CID_EXPOSURE_AUTO);
        QCOMPARE(exposure->kind, CameraControl::Kind::Menu);
        QCOMPARE(exposure->menu.size(), 2); // the skipped entries are not listed
        // A menu entry's index is the V4L2 value, not its position: manual, at position 0, has
        // index 1.
        QCOMPARE(exposure->menu.at(0).index, qint32(V4L2_EXPOSURE_MANUAL));
        QCOMPARE(findIn(listed, V4L2_CID_FOCUS_AUTO)->kind, CameraControl::Kind::Boolean);

        QCOMPARE(setControl(device, V4L2_CID_AUTO_WHITE_BALANCE, 0), 0);
        // The inactive flag is a snapshot, so the controls are listed again after the switch. The
        // temporary list lives until the end of this statement, long enough for the pointer into
        // it.
        QVERIFY(!findIn(CameraControlSession::listControls(device), V4L2_CID_WHITE_BALANCE_TEMPERATURE)->inactive);

        BareDevice bare;
        QVERIFY(CameraControlSession::listControls(bare).isEmpty());
    }

    // The simulated page as each control makes it look, against the untouched page.
    void controlsChangeThePicture_data()
    {
        // ids and values are parallel lists applied in order. An automatic switch therefore stands
        // before the manual value that depends on it, which would be refused with EBUSY otherwise.
        QTest::addColumn<QList<quint32>>("ids");
        QTest::addColumn<QList<qint32>>("values");
        QTest::addColumn<QString>("effect");
        QTest::newRow("brightness down") << QList<quint32>{V4L2_CID_BRIGHTNESS} << QList<qint32>{-60}
                                         << QStringLiteral("darker");
        QTest::newRow("contrast down") << QList<quint32>{V4L2_CID_CONTRAST} << QList<qint32>{10}
                                       << QStringLiteral("darker"); // white paper moves towards grey
        QTest::newRow("short exposure")
            << QList<quint32>{V4L2_CID_EXPOSURE_AUTO, V4L2_CID_EXPOSURE_ABSOLUTE}
            << QList<qint32>{V4L2_EXPOSURE_MANUAL, 60} << QStringLiteral("darker");
        QTest::newRow("low colour temperature")
            << QList<quint32>{V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CID_WHITE_BALANCE_TEMPERATURE}
            << QList<qint32>{0, 2800} << QStringLiteral("bluer");
        QTest::newRow("focus off the page") << QList<quint32>{V4L2_CID_FOCUS_AUTO, V4L2_CID_FOCUS_ABSOLUTE}
                                            << QList<qint32>{0, 250} << QStringLiteral("blurred");
        // The counterpart to the blurred row: turning automatic focus off must not change the
        // picture by itself.
        QTest::newRow("manual focus on the page")
            << QList<quint32>{V4L2_CID_FOCUS_AUTO, V4L2_CID_FOCUS_ABSOLUTE}
            << QList<qint32>{0, SimulatedControls::kSharpFocus} << QStringLiteral("same");
    }
    void controlsChangeThePicture()
    {
        QFETCH(QList<quint32>, ids);
        QFETCH(QList<qint32>, values);
        QFETCH(QString, effect);
        SimulatedFrameSource source(simulatedCamera());
        QVERIFY(source.open(kDevice));
        cv::Mat plain;
        QVERIFY(source.read(plain));
        // Copies of a cv::Mat share their pixels, so a deep copy keeps this picture whatever
        // buffer the next read writes to.
        plain = plain.clone();
        // Set past the open source, through the state they share by device name; the next read has
        // to pick it up.
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(SimulatedControls::set(kDevice, ids.at(i), values.at(i)), 0);
        cv::Mat changed;
        QVERIFY(source.read(changed));
        if (effect == QLatin1String("darker")) {
            // The green mean must fall by more than 20 of 255 levels, so a slight change does not
            // count as darker.
            QVERIFY(meanOf(changed, 1) < meanOf(plain, 1) - 20);
        } else if (effect == QLatin1String("bluer")) {
            QVERIFY(meanOf(changed, 0) - meanOf(changed, 2) > 30); // BGR: blue well above red
        } else if (effect == QLatin1String("blurred")) {
            QVERIFY2(sharpness(changed) < sharpness(plain) * 0.6,
                     qPrintable(QStringLiteral("%1 vs %2").arg(sharpness(changed)).arg(sharpness(plain))));
        } else {
            // Differences in either direction count here, so a sharper or brighter picture fails
            // as well.
            QVERIFY(std::abs(sharpness(changed) - sharpness(plain)) < 0.5);
            QVERIFY(std::abs(meanOf(changed, 1) - meanOf(plain, 1)) < 1.0);
        }
        source.release();
        // Opened again, the camera starts from its defaults.
        QVERIFY(source.open(kDevice));
        QCOMPARE(SimulatedControls::values(kDevice).neutral(), true);
    }

    // The capture side: remembered values at open, the teacher's values between
    // frames, a refusal answered with the value the camera keeps.
    void captureSideSetsValuesWithoutStopping()
    {
        // Declared before the thread, so the camera file and its environment variable outlast the
        // worker's run.
        const SimulatedCameras cameras({QStringLiteral("/dev/video40;USB Camera: Doc Stand;1bcf2289;640x480")});

        // Without a parent, since Qt does not move an object that has one to another thread; hence
        // the delete at the end.
        auto *worker = new GetCameraFrameWorker;
        QThread thread;
        worker->moveToThread(&thread);
        connect(&thread, &QThread::started, worker, &GetCameraFrameWorker::startWorker);
        CameraControlSession *session = worker->controlSession();
        QList<CameraControlList> listings;
        QList<QVariantList> answers;
        int frames = 0;
        // With the test object as context, these handlers run in the test's own thread while QTRY
        // spins the event loop. The lists and the frame counter therefore need no lock.
        connect(session, &CameraControlSession::controlsListed, this,
                [&](const CameraControlList &l) { listings << l; });
        connect(session, &CameraControlSession::controlApplied, this,
                [&](quint32 id, qint32 requested, qint32 actual, int error) {
                    answers << QVariantList{id, requested, actual, error};
                });
        connect(worker, &GetCameraFrameWorker::newFrame, this, [&] { ++frames; });

        // Remembered: a manual focus, which needs its automatic switch off first.
        session->setInitialValues({{V4L2_CID_FOCUS_ABSOLUTE, 100}, {V4L2_CID_FOCUS_AUTO, 0}});
        // The remembered values and the device are in place before the thread starts, so the first
        // opening already finds them.
        worker->initWorker(kDevice, 640, 480);
        thread.start();
        QTRY_VERIFY(!listings.isEmpty() && frames > 2);
        // The focus value was given ahead of its switch. That 100 is held shows the switch was
        // applied first, as the camera refuses a manual focus while automatic is on.
        QCOMPARE(findIn(listings.first(), V4L2_CID_FOCUS_ABSOLUTE)->value, 100);
        QCOMPARE(findIn(listings.first(), V4L2_CID_FOCUS_AUTO)->value, 0);

        session->requestValue(V4L2_CID_BRIGHTNESS, 20);
        session->requestValue(V4L2_CID_BRIGHTNESS, 40); // only the newest is applied
        session->requestValue(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3000);
        // Three requests, two answers: brightness 40 replaces the waiting 20, which is never
        // answered.
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0), (QVariantList{quint32(V4L2_CID_BRIGHTNESS), 40, 40, 0}));
        // The answer carries both values: 3000 was asked for, 4600 is what the camera keeps, and
        // EBUSY says why.
        QCOMPARE(answers.at(1), (QVariantList{quint32(V4L2_CID_WHITE_BALANCE_TEMPERATURE), 3000, 4600, EBUSY}));
        QCOMPARE(SimulatedControls::values(kDevice).brightness, 40);
        // Counted after the refusal, so further frames show that it did not end the capture.
        const int framesBefore = frames;
        QTRY_VERIFY(frames > framesBefore + 2); // the picture went on
        QVERIFY(worker->isRunning());

        // quit() ends only the event loop and does not interrupt a running slot, so the worker is
        // told to stop first. Deleting it has to wait until the thread has finished.
        worker->stopRunning();
        thread.quit();
        QVERIFY(thread.wait(10000));
        delete worker;
    }

    void modelSendsValuesAndTakesAnswers()
    {
        // No camera is attached to the model: spies catch what it would send, and the answers are
        // handed in below.
        CameraControlsModel model;
        model.setControls(SimulatedControls::controls(kDevice));
        QSignalSpy requested(&model, &CameraControlsModel::valueRequested);
        QSignalSpy shown(&model, &CameraControlsModel::valueChanged);
        QSignalSpy refused(&model, &CameraControlsModel::refused);

        // Snapped to the camera's step and range.
        model.setAutomatic(V4L2_CID_AUTO_WHITE_BALANCE, false);
        model.setValue(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3004);
        model.setValue(V4L2_CID_BRIGHTNESS, 500);
        // One request for the switch, then one for each value. The second argument of the signal
        // is the value after snapping: 3004 becomes 3000, and 500 becomes the maximum of 64.
        QCOMPARE(requested.size(), 3);
        QCOMPARE(requested.at(1).at(1).toInt(), 3000);
        QCOMPARE(requested.at(2).at(1).toInt(), 64);

        // A refusal puts the camera's value back and says so.
        shown.clear();
        // The arguments are id, requested, actual and error. 64 is the value last sent, so the
        // answer counts and the model falls back to 0.
        model.onControlApplied(V4L2_CID_BRIGHTNESS, 64, 0, EBUSY);
        QCOMPARE(model.control(V4L2_CID_BRIGHTNESS)->value, 0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(refused.size(), 1);

        // An answer to a value the teacher has moved on from changes nothing.
        model.setValue(V4L2_CID_CONTRAST, 60);
        model.setValue(V4L2_CID_CONTRAST, 70);
        shown.clear();
        // This answers 60 while 70 is the newest request. Taking it would make the control jump to
        // 50 under the teacher's hand.
        model.onControlApplied(V4L2_CID_CONTRAST, 60, 50, EBUSY);
        QCOMPARE(model.control(V4L2_CID_CONTRAST)->value, 70);
        QCOMPARE(shown.size(), 0);
        // This one matches the newest request, so 70 is confirmed and appears among the changed
        // values.
        model.onControlApplied(V4L2_CID_CONTRAST, 70, 70, 0);
        QCOMPARE(model.changedValues().value(V4L2_CID_CONTRAST), 70);

        // Exposure's automatic switch speaks the camera's menu.
        requested.clear();
        // Off must send manual, which is 1, and on must send aperture priority, which is 3. A
        // plain 0 for off would name the V4L2 automatic mode, which this camera refuses.
        model.setAutomatic(V4L2_CID_EXPOSURE_AUTO, false);
        model.setAutomatic(V4L2_CID_EXPOSURE_AUTO, true);
        QCOMPARE(requested.at(0).at(1).toInt(), qint32(V4L2_EXPOSURE_MANUAL));
        QCOMPARE(requested.at(1).at(1).toInt(), qint32(V4L2_EXPOSURE_APERTURE_PRIORITY));
    }

    void restoreDefaultsSetsManualValuesBeforeSwitches()
    {
        // Automatic goes off first, or the camera would refuse the 3000 that follows.
        SimulatedControls::set(kDevice, V4L2_CID_AUTO_WHITE_BALANCE, 0);
        SimulatedControls::set(kDevice, V4L2_CID_WHITE_BALANCE_TEMPERATURE, 3000);
        SimulatedControls::set(kDevice, V4L2_CID_BRIGHTNESS, 10);
        CameraControlsModel model;
        model.setControls(SimulatedControls::controls(kDevice));
        model.setRemembered({V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_BRIGHTNESS});
        QSignalSpy requested(&model, &CameraControlsModel::valueRequested);
        model.restoreDefaults();
        QList<quint32> order;
        for (const QList<QVariant> &r : requested) {
            order << r.at(0).toUInt();
            // Each request is replayed on the camera in the order sent and must be accepted. With
            // the automatic switch on first, the temperature would be refused with EBUSY and stay
            // at 3000.
            QCOMPARE(SimulatedControls::set(kDevice, r.at(0).toUInt(), r.at(1).toInt()), 0);
        }
        // Only the three controls moved away from their defaults are requested; the others cause
        // no traffic.
        QCOMPARE(order, (QList<quint32>{V4L2_CID_BRIGHTNESS, V4L2_CID_WHITE_BALANCE_TEMPERATURE,
                                        V4L2_CID_AUTO_WHITE_BALANCE}));
        // Restoring also empties the set of changed values, including the ids marked as remembered
        // above.
        QVERIFY(model.changedValues().isEmpty());
        QVERIFY(SimulatedControls::values(kDevice).neutral());
    }
};

QTEST_MAIN(TestCameraControls)
#include "tst_cameracontrols.moc"
