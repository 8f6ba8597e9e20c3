#pragma once
// A short white text that stays readable on any picture, a white page included:
// drawn on a dark, half-transparent rounded chip just large enough for it.
#include <QRect>
#include <QString>
#include <Qt>

class QFontMetrics;
class QPainter;

class LabelChip
{
public:
    // The chip around text placed in area with the given alignment, padded by
    // `padding` on every side and kept inside area's row.
    static QRect chipRect(const QFontMetrics &metrics, const QRect &area, Qt::Alignment alignment,
                          const QString &text, int padding);
    // Paints chip and text with the painter's font; returns the chip.
    static QRect paint(QPainter &painter, const QRect &area, Qt::Alignment alignment, const QString &text,
                       int padding);
};
