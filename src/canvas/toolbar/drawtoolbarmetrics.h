#pragma once
// Widget-free geometry of the drawing toolbar and of the panels it opens, for a
// whole-number screen factor s.
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

class DrawToolBarMetrics
{
public:
    static int border(int s) { return 3 * s; }
    // Bottom margin of the row and the extra top margin of a tool that is not chosen.
    static int rowBottomMargin(int s) { return 5 * s + border(s); }
    // Top margin of a tool button's column: 0 for the chosen tool, so that it stands taller.
    static int columnTopMargin(int s, bool chosen) { return chosen ? 0 : rowBottomMargin(s) + border(s); }
    static int sideMargin(int s) { return 12 * s + border(s); }
    static int buttonWidth(int s) { return 70 * s; }
    static QSize toolBarSize(int s);
    // Ring i of the shadow: the panel moved down by the second border, its bottom kept.
    static QRectF shadowRing(const QSize &toolBar, int s, int i);
    // A panel centred above a button of the toolbar, 16s above the toolbar's top edge.
    static QPoint panelPosition(const QPoint &toolBarPos, const QRect &buttonGeometry, const QSize &panel, int s);
};
