/*
 * Turns zoom steps, angles and pointer positions into drawing coordinates, using nothing but the
 * arguments. A step from steppedZoom() becomes a scale in zoomScale(), which pictureTarget() then
 * squares.
 */
#include "gallery/panegeometry.h"

#include <QTransform>
#include <QtMath>
#include <algorithm>

namespace PaneGeometry {

double zoomScale(int zoomStep, double zoomFactor) { return 1.0 + zoomStep * zoomFactor; }

int steppedZoom(int zoomStep, int delta, int minStep, int maxStep)
{
    if (delta > 0 && zoomStep < maxStep)
        return zoomStep + 1;
    if (delta < 0 && zoomStep > minStep)
        return zoomStep - 1;
    return zoomStep;
}

QSizeF rotatedSize(const QSizeF &size, int angle)
{
    // A C++ remainder keeps its sign: -90 % 360 is -90, and adding 360 makes it 270. Exact quarter
    // turns thus avoid the matrix and its rounding.
    const int quarter = ((angle % 360) + 360) % 360;
    if (quarter == 90 || quarter == 270)
        return QSizeF(size.height(), size.width());
    if (quarter == 0 || quarter == 180)
        return size;
    return QTransform().rotate(angle).mapRect(QRectF(QPointF(0, 0), size)).size();
}

QRect pictureTarget(const QRect &displayRect, const QSize &pictureSize, int angle, double scale)
{
    if (pictureSize.isEmpty() || displayRect.isEmpty())
        return QRect();
    const QSizeF turned = rotatedSize(QSizeF(pictureSize), angle);
    const QSizeF fitted = turned.scaled(QSizeF(displayRect.size()), Qt::KeepAspectRatio);
    const double enlargement = scale * scale;
    const int width = std::max(1, qRound(fitted.width() * enlargement));
    const int height = std::max(1, qRound(fitted.height() * enlargement));
    // QRect::right() is left + width - 1, so 100 pixels from 0 have their centre at 49; a picture
    // 50 wide then runs from 49 - 24 = 25 to 74.
    const int centreX = (displayRect.left() + displayRect.right()) / 2;
    const int centreY = (displayRect.top() + displayRect.bottom()) / 2;
    return QRect(centreX - (width - 1) / 2, centreY - (height - 1) / 2, width, height);
}

QPoint dragStep(const QPointF &from, const QPointF &to)
{
    return QPoint(int(to.x() - from.x()), int(to.y() - from.y()));
}

} // namespace PaneGeometry
