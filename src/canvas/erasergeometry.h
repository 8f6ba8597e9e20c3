#pragma once
// Widget-free arithmetic of the eraser: the area swept by the eraser's rectangle
// between two positions, the point-in-polygon test, and the cutting of a stroke's
// polyline by that area.
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QLineF>
#include <QRectF>
#include <QVector>

namespace EraserGeometry {

// Area swept by a rectangle moved from `from` to `to` (a closed polygon).
QPainterPath mergeRectF(const QRectF &from, const QRectF &to);

// Nonzero winding test in which a point on an edge counts as inside.
bool polygonContainsPoint(const QPolygonF &polygon, const QPointF &point);
// Edge test of polygonContainsPoint: true when `pos` lies on the edge (ends
// included); otherwise adds the edge's direction to *winding when the edge passes
// left of pos, counting the edge's upper end but not its lower one.
bool polygon_isect_line(const QPointF &p1, const QPointF &p2, const QPointF &pos, int *winding);

// The whole-unit box of the line a-b as a closed polygon of its corners.
QPolygonF lineBox(const QPointF &a, const QPointF &b);

// True when the closed polygon is convex (the swept area of two rectangles of
// one size always is).
bool isConvex(const QPolygonF &closedPolygon);
// Whether an axis-aligned box polygon and a convex polygon share any point.
bool boxIntersectsConvex(const QPolygonF &box, const QPolygonF &convex);

// The straight lines of a path made of moves and lines, in order; false when the
// path holds curves.
bool lineSegments(const QPainterPath &path, QVector<QLineF> *segments);
// Whether lines drawn with round ends, `reach` wide on each side, touch the
// convex area: a line within `reach` of it or inside it.
bool linesTouchConvexArea(const QVector<QLineF> &lines, const QPolygonF &convex, double reach);
// Whether all of those lines, widened by `margin` on each side, lie inside the
// convex area.
bool linesInsideConvexArea(const QVector<QLineF> &lines, const QPolygonF &convex, double margin);

// The parts of a stroke's polyline that lie outside the area polygon, in the
// order of the stroke; each has at least two points.
QList<QPolygonF> cutPolyline(const QPolygonF &stroke, const QPolygonF &area);

} // namespace EraserGeometry
