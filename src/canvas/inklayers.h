#pragma once
// The ink of every picture that is not on screen: one layer, with its own undo
// history, per picture key (the live page has key 0; gallery pictures keep the
// gallery's stable keys, which never come back once a picture is deleted).
#include "canvas/strokelayer.h"
#include "canvas/strokepaths.h"

#include <QHash>

class InkLayers
{
public:
    static constexpr quint64 kLivePage = 0;

    // The layer of key, leaving none behind (an empty one when there is none).
    StrokeLayer take(quint64 key);
    void put(quint64 key, StrokeLayer layer);
    void remove(quint64 key);
    bool contains(quint64 key) const { return m_layers.contains(key); }
    // Strokes of key's layer (empty when there is none), for drawing it elsewhere.
    HistoryStep strokes(quint64 key) const;
    StrokePaths paths(quint64 key) const;
    int count() const { return m_layers.size(); }

private:
    QHash<quint64, StrokeLayer> m_layers;
};
