#pragma once
// The simulated camera's answers to the frame-size enumeration: one pixel format
// (Motion-JPEG) offering the sizes of its line in the file, or no format at all
// for "no-formats"; and to the control requests, from SimulatedControls.
#include "camera/backends/simulatedcamera.h"
#include "camera/v4l2device.h"

class SimulatedV4l2Device : public V4l2Device
{
public:
    explicit SimulatedV4l2Device(const SimulatedCamera &camera);

    bool open(const QString &deviceName) override;
    void close() override;
    int enumFormat(v4l2_fmtdesc &fmtdesc) override;
    int enumFrameSizes(v4l2_frmsizeenum &frmsizeenum) override;
    int queryControl(v4l2_queryctrl &queryctrl) override;
    int queryMenu(v4l2_querymenu &querymenu) override;
    int getControl(v4l2_control &control) override;
    int setControl(v4l2_control &control) override;

private:
    SimulatedCamera m_camera;
    bool m_open = false;
};
