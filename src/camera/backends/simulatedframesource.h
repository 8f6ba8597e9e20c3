#pragma once
// The simulated camera's capture: about 30 frames per second of the simulated
// page, at the requested size when the camera lists it, else at its first listed
// size, as its controls (brightness, white balance, exposure, focus) make it look.
// Opening powers the camera up: its controls start from their defaults. A read
// never blocks for longer than one frame interval, so a stop request is seen
// promptly. An MJPEG camera delivers its frames as JPEG (one row of bytes,
// as the real capture does with conversion off); it encodes a short loop of frames
// once, on their first pass, and then repeats them; their lengths vary from frame
// to frame, as a real camera's do with what it sees. Like a real device, a camera
// that has left the file (or was swapped for another on its node) fails its next
// read and every one after, as a pulled cable does (ENODEV); a hung read ends that
// way too, or never once the program is ending.
#include "camera/framesource.h"
#include "camera/backends/simulatedcamera.h"

#include <QElapsedTimer>

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

class JpegCodec;
class SimulatedDesk;
class SimulatedPage;

class SimulatedFrameSource : public FrameSource
{
public:
    static constexpr int frameIntervalMs = 33;
    static constexpr int jpegLoopFrames = 30;
    static constexpr int jpegQuality = 85;

    explicit SimulatedFrameSource(const SimulatedCamera &camera);
    ~SimulatedFrameSource() override;

    bool open(const QString &deviceName) override;
    bool isOpened() const override;
    void requestFrameSize(int width, int height) override;
    bool read(cv::Mat &frame) override;
    void release() override;

    // The size frames come in for the current request.
    QSize deliveredSize() const;

    // How often a read looks whether the camera is still in the file.
    static constexpr int presenceCheckMs = 100;

private:
    void waitForNextFrame();
    bool unplugged();
    void hangUntilUnplugged();
    bool deliverJpeg(cv::Mat &frame);
    cv::Mat encodeJpeg(const cv::Mat &bgr, qint64 frameNumber);
    cv::Mat jpegFrame(qint64 frameNumber);
    cv::Mat pageFrame(const QSize &size, qint64 frameNumber);
    JpegCodec &encoder();

    SimulatedCamera m_camera;
    QSize m_requested;
    bool m_open = false;
    qint64 m_framesDelivered = 0;
    QElapsedTimer m_clock;
    qint64 m_nextFrameDueMs = 0;
    qint64 m_presenceCheckedMs = 0;
    bool m_gone = false;
    std::unique_ptr<SimulatedPage> m_page;
    std::unique_ptr<SimulatedDesk> m_desk;
    cv::Mat m_adjusted;
    std::unique_ptr<JpegCodec> m_encoder;
    std::vector<cv::Mat> m_jpegLoop;
};
