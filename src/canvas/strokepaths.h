#pragma once
// A picture's strokes copied out as plain paths and pens, in the picture's own
// terms (units of its width, from its top-left corner, unturned), bottom stroke
// first. Nothing in it is shared with a scene, so another thread may draw it into
// the picture (the export) and a pane may paint it over its copy of the picture.
#include "canvas/strokehistory.h"

#include <QList>
#include <QMetaType>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QVector>

class PathItem;
class QImage;
class QPainter;

struct StrokePaths
{
    struct Stroke
    {
        QPainterPath path;
        QPen pen;
    };
    QVector<Stroke> strokes;

    bool isEmpty() const { return strokes.isEmpty(); }

    // The items as they lie (their own position included), carried into the
    // picture's terms by toPicture; stacked as the items are.
    static StrokePaths of(QList<PathItem *> items, const QTransform &toPicture = QTransform());
    static StrokePaths of(const HistoryStep &step, const QTransform &toPicture = QTransform());

    // Draws the strokes into picture at its own resolution (formats a painter
    // cannot draw on are converted first). Safe on any thread.
    void drawOnto(QImage *picture) const;
    // Paints the strokes for a picture of pictureWidth pixels whose pixels land on
    // the painter's coordinates through pictureToPainter.
    void paint(QPainter *painter, const QTransform &pictureToPainter, double pictureWidth) const;
};
Q_DECLARE_METATYPE(StrokePaths)
