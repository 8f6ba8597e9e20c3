#pragma once
// Mirror (left-right) and flip (top-bottom) of camera frames on the capture
// thread, so that the live view, photos and text recognition all get the picture
// as the teacher sees it. Off, a frame passes untouched (no copy); on, one
// cv::flip writes it into a small pool of reused buffers. A pooled buffer is
// written again only when nothing else holds it any more. The switches may be
// set from any thread; apply() runs on the capture thread.
#include <opencv2/core.hpp>

#include <atomic>
#include <utility>
#include <vector>

class FrameMirror
{
public:
    explicit FrameMirror(int poolSize = 3);

    void set(bool mirror, bool flip);
    bool mirror() const { return m_mirror.load(); }
    bool flip() const { return m_flip.load(); }

    // The frame itself when both are off, else its mirrored or flipped copy.
    cv::Mat apply(const cv::Mat &frame);

    // The cv::flip code for the two switches, or 2 when neither is on.
    static int flipCode(bool mirror, bool flip);
    // The frame's switches for a mirror and flip as seen on screen, where the
    // picture is shown turned by `angle` degrees: a quarter turn swaps them.
    static std::pair<bool, bool> forView(bool mirror, bool flip, int angle);

private:
    cv::Mat &acquire(const cv::Mat &like);

    std::atomic_bool m_mirror{false};
    std::atomic_bool m_flip{false};
    int m_poolSize;
    std::vector<cv::Mat> m_pool;
    std::size_t m_next = 0;
};
