#pragma once
// The V4L2 queries the program needs (frame sizes and camera controls), behind a
// seam so that tests can play the driver and the simulated camera can answer for
// its sizes and controls. Every query returns what ioctl() returns: 0 on success,
// -1 on failure with errno set.
#include <QString>

#include <linux/videodev2.h>

#include <cerrno>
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

    // Camera controls. A device without them answers ENOTTY, as a driver does
    // for a request it does not know.
    virtual int queryControl(v4l2_queryctrl &queryctrl) // VIDIOC_QUERYCTRL
    {
        (void)queryctrl;
        return notSupported();
    }
    virtual int queryMenu(v4l2_querymenu &querymenu) // VIDIOC_QUERYMENU
    {
        (void)querymenu;
        return notSupported();
    }
    virtual int getControl(v4l2_control &control) // VIDIOC_G_CTRL
    {
        (void)control;
        return notSupported();
    }
    virtual int setControl(v4l2_control &control) // VIDIOC_S_CTRL
    {
        (void)control;
        return notSupported();
    }

    using Factory = std::function<std::unique_ptr<V4l2Device>(const QString &deviceName)>;

    // The simulated camera when ZOVOZ_SIMULATED_CAMERAS lists the device, otherwise
    // the device node itself.
    static std::unique_ptr<V4l2Device> createForDevice(const QString &deviceName);

private:
    static int notSupported()
    {
        errno = ENOTTY;
        return -1;
    }
};
