#pragma once
// Widget-free arithmetic of the annotation view: its scale and rotation read from
// the transform, the zoom limits, the pinch step, the resets, the fitting of a
// picture and the scene rectangle.
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QTransform>

namespace ViewGeometry {

constexpr double kMinScale = 0.4;
constexpr double kMaxScale = 8.0;
constexpr double kZoomInStep = 1.1;
constexpr double kZoomOutStep = 0.9;

// |m11|, or |m21| for a view turned by 90 or 270 degrees (m11 exactly 0).
double currentScale(const QTransform &t);
// The factor to scale by for a pinch step f at the current scale s: f itself while
// inside the limits, otherwise the factor that lands exactly on the limit; 1 for
// no change.
double pinchStepFactor(double currentScale, double f);
// Rotation in whole degrees (truncated toward zero), -180 ... 180.
int rotationAngle(const QTransform &t);
// Scale back to 1, keeping rotation and position.
QTransform withoutScale(const QTransform &t);
// Rotation set to the given angle, keeping scale and position.
QTransform withRotation(const QTransform &t, int degrees);
// Uniform scale set to the given value, keeping rotation and position. Exact zeros
// of a quarter turn stay exact.
QTransform withScale(const QTransform &t, double scale);
// An angle in degrees brought into -180 (excluded) ... 180 (a whole turn changes
// nothing); quarter turns then take the exact paths of QTransform::rotate.
int normalizedAngle(int degrees);

// Scene rectangle of a view of the given size: five view sizes centred on the origin.
QRect sceneRectForViewSize(int width, int height);

struct Fit
{
    double scale;
    QPointF pos;
};
// Scale and position of a picture fitted into the viewport and centred on the origin.
Fit fitPicture(const QSizeF &picture, const QSizeF &viewport);

// The area a picture seen at the given angle has to fit into: the viewport, with
// its sides swapped for a quarter turn.
QSizeF seenArea(const QSizeF &viewport, int degrees);
// The view scale that shows a picture occupying sceneSize in the scene whole and as
// large as possible in the viewport when the view is turned by the given angle. A
// picture fitted for that angle gives 1; after a quarter turn it gives the ratio
// between the two fits. 1 for an empty picture.
double fitFactor(const QSizeF &sceneSize, const QSizeF &viewport, int degrees);

} // namespace ViewGeometry
