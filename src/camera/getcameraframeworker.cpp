#include "camera/getcameraframeworker.h"

#include "app/logging.h"
#include "camera/cameracontrolsession.h"
#include "camera/camerathreads.h"
#include "camera/jpegcodec.h"

#include <QMutexLocker>
#include <QThread>

#include <iterator>

#include <opencv2/core.hpp>

GetCameraFrameWorker::GetCameraFrameWorker(QObject *parent)
    : QObject(parent)
    , m_homeThread(QThread::currentThread())
    , m_sourceFactory(&FrameSource::createForDevice)
    , m_controls(new CameraControlSession(this))
{
    qRegisterMetaType<LiveFrame>("LiveFrame");
    m_decodePool.setMaxThreadCount(int(std::size(m_lanes)));
}

GetCameraFrameWorker::~GetCameraFrameWorker()
{
    releaseCapture();
}

void GetCameraFrameWorker::initWorker(const QString &deviceName, int width, int height)
{
    QMutexLocker locker(&m_requestMutex);
    m_deviceName = deviceName;
    m_width = width;
    m_height = height;
    m_stopRequested = false; // a new run is being prepared: older stops are spent
}

void GetCameraFrameWorker::setResolution(int width, int height)
{
    initWorker(getDeviceName(), width, height);
}

void GetCameraFrameWorker::setDeviceName(const QString &name)
{
    // Also used to forget the device right after a stop, possibly before the
    // stopped run has begun: that stop must stay in force.
    QMutexLocker locker(&m_requestMutex);
    m_deviceName = name;
}

QString GetCameraFrameWorker::getDeviceName() const
{
    QMutexLocker locker(&m_requestMutex);
    return m_deviceName;
}

void GetCameraFrameWorker::stopRunning()
{
    m_stopRequested = true;
    m_keepRunning = false;
}

void GetCameraFrameWorker::abandon()
{
    m_abandoned = true;
    stopRunning();
    // Whoever listened has moved on: nothing of this worker reaches them any more.
    disconnect();
    m_controls->disconnect();
}

bool GetCameraFrameWorker::isRunning() const
{
    return m_deviceOpen;
}

LiveFrame GetCameraFrameWorker::currentLiveFrame() const
{
    QMutexLocker locker(&m_imageMutex);
    return m_currentFrame;
}

