#pragma once
// The four corners of a page as found in a camera frame, in the frame's pixels,
// always in reading order: top-left, top-right, bottom-right, bottom-left.
#include <QPolygonF>

#include <opencv2/core.hpp>

#include <array>
#include <vector>

struct PageQuad
{
    std::array<cv::Point2f, 4> corners;

    // Puts four points of a convex outline in reading order (by their sums and
    // differences, which holds for any page turned less than 45 degrees).
    static PageQuad fromPoints(const std::vector<cv::Point2f> &points);
    static PageQuad fromPolygon(const QPolygonF &polygon);
    QPolygonF toPolygon() const;

    PageQuad scaled(double factor) const;
    // The largest distance between a corner and its counterpart.
    double largestCornerShift(const PageQuad &other) const;
    double area() const;
    bool isConvex() const;
};
