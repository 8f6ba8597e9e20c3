/*
 * Copies stroke items into plain paths and pens and paints them back at any size. Both of()
 * overloads end in the one that sorts the items by stacking and maps them into units of the
 * picture's width. drawOnto() readies an image and hands over to paint(), which scales those units
 * up to pixels and then into the painter's coordinates.
 */
#include "canvas/strokepaths.h"

#include "canvas/pathitem.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// A path with data of its own: a painter fills in a path's cached bounds as it
// draws, which must never touch data the GUI thread's strokes still share.
QPainterPath ownCopy(const QPainterPath &path)
{
    QPainterPath copy;
    copy.addPath(path);
    return copy;
}

bool paintable(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}
} // namespace

StrokePaths StrokePaths::of(QList<PathItem *> items, const QTransform &toPicture)
{
    // Sorts a by-value list, so the caller's order is untouched. Items with equal z fall back to
    // their scene sequence.
    std::stable_sort(items.begin(), items.end(), [](const PathItem *a, const PathItem *b) {
        if (a->zValue() != b->zValue())
            return a->zValue() < b->zValue();
        return a->sceneSequence() < b->sceneSequence();
    });
    const double widthFactor = std::sqrt(std::abs(toPicture.determinant()));
    StrokePaths paths;
    paths.strokes.reserve(items.size());
    for (const PathItem *item : qAsConst(items)) {
        Stroke stroke;
        // Qt applies the left transform first: item to scene, then scene to picture. With a
        // toPicture scale of 1/1000, a pen of width 5 becomes 0.005.
        stroke.path = ownCopy((item->sceneTransform() * toPicture).map(item->path()));
        stroke.pen = item->pen();
        stroke.pen.setWidthF(stroke.pen.widthF() * widthFactor);
        paths.strokes.append(stroke);
    }
    return paths;
}

StrokePaths StrokePaths::of(const HistoryStep &step, const QTransform &toPicture)
{
    QList<PathItem *> items;
    items.reserve(step.size());
    for (const HistoryEntry &entry : step)
        items << entry.item.get();
    return of(items, toPicture);
}

void StrokePaths::drawOnto(QImage *picture) const
{
    if (isEmpty() || picture->isNull())
        return;
    // The conversion replaces the caller's image, so its format can differ afterwards. With no
    // strokes to draw, the early return leaves it as it was.
    if (!paintable(picture->format()))
        *picture = picture->convertToFormat(picture->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    QPainter painter(picture);
    paint(&painter, QTransform(), picture->width());
}

void StrokePaths::paint(QPainter *painter, const QTransform &pictureToPainter, double pictureWidth) const
{
    if (isEmpty() || pictureWidth <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Width scales both axes, since heights are in units of the width too. For a picture 1920
    // wide, x 0.5 lands on pixel 960, and a pen of 0.005 draws 9.6 pixels wide unless it is
    // cosmetic. Passing true combines this with the painter's existing transform instead of
    // replacing it.
    painter->setTransform(QTransform::fromScale(pictureWidth, pictureWidth) * pictureToPainter, true);
    painter->setBrush(Qt::NoBrush);
    for (const Stroke &stroke : strokes) {
        painter->setPen(stroke.pen);
        painter->drawPath(stroke.path);
    }
    painter->restore();
}
