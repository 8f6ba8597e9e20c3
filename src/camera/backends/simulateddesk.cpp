/*
 * Produces each camera picture by warping a flat page onto a desk-coloured frame at corners worked
 * out from a script and its elapsed time. frame() asks currentScript() for both, derives corners
 * and hand from them, and either hands back the last picture or has render() draw a new one.
 * Scripts sit in one mutex-guarded map keyed by device name and are looked up for every frame, so
 * a new script reaches a desk that already exists. The corner, hand and page size calculations
 * depend on their arguments alone.
 */
#include "camera/backends/simulateddesk.h"

#include "camera/backends/simulatedpage.h"

#include <QMutex>
#include <QMutexLocker>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>

namespace {

const cv::Scalar kDesk(52, 72, 96);  // BGR: dark wood
const cv::Scalar kSkin(120, 150, 205);

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct ScriptEntry
{
    SimulatedDesk::Script script;
    qint64 startedMs = 0;
};

QMutex scriptMutex;
QHash<QString, ScriptEntry> scripts;

} // namespace

SimulatedDesk::Script SimulatedDesk::defaultScript(Motion motion)
{
    Script script;
    // A camera a little behind the page: the far (top) edge looks a little shorter.
    script.corners = {QPointF(0.17, 0.17), QPointF(0.83, 0.17), QPointF(0.86, 0.84), QPointF(0.14, 0.84)};
    script.motion = motion;
    return script;
}

void SimulatedDesk::setScript(const QString &deviceName, const Script &script)
{
    QMutexLocker lock(&scriptMutex);
    scripts.insert(deviceName, ScriptEntry{script, nowMs()});
}

void SimulatedDesk::clearScript(const QString &deviceName)
{
    QMutexLocker lock(&scriptMutex);
    // An open desk then falls back to its own motion, timed from its opening and not from this
    // call: a hand pass may already be over.
    scripts.remove(deviceName);
}

std::array<QPointF, 4> SimulatedDesk::cornersAt(const Script &script, const QSize &frameSize, qint64 ms)
{
    QPointF drift;
    if (script.motion == Motion::Moving) {
        // The cosine less one makes the drift zero at the start, so the page sets out from the
        // scripted corners. At 1500 ms in a frame 1000 wide it is (-30, 30) pixels. Both axes
        // scale by the width, which keeps the path round.
        const double turn = 2 * M_PI * double(ms % kDriftPeriodMs) / kDriftPeriodMs;
        drift = QPointF(std::cos(turn) - 1, std::sin(turn)) * kDriftRadius * frameSize.width();
    }
    std::array<QPointF, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = QPointF(script.corners[i].x() * frameSize.width(), script.corners[i].y() * frameSize.height())
                     + drift;
    return corners;
}

bool SimulatedDesk::handAt(const Script &script, qint64 ms)
{
    return script.motion == Motion::Hand && ms < kHandMs;
}

QSize SimulatedDesk::pageSize(const QSize &frameSize)
{
    // A width of 1920 gives a page of 1440 x 1018.
    const int width = std::max(16, frameSize.width() * 3 / 4);
    return QSize(width, int(std::lround(width * 210.0 / 297.0)));
}

SimulatedDesk::SimulatedDesk(const QString &deviceName, const QString &description, Motion fileMotion)
    : m_deviceName(deviceName)
    , m_description(description)
    , m_fileMotion(fileMotion)
    , m_openedMs(nowMs())
{
}

SimulatedDesk::Script SimulatedDesk::currentScript(qint64 *ms) const
{
    QMutexLocker lock(&scriptMutex);
    const auto it = scripts.constFind(m_deviceName);
    if (it != scripts.constEnd()) {
        *ms = nowMs() - it->startedMs;
        return it->script;
    }
    *ms = nowMs() - m_openedMs;
    return defaultScript(m_fileMotion);
}

cv::Mat SimulatedDesk::frame(const QSize &frameSize)
{
    qint64 ms = 0;
    const Script script = currentScript(&ms);
    const std::array<QPointF, 4> corners = cornersAt(script, frameSize, ms);
    const bool hand = handAt(script, ms);
    const bool held = m_frame.u && m_frame.u->refcount > 1;
    // A hand moves between frames, so it always forces a redraw; m_drawnHand forces one more after
    // it has left, to wipe it off.
    const bool same = !m_frame.empty() && m_frame.cols == frameSize.width() && m_frame.rows == frameSize.height()
                      && corners == m_drawnCorners && !hand && !m_drawnHand;
    if (same)
        return m_frame;
    // Gives up only this reference. Without it, create() in render() would reuse the buffer and
    // overwrite the caller's picture.
    if (held)
        m_frame.release();
    render(m_frame, frameSize, corners, ms, hand);
    m_drawnCorners = corners;
    m_drawnHand = hand;
    return m_frame;
}

void SimulatedDesk::render(cv::Mat &target, const QSize &frameSize, const std::array<QPointF, 4> &corners,
                          qint64 ms, bool hand)
{
    const QSize pageSize = SimulatedDesk::pageSize(frameSize);
    // Comparing widths is enough, since pageSize() derives the height from the width.
    if (m_page.empty() || m_page.cols != pageSize.width())
        m_page = SimulatedPage::basePage(pageSize, m_description);
    target.create(frameSize.height(), frameSize.width(), CV_8UC3);
    // Must come before the warp, whose transparent border leaves pixels outside the page as they
    // were.
    target.setTo(kDesk);
    const float right = float(pageSize.width() - 1), bottom = float(pageSize.height() - 1);
    const cv::Point2f from[4] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = cv::Point2f(float(corners[std::size_t(i)].x()), float(corners[std::size_t(i)].y()));
    cv::warpPerspective(m_page, target, cv::getPerspectiveTransform(from, to), target.size(), cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);
    if (!hand)
        return;
    // An arm from the bottom edge whose hand sweeps across the page.
    const double progress = double(ms) / kHandMs;
    // Goes from 10% to 90% of the width: halfway, at 1000 ms, x is 320 in a frame 640 wide.
    const int x = int(frameSize.width() * (0.1 + 0.8 * progress));
    const int y = frameSize.height() / 2;
    const int reach = std::max(4, frameSize.width() / 14);
    cv::rectangle(target, cv::Rect(x - reach / 2, y, reach, frameSize.height() - y), kSkin, cv::FILLED);
    cv::ellipse(target, cv::Point(x, y), cv::Size(reach, reach * 3 / 2), 0, 0, 360, kSkin, cv::FILLED, cv::LINE_AA);
}
