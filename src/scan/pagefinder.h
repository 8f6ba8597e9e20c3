#pragma once
// Finds the page under the camera: the largest convex four-cornered outline that
// covers at least a fifth of the picture. It works on a copy about 640 pixels wide
// (a camera's 4K frame has far more detail than the outline needs) and refines each
// side by a line fitted through the outline's points, so the corners come back in
// the full frame's pixels to well under a percent of its width.
#include "scan/pagequad.h"

#include <opencv2/core.hpp>

#include <optional>

class PageFinder
{
public:
    static constexpr int kWorkWidth = 640;
    static constexpr double kSmallestShare = 0.20;

    // The brightness copy that finding works on, and the factor from its
    // pixels back to the frame's.
    struct WorkCopy
    {
        cv::Mat grey;
        double toFrame = 1.0;
    };
    static WorkCopy workCopy(const cv::Mat &frame);

    // The page in a frame (8-bit BGR or grey), in the frame's pixels.
    static std::optional<PageQuad> find(const cv::Mat &frame);
    // The page in a work copy, in the frame's pixels.
    static std::optional<PageQuad> find(const WorkCopy &copy);

private:
    static std::optional<PageQuad> bestOutline(const cv::Mat &edges, const cv::Mat &grey);
    static std::optional<PageQuad> refined(const std::vector<cv::Point> &contour, const PageQuad &rough);
};
