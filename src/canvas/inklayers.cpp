/*
 * Moves stroke layers in and out of a hash by picture key. Putting an empty layer erases the
 * entry, so contains() and count() tell only of layers that hold something.
 */
#include "canvas/inklayers.h"

StrokeLayer InkLayers::take(quint64 key)
{
    return m_layers.take(key);
}

void InkLayers::put(quint64 key, StrokeLayer layer)
{
    if (layer.isEmpty())
        m_layers.remove(key);
    else
        m_layers.insert(key, std::move(layer));
}

void InkLayers::remove(quint64 key)
{
    m_layers.remove(key);
}

HistoryStep InkLayers::strokes(quint64 key) const
{
    return m_layers.value(key).strokes;
}

StrokePaths InkLayers::paths(quint64 key) const
{
    const auto found = m_layers.constFind(key);
    return found == m_layers.cend() ? StrokePaths() : StrokePaths::of(found->strokes);
}
