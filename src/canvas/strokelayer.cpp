/*
 * Moves a picture's ink between coordinate systems and builds layers from other ink. mapped()
 * carries the recorded paths of the strokes and of both histories through a transform and then
 * changes the stroke items themselves. copyOfStrokes() and ofPaths() instead make fresh items,
 * each with the same path in the item and in its entry.
 */
#include "canvas/strokelayer.h"

#include "canvas/pathitem.h"

#include <QPen>
#include <QSet>

#include <cmath>

namespace {
double uniformScale(const QTransform &t)
{
    // The square root of the area factor: scaling by 2 across and 8 down gives 4, and a pure
    // rotation gives 1.
    return std::sqrt(std::abs(t.determinant()));
}

void mapStep(HistoryStep &step, const QTransform &transform, QSet<PathItem *> &items)
{
    // Each entry has a path of its own and is mapped here, but one item may occur in many steps.
    // The set gathers it once, so that mapped() does not transform it repeatedly.
    for (HistoryEntry &entry : step) {
        entry.path = transform.map(entry.path);
        items.insert(entry.item.get());
    }
    for (const std::shared_ptr<PathItem> &item : qAsConst(step.added))
        items.insert(item.get());
}
} // namespace

StrokeLayer StrokeLayer::mapped(StrokeLayer layer, const QTransform &transform)
{
    // Raw pointers suffice, as the layer holds the items for the whole call. They are the same
    // items the caller's layer names, so an original kept by the caller would have changed items
    // beside unmapped paths.
    QSet<PathItem *> items;
    mapStep(layer.strokes, transform, items);
    for (QList<HistoryStep> *list : {&layer.undo, &layer.redo}) {
        for (HistoryStep &step : *list)
            mapStep(step, transform, items);
    }
    const double factor = uniformScale(transform);
    for (PathItem *item : qAsConst(items)) {
        item->setPath(transform.map(item->path()));
        QPen pen = item->pen();
        pen.setWidthF(pen.widthF() * factor);
        item->setPen(pen);
    }
    return layer;
}

StrokeLayer StrokeLayer::copyOfStrokes(const StrokeLayer &layer)
{
    StrokeLayer copy;
    for (const HistoryEntry &entry : layer.strokes) {
        auto item = std::make_shared<PathItem>();
        item->setPen(entry.item->pen());
        // Takes the path recorded in the entry, not the item's current one.
        item->setPath(entry.path);
        item->setZValue(entry.item->zValue());
        item->setEnabled(true);
        copy.strokes.append(HistoryEntry{item, entry.path});
    }
    return copy;
}

StrokeLayer StrokeLayer::ofPaths(const StrokePaths &paths)
{
    StrokeLayer layer;
    layer.strokes.reserve(paths.strokes.size());
    // Rising z values keep the list order as the stacking order, first stroke at the bottom.
    double z = 1.0;
    for (const StrokePaths::Stroke &stroke : paths.strokes) {
        auto item = std::make_shared<PathItem>();
        item->setPen(stroke.pen);
        item->setPath(stroke.path);
        item->setZValue(z);
        z += 1.0;
        item->setEnabled(true);
        layer.strokes.append(HistoryEntry{item, stroke.path});
    }
    return layer;
}
