#pragma once
// Sizes of the camera and resolution lists for a scale factor: both lists are the
// same kind of panel and differ only in their design width.
#include <QMargins>
#include <QSize>
#include <QString>

class CameraMenuGeometry
{
public:
    static constexpr int deviceMenuDesignWidth = 130;
    static constexpr int resolutionMenuDesignWidth = 160;
    // A list grows with its widest line up to this design width; longer lines end
    // in an ellipsis.
    static constexpr int maxDesignWidth = 360;

    CameraMenuGeometry(int designWidth, double scale);

    int border() const;               // 3S
    QMargins layoutMargins() const;   // BORDER left/right, 4S + BORDER top/bottom
    int spacing() const;              // 2S
    // widestText: the advance of the widest line's text (0: the design width).
    QSize menuSize(int lineCount, int widestText = 0) const;
    QSize lineSize(int widestText = 0) const;
    int textPadding() const;          // 10S on either side of a line's text
    // Room for a line's text between its paddings.
    int textRoom(int widestText) const { return lineSize(widestText).width() - 2 * textPadding(); }
    int fontPixelSize() const;        // 16S
    int radius() const;               // corner radius of the panel
    QString lineStyleSheet() const;

private:
    int scaled(double design) const { return int(design * m_scale); }

    int m_designWidth;
    double m_scale;
};
