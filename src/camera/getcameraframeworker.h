#pragma once
// Opens one camera, asks it for a frame size, reads frames as fast as it delivers
// them and hands each one to the main window as a picture. Lives on a thread of its
// own; one start of that thread is one run (open, read until stopped or lost).
//
// End codes of cameraClosed(int): -2 could not open (nothing to release),
// -1 five failed reads in a row, 0 stopped on request.
#include "camera/frameconverter.h"
#include "camera/framemirror.h"
#include "camera/framesource.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <atomic>
#include <memory>

namespace cv {
class Mat;
}

class CameraControlSession;

class GetCameraFrameWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxFailedReadsInARow = 5;

    explicit GetCameraFrameWorker(QObject *parent = nullptr);
    ~GetCameraFrameWorker() override;

    // Set only while the worker's thread is not running.
    void initWorker(const QString &deviceName, int width, int height);
    void setResolution(int width, int height);
    void setDeviceName(const QString &name);
    QString getDeviceName() const;

    // Any thread, any time.
    void stopRunning();
    bool isRunning() const;
    QPixmap getCurrentFrame() const;
    // The end code of the last finished run (1 before the first), recorded before
    // cameraClosed is emitted.
    int lastEndCode() const { return m_lastEndCode.load(); }

    bool openCamera();
    bool getFrame();
    QImage MatImageToQt(const cv::Mat &mat);

    // Tests and the simulated camera: how a device name becomes a frame source.
    void setFrameSourceFactory(FrameSource::Factory factory);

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

private:
    void releaseCapture();
    void finishRun(int code);
    QImage currentImage() const;

    QString m_deviceName;
    int m_width = -1;
    int m_height = -1;
    std::unique_ptr<FrameSource> m_capture;
    FrameSource::Factory m_sourceFactory;
    FrameConverter m_converter;
    FrameMirror m_mirror;
    CameraControlSession *m_controls = nullptr;
    std::atomic_bool m_keepRunning{false};
    // A stop asked for before the run it is meant for has begun (the thread was
    // started but startWorker() not yet entered) must still end that run.
    std::atomic_bool m_stopRequested{false};
    std::atomic_bool m_deviceOpen{false};
    std::atomic_int m_lastEndCode{1};
    mutable QMutex m_imageMutex;
    QImage m_currentImage;
};