QPixmap GetCameraFrameWorker::getCurrentFrame() const
{
    const QImage image = currentLiveFrame().fullPicture();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

void GetCameraFrameWorker::setDisplayRequest(const QSize &size, int angle)
{
    QMutexLocker locker(&m_imageMutex);
    m_displayRequest = DisplayPictureMaker::Request{size, DisplayPictureMaker::quarterTurns(angle)};
}

void GetCameraFrameWorker::setDisplayFit(const QSize &box, int angle)
{
    QMutexLocker locker(&m_imageMutex);
    m_displayRequest = DisplayPictureMaker::Request::fitting(box, angle);
}

DisplayPictureMaker::Request GetCameraFrameWorker::displayRequest() const
{
    QMutexLocker locker(&m_imageMutex);
    return m_displayRequest;
}

void GetCameraFrameWorker::setFrameSourceFactory(FrameSource::Factory factory)
{
    m_sourceFactory = factory ? std::move(factory) : FrameSource::Factory(&FrameSource::createForDevice);
}

void GetCameraFrameWorker::startWorker()
{
    // A frame's work is a few milliseconds for one core; spread over OpenCV's
    // thread pool it costs more in waking and handing over than it saves, and the
    // program's load would grow with the machine's cores.
    cv::setNumThreads(1);
    m_keepRunning = true;
    if (m_stopRequested.exchange(false) || m_abandoned)
        m_keepRunning = false;
    m_failedFrames = 0;
    m_warningLogged = false;
    int failedReads = 0;
    bool firstFrame = true;

    if (const int failed = openCamera()) {
        qCDebug(lcCamera) << "--------Open Camera------1";
        finishRun(failed);
        return;
    }

    int code = 0;
    for (;;) {
        const FrameRead read = readFrame();
        CameraThreads::parkIfLeftBehind();
        if (read == FrameRead::New) {
            const LiveFrame frame = currentLiveFrame();
            if (frame.pictureIsFullFrame())
                emit newFrame(QPixmap::fromImage(frame.picture()));
            emit newLiveFrame(frame);
            failedReads = 0;
            if (firstFrame) // what a run needs is made by now; the exit stop comes before it goes
                CameraThreads::armExitStop();
            firstFrame = false;
        } else if (read == FrameRead::Pending) {
            // read, and on a decode lane; it is published after the next read
        } else if (failedReads >= maxFailedReadsInARow - 1) {
            noteFailedFrame();
            code = -1;
            break;
        } else {
            noteFailedFrame();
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
    if (m_failedFrames > 0)
        qCWarning(lcCamera) << m_failedFrames.load() << "frames of" << m_runDevice << "could not be read or decoded";
    releaseCapture();
    finishRun(code);
}

void GetCameraFrameWorker::noteFailedFrame()
{
    ++m_failedFrames;
}

// Decode lanes call this too: once per run, whichever lane warns first.
void GetCameraFrameWorker::noteDecodeWarning(const JpegCodec &codec)
{
    if (!codec.lastWarning().isEmpty() && !m_warningLogged.exchange(true))
        qCWarning(lcCamera).noquote() << "camera" << m_runDevice << "sends JPEG the decoder warns about:"
                                      << codec.lastWarning();
}

void GetCameraFrameWorker::finishRun(int code)
{
    m_stopRequested = false;
    m_lastEndCode = code;
    emit cameraClosed(code);
    // Ends the thread as soon as this run returns. Never on the thread the worker
    // was made on (the main thread): that would end the application's own loop.
    QThread *own = thread();
    if (own && own != m_homeThread && own == QThread::currentThread())
        own->quit();
}

int GetCameraFrameWorker::openCamera()
{
    int width = -1;
    int height = -1;
    {
        // The window may forget the device while this run opens it.
        QMutexLocker locker(&m_requestMutex);
        m_runDevice = m_deviceName;
        width = m_width;
        height = m_height;
    }
    qCDebug(lcCamera) << "----open camera" << m_runDevice << width << height;
    if (m_runDevice.isEmpty())
        return -2;
    // The real cameras' source comes from the capture module, loaded here on the
    // first real camera (the window is up by then).
    m_capture = m_sourceFactory(m_runDevice);
    if (!m_capture) {
        qCWarning(lcCamera) << "no frame source for" << m_runDevice;
        return endNoSource;
    }
    if (!m_capture->open(m_runDevice)) {
        qCDebug(lcCamera) << "---------open failed";
        m_capture.reset();
        return -2;
    }
    m_deviceOpen = true;
    qCDebug(lcCamera) << "---------open succeed:" << width << height;
    if (width != -1 && height != -1)
        m_capture->requestFrameSize(width, height);
    m_controls->open(m_runDevice);
    emit openCameraFinished();
    return 0;
}

cv::Mat &GetCameraFrameWorker::freeFrameBuffer()
{
    for (cv::Mat &buffer : m_frameBuffers) {
        if (!buffer.u || buffer.u->refcount == 1)
            return buffer;
    }
    // Every buffer is still held (a slow screen, a photo being saved): let one go
    // to its holders and read into a fresh one.
    cv::Mat &buffer = m_frameBuffers[m_nextFrameBuffer];
    m_nextFrameBuffer = (m_nextFrameBuffer + 1) % std::size(m_frameBuffers);
    buffer.release();
    return buffer;
}

bool GetCameraFrameWorker::getFrame()
{
    return readFrame() == FrameRead::New;
}

GetCameraFrameWorker::FrameRead GetCameraFrameWorker::readFrame()
{
    if (!m_capture || !m_capture->isOpened())
        return FrameRead::Failed;
    cv::Mat &frame = freeFrameBuffer();
    if (!m_capture->read(frame) || frame.empty())
        return FrameRead::Failed;
    const DisplayPictureMaker::Request asked = displayRequest();
    const bool mirrored = FrameMirror::flipCode(m_mirror.mirror(), m_mirror.flip()) != 2;
    if (JpegCodec::isCompressedFrame(frame) && !mirrored) {
        const QSize frameSize = m_jpeg.imageSize(frame);
        const DisplayPictureMaker::Request request = asked.resolvedFor(frameSize);
        if (!frameSize.isValid())
            return FrameRead::Failed; // undecodable; the frames on the lanes still count
        if (request.isValid() && JpegCodec::decodedSize(frameSize, request.size) == frameSize)
            return decodeAside(frame, request, frameSize);
    }
    // Frames still on a lane would come after this one: they are let go.
    dropDecoding();
    const LiveFrame live = liveFrameOf(frame, asked);
    if (live.isNull())
        return FrameRead::Failed;
    setCurrentFrame(live);
    return FrameRead::New;
}

// The lane taken is free: of the two, the other holds the only frame still left.
GetCameraFrameWorker::FrameRead GetCameraFrameWorker::decodeAside(const cv::Mat &jpeg,
                                                                  const DisplayPictureMaker::Request &request,
                                                                  const QSize &frameSize)
{
    DecodeLane &lane = m_lanes[m_nextLane];
    m_nextLane = (m_nextLane + 1) % std::size(m_lanes);
    auto job = std::make_shared<std::packaged_task<LiveFrame()>>([this, &lane, jpeg, request, frameSize] {
        if (!lane.jpeg.decode(jpeg, request.size, lane.decoded))
            return LiveFrame();
        noteDecodeWarning(lane.jpeg);
        const QImage picture = lane.maker.make(lane.decoded, request);
        return picture.isNull() ? LiveFrame() : LiveFrame(picture, request.angle, jpeg, frameSize);
    });
    m_decoding.push_back(job->get_future());
    m_decodePool.start([job] { (*job)(); });
    if (m_decoding.size() < 2)
        return FrameRead::Pending;
    // The one before has had this frame's time to be decoded.
    const LiveFrame older = m_decoding.front().get();
    m_decoding.pop_front();
    if (older.isNull())
        return FrameRead::Failed;
    setCurrentFrame(older);
    return FrameRead::New;
}

void GetCameraFrameWorker::dropDecoding()
{
    for (std::future<LiveFrame> &decoding : m_decoding)
        decoding.wait();
    m_decoding.clear();
}

void GetCameraFrameWorker::setCurrentFrame(const LiveFrame &frame)
{
    QMutexLocker locker(&m_imageMutex);
    m_currentFrame = frame;
}

// The frame's own transforms (mirror, flip) come first and are kept with it, so a
// photo is what the screen shows. A camera's JPEG is decoded straight at the
// smallest scale that still covers the display picture, and kept as it came for a
// photo; mirrored, it is decoded whole, as its bytes no longer show the picture.
LiveFrame GetCameraFrameWorker::liveFrameOf(const cv::Mat &captured, const DisplayPictureMaker::Request &asked)
{
    const bool mirrored = FrameMirror::flipCode(m_mirror.mirror(), m_mirror.flip()) != 2;
    const bool compressed = JpegCodec::isCompressedFrame(captured);
    const QSize frameSize = compressed ? m_jpeg.imageSize(captured) : QSize(captured.cols, captured.rows);
    const DisplayPictureMaker::Request request = asked.resolvedFor(frameSize);
    cv::Mat pixels;
    cv::Mat kept;
    if (compressed) {
        const QSize decodeFor = request.isValid() && !mirrored ? request.size : QSize();
        if (!frameSize.isValid() || !m_jpeg.decode(captured, decodeFor, m_decoded))
            return LiveFrame();
        noteDecodeWarning(m_jpeg);
        pixels = mirrored ? m_mirror.apply(m_decoded) : m_decoded;
        kept = mirrored ? pixels : captured;
    } else {
        pixels = m_mirror.apply(captured);
        kept = pixels;
    }
    if (!request.isValid())
        return LiveFrame(MatImageToQt(pixels), 0, compressed ? kept : cv::Mat(), frameSize);
    const QImage picture = m_displayMaker.make(pixels, request);
    return picture.isNull() ? LiveFrame() : LiveFrame(picture, request.angle, kept, frameSize);
}

QImage GetCameraFrameWorker::MatImageToQt(const cv::Mat &mat)
{
    return m_converter.convert(mat);
}

void GetCameraFrameWorker::releaseCapture()
{
    dropDecoding();
    m_controls->close();
    if (m_capture) {
        m_capture->release();
        m_capture.reset();
    }
    for (cv::Mat &buffer : m_frameBuffers)
        buffer.release();
    m_deviceOpen = false;
}
