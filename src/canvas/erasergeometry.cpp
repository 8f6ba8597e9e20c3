/*
 * Computes what the eraser covers and what it leaves of a stroke. mergeRectF gives the swept area,
 * and cutPolyline walks the stroke line by line, letting classifyLine drop, keep or split each one
 * while KeptPieces joins the remains. A second group of functions measures straight lines against
 * a convex area, to tell whether they touch it or lie inside it. Most loops over an area's edges
 * pair point i with i + 1, so they need a closed polygon whose last point repeats the first.
 */
#include "canvas/erasergeometry.h"

#include <QLineF>

#include <cmath>

namespace EraserGeometry {

// The direction of the move, taken from the two centres, selects the outer corners. A diagonal
// move gives a hexagon: a 10 by 10 rectangle moved from (0,0) to (20,20) gives (0,0), (10,0),
// (30,20), (30,30), (20,30), (0,10). A move along one axis gives a rectangle. The corner choice
// assumes both rectangles have the same size.
QPainterPath mergeRectF(const QRectF &o, const QRectF &n)
{
    // The cast drops fractions, so a shift of less than one unit on an axis counts as no shift on
    // it.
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
    // A level edge adds nothing to the winding, and its zero height would be a divisor in the
    // slope below.
    if (qFuzzyCompare(y1, y2))
        return false;
    int dir = 1;
    // The ends are ordered by y so that one range test serves both directions; dir remembers which
    // way the edge ran.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dir = -1;
    }
    if (y < y1 || y > y2)
        return false;
    // The edge's x at the height of pos. For the edge (0,0) to (10,10) and the point (8,4) this is
    // 4; the point lies to its right, so the winding grows by 1.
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
    // Opposite edges cancel out beyond the area. For a square from (0,0) to (10,10), the point
    // (20,5) has both upright edges on its left, one adding 1 and the other taking 1 away. The
    // point (5,5) has one, so its sum is not zero.
    int winding = 0;
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        if (polygon_isect_line(polygon.at(i), polygon.at(i + 1), point, &winding))
            return true;
    }
    // An open polygon gets its closing edge tested here; in a closed one the loop has already
    // covered it.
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

// The sign tells which way the path o, a, b turns at a, and zero means the three points are in
// line: (0,0), (1,0), (1,1) gives 1.
static double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Walks the corners and requires each turn to go the same way. Points in line are skipped, and a
// polygon without a single turn is refused. cutPolyline uses the answer to choose the box test for
// the whole stroke.
bool isConvex(const QPolygonF &p)
{
    const int n = p.size() - 1; // the last point repeats the first
    if (n < 3 || p.first() != p.last())
        return false;
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const double c = cross(p.at(i), p.at((i + 1) % n), p.at((i + 2) % n));
        if (c == 0.0)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return sign != 0;
}

// Projections of both point sets on the axis; separated when the ranges are
// disjoint.
static bool separatedAlong(const QPointF &axis, const QPolygonF &a, const QPolygonF &b)
{
    // Starts from the first point, so neither polygon may be empty.
    auto range = [&axis](const QPolygonF &points, double *lo, double *hi) {
        *lo = *hi = QPointF::dotProduct(axis, points.first());
        for (const QPointF &p : points) {
            const double d = QPointF::dotProduct(axis, p);
            *lo = qMin(*lo, d);
            *hi = qMax(*hi, d);
        }
    };
    double aLo, aHi, bLo, bHi;
    range(a, &aLo, &aHi);
    range(b, &bLo, &bHi);
    // The comparison is strict: ranges that just touch are not separated, so shapes sharing a
    // border point count as meeting.
    return aHi < bLo || bHi < aLo;
}

// Two convex shapes are apart exactly when a normal of one of their edges separates them. The box
// needs just the x and y axes; the loop then tries the normals of the other shape. The normals
// need no unit length, since both ranges are scaled alike.
bool boxIntersectsConvex(const QPolygonF &box, const QPolygonF &convex)
{
    if (separatedAlong(QPointF(1, 0), box, convex) || separatedAlong(QPointF(0, 1), box, convex))
        return false;
    for (int i = 0; i + 1 < convex.size(); ++i) {
        const QPointF edge = convex.at(i + 1) - convex.at(i);
        if (separatedAlong(QPointF(-edge.y(), edge.x()), box, convex))
            return false;
    }
    return true;
}

bool lineSegments(const QPainterPath &path, QVector<QLineF> *segments)
{
    segments->clear();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo())
            return false;
        // A move draws nothing, so it adds no segment; it serves as the start point of the line
        // after it.
        if (e.isLineTo() && i > 0)
            segments->append(QLineF(path.elementAt(i - 1), e));
    }
    return true;
}

// Projects p onto the segment and clamps the foot to its ends. For (13,4) and the segment (0,0) to
// (10,0), t is 1.3 and becomes 1, so the distance is measured to (10,0) and is 5. A segment
// without length keeps t at 0 and acts as a point.
static double distanceToSegment(const QPointF &p, const QLineF &s)
{
    const QPointF d = s.p2() - s.p1();
    const double lengthSquared = QPointF::dotProduct(d, d);
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - s.p1(), d) / lengthSquared : 0.0;
    t = qBound(0.0, t, 1.0);
    return QLineF(p, s.p1() + d * t).length();
}

