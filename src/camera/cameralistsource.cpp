/*
 * Chooses where the camera list comes from: the simulated cameras' file when that is enabled,
 * otherwise the system with its default sysfs root.
 */
#include "camera/cameralistsource.h"

#include "camera/backends/simulatedcameralistsource.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/systemcameralistsource.h"

std::unique_ptr<CameraListSource> CameraListSource::createForEnvironment()
{
    if (SimulatedCameraFile::isEnabled())
        return std::make_unique<SimulatedCameraListSource>(SimulatedCameraFile::path());
    return std::make_unique<SystemCameraListSource>();
}
