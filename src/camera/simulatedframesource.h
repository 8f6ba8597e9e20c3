#pragma once
// The simulated camera's capture: about 30 frames per second of the simulated
// page, at the requested size when the camera lists it, else at its first listed
// size, as its controls (brightness, white balance, exposure, focus) make it look.
// Opening powers the camera up: its controls start from their defaults. A read never blocks for longer than one frame interval, so a stop request
// is seen promptly.
#include "camera/framesource.h"
#include "camera/simulatedcamera.h"

#include <QElapsedTimer>

#include <opencv2/core.hpp>

#include <memory>

class SimulatedPage;

class SimulatedFrameSource : public FrameSource
{
public:
    static constexpr int frameIntervalMs = 33;

    explicit SimulatedFrameSource(const SimulatedCamera &camera);
    ~SimulatedFrameSource() override;

    bool open(const QString &deviceName) override;
    bool isOpened() const override;
    void requestFrameSize(int width, int height) override;
    bool read(cv::Mat &frame) override;
    void release() override;

    // The size frames come in for the current request.
    QSize deliveredSize() const;

private:
    void waitForNextFrame();

    SimulatedCamera m_camera;
    QSize m_requested;
    bool m_open = false;
    qint64 m_framesDelivered = 0;
    QElapsedTimer m_clock;
    qint64 m_nextFrameDueMs = 0;
    std::unique_ptr<SimulatedPage> m_page;
    cv::Mat m_adjusted;
};
