#pragma once
// The slide-to-clear handle of the eraser panel without widgets: where a drag puts
// the handle and what a release does. Strokes are cleared only when the handle is
// let go exactly at the right end.
class SlideToClear
{
public:
    struct Release
    {
        bool slideBack = false; // animate the handle from its position back to the left end
        bool clear = false;     // clear the strokes and close the panel
    };

    void setTrack(int left, int right);
    int left() const { return m_left; }
    int right() const { return m_right; }
    bool isDragging() const { return m_dragging; }

    // A left press at `pressX` inside the handle; ignored while the handle slides back.
    bool press(int pressX, bool sliding);
    // The handle's new x for a move at `moveX` inside the handle at `handleX`.
    int move(int moveX, int handleX) const;
    // Release with the handle at `handleX`. A release without a drag of its own (its
    // press came while the handle slid back) does nothing.
    Release release(int handleX);

private:
    int m_left = 0;
    int m_right = 0;
    int m_pressX = 0;
    bool m_dragging = false;
};
