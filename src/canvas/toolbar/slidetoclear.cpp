/*
 * Holds the track and drag state of a sliding handle: press records the grab point, move computes
 * positions, release ends the drag and reports its outcome.
 */
#include "canvas/toolbar/slidetoclear.h"

#include <algorithm>

void SlideToClear::setTrack(int left, int right)
{
    m_left = left;
    m_right = std::max(left, right);
}

bool SlideToClear::press(int pressX, bool sliding)
{
    if (sliding)
        return false;
    m_dragging = true;
    m_pressX = pressX;
    return true;
}

int SlideToClear::move(int moveX, int handleX) const
{
    // Pressed at 10, handle at 40, move at 25: the handle goes to 55.
    return std::clamp(moveX + handleX - m_pressX, m_left, m_right);
}

SlideToClear::Release SlideToClear::release(int handleX)
{
    Release result;
    if (!m_dragging)
        return result;
    m_dragging = false;
    result.slideBack = handleX > m_left;
    result.clear = handleX == m_right;
    return result;
}
