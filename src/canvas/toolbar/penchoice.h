#pragma once
// The pen panel's choices without widgets: which swatch and which size dot match
// the current pen, and how a colour is written to the settings file.
#include <QColor>
#include <QList>
#include <QString>

class PenChoice
{
public:
    // The eight swatches in button order (pushButton_1 … pushButton_8).
    static const QList<QColor> &swatchColours();
    // Index of the swatch showing `colour`; the white swatch (0) when none does.
    static int swatchIndexFor(const QColor &colour);
    // Index of the size dot (0 … 3) for a pen width: its position in `sizes`, or 0
    // when the width is not offered.
    static int sizeIndexFor(int penSize, const QList<int> &sizes);
    // "#rrggbb" in lower-case hexadecimal, as the settings file stores it.
    static QString settingText(const QColor &colour);
};
