/*
 * Provides the surface each picture is drawn on, and the stroke helpers the drawings share. A
 * canvas begins its painter on a transparent image and scales it, so drawings stay in design
 * units; take() then ends the painter and hands the image out, after which the canvas can't be
 * drawn on. The arrow and cross helpers restore the painter's pen and brush before they return.
 */
#include "artcanvas.h"

#include <QtMath>

namespace Art {

ArtCanvas::ArtCanvas(const QSizeF &designSize, qreal ratio)
    : m_image(qRound(designSize.width() * ratio), qRound(designSize.height() * ratio),
              QImage::Format_ARGB32_Premultiplied)
{
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    m_painter.scale(ratio, ratio);
}

ArtCanvas::~ArtCanvas()
{
    // take() has normally ended the painter already; this covers a canvas destroyed without it.
    if (m_painter.isActive())
        m_painter.end();
}

QImage ArtCanvas::take()
{
    m_painter.end();
    return m_image;
}

QPen linePen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void arrowHead(QPainter &p, const QPointF &tip, qreal angleDeg, qreal size, const QColor &color, qreal width)
{
    const qreal a = qDegreesToRadians(angleDeg);
    const qreal spread = qDegreesToRadians(40.0);
    // With y growing downward, angle 90, size 5 and tip (15, 18.5), the strokes start near (11.8,
    // 14.7) and (18.2, 14.7).
    const QPointF back1(tip.x() - size * qCos(a - spread), tip.y() - size * qSin(a - spread));
    const QPointF back2(tip.x() - size * qCos(a + spread), tip.y() - size * qSin(a + spread));
    p.save();
    p.setPen(linePen(color, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath head(back1);
    head.lineTo(tip);
    head.lineTo(back2);
    p.drawPath(head);
    p.restore();
}

void arcArrow(QPainter &p, const QPointF &centre, qreal radius, qreal startDeg, qreal spanDeg,
              const QColor &color, qreal width)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.save();
    p.setPen(linePen(color, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, spanDeg);
    p.drawPath(arc);
    p.restore();
    // The tangent at the end of a Qt arc (angles counter-clockwise, y down).
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    // A sweep from 0 by 90 ends at the top moving left, tangent 180. The sign is flipped below
    // because arrowHead() counts angles clockwise.
    const qreal tangent = spanDeg > 0 ? startDeg + spanDeg + 90 : startDeg + spanDeg - 90;
    arrowHead(p, tip, -tangent, radius * 0.55, color, width);
}

void cross(QPainter &p, const QPointF &centre, qreal half, const QColor &color, qreal width)
{
    p.save();
    p.setPen(linePen(color, width));
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(half, -half), centre + QPointF(-half, half));
    p.restore();
}

QPainterPath roundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace Art
