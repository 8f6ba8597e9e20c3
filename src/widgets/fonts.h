#pragma once
// Most labels and buttons keep the family and style their form gives them and
// only need a pixel size scaled for the screen (and now and then a weight).
#include <QFont>

inline QFont pixelFont(const QFont &base, int pixelSize, int weight = -1)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    if (weight >= 0)
        font.setWeight(weight);
    return font;
}
