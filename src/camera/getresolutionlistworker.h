#pragma once
// Lists the frame sizes that a camera offers for its first pixel format, as texts
// "WxH" in the driver's order without repeats. One enumeration per start of the
// worker's thread.
#include "camera/v4l2device.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <linux/videodev2.h>

#include <memory>

class GetResolutionListWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned maxFrameSizeQueries = 4096;

    explicit GetResolutionListWorker(QObject *parent = nullptr);
    ~GetResolutionListWorker() override;

    // Both only while the worker's thread is not running.
    void setDeviceName(const QString &name);
    QVector<QString> getResolutionList() const;
    // The device whose sizes getResolutionList() holds: a failed open leaves the
    // list of the device before, so the list alone does not say.
    QString listedDeviceName() const { return m_listedDeviceName; }

    // 0 on success, -1 when the pixel-format query failed; on the opened device.
    int V4L2_GetResolutionList();

    // Tests and the simulated camera: how a device name becomes a device.
    void setDeviceFactory(V4l2Device::Factory factory);

public slots:
    void startWorker();

signals:
    void getResolutionListFinished();

private:
    QVector<QString> m_resolutionList;
    QString m_deviceName;
    QString m_listedDeviceName;
    V4l2Device::Factory m_deviceFactory;
    std::unique_ptr<V4l2Device> m_device;
    // Per instance rather than shared by all: two enumerations on two threads
    // must not write into each other's requests.
    v4l2_fmtdesc fmtdesc{};
    v4l2_frmsizeenum frmsizeenum{};
};
