/*
 * Computes the top-left points of six toolbars from their sizes and shadow borders. Both
 * arrangements start from the same centred middle pair, then place an outer bar on each side with
 * its inner neighbour flush against it. Positions are not clamped: a window too narrow for the
 * bars gives overlapping or negative ones.
 */
#include "mainwindow/toolbarplacement.h"

namespace {

ToolbarPlacement::Positions middlePair(const ToolbarPlacement::Input &in)
{
    ToolbarPlacement::Positions p;
    // The two widths are centred as one block: window 1000, widths 300 and 200 give x 250, and
    // midRight starts at 550.
    const int midLeftX = (in.window.width() - in.midLeft.size.width() - in.midRight.size.width()) / 2;
    p.midLeft = QPoint(midLeftX, ToolbarPlacement::topFor(in, in.midLeft.size.height(), in.midLeft.border));
    p.midRight = QPoint(midLeftX + in.midLeft.size.width(),
                        ToolbarPlacement::topFor(in, in.midRight.size.height(), in.midRight.border));
    return p;
}

} // namespace

ToolbarPlacement::Positions ToolbarPlacement::normal(const Input &in)
{
    Positions p = middlePair(in);
    const int W = in.window.width();
    // The left toolbar lines up with the drawing toolbar's shadow.
    p.left = QPoint(in.margin, topFor(in, in.left.size.height(), in.midLeft.border));
    p.reforeLeft = QPoint(p.left.x() + in.left.size.width(),
                          topFor(in, in.reforeLeft.size.height(), in.reforeLeft.border));
    p.right = QPoint(W - in.margin - in.right.size.width(), topFor(in, in.right.size.height(), in.right.border));
    // Worked out from the right edge inwards: window 1000, margin 16, widths 120 and 80 put right
    // at 864 and reforeRight at 784.
    p.reforeRight = QPoint(p.right.x() - in.reforeRight.size.width(),
                           topFor(in, in.reforeRight.size.height(), in.reforeRight.border));
    return p;
}

ToolbarPlacement::Positions ToolbarPlacement::swapped(const Input &in)
{
    Positions p = middlePair(in);
    const int W = in.window.width();
    p.right = QPoint(in.margin, topFor(in, in.right.size.height(), in.midLeft.border));
    p.left = QPoint(W - in.margin - in.left.size.width(), topFor(in, in.left.size.height(), in.midLeft.border));
    // The refore bars keep their side of the window and only change neighbours: reforeLeft now
    // follows the right toolbar, reforeRight stands before the left one.
    p.reforeLeft = QPoint(p.right.x() + in.right.size.width(),
                          topFor(in, in.reforeLeft.size.height(), in.reforeLeft.border));
    p.reforeRight = QPoint(p.left.x() - in.reforeRight.size.width(),
                           topFor(in, in.reforeRight.size.height(), in.reforeRight.border));
    return p;
}