static bool segmentsCross(const QLineF &a, const QLineF &b)
{
    return a.intersects(b, nullptr) == QLineF::BoundedIntersection;
}

static double segmentDistance(const QLineF &a, const QLineF &b)
{
    if (segmentsCross(a, b))
        return 0.0;
    // When two segments do not cross, their shortest distance is reached at an end of one of them,
    // so four end distances are enough. This also covers parallel segments, for which intersects()
    // reports no crossing.
    return qMin(qMin(distanceToSegment(a.p1(), b), distanceToSegment(a.p2(), b)),
                qMin(distanceToSegment(b.p1(), a), distanceToSegment(b.p2(), a)));
}

bool linesTouchConvexArea(const QVector<QLineF> &lines, const QPolygonF &convex, double reach)
{
    for (const QLineF &line : lines) {
        // Catches a line lying wholly inside, too far from the edges for reach. Testing one end is
        // enough: a line with just its other end inside crosses an edge and has distance 0.
        if (polygonContainsPoint(convex, line.p1()))
            return true;
        for (int i = 0; i + 1 < convex.size(); ++i) {
            if (segmentDistance(line, QLineF(convex.at(i), convex.at(i + 1))) <= reach)
                return true;
        }
    }
    return false;
}

static bool pointInsideConvexArea(const QPointF &p, const QPolygonF &convex, double margin)
{
    if (!polygonContainsPoint(convex, p))
        return false;
    if (margin <= 0)
        return true;
    for (int i = 0; i + 1 < convex.size(); ++i) {
        // A point exactly margin away from an edge still counts as inside.
        if (distanceToSegment(p, QLineF(convex.at(i), convex.at(i + 1))) < margin)
            return false;
    }
    return true;
}

// Testing both ends is enough because a convex area stays convex when shrunk by the margin, so the
// line between two accepted points stays within it. An empty list gives false, as there is nothing
// that could lie inside.
bool linesInsideConvexArea(const QVector<QLineF> &lines, const QPolygonF &convex, double margin)
{
    if (lines.isEmpty())
        return false;
    for (const QLineF &line : lines) {
        if (!pointInsideConvexArea(line.p1(), convex, margin) || !pointInsideConvexArea(line.p2(), convex, margin))
            return false;
    }
    return true;
}

namespace {

// Collects the kept parts of one stroke; consecutive kept lines join into one
// polyline.
class KeptPieces
{
public:
    // Appends when the last piece ends exactly at first, which is how successive kept lines grow
    // into one polyline; otherwise a new piece begins.
    void extendOrStart(const QPointF &first, const QPointF &second)
    {
        if (endsAt(first))
            m_pieces.last().append(second);
        else
            start(first, second);
    }
    void start(const QPointF &first, const QPointF &second) { m_pieces.append(QPolygonF() << first << second); }
    // Also guards appendToLast, which needs an existing piece.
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
    // Stops at two because the caller's array holds two points; a line crosses the outline of a
    // convex area at most twice, unless it runs through a corner, where both edges report the same
    // point.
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

// Keeps the part between the crossing and the end outside the area. For a line (0,0) to (10,0)
// entering the area at x = 4, the end is a, and the kept part is (0,0) to (4,0). If it leaves the
// area at x = 4 instead, the kept part is (4,0) to (10,0).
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

void classifyLine(KeptPieces &kept, const QPolygonF &area, bool convex, const QPointF &a, const QPointF &b)
{
    const bool aIsVertex = isVertex(area, a);
    const bool bIsVertex = isVertex(area, b);
    // A line joining two corners of the area is dropped before further tests.
    if (aIsVertex && bIsVertex)
        return;
    const QPolygonF box = lineBox(a, b);
    const bool boxMeetsArea = convex ? boxIntersectsConvex(box, area) : box.intersects(area);
    // The box test spares distant lines the search for crossings. A line with an end on a corner
    // of the area goes through the full search whatever the box says.
    if (!boxMeetsArea && !aIsVertex && !bIsVertex) {
        kept.extendOrStart(a, b);
        return;
    }
    QPointF x[2];
    switch (findCrossings(area, QLineF(a, b), x)) {
    case 0:
        // Without a crossing the line is wholly inside or wholly outside, so an end found inside
        // settles it.
        if (polygonContainsPoint(area, a) || polygonContainsPoint(area, b))
            return;
        keepWholeLine(kept, a, b);
        return;
    case 1:
        keepOneSide(kept, area, a, b, x[0]);
        return;
    default:
        // Crossings come in the order of the area's edges, not of the line, so the one nearer to a
        // is found first. With crossings at 3 and 7 on a line from 0 to 10, the parts 0 to 3 and 7
        // to 10 remain. The second uses start(), which opens a new piece after the gap.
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

// For a square from (3,3) to (7,7), the stroke (0,5), (5,5), (10,5) gives two pieces: (0,5) to
// (3,5) and (7,5) to (10,5). A stroke of fewer than two points gives an empty list.
QList<QPolygonF> cutPolyline(const QPolygonF &stroke, const QPolygonF &area)
{
    KeptPieces kept;
    const bool convex = isConvex(area);
    for (int i = 0; i + 1 < stroke.size(); ++i)
        classifyLine(kept, area, convex, stroke.at(i), stroke.at(i + 1));
    return kept.take();
}

} // namespace EraserGeometry
