#pragma once
// What the capture loop needs from a camera, so that the loop is the same for the
// real V4L2 camera (through OpenCV) and for the simulated camera. A source is used
// from the capture thread only.
#include <QString>

#include <functional>
#include <memory>

namespace cv {
class Mat;
}

class FrameSource
{
public:
    virtual ~FrameSource() = default;

    virtual bool open(const QString &deviceName) = 0;
    virtual bool isOpened() const = 0;
    // Asks for a frame size; the source may deliver another one.
    virtual void requestFrameSize(int width, int height) = 0;
    // Blocks until the next frame arrives; false when none came.
    virtual bool read(cv::Mat &frame) = 0;
    virtual void release() = 0;

    using Factory = std::function<std::unique_ptr<FrameSource>(const QString &deviceName)>;

    // The simulated camera when ZOVOZ_SIMULATED_CAMERAS lists the device, otherwise
    // the real camera from the capture module (nullptr when it cannot be loaded).
    static std::unique_ptr<FrameSource> createForDevice(const QString &deviceName);
    // Starts, off the calling thread, what createForDevice will need for the device:
    // the capture module for a real camera (it takes a while to load); nothing for
    // a simulated one.
    static void prepareForDevice(const QString &deviceName);
};
