#pragma once
// Where the main menu opens above the left toolbar, and the camera and resolution
// lists beside the main menu, for either side the toolbars stand on. Pure arithmetic.
#include <QPoint>
#include <QRect>
#include <QSize>

class MenuPlacement
{
public:
    // The menu ends margin above the visible top of the left toolbar; it is
    // left-aligned with the toolbar normally and right-aligned when swapped.
    static QPoint mainMenu(const QRect &toolbarLeft, int toolbarBorder, const QSize &menu, int margin,
                           bool toolbarsOnRight);
    // Camera list: centred on a point 30S below the main menu's top, beside the menu.
    static QPoint deviceList(const QRect &mainMenu, const QSize &list, double scale, bool toolbarsOnRight);
    // Resolution list: centred on 70S below the main menu's top (70 on narrow screens),
    // pushed up when it would reach below the window's bottom.
    static QPoint resolutionList(const QRect &mainMenu, const QSize &list, double scale, int windowHeight,
                                 bool toolbarsOnRight);

private:
    static int besideX(const QRect &mainMenu, int listWidth, double scale, bool toolbarsOnRight);
};
