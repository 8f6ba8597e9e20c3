/*
 * Checks the geometry behind pen strokes on exact small inputs: joining and flattening paths,
 * building the newest curved segment, and cutting a tail into pieces that grow narrower. Small
 * static helpers turn point lists into paths and paths back into point lists, so results can be
 * compared with literal coordinates. The taper test runs the whole chain from pen size to piece
 * widths, while the cutting tests feed polygons in directly. No test keeps state for another, so
 * they can run in any order.
 */
#include "canvas/strokegeometry.h"

#include <QtTest>

// The fixed parameter type leaves a brace list one meaning. Two points given straight to QPolygonF
// could also be read as the corners of a QRectF.
static QPolygonF poly(const QVector<QPointF> &points)
{
    return QPolygonF(points);
}

using namespace StrokeGeometry;

class TestStrokeGeometry : public QObject
{
    Q_OBJECT
private:
    // The list must hold at least one point, since first() is called unconditionally.
    static QPainterPath polyline(const QList<QPointF> &points)
    {
        QPainterPath p;
        p.moveTo(points.first());
        for (int i = 1; i < points.size(); ++i)
            p.lineTo(points.at(i));
        return p;
    }
    // Drops the element types, so the control points of a curve come out as ordinary points. Tests
    // that care about the type check isLineTo() separately.
    static QList<QPointF> elements(const QPainterPath &p)
    {
        QList<QPointF> out;
        for (int i = 0; i < p.elementCount(); ++i)
            out << QPointF(p.elementAt(i).x, p.elementAt(i).y);
        return out;
    }
    // Builds a straight tail from points 5 apart and returns one width per piece, in order from
    // its start.
    static QList<int> pieceWidths(int penSize, double scaling, double tailLength)
    {
        QPainterPath tail;
        tail.moveTo(0, 0);
        for (int x = 5; x <= tailLength; x += 5)
            tail.lineTo(x, 0);
        const int width = strokeWidth(penSize, scaling);
        const QList<QPainterPath> pieces = taperPieces(tail, width, scaling);
        QList<int> widths;
        for (int j = 0; j < pieces.size(); ++j)
            widths << taperPieceWidth(width, j);
        return widths;
    }

private slots:
    void mergePathSkipsTheSecondStartAndUsesEveryOtherElement()
    {
        const QPainterPath a = polyline({{0, 0}, {10, 0}});
        QCOMPARE(mergePath(QPainterPath(), a), a);

        // The start of b equals the end of a and must not appear twice. Its two control points and
        // its end are kept as plain line points, which gives five elements in total.
        QPainterPath b;
        b.moveTo(10, 0);
        b.cubicTo(20, 5, 30, 5, 40, 0);
        const QPainterPath merged = mergePath(a, b);
        QCOMPARE(elements(merged), (QList<QPointF>{{0, 0}, {10, 0}, {20, 5}, {30, 5}, {40, 0}}));
        for (int i = 1; i < merged.elementCount(); ++i)
            QVERIFY(merged.elementAt(i).isLineTo());
    }

    void cubToLineFlattensWithoutTheClosingPoint()
    {
        QPainterPath curve;
        curve.moveTo(0, 0);
        curve.quadTo(50, 50, 100, 0);
        const QPainterPath line = cubToLine(curve);
        QVERIFY(line.elementCount() > 3);
        QCOMPARE(QPointF(line.elementAt(0)), QPointF(0, 0));
        QCOMPARE(QPointF(line.elementAt(line.elementCount() - 1)), QPointF(100, 0));
        for (int i = 1; i < line.elementCount(); ++i)
            QVERIFY(line.elementAt(i).isLineTo());

        // A path with a start but no line has nothing to flatten and gives an empty result, as
        // does an empty path.
        QPainterPath single;
        single.moveTo(3, 3);
        QVERIFY(cubToLine(single).isEmpty());
        QVERIFY(cubToLine(QPainterPath()).isEmpty());
    }

