/*
 * Turns four loose points into ordered page corners and measures or converts the result.
 * fromPolygon goes through fromPoints, so both keep the corner order that largestCornerShift
 * relies on when it pairs corners by index.
 */
#include "scan/pagequad.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

PageQuad PageQuad::fromPoints(const std::vector<cv::Point2f> &points)
{
    PageQuad quad;
    // Any other count gives four corners at (0, 0), an outline without area.
    if (points.size() != 4)
        return quad;
    const auto sum = [](const cv::Point2f &p) { return p.x + p.y; };
    const auto diff = [](const cv::Point2f &p) { return p.x - p.y; };
    const auto bySum = std::minmax_element(points.begin(), points.end(),
                                           [&](auto &a, auto &b) { return sum(a) < sum(b); });
    const auto byDiff = std::minmax_element(points.begin(), points.end(),
                                            [&](auto &a, auto &b) { return diff(a) < diff(b); });
    // For (10,10), (90,20), (95,80), (5,70) the sums are 20, 110, 175, 75 and the differences 0,
    // 70, 15, -65, so the corners come out in just that order, whatever order the points arrived
    // in.
    quad.corners = {*bySum.first, *byDiff.second, *bySum.second, *byDiff.first};
    return quad;
}

PageQuad PageQuad::fromPolygon(const QPolygonF &polygon)
{
    std::vector<cv::Point2f> points;
    for (const QPointF &p : polygon)
        points.emplace_back(float(p.x()), float(p.y()));
    return fromPoints(points);
}

QPolygonF PageQuad::toPolygon() const
{
    QPolygonF polygon;
    for (const cv::Point2f &p : corners)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

PageQuad PageQuad::scaled(double factor) const
{
    PageQuad quad = *this;
    for (cv::Point2f &p : quad.corners)
        p *= float(factor);
    return quad;
}

double PageQuad::largestCornerShift(const PageQuad &other) const
{
    double largest = 0;
    for (std::size_t i = 0; i < corners.size(); ++i)
        largest = std::max(largest, double(cv::norm(corners[i] - other.corners[i])));
    return largest;
}

double PageQuad::area() const
{
    return std::abs(cv::contourArea(std::vector<cv::Point2f>(corners.begin(), corners.end())));
}

bool PageQuad::isConvex() const
{
    return cv::isContourConvex(std::vector<cv::Point2f>(corners.begin(), corners.end()));
}
