/*
 * Works out the size of the flat page from its outline and warps the frame onto a rectangle of
 * that size. Unusable input gives an empty size or matrix instead of an error.
 */
#include "scan/pagestraightener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

double snappedRatio(double ratio)
{
    for (double paper : {PageStraightener::kA4, PageStraightener::kLetter}) {
        // 1.45 is 2.5% above A4's 1.414 and becomes A4; 1.32 is 2% above Letter's 1.294 and
        // becomes Letter. The two ranges do not meet, so the order of the papers does not matter.
        if (std::abs(ratio / paper - 1.0) <= PageStraightener::kSnapTolerance)
            return paper;
    }
    return ratio;
}

} // namespace

cv::Size PageStraightener::outputSize(const PageQuad &quad)
{
    const auto &c = quad.corners;
    const double width = std::max(cv::norm(c[1] - c[0]), cv::norm(c[2] - c[3]));
    const double height = std::max(cv::norm(c[3] - c[0]), cv::norm(c[2] - c[1]));
    // Also keeps the ratio below from dividing by zero.
    if (width < 1 || height < 1)
        return {};
    const double longSide = std::max(width, height);
    const double shortSide = std::min(width, height);
    // The long side stays: it was seen with the most pixels.
    const double snappedShort = longSide / snappedRatio(longSide / shortSide);
    const bool landscape = width >= height;
    // An outline of 1000 by 700 has a ratio of 1.429, within 1.1% of A4, and comes out as 1000 by
    // 707.
    const int w = int(std::lround(landscape ? longSide : snappedShort));
    const int h = int(std::lround(landscape ? snappedShort : longSide));
    return cv::Size(std::max(1, w), std::max(1, h));
}

cv::Mat PageStraightener::straighten(const cv::Mat &frame, const PageQuad &quad)
{
    if (frame.empty() || !quad.isConvex())
        return {};
    const cv::Size size = outputSize(quad);
    if (size.area() <= 1)
        return {};
    // Corners are the page's outermost pixels, which become the outermost pixels
    // of the straightened page.
    const float right = float(size.width - 1), bottom = float(size.height - 1);
    const cv::Point2f target[4] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
    const cv::Point2f source[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
    const cv::Mat transform = cv::getPerspectiveTransform(source, target);
    cv::Mat page;
    cv::warpPerspective(frame, page, transform, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return page;
}
