#include "camera/opencvcapture/opencvframesource.h"

#include <QFile>
#include <QLoggingCategory>

// The module has no share in the program's logging set-up: the same category
// name, so that the same rules switch it on.
namespace {
Q_LOGGING_CATEGORY(lcCapture, "zovoz.camera")
}

int OpenCvFrameSource::backendFor(const QString &deviceName)
{
    return deviceName.startsWith(QLatin1String("/dev/")) ? int(cv::CAP_V4L2) : int(cv::CAP_ANY);
}

bool OpenCvFrameSource::open(const QString &deviceName)
{
    // Some back ends throw instead of failing; a camera that cannot be opened is an
    // ordinary outcome here, never a reason to end the thread.
    try {
        const int backend = backendFor(deviceName);
        if (!m_capture.open(QFile::encodeName(deviceName).toStdString(), backend))
            return false;
        if (backend == cv::CAP_V4L2)
            askForCompressedFrames();
        return true;
    } catch (const cv::Exception &e) {
        qCDebug(lcCapture) << "---------open exception" << e.what();
        return false;
    }
}

// What 4K document cameras deliver at full rate is MJPEG: with the conversion off
// the capture hands over the camera's JPEG (one row of bytes), which the capture
// loop decodes at the scale the screen needs. A camera without MJPEG keeps the
// capture's own conversion to BGR.
void OpenCvFrameSource::askForCompressedFrames()
{
    const int mjpg = cv::VideoWriter::fourcc('M', 'J', 'P', 'G');
    m_capture.set(cv::CAP_PROP_FOURCC, mjpg);
    if (int(m_capture.get(cv::CAP_PROP_FOURCC)) == mjpg && m_capture.set(cv::CAP_PROP_CONVERT_RGB, 0))
        qCDebug(lcCapture) << "---------camera delivers MJPEG";
}

bool OpenCvFrameSource::isOpened() const
{
    return m_capture.isOpened();
}

void OpenCvFrameSource::requestFrameSize(int width, int height)
{
    try {
        m_capture.set(cv::CAP_PROP_FRAME_WIDTH, width);
        m_capture.set(cv::CAP_PROP_FRAME_HEIGHT, height);
    } catch (const cv::Exception &e) {
        qCDebug(lcCapture) << "---------size request exception" << e.what();
    }
}

bool OpenCvFrameSource::read(cv::Mat &frame)
{
    try {
        return m_capture.read(frame);
    } catch (const cv::Exception &e) {
        qCDebug(lcCapture) << "---------read exception" << e.what();
        return false;
    }
}

void OpenCvFrameSource::release()
{
    m_capture.release();
}
