/*
 * Reads scale and rotation out of a view's transform and builds adjusted transforms and picture
 * fits from them. The functions keep no state; the ones returning a transform build a new one and
 * leave their argument alone. The fits take the smaller of the width and height ratios, so the
 * whole picture stays in view.
 */
#include "canvas/viewgeometry.h"

#include <QtMath>

#include <cmath>
#include <cstdlib>

namespace ViewGeometry {

double currentScale(const QTransform &t)
{
    return t.m11() == 0.0 ? std::fabs(t.m21()) : std::fabs(t.m11());
}

double pinchStepFactor(double s, double f)
{
    // At s = 0.42 a step of 0.9 would give 0.378, below 0.4, so the result is 0.4 / 0.42, about
    // 0.952.
    if (f < 1.0)
        return s * f > kMinScale ? f : kMinScale / s;
    if (f > 1.0)
        return s * f < kMaxScale ? f : kMaxScale / s;
    return 1.0;
}

static double rotationDegrees(const QTransform &t)
{
    return std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
}

int rotationAngle(const QTransform &t)
{
    return int(rotationDegrees(t));
}

QTransform withoutScale(const QTransform &t)
{
    const QPointF origin = t.map(QPointF(0, 0));
    QTransform reset;
    reset.translate(origin.x(), origin.y());
    reset.rotate(rotationDegrees(t), Qt::ZAxis);
    return reset;
}

QTransform withRotation(const QTransform &t, int degrees)
{
    const QPointF origin = t.map(QPointF(0, 0));
    // With rotation applied before scaling, the first matrix column is (cos * sx, -sin * sx), so
    // its length is sx at any angle; the second column gives sy likewise.
    const double sx = std::sqrt(t.m11() * t.m11() + t.m21() * t.m21());
    const double sy = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
    QTransform reset;
    reset.translate(origin.x(), origin.y());
    reset.scale(sx, sy);
    reset.rotate(degrees, Qt::ZAxis);
    return reset;
}

QTransform withScale(const QTransform &t, double scale)
{
    const double current = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    // A collapsed transform has no direction left to keep, so the result is upright at the old
    // position.
    if (current <= 0.0)
        return QTransform(scale, 0, 0, scale, t.dx(), t.dy());
    const double k = scale / current;
    return QTransform(t.m11() * k, t.m12() * k, t.m21() * k, t.m22() * k, t.dx(), t.dy());
}

int normalizedAngle(int degrees)
{
    // The remainder keeps the sign of its operand, hence both corrections: 270 becomes -90, -270
    // becomes 90 and -180 becomes 180.
    int a = degrees % 360;
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return a;
}

QRect sceneRectForViewSize(int width, int height)
{
    const int w = 5 * width;
    const int h = 5 * height;
    return QRect(-(w / 2), -(h / 2), w, h);
}

Fit fitPicture(const QSizeF &picture, const QSizeF &viewport)
{
    // An empty picture is shown at its own size rather than scaled by infinity.
    if (picture.width() <= 0 || picture.height() <= 0)
        return Fit{1.0, QPointF(0, 0)};
    const double s = qMin(viewport.width() / picture.width(), viewport.height() / picture.height());
    // A 400 x 300 picture in an 800 x 450 viewport gets s = 1.5 and position (-300, -225).
    return Fit{s, QPointF(-(int(picture.width() * s) / 2), -(int(picture.height() * s) / 2))};
}

QSizeF seenArea(const QSizeF &viewport, int degrees)
{
    return std::abs(normalizedAngle(degrees)) == 90 ? viewport.transposed() : viewport;
}

double fitFactor(const QSizeF &sceneSize, const QSizeF &viewport, int degrees)
{
    if (sceneSize.width() <= 0 || sceneSize.height() <= 0)
        return 1.0;
    // A scene of 800 x 450 in a viewport of the same size, turned by 90, has to fit 450 x 800,
    // which gives 0.5625.
    const QSizeF area = seenArea(viewport, degrees);
    return qMin(area.width() / sceneSize.width(), area.height() / sceneSize.height());
}

} // namespace ViewGeometry
