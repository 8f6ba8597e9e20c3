/*
 * Turns a camera frame into the picture to paint: the request is resolved against the frame's
 * size, then the frame is shrunk if need be, turned and converted to a QImage. Scaling comes
 * before the turn because the requested size is measured on the unturned frame. The scaled and
 * turned matrices are members reused by the next call, so one object must not serve two threads at
 * once.
 */
#include "camera/displaypicturemaker.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

int DisplayPictureMaker::quarterTurns(int angle)
{
    // Rounds to the nearest quarter; the second modulo lifts negative results: -90 gives -1, then
    // 3, so 270, and 450 gives 5, then 1, so 90.
    const int quarters = int(std::lround(angle / 90.0));
    return ((quarters % 4) + 4) % 4 * 90;
}

DisplayPictureMaker::Request DisplayPictureMaker::Request::fitting(const QSize &box, int angle)
{
    return Request{box, quarterTurns(angle), true};
}

DisplayPictureMaker::Request DisplayPictureMaker::Request::resolvedFor(const QSize &frameSize) const
{
    // A box that cannot be resolved becomes an invalid size, as a box must not pass for an exact
    // picture size.
    if (!fitted || !isValid() || frameSize.isEmpty())
        return Request{fitted ? QSize() : size, angle, false};
    // The smaller ratio keeps the whole frame inside the box: 1920x1080 in 960x960 gives min(0.5,
    // 0.89), so 960x540.
    const double scale = std::min(double(size.width()) / frameSize.width(),
                                  double(size.height()) / frameSize.height());
    const QSize exact(int(std::lround(frameSize.width() * scale)), int(std::lround(frameSize.height() * scale)));
    return Request{exact.expandedTo(QSize(1, 1)), angle, false};
}

QSize DisplayPictureMaker::pictureSize(const QSize &frameSize, const QSize &wanted)
{
    // One side reaching the frame's is enough for full size: 1920x1000 wanted of a 1920x1080 frame
    // gives 1920x1080.
    if (wanted.width() >= frameSize.width() || wanted.height() >= frameSize.height())
        return frameSize;
    return wanted.expandedTo(QSize(1, 1));
}

QImage DisplayPictureMaker::make(const cv::Mat &frame, const Request &request)
{
    if (!request.isValid() || frame.empty() || frame.dims != 2)
        return QImage();
    const QSize frameSize(frame.cols, frame.rows);
    const QSize size = pictureSize(frameSize, request.resolvedFor(frameSize).size);
    cv::Mat scaled = frame;
    if (size != frameSize) {
        cv::resize(frame, m_scaled, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_LINEAR);
        scaled = m_scaled;
    }
    cv::Mat turned = scaled;
    switch (quarterTurns(request.angle)) {
    case 90:
        cv::rotate(scaled, m_turned, cv::ROTATE_90_CLOCKWISE);
        turned = m_turned;
        break;
    case 180:
        cv::rotate(scaled, m_turned, cv::ROTATE_180);
        turned = m_turned;
        break;
    case 270:
        cv::rotate(scaled, m_turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        turned = m_turned;
        break;
    default:
        break;
    }
    return m_converter.convert(turned);
}
