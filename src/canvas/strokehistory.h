#pragma once
// One step of the annotation history: every stroke item that was in the scene when
// the step was taken, with its path at that moment. A step shares ownership of
// its items, so an item stays alive while any step, the scene or the stroke in
// progress still names it, and is freed once none does.
#include <QPainterPath>
#include <QVector>

#include <memory>

class PathItem;

struct HistoryEntry
{
    std::shared_ptr<PathItem> item;
    QPainterPath path;
};

using HistoryStep = QVector<HistoryEntry>;
