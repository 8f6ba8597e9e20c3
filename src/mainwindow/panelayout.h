#pragma once
// Arithmetic of the comparison page: the 2 x 2 grid of panes, their fixed size, and
// the fitting of a turned gallery picture into the live view. Pure functions.
#include <QMargins>
#include <QSize>

class PaneLayout
{
public:
    // Row and column of pane i: 0 and 1 on the first row, 2 and 3 on the second
    // (a fifth pane would go to row 1, column 2).
    static int row(int index) { return index < 2 ? 0 : 1; }
    static int column(int index) { return index < 2 ? index : index - 2; }
    static QSize paneSize(const QSize &page, const QMargins &margins, int horizontalSpacing, int verticalSpacing);
    // Margins of the comparison page's layout: 80S left and right, 20S on top, and at
    // the bottom 10S plus the drawing toolbar's height.
    static QMargins pageMargins(double scale, int toolbarHeight);
    // Size of a picture of size picture shown inside area: shrunk to fit keeping the
    // aspect ratio (rounded), never enlarged.
    static QSize fittedSize(const QSize &picture, const QSize &area);
};
