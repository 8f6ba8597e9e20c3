#include "camera/backends/simulatedframesource.h"

#include "camera/jpegcodec.h"
#include "camera/backends/simulatedcontrols.h"
#include "camera/backends/simulatedpage.h"

#include <QThread>

#include <algorithm>

namespace {
const QSize kFallbackSize(640, 480); // a camera line without any usable size
}

SimulatedFrameSource::SimulatedFrameSource(const SimulatedCamera &camera)
    : m_camera(camera)
{
}

SimulatedFrameSource::~SimulatedFrameSource() = default;

bool SimulatedFrameSource::open(const QString &deviceName)
{
    if (deviceName != m_camera.deviceName || m_camera.behaviour == SimulatedCamera::Behaviour::FailOpen)
        return false;
    m_open = true;
    SimulatedControls::powerOn(m_camera.deviceName);
    m_framesDelivered = 0;
    m_clock.start();
    m_nextFrameDueMs = 0;
    return true;
}

bool SimulatedFrameSource::isOpened() const
{
    return m_open;
}

void SimulatedFrameSource::requestFrameSize(int width, int height)
{
    m_requested = QSize(width, height);
}

QSize SimulatedFrameSource::deliveredSize() const
{
    if (m_camera.frameSizes.contains(m_requested))
        return m_requested;
    return m_camera.frameSizes.isEmpty() ? kFallbackSize : m_camera.frameSizes.first();
}

void SimulatedFrameSource::waitForNextFrame()
{
    const qint64 now = m_clock.elapsed();
    const qint64 wait = std::clamp<qint64>(m_nextFrameDueMs - now, 0, frameIntervalMs);
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    m_nextFrameDueMs = std::max(m_nextFrameDueMs, now) + frameIntervalMs;
}

bool SimulatedFrameSource::read(cv::Mat &frame)
{
    if (!m_open)
        return false;
    waitForNextFrame();
    if (m_camera.behaviour == SimulatedCamera::Behaviour::DropAfter
        && m_framesDelivered >= m_camera.dropAfterFrames) {
        frame.release();
        return false; // as when the cable is pulled
    }
    const QSize size = deliveredSize();
    if (!m_page || m_page->size() != size) {
        m_page = std::make_unique<SimulatedPage>(size, m_camera.description);
        m_jpegLoop.clear();
    }
    const SimulatedControls::Values values = SimulatedControls::values(m_camera.deviceName);
    const bool mjpeg = m_camera.behaviour == SimulatedCamera::Behaviour::Mjpeg;
    if (mjpeg && values.neutral()) {
        frame = jpegFrame(m_framesDelivered++);
        return true;
    }
    // A frame that the capture still holds keeps its pixels.
    if (m_adjusted.u && m_adjusted.u->refcount > 1)
        m_adjusted.release();
    frame = SimulatedControls::apply(m_page->frame(m_framesDelivered++), values, m_adjusted);
    if (mjpeg)
        frame = encoder().encode(frame, jpegQuality); // adjusted pictures are not in the loop
    return true;
}

JpegCodec &SimulatedFrameSource::encoder()
{
    if (!m_encoder)
        m_encoder = std::make_unique<JpegCodec>();
    return *m_encoder;
}

cv::Mat SimulatedFrameSource::jpegFrame(qint64 frameNumber)
{
    const std::size_t index = std::size_t(frameNumber % jpegLoopFrames);
    if (index < m_jpegLoop.size())
        return m_jpegLoop[index];
    cv::Mat jpeg = encoder().encode(m_page->frame(frameNumber), jpegQuality);
    m_jpegLoop.push_back(jpeg);
    return jpeg;
}

void SimulatedFrameSource::release()
{
    m_open = false;
    m_page.reset();
    m_jpegLoop.clear();
}
