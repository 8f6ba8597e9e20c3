#pragma once
// A real V4L2 device node, opened read-write and queried with ioctl().
#include "camera/v4l2device.h"

class SystemV4l2Device : public V4l2Device
{
public:
    ~SystemV4l2Device() override;

    bool open(const QString &deviceName) override;
    void close() override;
    int enumFormat(v4l2_fmtdesc &fmtdesc) override;
    int enumFrameSizes(v4l2_frmsizeenum &frmsizeenum) override;

private:
    int fd = -1;
};
