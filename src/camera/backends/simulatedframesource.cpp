#include "camera/backends/simulatedframesource.h"

#include "camera/camerathreads.h"
#include "camera/jpegcodec.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/backends/simulatedcontrols.h"
#include "camera/backends/simulateddesk.h"
#include "camera/backends/simulatedpage.h"

#include <QThread>

#include <algorithm>

namespace {
const QSize kFallbackSize(640, 480); // a camera line without any usable size
constexpr int kHangPollMs = 50;

// Stray bytes before the end marker: libjpeg's "Corrupt JPEG data: N extraneous
// bytes before marker 0xd9", the picture itself whole. The decoder reads a few
// bytes ahead, so a few more than that go in for it to see some.
cv::Mat withStrayBytes(const cv::Mat &jpeg)
{
    constexpr int kStray = 8;
    if (jpeg.total() < 4)
        return jpeg;
    const int length = int(jpeg.total());
    cv::Mat padded(1, length + kStray, CV_8UC1, cv::Scalar(0));
    jpeg.colRange(0, length - 2).copyTo(padded.colRange(0, length - 2));
    padded.at<uchar>(0, length + kStray - 2) = 0xff;
    padded.at<uchar>(0, length + kStray - 1) = 0xd9;
    return padded;
}
} // namespace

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
    m_presenceCheckedMs = 0;
    m_gone = false;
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

// The camera is gone once its line has left the file or describes another camera.
// A source made without the file (a test's) stays.
bool SimulatedFrameSource::unplugged()
{
    if (m_gone)
        return true;
    if (!SimulatedCameraFile::isEnabled())
        return false;
    const qint64 now = m_clock.elapsed();
    if (m_presenceCheckedMs > 0 && now - m_presenceCheckedMs < presenceCheckMs)
        return false;
    m_presenceCheckedMs = std::max<qint64>(now, 1);
    const auto listed = SimulatedCameraFile::findInEnvironment(m_camera.deviceName);
    m_gone = !listed || !listed->sameCameraAs(m_camera);
    return m_gone;
}

// A stuck driver: the read returns only when the device goes away. Once the
// program is ending it touches nothing any more and never returns.
void SimulatedFrameSource::hangUntilUnplugged()
{
    for (;;) {
        if (CameraThreads::processEnding())
            CameraThreads::parkForever();
        m_presenceCheckedMs = 0;
        if (unplugged())
            return;
        QThread::msleep(kHangPollMs);
    }
}

bool SimulatedFrameSource::read(cv::Mat &frame)
{
    if (!m_open)
        return false;
    waitForNextFrame();
    const bool dropped = m_camera.behaviour == SimulatedCamera::Behaviour::DropAfter
        && m_framesDelivered >= m_camera.dropAfterFrames;
    if (m_camera.behaviour == SimulatedCamera::Behaviour::HangAfter && m_framesDelivered >= m_camera.hangAfterFrames)
        hangUntilUnplugged();
    if (dropped || unplugged()) {
        frame.release();
        return false; // as when the cable is pulled
    }
    const QSize size = deliveredSize();
    const bool desk = m_camera.behaviour == SimulatedCamera::Behaviour::Desk;
    if (!desk && (!m_page || m_page->size() != size)) {
        m_page = std::make_unique<SimulatedPage>(size, m_camera.description);
        m_jpegLoop.clear();
    }
    const SimulatedControls::Values values = SimulatedControls::values(m_camera.deviceName);
    if (m_camera.sendsJpeg() && values.neutral())
        return deliverJpeg(frame);
    // A frame that the capture still holds keeps its pixels.
    if (m_adjusted.u && m_adjusted.u->refcount > 1)
        m_adjusted.release();
    const qint64 number = m_framesDelivered++;
    frame = SimulatedControls::apply(pageFrame(size, number), values, m_adjusted);
    if (m_camera.sendsJpeg())
        frame = encodeJpeg(frame, number); // adjusted pictures are not in the loop
    return true;
}

// Into the capture's own buffer, as a real capture fills it: frames of another
// length than the one before make it allocate anew.
bool SimulatedFrameSource::deliverJpeg(cv::Mat &frame)
{
    const qint64 number = m_framesDelivered++;
    jpegFrame(number).copyTo(frame);
    const bool corrupt = m_camera.behaviour == SimulatedCamera::Behaviour::CorruptEvery
        && (number + 1) % m_camera.corruptEvery == 0;
    if (corrupt && frame.total() >= 2)
        frame.colRange(0, 2).setTo(cv::Scalar(0)); // no start marker: nothing to decode
    return true;
}

// A real camera's frames differ in length with what it sees; here the quality
// steps from frame to frame.
cv::Mat SimulatedFrameSource::encodeJpeg(const cv::Mat &bgr, qint64 frameNumber)
{
    const int quality = jpegQuality - int(frameNumber % 5) * 4;
    const cv::Mat jpeg = encoder().encode(bgr, quality);
    return m_camera.behaviour == SimulatedCamera::Behaviour::JpegWarnings ? withStrayBytes(jpeg) : jpeg;
}

cv::Mat SimulatedFrameSource::pageFrame(const QSize &size, qint64 frameNumber)
{
    if (m_camera.behaviour != SimulatedCamera::Behaviour::Desk)
        return m_page->frame(frameNumber);
    if (!m_desk)
        m_desk = std::make_unique<SimulatedDesk>(m_camera.deviceName, m_camera.description, m_camera.deskMotion);
    return m_desk->frame(size);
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
    cv::Mat jpeg = encodeJpeg(m_page->frame(frameNumber), frameNumber);
    m_jpegLoop.push_back(jpeg);
    return jpeg;
}

void SimulatedFrameSource::release()
{
    m_open = false;
    m_page.reset();
    m_desk.reset();
    m_jpegLoop.clear();
}
