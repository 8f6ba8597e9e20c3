/*
 * Draws white text on a translucent dark chip and returns the chip's rectangle, or a null one for
 * empty text.
 */
#include "widgets/labelchip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
const QColor kChip(0, 0, 0, 150);
}

QRect LabelChip::chipRect(const QFontMetrics &metrics, const QRect &area, Qt::Alignment alignment,
                          const QString &text, int padding)
{
    // Text larger than the area is capped to it before alignment.
    const QRect textRect = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                               QSize(qMin(metrics.horizontalAdvance(text), area.width()),
                                                     qMin(metrics.height(), area.height())),
                                               area);
    // Padding 8 turns a 50x16 text into a 66x24 chip, which may reach beyond the area.
    return textRect.adjusted(-padding, -padding / 2, padding, padding / 2);
}

QRect LabelChip::paint(QPainter &painter, const QRect &area, Qt::Alignment alignment, const QString &text,
                       int padding)
{
    if (text.isEmpty())
        return QRect();
    const QRect chip = chipRect(painter.fontMetrics(), area, alignment, text, padding);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChip);
    // Half the height makes the ends semicircles.
    const double radius = chip.height() / 2.0;
    painter.drawRoundedRect(QRectF(chip), radius, radius);
    painter.setPen(Qt::white);
    // The same area and alignment as in chipRect() keep the text on its chip.
    painter.drawText(area, int(alignment), text);
    painter.restore();
    return chip;
}
