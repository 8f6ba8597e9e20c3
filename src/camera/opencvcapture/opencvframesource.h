#pragma once
// The real camera: OpenCV's video capture. Device nodes under /dev/ go straight to
// the V4L2 back end (the automatic choice tries other back ends for ~190 ms and
// prints warnings before it fails on a missing node); other paths, such as the
// video files the tests use, keep the automatic choice. A V4L2 camera that offers
// MJPEG is asked for it and delivers its JPEG unconverted.
#include "camera/framesource.h"

#include <opencv2/videoio.hpp>

class OpenCvFrameSource : public FrameSource
{
public:
    bool open(const QString &deviceName) override;
    bool isOpened() const override;
    void requestFrameSize(int width, int height) override;
    bool read(cv::Mat &frame) override;
    void release() override;

    static int backendFor(const QString &deviceName);

private:
    void askForCompressedFrames();

    cv::VideoCapture m_capture;
};
