/*
 * Works out pane sizes, page margins and picture sizes in whole pixels, without keeping state.
 */
#include "mainwindow/panelayout.h"

#include <QtGlobal>
#include <algorithm>

QSize PaneLayout::paneSize(const QSize &page, const QMargins &margins, int horizontalSpacing, int verticalSpacing)
{
    // Two columns have one gap between them; an odd leftover pixel is dropped.
    const int width = (page.width() - margins.left() - margins.right() - horizontalSpacing) / 2;
    const int height = (page.height() - margins.top() - margins.bottom() - verticalSpacing) / 2;
    return QSize(width, height);
}

QMargins PaneLayout::pageMargins(double scale, int toolbarHeight)
{
    // The toolbar height is added as it is, so it must already be scaled.
    return QMargins(int(80 * scale), int(20 * scale), int(80 * scale), int(10 * scale) + toolbarHeight);
}

QSize PaneLayout::fittedSize(const QSize &picture, const QSize &area)
{
    // Also keeps the divisions below from dividing by zero.
    if (picture.isEmpty() || area.isEmpty())
        return picture;
    double factor = 1.0;
    // The smaller ratio makes both sides fit: 4000x3000 in 1920x1080 takes 0.36 and becomes
    // 1440x1080.
    if (picture.width() > area.width() || picture.height() > area.height())
        factor = std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    return QSize(qRound(picture.width() * factor), qRound(picture.height() * factor));
}
