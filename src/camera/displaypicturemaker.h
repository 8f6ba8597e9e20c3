#pragma once
// Makes, once per camera frame and on the capture thread, the picture the live
// view paints pixel for pixel: the frame scaled with a fast linear resize to the
// size at which the view shows it and turned by the view's angle. The screen then
// never scales or turns a 4K frame itself. Per-frame transforms all happen in
// GetCameraFrameWorker::liveFrameOf, in this order: those of the camera picture
// itself (mirror, flip), kept with the frame for photos; then, here, scaling and
// the view's turn, which only the screen's picture gets.
#include "camera/frameconverter.h"

#include <QImage>
#include <QSize>

#include <opencv2/core.hpp>

class DisplayPictureMaker
{
public:
    struct Request
    {
        // The whole frame as the view shows it, before turning (width along the
        // frame's width). Invalid: no display picture is wanted.
        QSize size;
        // Clockwise, a multiple of 90 (other angles count as the nearest one).
        int angle = 0;
        // The size is a box the whole frame is fitted into, keeping its shape: what
        // the view knows before it has shown a frame of the camera.
        bool fitted = false;

        static Request fitting(const QSize &box, int angle);
        // The exact request for a frame of this size (a fitted one resolved).
        Request resolvedFor(const QSize &frameSize) const;
        bool isValid() const { return size.isValid() && !size.isEmpty(); }
        bool operator==(const Request &other) const
        {
            return size == other.size && angle == other.angle && fitted == other.fitted;
        }
        bool operator!=(const Request &other) const { return !(*this == other); }
    };

    // The size the picture is made at: the request's, but never above the frame.
    static QSize pictureSize(const QSize &frameSize, const QSize &wanted);
    // 0, 90, 180 or 270.
    static int quarterTurns(int angle);

    // A Format_RGB32 picture of the BGR (or grey) frame; null for an invalid
    // request or an unusable frame.
    QImage make(const cv::Mat &frame, const Request &request);

private:
    cv::Mat m_scaled;
    cv::Mat m_turned;
    FrameConverter m_converter;
};
