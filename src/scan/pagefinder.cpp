#include "scan/pagefinder.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A side's points nearer a corner than this share of the side's length bend round
// the corner; the fitted line leaves them out.
constexpr double kCornerMargin = 0.12;

bool lineThrough(const std::vector<cv::Point2f> &points, cv::Vec4f &line)
{
    if (points.size() < 5)
        return false;
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    return true;
}

bool intersect(const cv::Vec4f &a, const cv::Vec4f &b, cv::Point2f &at)
{
    const cv::Point2f da(a[0], a[1]), pa(a[2], a[3]);
    const cv::Point2f db(b[0], b[1]), pb(b[2], b[3]);
    const float cross = da.x * db.y - da.y * db.x;
    if (std::abs(cross) < 1e-4f)
        return false;
    const cv::Point2f d = pb - pa;
    const float t = (d.x * db.y - d.y * db.x) / cross;
    at = pa + t * da;
    return true;
}

double distanceToSegment(const cv::Point2f &p, const cv::Point2f &a, const cv::Point2f &b, double *along)
{
    const cv::Point2f ab = b - a;
    const double length2 = ab.dot(ab);
    const double t = length2 > 0 ? (p - a).dot(ab) / length2 : 0.0;
    *along = t;
    const cv::Point2f nearest = a + float(std::clamp(t, 0.0, 1.0)) * ab;
    return cv::norm(p - nearest);
}

bool touchesEdge(const PageQuad &quad, const cv::Size &size)
{
    constexpr float margin = 2.0f;
    for (const cv::Point2f &p : quad.corners) {
        if (p.x < margin || p.y < margin || p.x > size.width - 1 - margin || p.y > size.height - 1 - margin)
            return true;
    }
    return false;
}

} // namespace

PageFinder::WorkCopy PageFinder::workCopy(const cv::Mat &frame)
{
    WorkCopy copy;
    // Brightness as the largest of the three channels: a coloured print on the page
    // (a red heading, a red block in a corner) is as bright as the paper then, while
    // in plain grey it can be as dark as the desk.
    // Shrunk first, by sampling: averaging every pixel of a 4K frame would cost
    // more than all of the finding; the blur that follows takes the noise out.
    cv::Mat small = frame;
    if (frame.cols > kWorkWidth) {
        copy.toFrame = double(frame.cols) / kWorkWidth;
        const int height = std::max(1, int(std::lround(frame.rows / copy.toFrame)));
        cv::resize(frame, small, cv::Size(kWorkWidth, height), 0, 0, cv::INTER_LINEAR);
    }
    if (small.channels() == 3) {
        cv::Mat channels[3];
        cv::split(small, channels);
        cv::max(channels[0], channels[1], copy.grey);
        cv::max(copy.grey, channels[2], copy.grey);
    } else {
        copy.grey = small;
    }
    return copy;
}

std::optional<PageQuad> PageFinder::find(const cv::Mat &frame)
{
    if (frame.empty())
        return std::nullopt;
    return find(workCopy(frame));
}

std::optional<PageQuad> PageFinder::find(const WorkCopy &copy)
{
    if (copy.grey.empty())
        return std::nullopt;
    cv::Mat blurred;
    cv::GaussianBlur(copy.grey, blurred, cv::Size(5, 5), 0);
    // Paper is brighter than the desk around it: a global threshold gives its whole
    // area even where its edge is faint; edges catch a page on a pale desk.
    cv::Mat bright;
    cv::threshold(blurred, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    std::optional<PageQuad> found = bestOutline(bright, copy.grey);
    if (!found) {
        cv::Mat edges;
        cv::Canny(blurred, edges, 40, 120);
        cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
        found = bestOutline(edges, copy.grey);
    }
    if (!found)
        return std::nullopt;
    return found->scaled(copy.toFrame);
}

std::optional<PageQuad> PageFinder::bestOutline(const cv::Mat &mask, const cv::Mat &grey)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    const double smallest = kSmallestShare * grey.cols * grey.rows;
    std::sort(contours.begin(), contours.end(),
              [](const auto &a, const auto &b) { return cv::contourArea(a) > cv::contourArea(b); });
    for (const std::vector<cv::Point> &contour : contours) {
        if (cv::contourArea(contour) < smallest)
            break;
        std::vector<cv::Point> hull;
        cv::convexHull(contour, hull);
        std::vector<cv::Point> approx;
        cv::approxPolyDP(hull, approx, 0.02 * cv::arcLength(hull, true), true);
        if (approx.size() != 4 || !cv::isContourConvex(approx))
            continue;
        // The outline must follow the hull closely: a hand over the page's edge
        // bends it, and its corners would be guesses.
        if (cv::contourArea(contour) < 0.9 * cv::contourArea(hull))
            continue;
        const PageQuad rough = PageQuad::fromPoints({approx.begin(), approx.end()});
        // A corner on the picture's edge is the picture's corner, not the page's:
        // the page goes on beyond it.
        if (rough.area() < smallest || touchesEdge(rough, grey.size()))
            continue;
        return refined(contour, rough).value_or(rough);
    }
    return std::nullopt;
}

// Each side is the line fitted through the outline's points along it; the
// corners are where neighbouring sides meet. approxPolyDP alone puts corners
// a few pixels off where the outline is rounded by blur.
std::optional<PageQuad> PageFinder::refined(const std::vector<cv::Point> &contour, const PageQuad &rough)
{
    std::array<std::vector<cv::Point2f>, 4> sides;
    for (const cv::Point &point : contour) {
        const cv::Point2f p(float(point.x), float(point.y));
        for (std::size_t side = 0; side < 4; ++side) {
            const cv::Point2f &a = rough.corners[side];
            const cv::Point2f &b = rough.corners[(side + 1) % 4];
            double along = 0;
            if (distanceToSegment(p, a, b, &along) < 3.0 && along > kCornerMargin && along < 1 - kCornerMargin)
                sides[side].push_back(p);
        }
    }
    std::array<cv::Vec4f, 4> lines;
    for (std::size_t side = 0; side < 4; ++side) {
        if (!lineThrough(sides[side], lines[side]))
            return std::nullopt;
    }
    PageQuad quad;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        if (!intersect(lines[(corner + 3) % 4], lines[corner], quad.corners[corner]))
            return std::nullopt;
        if (cv::norm(quad.corners[corner] - rough.corners[corner]) > 10.0)
            return std::nullopt;
    }
    return quad;
}
