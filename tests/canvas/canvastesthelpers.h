#pragma once
// Small helpers shared by the canvas tests: drawing whole strokes and eraser
// gestures into a scene, and reading back what the scene and its history hold.
#include "canvas/pathitem.h"
#include "canvas/scene.h"

#include <QMap>
#include <QPen>
#include <QSet>

namespace CanvasTest {

// A mouse stroke through the points, as the view delivers it.
inline void drawStroke(Scene &scene, const QList<QPoint> &points)
{
    scene.drawStart(0, points.first());
    scene.drawPressed(0, points.first());
    for (int i = 1; i < points.size(); ++i)
        scene.drawMove(0, points.at(i));
    scene.drawRelease(0);
    scene.drawEnd();
}

// A straight stroke from `from`, `count` steps of `step`.
inline void drawLine(Scene &scene, QPoint from, QPoint step, int count)
{
    QList<QPoint> points{from};
    for (int i = 1; i <= count; ++i)
        points << from + step * i;
    drawStroke(scene, points);
}

inline void eraseAlong(Scene &scene, const QList<QPoint> &points, int id = 0)
{
    scene.earsePressed(id, points.first());
    for (int i = 1; i < points.size(); ++i)
        scene.earseMove(id, points.at(i));
    scene.earseRelease(id);
}

using Paths = QMap<PathItem *, QPainterPath>;

inline Paths pathsOf(const Scene &scene)
{
    Paths paths;
    const QList<PathItem *> items = scene.strokeItems();
    for (PathItem *item : items)
        paths.insert(item, item->path());
    return paths;
}

inline QSet<PathItem *> itemsInHistory(const Scene &scene)
{
    QSet<PathItem *> named;
    for (const QList<HistoryStep> *list : {&scene.undoSteps(), &scene.redoSteps()}) {
        for (const HistoryStep &step : *list) {
            for (const HistoryEntry &entry : step)
                named.insert(entry.item.get());
        }
    }
    return named;
}

// Every stroke item alive is in the scene or named by a history step.
inline bool everyItemWithinReach(const Scene &scene)
{
    QSet<PathItem *> reachable = itemsInHistory(scene);
    const QList<PathItem *> inScene = scene.strokeItems();
    for (PathItem *item : inScene)
        reachable.insert(item);
    return reachable.size() == PathItem::instanceCount();
}

inline QList<int> widthsOf(const QList<PathItem *> &items)
{
    QList<int> widths;
    for (PathItem *item : items)
        widths << item->pen().width();
    return widths;
}

} // namespace CanvasTest
