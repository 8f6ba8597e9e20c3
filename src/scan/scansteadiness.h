#pragma once
// Decides when the page under the camera is ready to be scanned by itself: its
// outline has stayed within 1% of the frame's width and the picture has stopped
// changing (hands gone) for 0.7 s. It answers once per still period: the page must
// move, or the picture change, before it answers again.
#include "scan/pagequad.h"

#include <opencv2/core.hpp>

#include <optional>

class ScanSteadiness
{
public:
    static constexpr double kCornerTolerance = 0.01; // of the frame's width
    static constexpr qint64 kStillMs = 700;
    // A picture is changing when more than this share of a small copy's pixels
    // changed by more than kChangeLevels since the last frame (the camera's noise is
    // far below that on a small copy; the edges of a hand moving are not).
    static constexpr double kChangedShare = 0.005;
    static constexpr int kChangeLevels = 16;

    // One frame: when it came (ms, any steady clock), the page found in it (frame
    // pixels), the frame's width and a small grey copy of it. True when the page is
    // to be scanned now.
    bool feed(qint64 ms, const std::optional<PageQuad> &page, int frameWidth, const cv::Mat &greyCopy);
    // The page was scanned some other way (the photo button): it counts as taken.
    void markTaken() { m_taken = true; }
    void reset();

private:
    bool pictureChanged(const cv::Mat &greyCopy);

    std::optional<PageQuad> m_anchor;
    qint64 m_stillSince = 0;
    bool m_taken = false;
    cv::Mat m_lastThumb;
};
