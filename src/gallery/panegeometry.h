#pragma once
// Arithmetic of a comparison pane, kept free of widgets so it can be checked with
// plain numbers: where the picture lands for a given zoom step and angle, and how
// far a drag moves it.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace PaneGeometry {

// 1 + step x factor: the factor one zoom step applies (it is applied twice when drawn).
double zoomScale(int zoomStep, double zoomFactor);

// Zoom step after one step in or out, held inside [minStep, maxStep].
int steppedZoom(int zoomStep, int delta, int minStep, int maxStep);

// Size of the bounding box of a size turned by angle degrees.
QSizeF rotatedSize(const QSizeF &size, int angle);

// Rectangle the turned picture is drawn into: the picture, turned by angle, fitted
// into the display rectangle keeping its proportions, enlarged by scale squared and
// centred on the display rectangle's centre (integer centre of its pixel span).
// A null picture size gives an empty rectangle.
QRect pictureTarget(const QRect &displayRect, const QSize &pictureSize, int angle, double scale);

// Whole-pixel part (truncated toward zero) of the pointer's movement.
QPoint dragStep(const QPointF &from, const QPointF &to);

} // namespace PaneGeometry
