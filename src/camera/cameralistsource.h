#pragma once
// Where the device watcher learns which cameras are attached and their USB ids:
// the system (QCameraInfo and sysfs) or the simulated camera file.
#include <QList>
#include <QString>

#include <memory>

class CameraListSource
{
public:
    struct Camera
    {
        QString description;
        QString deviceName;
    };

    virtual ~CameraListSource() = default;
    virtual QList<Camera> availableCameras() = 0;
    // Vendor then product id, four hex digits each ("1bcf2289"); empty when unknown.
    virtual QString usbId(const QString &deviceName) = 0;

    // The simulated cameras when ZOVOZ_SIMULATED_CAMERAS is set, else the system's.
    static std::unique_ptr<CameraListSource> createForEnvironment();
};
