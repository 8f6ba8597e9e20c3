#include "camera/cameralistsource.h"

#include "camera/simulatedcameralistsource.h"
#include "camera/simulatedcamerafile.h"
#include "camera/systemcameralistsource.h"

std::unique_ptr<CameraListSource> CameraListSource::createForEnvironment()
{
    if (SimulatedCameraFile::isEnabled())
        return std::make_unique<SimulatedCameraListSource>(SimulatedCameraFile::path());
    return std::make_unique<SystemCameraListSource>();
}
