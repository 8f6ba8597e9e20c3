/*
 * Lists the cameras through QCameraInfo and looks up a camera's USB id under the sysfs root given
 * at construction, so a different directory tree can be used instead.
 */
#include "camera/backends/systemcameralistsource.h"

#include "camera/usbidreader.h"

#include <QCameraInfo>

SystemCameraListSource::SystemCameraListSource(const QString &sysfsRoot)
    : m_sysfsRoot(sysfsRoot)
{
}

QList<CameraListSource::Camera> SystemCameraListSource::availableCameras()
{
    QList<Camera> cameras;
    const QList<QCameraInfo> infos = QCameraInfo::availableCameras();
    for (const QCameraInfo &info : infos)
        cameras.append(Camera{info.description(), info.deviceName()});
    return cameras;
}

QString SystemCameraListSource::usbId(const QString &deviceName)
{
    return UsbIdReader::read(m_sysfsRoot, deviceName);
}
