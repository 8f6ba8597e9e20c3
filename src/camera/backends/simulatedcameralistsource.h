#pragma once
// The simulated cameras: the file is read again at every call, so that editing it
// plugs and unplugs cameras while the program runs.
#include "camera/cameralistsource.h"

class SimulatedCameraListSource : public CameraListSource
{
public:
    explicit SimulatedCameraListSource(const QString &filePath);

    QList<Camera> availableCameras() override;
    QString usbId(const QString &deviceName) override;

private:
    QString m_filePath;
    QList<QPair<QString, QString>> m_idsOfLastListing; // device name, id
};
