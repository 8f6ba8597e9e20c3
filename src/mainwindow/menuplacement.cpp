/*
 * Computes top-left corners for the menus from rectangles that must share one coordinate system.
 * Both lists take their x from besideX and differ only in height and in the clamp at the window's
 * bottom.
 */
#include "mainwindow/menuplacement.h"

QPoint MenuPlacement::mainMenu(const QRect &toolbarLeft, int toolbarBorder, const QSize &menu, int margin,
                               bool toolbarsOnRight)
{
    // With the toolbar at y 1000, border 10, margin 8 and a menu 300 high, y is 702 and the menu
    // ends at 1002, 8 above the visible edge at 1010.
    const int y = toolbarLeft.y() + toolbarBorder - margin - menu.height();
    const int x = toolbarsOnRight ? toolbarLeft.x() : toolbarLeft.x() + toolbarLeft.width() - menu.width();
    return QPoint(x, y);
}

int MenuPlacement::besideX(const QRect &mainMenu, int listWidth, double scale, bool toolbarsOnRight)
{
    const int gap = int(5 * scale);
    if (toolbarsOnRight)
        return mainMenu.x() + mainMenu.width() + gap;
    // x is the list's left edge, so its width is subtracted too.
    return mainMenu.x() - gap - listWidth;
}

QPoint MenuPlacement::deviceList(const QRect &mainMenu, const QSize &list, double scale, bool toolbarsOnRight)
{
    const int y = mainMenu.y() + int(30 * scale) - list.height() / 2;
    return QPoint(besideX(mainMenu, list.width(), scale, toolbarsOnRight), y);
}

QPoint MenuPlacement::resolutionList(const QRect &mainMenu, const QSize &list, double scale, int windowHeight,
                                     bool toolbarsOnRight)
{
    int y = mainMenu.y() + int(70 * scale) - list.height() / 2;
    // In a window 800 high, a list 300 high at y 600 moves up to 500.
    if (y + list.height() > windowHeight)
        y = windowHeight - list.height();
    return QPoint(besideX(mainMenu, list.width(), scale, toolbarsOnRight), y);
}
