#pragma once
// One page as the scanner hands it to the gallery: the straightened picture, the
// frame it was cut from (as JPEG, for straightening again with moved corners) and
// the corners used, in the frame's pixels.
#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QPolygonF>

struct ScannedPage
{
    QImage picture;
    QByteArray originalJpeg;
    QPolygonF corners;   // empty: no page was found, the picture is the whole frame
    bool enhanced = false;
};

Q_DECLARE_METATYPE(ScannedPage)
