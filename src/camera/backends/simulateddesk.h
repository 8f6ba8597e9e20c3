#pragma once
// The simulated camera looking down at a desk: the printed page (A4, landscape)
// lies in perspective on a darker desk. Where its corners are, whether it drifts
// and whether a hand passes over it follow a script, so tests know the corners the
// scanner must find and what a straightened page must look like.
//
// A script's times count from when it was set (or, for one from the camera file,
// from when the camera opened); a test sets its own with setScript().
#include <QHash>
#include <QPointF>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

#include <array>

class SimulatedDesk
{
public:
    enum class Motion {
        Still,  // the page lies still
        Moving, // it drifts round a small circle (3% of the width, once in 6 s)
        Hand,   // it lies still; a hand passes over it for the first 2 s
    };
    static constexpr qint64 kDriftPeriodMs = 6000;
    static constexpr double kDriftRadius = 0.03;
    static constexpr qint64 kHandMs = 2000;

    struct Script
    {
        // Corners in shares of the frame's width and height: top-left, top-right,
        // bottom-right, bottom-left of the printed page.
        std::array<QPointF, 4> corners;
        Motion motion = Motion::Still;
    };

    static Script defaultScript(Motion motion);
    // Replaces the script of one simulated camera (any thread); its clock restarts.
    static void setScript(const QString &deviceName, const Script &script);
    static void clearScript(const QString &deviceName);

    // The page's corners in a frame of this size, ms after the script started.
    static std::array<QPointF, 4> cornersAt(const Script &script, const QSize &frameSize, qint64 ms);
    static bool handAt(const Script &script, qint64 ms);
    // The printed page's size for a frame of this size.
    static QSize pageSize(const QSize &frameSize);

    SimulatedDesk(const QString &deviceName, const QString &description, Motion fileMotion);
    // The desk as the camera sees it now, 8-bit BGR. The returned matrix is not
    // drawn into again while a caller holds it.
    cv::Mat frame(const QSize &frameSize);

private:
    void render(cv::Mat &target, const QSize &frameSize, const std::array<QPointF, 4> &corners, qint64 ms, bool hand);
    Script currentScript(qint64 *ms) const;

    QString m_deviceName;
    QString m_description;
    Motion m_fileMotion;
    qint64 m_openedMs;
    cv::Mat m_page;
    cv::Mat m_frame;
    std::array<QPointF, 4> m_drawnCorners;
    bool m_drawnHand = false;
};
