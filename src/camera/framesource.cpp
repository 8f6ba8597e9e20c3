/*
 * Picks where a device's frames come from: a simulated camera found in the environment, otherwise
 * the shared capture module. Both functions make the same check, so a simulated device does not
 * start loading the module.
 */
#include "camera/framesource.h"

#include "camera/capturemodule.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/simulatedframesource.h"

std::unique_ptr<FrameSource> FrameSource::createForDevice(const QString &deviceName)
{
    if (SimulatedCameraFile::isEnabled()) {
        if (const auto camera = SimulatedCameraFile::findInEnvironment(deviceName))
            return std::make_unique<SimulatedFrameSource>(*camera);
    }
    // Also reached when simulation is on but the device is not found there.
    return CaptureModule::shared().createSource();
}

void FrameSource::prepareForDevice(const QString &deviceName)
{
    if (SimulatedCameraFile::isEnabled() && SimulatedCameraFile::findInEnvironment(deviceName))
        return;
    CaptureModule::shared().loadInBackground();
}
