#pragma once
// The cameras the system knows: QCameraInfo's list, and the USB ids from sysfs.
#include "camera/cameralistsource.h"

class SystemCameraListSource : public CameraListSource
{
public:
    explicit SystemCameraListSource(const QString &sysfsRoot = QStringLiteral("/sys/class/video4linux"));

    QList<Camera> availableCameras() override;
    QString usbId(const QString &deviceName) override;

private:
    QString m_sysfsRoot;
};
