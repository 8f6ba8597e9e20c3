#include "camera/getcameraframeworker.h"

#include "app/logging.h"
#include "camera/cameracontrolsession.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <opencv2/core.hpp>

GetCameraFrameWorker::GetCameraFrameWorker(QObject *parent)
    : QObject(parent)
    , m_sourceFactory(&FrameSource::createForDevice)
    , m_controls(new CameraControlSession(this))
{
}

GetCameraFrameWorker::~GetCameraFrameWorker()
{
    releaseCapture();
}

void GetCameraFrameWorker::initWorker(const QString &deviceName, int width, int height)
{
    m_deviceName = deviceName;
    m_width = width;
    m_height = height;
    m_stopRequested = false; // a new run is being prepared: older stops are spent
}

void GetCameraFrameWorker::setResolution(int width, int height)
{
    initWorker(m_deviceName, width, height);
}

void GetCameraFrameWorker::setDeviceName(const QString &name)
{
    // Also used to forget the device right after a stop, possibly before the
    // stopped run has begun: that stop must stay in force.
    m_deviceName = name;
}

QString GetCameraFrameWorker::getDeviceName() const
{
    return m_deviceName;
}

void GetCameraFrameWorker::stopRunning()
{
    m_stopRequested = true;
    m_keepRunning = false;
}

bool GetCameraFrameWorker::isRunning() const
{
    return m_deviceOpen;
}

QImage GetCameraFrameWorker::currentImage() const
{
    QMutexLocker locker(&m_imageMutex);
    return m_currentImage;
}

QPixmap GetCameraFrameWorker::getCurrentFrame() const
{
    const QImage image = currentImage();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void GetCameraFrameWorker::setFrameSourceFactory(FrameSource::Factory factory)
{
    m_sourceFactory = factory ? std::move(factory) : FrameSource::Factory(&FrameSource::createForDevice);
}

void GetCameraFrameWorker::startWorker()
{
    m_keepRunning = true;
    if (m_stopRequested.exchange(false))
        m_keepRunning = false;
    int failedReads = 0;

    if (!openCamera()) {
        qCDebug(lcCamera) << "--------Open Camera------1";
        finishRun(-2);
        return;
    }

    int code = 0;
    for (;;) {
        if (getFrame()) {
            emit newFrame(QPixmap::fromImage(currentImage()));
            failedReads = 0;
        } else if (failedReads >= maxFailedReadsInARow - 1) {
            code = -1;
            break;
        } else {
            ++failedReads;
        }
        m_controls->service();
        QThread::msleep(10);
        if (!m_keepRunning) {
            code = 0;
            break;
        }
    }
    qCDebug(lcCamera) << "---------stop get frame.";
    releaseCapture();
    finishRun(code);
}

void GetCameraFrameWorker::finishRun(int code)
{
    m_stopRequested = false;
    m_lastEndCode = code;
    emit cameraClosed(code);
    // Ends the thread as soon as this run returns. Never on the main thread: that
    // would end the application's own event loop.
    QThread *own = thread();
    if (own && own != QCoreApplication::instance()->thread() && own == QThread::currentThread())
        own->quit();
}

bool GetCameraFrameWorker::openCamera()
{
    qCDebug(lcCamera) << "----open camera" << m_deviceName << m_width << m_height;
    if (m_deviceName.isEmpty())
        return false;
    m_capture = m_sourceFactory(m_deviceName);
    if (!m_capture || !m_capture->open(m_deviceName)) {
        qCDebug(lcCamera) << "---------open failed";
        m_capture.reset();
        return false;
    }
    m_deviceOpen = true;
    qCDebug(lcCamera) << "---------open succeed:" << m_width << m_height;
    if (m_width != -1 && m_height != -1)
        m_capture->requestFrameSize(m_width, m_height);
    m_controls->open(m_deviceName);
    emit openCameraFinished();
    return true;
}

bool GetCameraFrameWorker::getFrame()
{
    if (!m_capture || !m_capture->isOpened())
        return false;
    cv::Mat frame;
    if (!m_capture->read(frame) || frame.empty())
        return false;
    const QImage image = MatImageToQt(m_mirror.apply(frame));
    {
        QMutexLocker locker(&m_imageMutex);
        m_currentImage = image;
    }
    return !image.isNull();
}

QImage GetCameraFrameWorker::MatImageToQt(const cv::Mat &mat)
{
    return m_converter.convert(mat);
}

void GetCameraFrameWorker::releaseCapture()
{
    m_controls->close();
    if (m_capture) {
        m_capture->release();
        m_capture.reset();
    }
    m_deviceOpen = false;
}
