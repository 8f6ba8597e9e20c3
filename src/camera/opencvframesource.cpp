#include "camera/opencvframesource.h"

#include "app/logging.h"

#include <QFile>

int OpenCvFrameSource::backendFor(const QString &deviceName)
{
    return deviceName.startsWith(QLatin1String("/dev/")) ? int(cv::CAP_V4L2) : int(cv::CAP_ANY);
}

bool OpenCvFrameSource::open(const QString &deviceName)
{
    // Some back ends throw instead of failing; a camera that cannot be opened is an
    // ordinary outcome here, never a reason to end the thread.
    try {
        return m_capture.open(QFile::encodeName(deviceName).toStdString(), backendFor(deviceName));
    } catch (const cv::Exception &e) {
        qCDebug(lcCamera) << "---------open exception" << e.what();
        return false;
    }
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
        qCDebug(lcCamera) << "---------size request exception" << e.what();
    }
}

bool OpenCvFrameSource::read(cv::Mat &frame)
{
    try {
        return m_capture.read(frame);
    } catch (const cv::Exception &e) {
        qCDebug(lcCamera) << "---------read exception" << e.what();
        return false;
    }
}

void OpenCvFrameSource::release()
{
    m_capture.release();
}
