/*
 * Chooses the device per name: names the simulation does not list still get the system device,
 * even while simulation is enabled.
 */
#include "camera/v4l2device.h"

#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/simulatedv4l2device.h"
#include "camera/backends/systemv4l2device.h"

std::unique_ptr<V4l2Device> V4l2Device::createForDevice(const QString &deviceName)
{
    if (SimulatedCameraFile::isEnabled()) {
        if (const auto camera = SimulatedCameraFile::findInEnvironment(deviceName))
            return std::make_unique<SimulatedV4l2Device>(*camera);
    }
    return std::make_unique<SystemV4l2Device>();
}
