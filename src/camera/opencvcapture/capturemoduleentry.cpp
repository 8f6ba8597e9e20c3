// The entry points of the capture module (see camera/capturemodule.h), looked up
// by name when the program opens it.
#include "camera/capturemodule.h"
#include "camera/opencvcapture/opencvframesource.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int zovozCaptureInterfaceVersion()
{
    return CaptureModule::kInterfaceVersion;
}

extern "C" Q_DECL_EXPORT FrameSource *zovozCaptureCreateFrameSource()
{
    return new OpenCvFrameSource;
}
