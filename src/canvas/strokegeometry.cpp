/*
 * Turns the points of a pen stroke into paths. newestSegment() builds one smoothed, flattened
 * segment for the newest point, starting where the previous segment ended, and mergePath() can
 * string such segments together. For the tip, taperPieces() flattens a tail path, derives a piece
 * length from the stroke width and has cutIntoPieces() walk the polyline; taperPieceWidth() then
 * gives a width by piece index. No state is kept between calls.
 */
#include "canvas/strokegeometry.h"

#include <QLineF>
#include <QTransform>

#include <cmath>

namespace StrokeGeometry {

QPainterPath mergePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.isEmpty())
        return b;
    QPainterPath merged(a);
    // Starts at 1 because b's first element is its starting point, taken to be where a ends. Curve
    // control points would become corners here, so b has to be flattened already.
    for (int i = 1; i < b.elementCount(); ++i) {
        const QPainterPath::Element e = b.elementAt(i);
        merged.lineTo(e.x, e.y);
    }
    return merged;
}

QPolygonF openFillPolygon(const QPainterPath &path)
{
    QPolygonF polygon = path.toFillPolygon(QTransform());
    if (!polygon.isEmpty())
        polygon.removeLast();
    return polygon;
}

QPainterPath cubToLine(const QPainterPath &c)
{
    const QPolygonF polygon = c.toFillPolygon(QTransform());
    QPainterPath line;
    if (polygon.size() < 2)
        return line;
    line.moveTo(polygon.first());
    // Stops one short of the end: toFillPolygon() closes the polygon by repeating its first point,
    // which would draw a line back to the start.
    for (int i = 1; i < polygon.size() - 1; ++i)
        line.lineTo(polygon.at(i));
    return line;
}

static QPointF midpoint(const QPointF &a, const QPointF &b)
{
    return QPointF((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
}

QPainterPath newestSegment(const QList<QPointF> &points, const QPainterPath &previousSegment)
{
    const int n = points.size();
    QPainterPath segment;
    if (n < 2)
        return segment;
    if (n == 2) {
        segment.moveTo(points.at(0));
        segment.lineTo(midpoint(points.at(0), points.at(1)));
        return segment;
    }
    const QPointF &control = points.at(n - 2);
    // The previous segment ends at the midpoint of the two points before; fall
    // back to that midpoint should the segment be gone.
    const QPointF start = previousSegment.elementCount() > 1
        ? previousSegment.pointAtPercent(1.0)
        : midpoint(points.at(n - 3), control);
    segment.moveTo(start);
    // Ending at a midpoint makes neighbouring curves meet with the same direction. Points (0,0),
    // (10,0), (10,10) give a curve from (5,0) with control (10,0) to (10,5).
    segment.quadTo(control, midpoint(control, points.at(n - 1)));
    return cubToLine(segment);
}

int strokeWidth(int penSize, double scaling)
{
    return int(penSize * scaling);
}

int taperThreshold(double scaling)
{
    return int(2 * scaling);
}

double taperPieceCount(int width, int threshold)
{
    // The count may be fractional: width 6 over threshold 2 gives 10, width 5 gives 7.5, that is
    // seven full pieces and a half one. It is at least 1, so taperPieces() can divide by it.
    return width > threshold ? (width - threshold) / kTaperStep : 1.0;
}

int taperPieceWidth(int width, int pieceIndex)
{
    return int(width - (pieceIndex + 1) * kTaperStep);
}

QList<QPainterPath> cutIntoPieces(QPolygonF q, double pieceLength)
{
    QList<QPainterPath> pieces;
    // Written as a negation so that NaN lands here too, along with zero and negative lengths.
    if (!(pieceLength > 0.0) || !std::isfinite(pieceLength)) {
        // A tail without length is one piece of all its lines.
        QPainterPath whole;
        for (int i = 0; i + 1 < q.size(); ++i) {
            whole.moveTo(q.at(i));
            whole.lineTo(q.at(i + 1));
        }
        if (!whole.isEmpty())
            pieces << whole;
        return pieces;
    }
    // In exact arithmetic the walk makes at most total / length + 1 pieces; the
    // bound keeps rounding at the last bit from cutting the same spot for ever.
    double total = 0.0;
    for (int i = 0; i + 1 < q.size(); ++i)
        total += QLineF(q.at(i), q.at(i + 1)).length();
    const double maxPieces = std::ceil(total / pieceLength) + 2.0;

    QPainterPath current;
    double currentLength = 0.0;
    // q grows during the walk, so its size is read afresh each time round. A line from 0 to 10 cut
    // at length 4 yields pieces of 4, 4 and 2.
    for (int i = 0; i < q.size() - 1 && pieces.size() <= maxPieces; ++i) {
        const QPointF from = q.at(i);
        const QPointF to = q.at(i + 1);
        const double b = QLineF(from, to).length();
        const double a = currentLength;
        if (pieceLength > a + b) {
            current.moveTo(from);
            current.lineTo(to);
            currentLength += b;
        } else if (a + b > pieceLength) {
            const QPointF cut = from + (to - from) * ((pieceLength - a) / b);
            current.moveTo(from);
            current.lineTo(cut);
            pieces << current;
            current = QPainterPath();
            currentLength = 0.0;
            // The cut becomes the next starting point, so the rest of this line is measured again
            // and may be cut several times. q is a by-value copy, which keeps the caller's polygon
            // unchanged.
            q.insert(i + 1, cut);
        } else {
            current.moveTo(from);
            current.lineTo(to);
            pieces << current;
            current = QPainterPath();
            currentLength = 0.0;
        }
    }
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

QList<QPainterPath> taperPieces(const QPainterPath &tail, int width, double scaling)
{
    const QPolygonF points = openFillPolygon(tail);
    if (points.isEmpty())
        return {};
    const double k = taperPieceCount(width, taperThreshold(scaling));
    return cutIntoPieces(points, tail.length() / k);
}

} // namespace StrokeGeometry
