#pragma once
// The ink of one picture kept outside any scene: its strokes with their paths and
// its own undo and redo history. Paths are in the coordinates of whoever took the
// layer (the view keeps them in the picture's own terms, see mapped()).
#include "canvas/strokehistory.h"
#include "canvas/strokepaths.h"

#include <QList>
#include <QTransform>

struct StrokeLayer
{
    HistoryStep strokes;
    QList<HistoryStep> undo;
    QList<HistoryStep> redo;

    bool isEmpty() const { return strokes.isEmpty() && undo.isEmpty() && redo.isEmpty(); }
    // The layer with every path (and pen width) carried through the transform; the
    // layer's items are changed in place, each once.
    static StrokeLayer mapped(StrokeLayer layer, const QTransform &transform);
    // A new layer with copies of the strokes alone (a history of its own starts empty).
    static StrokeLayer copyOfStrokes(const StrokeLayer &layer);
    // A layer of the given strokes, stacked as listed, with an empty history (ink
    // read back from a file).
    static StrokeLayer ofPaths(const StrokePaths &paths);
};
