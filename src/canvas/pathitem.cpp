/*
 * Makes a stroke selectable and movable, bounds it by its path's box plus a pen margin, and counts
 * live items from constructor to destructor.
 */
#include "canvas/pathitem.h"

#include <QPen>

int PathItem::s_instances = 0;

PathItem::PathItem(QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
{
    setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    setAcceptedMouseButtons(Qt::LeftButton);
    ++s_instances;
}

PathItem::~PathItem()
{
    --s_instances;
}

QRectF PathItem::boundingRect() const
{
    const QPainterPath p = path();
    if (p.isEmpty())
        return QGraphicsPathItem::boundingRect();
    // Widths are whole numbers; the margin is half of it in whole units.
    const int half = pen().width() / 2;
    // A pen 8 wide gives half = 4, so a 100 by 20 path box becomes 108 by 28.
    return p.boundingRect().adjusted(-half, -half, half, half);
}

QPainterPath PathItem::shape() const
{
    return QGraphicsPathItem::shape();
}

int PathItem::instanceCount()
{
    return s_instances;
}
