#include "canvas/erasergeometry.h"

#include <QLineF>

#include <cmath>

namespace EraserGeometry {

QPainterPath mergeRectF(const QRectF &o, const QRectF &n)
{
    const int dx = int(o.center().x() - n.center().x());
    const int dy = int(o.center().y() - n.center().y());
    QPolygonF corners;
    if (dx < 0 && dy < 0)
        corners << o.topLeft() << o.topRight() << n.topRight() << n.bottomRight() << n.bottomLeft()
                << o.bottomLeft();
    else if (dx < 0 && dy > 0)
        corners << o.topLeft() << n.topLeft() << n.topRight() << n.bottomRight() << o.bottomRight()
                << o.bottomLeft();
    else if (dx > 0 && dy > 0)
        corners << o.topRight() << o.bottomRight() << o.bottomLeft() << n.bottomLeft() << n.topLeft()
                << n.topRight();
    else if (dx > 0 && dy < 0)
        corners << o.topLeft() << o.topRight() << o.bottomRight() << n.bottomRight() << n.bottomLeft()
                << n.topLeft();
    else if (dx == 0 && dy > 0)
        corners << o.bottomLeft() << n.topLeft() << n.topRight() << o.bottomRight();
    else if (dx == 0 && dy < 0)
        corners << n.bottomLeft() << o.topLeft() << o.topRight() << n.bottomRight();
    else if (dx > 0 && dy == 0)
        corners << o.topRight() << o.bottomRight() << n.bottomLeft() << n.topLeft();
    else if (dx < 0 && dy == 0)
        corners << n.topRight() << n.bottomRight() << o.bottomLeft() << o.topLeft();
    else
        corners << o.topLeft() << o.topRight() << o.bottomRight() << o.bottomLeft();
    corners << corners.first();
    QPainterPath area;
    area.addPolygon(corners);
    return area;
}

bool polygon_isect_line(const QPointF &p1, const QPointF &p2, const QPointF &pos, int *winding)
{
    qreal x1 = p1.x();
    qreal y1 = p1.y();
    qreal x2 = p2.x();
    qreal y2 = p2.y();
    const qreal y = pos.y();
    if (qFuzzyCompare(y1, y2))
        return false;
    int dir = 1;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dir = -1;
    }
    if (y < y1 || y > y2)
        return false;
    const qreal x = x1 + (x2 - x1) / (y2 - y1) * (y - y1);
    if (x == pos.x())
        return true;
    // The lower end counts no crossing: a point level with a vertex where the
    // outline runs on would otherwise be counted by both of its edges and be
    // taken for inside although it lies beyond the area.
    if (pos.x() > x && y < y2)
        *winding += dir;
    return false;
}

bool polygonContainsPoint(const QPolygonF &polygon, const QPointF &point)
{
    if (polygon.isEmpty())
        return false;
    int winding = 0;
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        if (polygon_isect_line(polygon.at(i), polygon.at(i + 1), point, &winding))
            return true;
    }
    if (polygon.last() != polygon.first()
        && polygon_isect_line(polygon.last(), polygon.first(), point, &winding))
        return true;
    return winding != 0;
}

QPolygonF lineBox(const QPointF &a, const QPointF &b)
{
    const int left = int(qMin(a.x(), b.x()));
    const int top = int(qMin(a.y(), b.y()));
    const int width = int(std::fabs(a.x() - b.x()));
    const int height = int(std::fabs(a.y() - b.y()));
    QPolygonF box;
    box << QPointF(left, top) << QPointF(left + width, top) << QPointF(left + width, top + height)
        << QPointF(left, top + height) << QPointF(left, top);
    return box;
}

namespace {

// Collects the kept parts of one stroke; consecutive kept lines join into one
// polyline.
class KeptPieces
{
public:
    void extendOrStart(const QPointF &first, const QPointF &second)
    {
        if (endsAt(first))
            m_pieces.last().append(second);
        else
            start(first, second);
    }
    void start(const QPointF &first, const QPointF &second) { m_pieces.append(QPolygonF() << first << second); }
    bool endsAt(const QPointF &p) const { return !m_pieces.isEmpty() && m_pieces.last().last() == p; }
    void appendToLast(const QPointF &p) { m_pieces.last().append(p); }
    QList<QPolygonF> take() { return std::move(m_pieces); }

private:
    QList<QPolygonF> m_pieces;
};

bool isVertex(const QPolygonF &area, const QPointF &p)
{
    for (const QPointF &v : area) {
        if (v == p)
            return true;
    }
    return false;
}

int findCrossings(const QPolygonF &area, const QLineF &line, QPointF crossings[2])
{
    int found = 0;
    for (int i = 0; i + 1 < area.size() && found < 2; ++i) {
        QPointF x;
        if (line.intersects(QLineF(area.at(i), area.at(i + 1)), &x) == QLineF::BoundedIntersection)
            crossings[found++] = x;
    }
    return found;
}

void keepWholeLine(KeptPieces &kept, const QPointF &a, const QPointF &b)
{
    if (kept.endsAt(a))
        kept.appendToLast(b);
    else if (kept.endsAt(b))
        kept.appendToLast(a);
    else
        kept.start(a, b);
}

void keepOneSide(KeptPieces &kept, const QPolygonF &area, const QPointF &a, const QPointF &b,
                 const QPointF &x)
{
    const QPointF end = polygonContainsPoint(area, a) ? b : a;
    // Keep the stroke's direction along x; a vertical line starts at the crossing.
    QPointF first = x;
    QPointF second = end;
    if (x.x() != end.x()) {
        const bool endFirst = a.x() <= b.x() ? end.x() < x.x() : end.x() > x.x();
        if (endFirst)
            std::swap(first, second);
    }
    kept.extendOrStart(first, second);
}

void classifyLine(KeptPieces &kept, const QPolygonF &area, const QPointF &a, const QPointF &b)
{
    const bool aIsVertex = isVertex(area, a);
    const bool bIsVertex = isVertex(area, b);
    if (aIsVertex && bIsVertex)
        return;
    if (!lineBox(a, b).intersects(area) && !aIsVertex && !bIsVertex) {
        kept.extendOrStart(a, b);
        return;
    }
    QPointF x[2];
    switch (findCrossings(area, QLineF(a, b), x)) {
    case 0:
        if (polygonContainsPoint(area, a) || polygonContainsPoint(area, b))
            return;
        keepWholeLine(kept, a, b);
        return;
    case 1:
        keepOneSide(kept, area, a, b, x[0]);
        return;
    default:
        if (QLineF(a, x[1]).length() > QLineF(a, x[0]).length()) {
            kept.extendOrStart(a, x[0]);
            kept.start(x[1], b);
        } else {
            kept.extendOrStart(a, x[1]);
            kept.start(x[0], b);
        }
        return;
    }
}

} // namespace

QList<QPolygonF> cutPolyline(const QPolygonF &stroke, const QPolygonF &area)
{
    KeptPieces kept;
    for (int i = 0; i + 1 < stroke.size(); ++i)
        classifyLine(kept, area, stroke.at(i), stroke.at(i + 1));
    return kept.take();
}

} // namespace EraserGeometry
