#pragma once
// Turns the page found in a frame into an upright rectangle, as a scanner would
// have seen it: a perspective warp of the full-resolution frame. The rectangle's
// sides are the longer of each pair of opposite outline sides; a page within 3% of
// the A4 or Letter proportions gets them exactly (the camera's perspective rarely
// leaves them exact, and a document printed later should keep its shape).
#include "scan/pagequad.h"

#include <opencv2/core.hpp>

class PageStraightener
{
public:
    static constexpr double kSnapTolerance = 0.03;
    static constexpr double kA4 = 297.0 / 210.0;
    static constexpr double kLetter = 11.0 / 8.5;

    static cv::Size outputSize(const PageQuad &quad);
    // The straightened page; empty when the frame or the outline is unusable.
    static cv::Mat straighten(const cv::Mat &frame, const PageQuad &quad);
};
