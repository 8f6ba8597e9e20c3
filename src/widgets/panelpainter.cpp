/*
 * Builds rounded outlines and paints white panels with them. paintPanel() turns its arguments into
 * ShadowOptions for paintShadowedPanel(), which draws one panelPath() per ring;
 * paintOutlinedPopup() uses a single path and no rings. Nothing is kept between calls.
 */
#include "widgets/panelpainter.h"

#include "app/publicfunction.h"

#include <QPainter>
#include <QPen>

namespace PanelPainter {

QPainterPath panelPath(const QRectF &rect, qreal r)
{
    // A radius of 12 gives an inset of 1.5, while a radius of 4 gives none.
    return panelPath(rect, r, r > 5 ? 1.5 * r / 12.0 : 0.0);
}

QPainterPath panelPath(const QRectF &rect, qreal r, qreal k)
{
    const qreal L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(L + k, T + r);
    // The first control point equals the start and the second is the rect's true corner, so the
    // curve is pulled towards that corner. The straight edges run k inside the rect.
    path.cubicTo(QPointF(L + k, T + r), QPointF(L, T), QPointF(L + r, T + k));
    path.lineTo(R - r, T + k);
    path.cubicTo(QPointF(R - r, T + k), QPointF(R, T), QPointF(R - k, T + r));
    path.lineTo(R - k, B - r);
    path.cubicTo(QPointF(R - k, B - r), QPointF(R, B), QPointF(R - r, B - k));
    path.lineTo(L + r, B - k);
    path.cubicTo(QPointF(L + r, B - k), QPointF(L, B), QPointF(L + k, B - r));
    path.closeSubpath();
    return path;
}

int scaledRadius(int designRadius)
{
    if (Scaling::primaryScreenWidth() < 1920)
        return designRadius;
    return int(designRadius * PublicFunction::getScaling());
}

void paintShadowedPanel(QPainter &painter, const QSize &size, const ShadowOptions &o)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Blended, not copied: a child widget shares its window's opaque backing store,
    // where copied transparency would show as black corners around the panel.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
    // Rings go from the inside out: a border of 3 gives insets 3, 2 and 1 with alpha 50, 25 and
    // 10. A border of 0 draws nothing, not even the white panel.
    for (int i = 0; i < o.border; ++i) {
        if (i > 2 && o.skipRingsBeyondThird)
            break;
        const int e = o.border - i;
        const QRectF rect(QPointF(e, e + o.ringOffsetY),
                          QPointF(size.width() - e + 1, size.height() - e + 1 + o.ringOffsetY));
        const QPainterPath path = panelPath(rect, o.radius);
        const int alpha = i == 0 ? 50 : (i == 1 ? 25 : 10);
        // Only the innermost outline is filled, and before its line is drawn, so the line stays on
        // top and the outer rings remain mere lines.
        if (i == 0)
            painter.fillPath(path, Qt::white);
        QPen pen(QColor(135, 135, 135, alpha), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(path);
    }
    painter.restore();
}

void paintPanel(QPaintDevice *widget, int border, int radius, Rings rings)
{
    // This opens its own painter, and a device takes one at a time, so the caller must not have
    // another active on it.
    QPainter painter(widget);
    ShadowOptions options;
    options.border = border;
    options.radius = radius;
    options.skipRingsBeyondThird = rings == Rings::FirstThree;
    paintShadowedPanel(painter, QSize(widget->width(), widget->height()), options);
}

void paintOutlinedPopup(QPainter &painter, const QSize &size, int radius)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Source mode replaces the pixels, alpha included; blending a transparent colour would change
    // nothing. SourceOver has to return before the fill so that the smoothed edges blend. The
    // painter is not saved, so the caller keeps the new pen and this mode.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPainterPath outline = panelPath(QRectF(0, 0, size.width(), size.height()), radius);
    painter.fillPath(outline, Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
}

} // namespace PanelPainter
