#pragma once
// A real V4L2 device node, opened read-write and queried with ioctl(). Controls
// may be set through it while another descriptor of the same node streams.
#include "camera/v4l2device.h"

class SystemV4l2Device : public V4l2Device
{
public:
    ~SystemV4l2Device() override;

    bool open(const QString &deviceName) override;
    void close() override;
    int enumFormat(v4l2_fmtdesc &fmtdesc) override;
    int enumFrameSizes(v4l2_frmsizeenum &frmsizeenum) override;
    int queryControl(v4l2_queryctrl &queryctrl) override;
    int queryMenu(v4l2_querymenu &querymenu) override;
    int getControl(v4l2_control &control) override;
    int setControl(v4l2_control &control) override;

private:
    int fd = -1;
};
