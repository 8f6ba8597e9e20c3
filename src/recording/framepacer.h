#pragma once
// The recording's clock: a steady number of frames per second of wall time,
// whatever the camera delivers. At each tick it says how many frames are due, so
// a late tick repeats the last picture and pictures arriving faster than the clock
// are dropped (only the newest is taken). Also fixes the recorded picture size.
#include <QSize>
#include <QtGlobal>

class FramePacer
{
public:
    static constexpr int kFramesPerSecond = 25;
    static constexpr QSize kLargestSize{1920, 1080};

    explicit FramePacer(int framesPerSecond = kFramesPerSecond);

    // Frames due at elapsedMs after the start that were not handed out yet; the
    // first call (at 0 ms) hands out frame 0. Counts them as handed out.
    int takeDue(qint64 elapsedMs);
    // Index of the next frame to be handed out.
    qint64 nextFrame() const { return m_handedOut; }
    // Milliseconds from the start to the moment frame number index is due.
    qint64 dueAtMs(qint64 index) const;
    int framesPerSecond() const { return m_framesPerSecond; }

    // The screen's size scaled down (keeping its shape) to fit kLargestSize, each
    // side rounded down to an even number; an empty size for a screen under 2x2.
    static QSize frameSize(const QSize &screen);

private:
    int m_framesPerSecond;
    qint64 m_handedOut = 0;
};
