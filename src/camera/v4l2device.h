#pragma once
// The two V4L2 queries the frame-size enumeration needs, behind a seam so that
// tests can play the driver and the simulated camera can answer for its sizes.
// Both queries return what ioctl() returns: 0 on success, -1 on failure.
#include <QString>

#include <linux/videodev2.h>

#include <functional>
#include <memory>

class V4l2Device
{
public:
    virtual ~V4l2Device() = default;
    virtual bool open(const QString &deviceName) = 0;
    virtual void close() = 0;
    virtual int enumFormat(v4l2_fmtdesc &fmtdesc) = 0;          // VIDIOC_ENUM_FMT
    virtual int enumFrameSizes(v4l2_frmsizeenum &frmsizeenum) = 0; // VIDIOC_ENUM_FRAMESIZES

    using Factory = std::function<std::unique_ptr<V4l2Device>(const QString &deviceName)>;

    // The simulated camera when ZOVOZ_SIMULATED_CAMERAS lists the device, otherwise
    // the device node itself.
    static std::unique_ptr<V4l2Device> createForDevice(const QString &deviceName);
};