    void segmentsMeetAtTheMidpointsOfTheRawPoints()
    {
        const QPainterPath first = newestSegment({{0, 0}, {10, 0}}, QPainterPath());
        QCOMPARE(elements(first), (QList<QPointF>{{0, 0}, {5, 0}}));

        // The new segment starts where the first one ended, at (5, 0), and runs to (10, 5), the
        // middle of the last two raw points.
        const QPainterPath second = newestSegment({{0, 0}, {10, 0}, {10, 10}}, first);
        QCOMPARE(QPointF(second.elementAt(0)), QPointF(5, 0));
        QCOMPARE(QPointF(second.elementAt(second.elementCount() - 1)), QPointF(10, 5));
        // The curve bends towards its control point, the raw point (10, 0).
        const QRectF bounds = second.boundingRect();
        QVERIFY(bounds.right() <= 10.0 && bounds.top() >= 0.0);
        // A straight line between the same ends would also stay inside the bounds above, but has
        // only two elements.
        QVERIFY(second.elementCount() > 3);
    }

    void taperWidths_data()
    {
        QTest::addColumn<int>("penSize");
        QTest::addColumn<double>("scaling");
        QTest::addColumn<QList<int>>("expected");
        // Piece j has the stroke width less 0.4 * (j + 1), cut to an integer: from 8 come 7.6, 7.2
        // and 6.8, so 7, 7 and 6.
        QTest::newRow("pen 8") << 8 << 1.0 << QList<int>{7, 7, 6, 6, 6, 5, 5, 4, 4, 4, 3, 3, 2, 2, 2};
        QTest::newRow("pen 4") << 4 << 1.0 << QList<int>{3, 3, 2, 2, 2};
        QTest::newRow("pen 2, no taper") << 2 << 1.0 << QList<int>{1};
        QTest::newRow("pen 4 doubled") << 4 << 2.0 << QList<int>{7, 7, 6, 6, 6, 5, 5, 4, 4, 4};
    }
    void taperWidths()
    {
        QFETCH(int, penSize);
        QFETCH(double, scaling);
        QFETCH(QList<int>, expected);
        // The widths depend on pen size and scaling, not on how long the tail is.
        for (double length : {60.0, 300.0, 445.0}) {
            QList<int> widths = pieceWidths(penSize, scaling, length);
            // A remainder piece left by rounding is one step narrower still.
            if (widths.size() == expected.size() + 1)
                QCOMPARE(widths.takeLast(), int(strokeWidth(penSize, scaling) - (expected.size() + 1) * 0.4));
            QCOMPARE(widths, expected);
        }
    }

    void piecesCoverTheTailInEqualLengths()
    {
        // Cuts inside lines, one line ending exactly on a piece boundary.
        const QPolygonF tail = poly({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
        const QList<QPainterPath> pieces = cutIntoPieces(tail, 4.0);
        QCOMPARE(pieces.size(), 5);
        for (const QPainterPath &piece : pieces)
            QCOMPARE(piece.length(), 4.0);
        // The third piece covers 8 to 12 along the tail, so it turns the corner at (10, 0). The
        // corner is listed twice, as the end of one line and the start of the next.
        QCOMPARE(elements(pieces.at(2)), (QList<QPointF>{{8, 0}, {10, 0}, {10, 0}, {10, 2}}));
        QCOMPARE(QPointF(pieces.last().elementAt(pieces.last().elementCount() - 1)), QPointF(10, 10));

        // A tail of 20 gives three pieces of 6 and a last one of 2.
        const QList<QPainterPath> remainder = cutIntoPieces(tail, 6.0);
        QCOMPARE(remainder.size(), 4);
        QCOMPARE(remainder.last().length(), 2.0);
    }

    void degenerateTailsEndTheWalk()
    {
        // Coinciding points with a piece length of zero make no progress along the tail, so the
        // walk has to stop by itself.
        QVERIFY(cutIntoPieces(poly({QPointF(1, 1), QPointF(1, 1)}), 0.0).isEmpty());
        QVERIFY(cutIntoPieces(poly({QPointF(1, 1)}), 3.0).isEmpty());
        QVERIFY(taperPieces(QPainterPath(), 8, 1.0).isEmpty());
    }
};

// Paths and polygons need no window system, so a QCoreApplication is enough here.
QTEST_GUILESS_MAIN(TestStrokeGeometry)
#include "tst_strokegeometry.moc"
