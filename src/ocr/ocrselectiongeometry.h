#pragma once
// The arithmetic of the selection overlay: handles, which handle a press grabs,
// how a drag changes the selection, and where the two-button bar goes. Pure
// functions of numbers, so that the rules can be checked without a screen.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

class OcrSelectionGeometry
{
public:
    // Drag modes: 0..3 corners (top-left, top-right, bottom-left, bottom-right),
    // 4..7 edge middles (left, top, right, bottom), then these two.
    static constexpr int kMoveMode = 8;
    static constexpr int kNewMode = 9;
    static constexpr int kHandleCount = 8;

    using Handles = std::array<QRect, kHandleCount>;

    // An empty selection is one whose right edge lies left of its left edge or
    // whose bottom lies above its top (a default QRect).
    static bool isEmpty(const QRect &selection);
    static QPoint handleCentre(const QRect &selection, int handle);
    // The square of the given side centred on a point: from centre - (side - 1) / 2.
    static QRect handleSquare(const QPoint &centre, int side);
    static Handles handles(const QRect &selection, int side);

    // The first handle whose centre lies within grabDistance of the point, else
    // moving when the point is inside, else a new rectangle.
    static int dragModeAt(const QRect &selection, const QPoint &point, int grabDistance);

    // The selection after the pointer moved to p. m is the minimum side: a resize
    // never leaves a side shorter than m + 1 pixels.
    static QRect dragged(const QRect &selection, int mode, const QPoint &press, const QPoint &last,
                         const QPoint &p, int m);

    static bool isLargeEnough(const QRect &selection, int minSize);

    // Top-left corner of the bar: centred under the selection, gap below it when
    // there is room above the overlay's bottom, else inside the selection with its
    // bottom gap above the selection's bottom.
    static QPoint toolBarPosition(const QRect &selection, const QSize &bar, int overlayHeight, int gap);
};
