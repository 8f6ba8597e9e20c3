/*
 * Turns design units into pixels by multiplying with the scale and cutting to whole numbers.
 * lineSize settles the width and menuSize adds borders, margins and gaps around the lines, so its
 * terms must stay equal to those in layoutMargins and spacing.
 */
#include "camera/cameramenugeometry.h"

#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <algorithm>

CameraMenuGeometry::CameraMenuGeometry(int designWidth, double scale)
    : m_designWidth(designWidth)
    , m_scale(scale)
{
}

int CameraMenuGeometry::border() const
{
    return scaled(3);
}

QMargins CameraMenuGeometry::layoutMargins() const
{
    const int b = border();
    return QMargins(b, scaled(4) + b, b, scaled(4) + b);
}

int CameraMenuGeometry::spacing() const
{
    return scaled(2);
}

int CameraMenuGeometry::textPadding() const
{
    return scaled(10);
}

QSize CameraMenuGeometry::menuSize(int lineCount, int widestText) const
{
    const int b = border();
    const int width = lineSize(widestText).width() + 2 * b;
    // At scale 1 three lines need 8 + 4 + 150 + 6 = 168: margins, two gaps, lines and borders.
    const int height = 2 * scaled(4) + scaled(2) * (lineCount - 1) + lineCount * scaled(50) + 2 * b;
    return QSize(width, height);
}

QSize CameraMenuGeometry::lineSize(int widestText) const
{
    // At scale 1 and design width 130, a text of 200 gives 220, one of 400 is capped at 360, and 0
    // falls back to 130.
    const int wanted = std::min(widestText + 2 * textPadding(), scaled(maxDesignWidth));
    return QSize(std::max(scaled(m_designWidth), wanted), scaled(50));
}

int CameraMenuGeometry::fontPixelSize() const
{
    return scaled(16);
}

int CameraMenuGeometry::radius() const
{
    return PanelPainter::scaledRadius(4);
}

QString CameraMenuGeometry::lineStyleSheet() const
{
    return QStringLiteral("QPushButton{border: none;color: " ZOVOZ_CSS_DARK_TEXT ";text-align:left;padding-left:%1px;"
                          "padding-right:%1px;"
                          "background: transparent;}QPushButton::hover{background: " ZOVOZ_CSS_LIGHT ";}"
                          "QPushButton::checked{color: " ZOVOZ_CSS_ACCENT ";}")
        .arg(textPadding());
}
