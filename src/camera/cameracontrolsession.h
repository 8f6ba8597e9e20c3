#pragma once
// The capture side of the camera controls: while a capture run has the camera
// open, this holds a second descriptor of the same device node (V4L2 lets
// controls be set while another descriptor streams), lists the controls the
// camera reports, applies the values remembered for the camera at open, and
// applies the values the window asks for between two frames, so the picture
// never stops. Requests may come from any thread; open(), service() and close()
// run on the capture thread. Results are signals, queued to the window.
#include "camera/cameracontrol.h"
#include "camera/v4l2device.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QVector>

#include <memory>
#include <utility>

class CameraControlSession : public QObject
{
    Q_OBJECT
public:
    // The controls the program offers, in the order the panel shows them.
    static const QVector<quint32> &offeredIds();

    explicit CameraControlSession(QObject *parent = nullptr);
    ~CameraControlSession() override;

    void setDeviceFactory(V4l2Device::Factory factory);
    // Values to set when the camera opens (the ones remembered for it).
    void setInitialValues(const QMap<quint32, qint32> &values);

    // Any thread. Repeated requests for one control keep only the newest value,
    // in the order the control was first asked for (an automatic switch turned
    // off before its manual value is set stays first).
    void requestValue(quint32 id, qint32 value);

    // Capture thread.
    void open(const QString &deviceName);
    void service();
    void close();
    bool isOpen() const { return m_device != nullptr; }

    // Reads the offered controls from an open device; public for tests.
    static CameraControlList listControls(V4l2Device &device);

signals:
    void controlsListed(CameraControlList controls);
    // error is 0 or the errno of the camera's refusal; actual is what the camera
    // holds afterwards (the old value after a refusal).
    void controlApplied(quint32 id, qint32 requested, qint32 actual, int error);

private:
    int applyOne(quint32 id, qint32 value, qint32 *actual);

    V4l2Device::Factory m_factory;
    std::unique_ptr<V4l2Device> m_device;
    QString m_deviceName;
    QMutex m_mutex;
    QMap<quint32, qint32> m_initial;
    QVector<std::pair<quint32, qint32>> m_pending;
};
