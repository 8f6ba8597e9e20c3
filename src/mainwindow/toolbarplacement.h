#pragma once
// Where the six floating toolbars stand along the bottom edge of the window, in the
// normal arrangement and with the two outer groups swapped. Pure arithmetic.
#include <QPoint>
#include <QSize>

class ToolbarPlacement
{
public:
    struct Toolbar
    {
        QSize size;
        int border = 0; // shadow border of the toolbar's class
    };
    struct Input
    {
        QSize window;
        int margin = 0; // 16S
        Toolbar left, reforeLeft, midLeft, midRight, reforeRight, right;
    };
    struct Positions
    {
        QPoint left, reforeLeft, midLeft, midRight, reforeRight, right;
    };

    // Normal arrangement: the left group at the left edge.
    static Positions normal(const Input &in);
    // Swapped: the right toolbar at the left edge, the left toolbar at the right edge;
    // the middle pair does not move.
    static Positions swapped(const Input &in);
    // Top of a toolbar whose visible bottom edge lies margin above the window bottom.
    static int topFor(const Input &in, int height, int border) { return in.window.height() - in.margin + border - height; }
};
