#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

// Shared palette and drawing helpers of the artwork. All drawing happens in design
// units; the canvas scales the painter for "@2x" pictures.
namespace Art {

extern const QColor kAccent;     // checked states and primary actions
extern const QColor kText;       // normal icon and text colour
extern const QColor kSecondary;  // secondary text
extern const QColor kBorder;     // hair lines
extern const QColor kLight;      // hover / track background
extern const QColor kWhite;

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
