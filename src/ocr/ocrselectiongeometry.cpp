/*
 * Turns presses and pointer positions into selection rectangles: dragModeAt() chooses a mode from
 * the press, dragged() applies it to later positions, and toolBarPosition() places the bar beside
 * the result. Handle numbers double as drag modes, so handleCentre() and the switch in dragged()
 * must keep the same order. QRect counts pixels inclusively, right() being left() + width() - 1,
 * which explains the ones added and subtracted here.
 */
#include "ocr/ocrselectiongeometry.h"

#include <QtGlobal>

#include <cmath>

bool OcrSelectionGeometry::isEmpty(const QRect &selection)
{
    return selection.right() < selection.left() || selection.bottom() < selection.top();
}

QPoint OcrSelectionGeometry::handleCentre(const QRect &s, int handle)
{
    const int midX = (s.left() + s.right()) / 2;
    const int midY = (s.top() + s.bottom()) / 2;
    switch (handle) {
    case 0: return s.topLeft();
    case 1: return s.topRight();
    case 2: return s.bottomLeft();
    case 3: return s.bottomRight();
    case 4: return QPoint(s.left(), midY);
    case 5: return QPoint(midX, s.top());
    case 6: return QPoint(s.right(), midY);
    case 7: return QPoint(midX, s.bottom());
    default: return QPoint();
    }
}

QRect OcrSelectionGeometry::handleSquare(const QPoint &centre, int side)
{
    // An odd side is symmetrical: 7 gives 3 pixels on either side of the centre. An even side of 8
    // also starts 3 before and so has 4 after.
    const int before = (side - 1) / 2;
    return QRect(centre.x() - before, centre.y() - before, side, side);
}

OcrSelectionGeometry::Handles OcrSelectionGeometry::handles(const QRect &selection, int side)
{
    Handles squares;
    for (int i = 0; i < kHandleCount; ++i)
        squares[size_t(i)] = handleSquare(handleCentre(selection, i), side);
    return squares;
}

int OcrSelectionGeometry::dragModeAt(const QRect &selection, const QPoint &point, int grabDistance)
{
    // Without this test the handles of a default rectangle, all at or next to (0, 0), would catch
    // presses in that corner.
    if (isEmpty(selection))
        return kNewMode;
    // Handles come before the inside test, so a press just inside a corner resizes instead of
    // moving. Where handles of a small selection overlap, corners win over edge middles by their
    // lower numbers.
    for (int i = 0; i < kHandleCount; ++i) {
        const QPoint d = point - handleCentre(selection, i);
        if (std::hypot(double(d.x()), double(d.y())) <= grabDistance)
            return i;
    }
    return selection.contains(point) ? kMoveMode : kNewMode;
}

namespace {
// Moving the left (or top) edge towards the fixed right (or bottom) one.
int nearEdge(int wanted, int fixedFar, int m, bool strict)
{
    // With the fixed edge at 100 and m = 10, a wanted 95 and a wanted 120 both give 90: the edge
    // stops there and cannot cross over.
    const bool tooClose = strict ? fixedFar - wanted <= m : fixedFar - wanted < m;
    return tooClose ? fixedFar - m : wanted;
}
// Moving the right (or bottom) edge towards the fixed left (or top) one.
int farEdge(int wanted, int fixedNear, int m, bool strict)
{
    const bool tooClose = strict ? wanted - fixedNear <= m : wanted - fixedNear < m;
    return tooClose ? fixedNear + m : wanted;
}
} // namespace

// Only a new rectangle uses press, and only a move uses last. A move adds the step since last, so
// s must be the selection as it was at last.
QRect OcrSelectionGeometry::dragged(const QRect &s, int mode, const QPoint &press, const QPoint &last,
                                    const QPoint &p, int m)
{
    int left = s.left(), top = s.top(), right = s.right(), bottom = s.bottom();
    // Corners clamp at a distance of m or less, edges below m: both end at m.
    switch (mode) {
    case 0: left = nearEdge(p.x(), right, m, true); top = nearEdge(p.y(), bottom, m, true); break;
    case 1: right = farEdge(p.x(), left, m, true); top = nearEdge(p.y(), bottom, m, true); break;
    case 2: left = nearEdge(p.x(), right, m, true); bottom = farEdge(p.y(), top, m, true); break;
    case 3: right = farEdge(p.x(), left, m, true); bottom = farEdge(p.y(), top, m, true); break;
    case 4: left = nearEdge(p.x(), right, m, false); break;
    case 5: top = nearEdge(p.y(), bottom, m, false); break;
    case 6: right = farEdge(p.x(), left, m, false); break;
    case 7: bottom = farEdge(p.y(), top, m, false); break;
    case kMoveMode: return s.translated(p - last);
    default: return QRect(press, p).normalized();
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
}

bool OcrSelectionGeometry::isLargeEnough(const QRect &selection, int minSize)
{
    // The empty test still rejects a zero-width selection when minSize is 0.
    return !isEmpty(selection) && selection.width() >= minSize && selection.height() >= minSize;
}

QPoint OcrSelectionGeometry::toolBarPosition(const QRect &s, const QSize &bar, int overlayHeight, int gap)
{
    const int x = (s.left() + s.right()) / 2 - bar.width() / 2;
    // Counts the rows under the selection. With height 1080, bottom 979, gap 8 and a bar 82 high,
    // 100 rows cover the 90 needed and y is 988. With bottom 1079 there are none, and y = 990 puts
    // the bar inside, 8 rows above the edge.
    const int roomBelow = overlayHeight - 1 - s.bottom();
    const int y = roomBelow >= gap + bar.height() ? s.bottom() + gap + 1
                                                  : s.bottom() - gap - bar.height() + 1;
    return QPoint(x, y);
}
