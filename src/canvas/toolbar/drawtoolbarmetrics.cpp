/*
 * Computes the toolbar's size, its shadow rings and the place of a panel above a button, from the
 * arguments alone.
 */
#include "canvas/toolbar/drawtoolbarmetrics.h"

QSize DrawToolBarMetrics::toolBarSize(int s)
{
    // For s = 1 this is 350 + 40 + 6 + 24 = 420 by 89; the margins of an unchosen tool, 11 and 8,
    // leave its button 70 high.
    const int width = 5 * buttonWidth(s) + 4 * 10 * s + 2 * border(s) + 2 * 12 * s;
    const int height = 2 * rowBottomMargin(s) + 70 * s + border(s);
    return QSize(width, height);
}

QRectF DrawToolBarMetrics::shadowRing(const QSize &toolBar, int s, int i)
{
    // Each higher i grows the ring by one pixel per side.
    const int e = border(s) - i;
    const int top = border(s) + border(s) - i;
    return QRectF(e, top, toolBar.width() - 2 * e + 1, toolBar.height() - e - top + 1);
}

QPoint DrawToolBarMetrics::panelPosition(const QPoint &toolBarPos, const QRect &buttonGeometry, const QSize &panel,
                                         int s)
{
    // Both sizes must be final, and the result is in the coordinates of toolBarPos.
    const int x = toolBarPos.x() + buttonGeometry.x() + buttonGeometry.width() / 2 - panel.width() / 2;
    const int y = toolBarPos.y() - panel.height() - 16 * s;
    return QPoint(x, y);
}
