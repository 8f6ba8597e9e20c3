#include "camera/backends/simulatedcameralistsource.h"

#include "camera/backends/simulatedcamerafile.h"

SimulatedCameraListSource::SimulatedCameraListSource(const QString &filePath)
    : m_filePath(filePath)
{
}

QList<CameraListSource::Camera> SimulatedCameraListSource::availableCameras()
{
    QList<Camera> cameras;
    m_idsOfLastListing.clear();
    const QList<SimulatedCamera> simulated = SimulatedCameraFile::load(m_filePath);
    for (const SimulatedCamera &camera : simulated) {
        cameras.append(Camera{camera.description, camera.deviceName});
        m_idsOfLastListing.append({camera.deviceName, camera.usbId});
    }
    return cameras;
}

QString SimulatedCameraListSource::usbId(const QString &deviceName)
{
    // The ids of the listing just made, so that a rebuild describes one version of
    // the file even when it is edited in between.
    for (const auto &entry : qAsConst(m_idsOfLastListing)) {
        if (entry.first == deviceName)
            return entry.second;
    }
    return QString();
}
