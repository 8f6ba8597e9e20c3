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

    CameraMenuGeometry(int designWidth, double scale);

    int border() const;               // 3S
    QMargins layoutMargins() const;   // BORDER left/right, 4S + BORDER top/bottom
    int spacing() const;              // 2S
    QSize menuSize(int lineCount) const;
    QSize lineSize() const;
    int fontPixelSize() const;        // 16S
    int radius() const;               // corner radius of the panel
    QString lineStyleSheet() const;

private:
    int scaled(double design) const { return int(design * m_scale); }

    int m_designWidth;
    double m_scale;
};
