#pragma once
// One step of the annotation history: every stroke item that was in the scene when
// the step was taken, with its path at that moment. An eraser gesture's step is
// partial instead: only the strokes the gesture touched, with their paths from
// before it, and the pieces it cut off; the rest of the scene is as it is now
// (taking the whole scene would make the gesture's first move cost in proportion
// to every stroke on the page). A step shares ownership of its items, so an item
// stays alive while any step, the scene or the stroke in progress still names it,
// and is freed once none does.
#include <QPainterPath>
#include <QVector>

#include <memory>

class PathItem;

struct HistoryEntry
{
    std::shared_ptr<PathItem> item;
    QPainterPath path;
};

struct HistoryStep : QVector<HistoryEntry>
{
    bool partial = false;
    // Of a partial step: the strokes the step's change brought into the scene.
    QVector<std::shared_ptr<PathItem>> added;
};
