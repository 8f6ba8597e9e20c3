#pragma once
// Frames of the simulated desk for the scanner's tests: the printed page lying with
// given corners (shares of the frame), drawn by the same code the simulated camera uses.
#include "camera/backends/simulateddesk.h"

#include <QString>

#include <opencv2/core.hpp>

#include <array>

inline cv::Mat deskFrame(const QSize &size, const std::array<QPointF, 4> &corners,
                         SimulatedDesk::Motion motion = SimulatedDesk::Motion::Still)
{
    const QString device = QStringLiteral("/dev/video-desk-test");
    SimulatedDesk::Script script;
    script.corners = corners;
    script.motion = motion;
    SimulatedDesk::setScript(device, script);
    SimulatedDesk desk(device, QStringLiteral("USB Camera: Desk"), motion);
    cv::Mat frame = desk.frame(size).clone();
    SimulatedDesk::clearScript(device);
    return frame;
}

inline std::array<QPointF, 4> cornersInPixels(const std::array<QPointF, 4> &shares, const QSize &size)
{
    std::array<QPointF, 4> corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = QPointF(shares[i].x() * size.width(), shares[i].y() * size.height());
    return corners;
}
