#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include "widgets/palette.h"

// The program's palette and the drawing helpers of the artwork. All drawing happens in design
// units; the canvas scales the painter for "@2x" pictures.
namespace Art {

using Palette::kAccent;
using Palette::kBorder;
using Palette::kLight;
using Palette::kSecondary;
using Palette::kText;
using Palette::kWhite;

// A transparent picture of `designSize` × `ratio` pixels with an antialiased painter
// already scaled to design units.
class ArtCanvas
{
public:
    ArtCanvas(const QSizeF &designSize, qreal ratio);
    ~ArtCanvas();
    QPainter &painter() { return m_painter; }
    QImage take();

private:
    QImage m_image;
    QPainter m_painter;
};

QPen linePen(const QColor &color, qreal width);
// Open arrow head (two strokes) whose tip is at `tip`, pointing along `angleDeg`
// (0 = right, 90 = down, screen coordinates).
void arrowHead(QPainter &p, const QPointF &tip, qreal angleDeg, qreal size, const QColor &color, qreal width);
// Arc of a circle from `startDeg` sweeping `spanDeg` (Qt convention: counter-clockwise
// positive) with an arrow head at its end.
void arcArrow(QPainter &p, const QPointF &centre, qreal radius, qreal startDeg, qreal spanDeg,
              const QColor &color, qreal width);
void cross(QPainter &p, const QPointF &centre, qreal half, const QColor &color, qreal width);
QPainterPath roundedRect(const QRectF &r, qreal radius);

} // namespace Art
