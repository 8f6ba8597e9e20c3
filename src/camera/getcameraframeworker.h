#pragma once
// Opens one camera, asks it for a frame size, reads frames as fast as it delivers
// them and hands each one to the main window as a picture. Lives on a thread of its
// own; one start of that thread is one run (open, read until stopped or lost).
//
// Once the live view has said at which size and angle it shows the picture
// (setDisplayRequest, or before its first frame the box it fits the picture
// into: setDisplayFit), each frame becomes a display picture made here, off the GUI
// thread, and goes out as newLiveFrame only; the whole frame is kept unconverted
// and converted only when asked for. Without a request every frame is converted
// whole and goes out as both newFrame and newLiveFrame.
//
// A camera's JPEG that has to be decoded whole for the screen (a 4K MJPEG camera on
// a 4K screen) takes longer than a frame lasts: it is decoded on one of two decode
// lanes while the next frame is read, and published when that one has come, so
// frames keep their order and the camera's pace.
//
// A frame that cannot be read or decoded counts as failed; five in a row end the
// run. A JPEG the decoder warns about but decodes whole is a good frame (many USB
// cameras send stray bytes on every frame): its first warning of a run is logged.
//
// A run whose read hangs can be abandoned (abandon()): it is told to stop, and
// whatever it does when its read returns stays inside the worker; while the
// program ends it parks instead (see CameraThreads).
//
// End codes of cameraClosed(int): -3 no source for the device (the capture module
// is missing), -2 could not open (nothing to release), -1 five failed reads in a
// row, 0 stopped on request.
#include "camera/displaypicturemaker.h"
#include "camera/frameconverter.h"
#include "camera/framemirror.h"
#include "camera/jpegcodec.h"
#include "camera/framesource.h"
#include "camera/liveframe.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <future>
#include <memory>

#include <opencv2/core.hpp>

class CameraControlSession;

class GetCameraFrameWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFailedReadsInARow = 5;
    static constexpr int endNoSource = -3;

    explicit GetCameraFrameWorker(QObject *parent = nullptr);
    ~GetCameraFrameWorker() override;

    // Set while the worker's thread is not running; a run works on its own copy.
    void initWorker(const QString &deviceName, int width, int height);
    void setResolution(int width, int height);
    void setDeviceName(const QString &name);
    QString getDeviceName() const;

    // Any thread, any time.
    void stopRunning();
    bool isRunning() const;
    // The window gives this worker up (its read hangs): it stops, and its signals
    // and its controls' signals reach nobody any more.
    void abandon();
    bool isAbandoned() const { return m_abandoned.load(); }
    // The whole last frame, converted now if it was not yet.
    QPixmap getCurrentFrame() const;
    LiveFrame currentLiveFrame() const;
    // The size (before turning) and clockwise angle at which the live view shows
    // the frame; an invalid size asks for whole frames again.
    void setDisplayRequest(const QSize &size, int angle);
    // Before the view has shown a frame: the whole frame fitted into this box (in
    // the frame's orientation) and turned by the angle.
    void setDisplayFit(const QSize &box, int angle);
    DisplayPictureMaker::Request displayRequest() const;
    // The end code of the last finished run (1 before the first), recorded before
    // cameraClosed is emitted.
    int lastEndCode() const { return m_lastEndCode.load(); }

    // 0 when open, else the run's end code (-2, or endNoSource).
    int openCamera();
    bool getFrame();
    QImage MatImageToQt(const cv::Mat &mat);

    // Tests and the simulated camera: how a device name becomes a frame source.
    void setFrameSourceFactory(FrameSource::Factory factory);
    FrameSource::Factory frameSourceFactory() const { return m_sourceFactory; }

    // The camera's controls, set between two frames of a run.
    CameraControlSession *controlSession() const { return m_controls; }
    // Mirror and flip of the frames; may be switched at any time.
    FrameMirror &frameMirror() { return m_mirror; }

public slots:
    void startWorker();

signals:
    void cameraClosed(int code);
    void openCameraFinished();
    void newFrame(QPixmap frame);
    void newLiveFrame(LiveFrame frame);

private:
    enum class FrameRead { New, Pending, Failed };
    struct DecodeLane
    {
        JpegCodec jpeg;
        cv::Mat decoded;
        DisplayPictureMaker maker;
    };

    void releaseCapture();
    void finishRun(int code);
    void noteFailedFrame();
    void noteDecodeWarning(const JpegCodec &codec);
    cv::Mat &freeFrameBuffer();
    FrameRead readFrame();
    FrameRead decodeAside(const cv::Mat &jpeg, const DisplayPictureMaker::Request &request, const QSize &frameSize);
    void dropDecoding();
    void setCurrentFrame(const LiveFrame &frame);
    LiveFrame liveFrameOf(const cv::Mat &frame, const DisplayPictureMaker::Request &request);

    mutable QMutex m_requestMutex;
    QString m_deviceName; // guarded by m_requestMutex, as are the sizes
    int m_width = -1;
    int m_height = -1;
    // The run's own copy of the device name, on the capture thread.
    QString m_runDevice;
    // Where the worker was made: its thread's loop is ended by a run only when it
    // runs elsewhere.
    QThread *const m_homeThread;
    std::atomic_bool m_abandoned{false};
    std::atomic_int m_failedFrames{0};
    std::atomic_bool m_warningLogged{false};
    std::unique_ptr<FrameSource> m_capture;
    FrameSource::Factory m_sourceFactory;
    FrameConverter m_converter;
    FrameMirror m_mirror;
    CameraControlSession *m_controls = nullptr;
    DisplayPictureMaker m_displayMaker;
    JpegCodec m_jpeg;
    cv::Mat m_decoded;
    // Frames are read into buffers that nobody else holds any more, so a camera
    // that fills the given matrix does not allocate a fresh 4K frame each time.
    cv::Mat m_frameBuffers[3];
    std::size_t m_nextFrameBuffer = 0;
    std::atomic_bool m_keepRunning{false};
    // A stop asked for before the run it is meant for has begun (the thread was
    // started but startWorker() not yet entered) must still end that run.
    std::atomic_bool m_stopRequested{false};
    std::atomic_bool m_deviceOpen{false};
    std::atomic_int m_lastEndCode{1};
    mutable QMutex m_imageMutex;
    LiveFrame m_currentFrame;
    DisplayPictureMaker::Request m_displayRequest;
    // Oldest first; at most one is left between two reads.
    DecodeLane m_lanes[2];
    std::size_t m_nextLane = 0;
    std::deque<std::future<LiveFrame>> m_decoding;
    // Last, so that it is gone (its jobs done) before the lanes.
    QThreadPool m_decodePool;
};
