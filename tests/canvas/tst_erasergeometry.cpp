/*
 * Checks the geometry behind an eraser that moves as a rectangle: the polygon covered between two
 * positions, which points, boxes and inked lines meet it, and what is left of a stroke after
 * cutting. Most checks are tables: Qt Test runs a function ending in _data to fill the rows, then
 * runs the function of the same name once per row, which fetches the columns by name. The areas
 * come from mergeRectF, so a mistake there also shows up in the later tests. Polygons are compared
 * point by point, so the starting corner, the direction and the closing point matter as well as
 * the shape.
 */
#include "canvas/erasergeometry.h"

#include <QtTest>

// Taking a QVector lets the tables write points as nested braces. The points are used as given: a
// ring has to repeat its first point itself, and a stroke stays open.
static QPolygonF poly(const QVector<QPointF> &points)
{
    return QPolygonF(points);
}

using namespace EraserGeometry;

class TestEraserGeometry : public QObject
{
    Q_OBJECT
private:
    // A vertical band x 100..200, y 0..100, as the eraser sweeps it moving down.
    static QPolygonF band() { return mergeRectF(QRectF(100, 0, 100, 40), QRectF(100, 60, 100, 40)).toFillPolygon(); }

private slots:
    void sweptArea_data()
    {
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<QPolygonF>("expected");
        // Old rectangle O = (0, 0, 10, 20); the new one is O moved by `move`.
        const QRectF o(0, 0, 10, 20);
        // Builds the expected ring from corner numbers, repeating the first corner to close it.
        // For a move of (30, 40) the first row gives (0, 0), (10, 0), (40, 40), (40, 60), (30,
        // 60), (0, 20) and (0, 0) again.
        auto corners = [&](QPointF d, QList<int> order) {
            const QRectF n = o.translated(d);
            const QPointF all[8] = {o.topLeft(), o.topRight(), o.bottomRight(), o.bottomLeft(),
                                    n.topLeft(), n.topRight(), n.bottomRight(), n.bottomLeft()};
            QPolygonF p;
            for (int i : order)
                p << all[i];
            p << p.first();
            return p;
        };
        // The order has to match the array in the lambda above, because these values are its
        // indexes: the four old corners first, then the new ones, both clockwise from the top
        // left.
        enum { OTL, OTR, OBR, OBL, NTL, NTR, NBR, NBL };
        QTest::newRow("1 right and down") << QPointF(30, 40) << corners({30, 40}, {OTL, OTR, NTR, NBR, NBL, OBL});
        QTest::newRow("2 right and up") << QPointF(30, -40) << corners({30, -40}, {OTL, NTL, NTR, NBR, OBR, OBL});
        QTest::newRow("3 left and up") << QPointF(-30, -40) << corners({-30, -40}, {OTR, OBR, OBL, NBL, NTL, NTR});
        QTest::newRow("4 left and down") << QPointF(-30, 40) << corners({-30, 40}, {OTL, OTR, OBR, NBR, NBL, NTL});
        QTest::newRow("5 up") << QPointF(0, -40) << corners({0, -40}, {OBL, NTL, NTR, OBR});
        QTest::newRow("6 down") << QPointF(0, 40) << corners({0, 40}, {NBL, OTL, OTR, NBR});
        QTest::newRow("7 left") << QPointF(-30, 0) << corners({-30, 0}, {OTR, OBR, NBL, NTL});
        QTest::newRow("8 right") << QPointF(30, 0) << corners({30, 0}, {NTR, NBR, OBL, OTL});
        QTest::newRow("9 still") << QPointF(0, 0) << corners({0, 0}, {OTL, OTR, OBR, OBL});
        // Both parts of the move are below one unit, so the old rectangle is expected unchanged,
        // without the small shift.
        QTest::newRow("under one unit is still") << QPointF(0.6, -0.9) << corners({0.6, -0.9}, {OTL, OTR, OBR, OBL});
        // The 0.9 across is ignored when the direction is chosen, yet it stays in the corners: the
        // expected ring runs from (0, 20) to (0.9, -5), (10.9, -5) and (10, 20).
        QTest::newRow("under one unit across is up") << QPointF(0.9, -5) << corners({0.9, -5}, {OBL, NTL, NTR, OBR});
    }
    void sweptArea()
    {
        QFETCH(QPointF, move);
        QFETCH(QPolygonF, expected);
        const QRectF o(0, 0, 10, 20);
        QCOMPARE(mergeRectF(o, o.translated(move)).toFillPolygon(), expected);
    }

    void diagonalSweepCoversTheBandBetween()
    {
        const QPolygonF area = mergeRectF(QRectF(0, 0, 100, 100), QRectF(1000, 1000, 100, 100)).toFillPolygon();
        // The middle of the band lies in neither rectangle, so this fails if only the two end
        // positions are covered.
        QVERIFY(polygonContainsPoint(area, QPointF(550, 550)));
        QVERIFY(!polygonContainsPoint(area, QPointF(900, 100)));
        // Level with the vertex where the lower outline runs into the old
        // rectangle's left side: beyond the area, both left of it and right.
        QVERIFY(!polygonContainsPoint(area, QPointF(900, 100)));
        QVERIFY(!polygonContainsPoint(area, QPointF(-10, 100)));
        QVERIFY(polygonContainsPoint(area, QPointF(50, 100)));
        // The vertex itself counts as inside, just as the border does in the table below.
        QVERIFY(polygonContainsPoint(area, QPointF(0, 100)));
        // A stroke passing above the band and ending there is kept whole.
        const QPolygonF above = poly({QPointF(150, 40), QPointF(250, 100)});
        // The line lies within the area's bounds, so only the slanted outline can tell them apart.
        // That outline is at x = 140 for y = 40 and at x = 200 for y = 100, while the line is at
        // 150 and 250.
        QCOMPARE(cutPolyline(above, area), QList<QPolygonF>{above});
    }

    void pointInPolygon_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << QPointF(150, 50) << true;
        QTest::newRow("outside left") << QPointF(50, 50) << false;
        QTest::newRow("outside below") << QPointF(150, 150) << false;
        QTest::newRow("on the left edge") << QPointF(100, 50) << true;
        QTest::newRow("on the right edge") << QPointF(200, 50) << true;
        QTest::newRow("on a vertex") << QPointF(100, 0) << true;
        // A ray through a vertex meets two edges at once. Counting it wrongly would put this point
        // inside.
        QTest::newRow("beside a vertex, level with it") << QPointF(50, 0) << false;
    }
    void pointInPolygon()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        QCOMPARE(polygonContainsPoint(band(), point), inside);
        // An open polygon is closed by its last edge.
        QPolygonF open = band();
        open.removeLast();
        QCOMPARE(polygonContainsPoint(open, point), inside);
    }

    // With no points there is no first corner to build an edge from, so the answer must be false,
    // even for the origin.
    void emptyPolygonContainsNothing()
    {
        QVERIFY(!polygonContainsPoint(QPolygonF(), QPointF(0, 0)));
    }

    // The winding count is carried from call to call, so the order of the checks matters. An edge
    // to the left of the point adds 1 when it runs towards larger y and takes 1 away when it runs
    // back. The return value is separate: it tells whether the point lies on the edge.
    void edgeTestCountsDirection()
    {
        int winding = 0;
        QVERIFY(!polygon_isect_line(QPointF(0, 0), QPointF(0, 10), QPointF(5, 5), &winding));
        QCOMPARE(winding, 1);
        QVERIFY(!polygon_isect_line(QPointF(0, 10), QPointF(0, 0), QPointF(5, 5), &winding));
        QCOMPARE(winding, 0);
        QVERIFY(polygon_isect_line(QPointF(0, 10), QPointF(0, 0), QPointF(0, 5), &winding));
        // A level edge reports false and leaves the count alone, even with the point on it.
        QVERIFY(!polygon_isect_line(QPointF(0, 5), QPointF(10, 5), QPointF(5, 5), &winding));
        QCOMPARE(winding, 0);
        // Level with the lower end: no crossing; with the upper end: one.
        QVERIFY(!polygon_isect_line(QPointF(0, 0), QPointF(0, 10), QPointF(5, 10), &winding));
        QCOMPARE(winding, 0);
        QVERIFY(!polygon_isect_line(QPointF(0, 0), QPointF(0, 10), QPointF(5, 0), &winding));
        QCOMPARE(winding, 1);
    }

    // The line runs from right to left, and the box still starts at its top left. The right side
    // is 3 + 6 = 9, from the width 6.8 cut to 6, and not 10.7 cut to 10; the bottom is 20 + 5 = 25
    // in the same way.
    void lineBoxIsWholeUnits()
    {
        QCOMPARE(lineBox(QPointF(10.7, 20.2), QPointF(3.9, 25.9)),
                 QPolygonF({QPointF(3, 20), QPointF(9, 20), QPointF(9, 25), QPointF(3, 25), QPointF(3, 20)}));
    }

    void convexity()
    {
        const QRectF o(0, 0, 10, 20);
        for (QPointF d : {QPointF(30, 40), QPointF(-30, 40), QPointF(0, -40), QPointF(5, 0), QPointF(0, 0)})
            QVERIFY(isConvex(mergeRectF(o, o.translated(d)).toFillPolygon()));
        // The point (5, 2) dents the right side, so the outline turns both ways.
        QVERIFY(!isConvex(poly({{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}, {0, 0}})));
        // Going out and back along one line encloses no area and does not count as convex.
        QVERIFY(!isConvex(poly({{0, 0}, {10, 0}, {0, 0}})));
    }

    // The diagonal band from (0, 0, 100, 100) to (1000, 1000, 100, 100).
    void boxAgainstBand_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("meets");
        QTest::newRow("inside") << QRectF(500, 500, 10, 10) << true;
        QTest::newRow("across the edge") << QRectF(150, 0, 10, 100) << true;
        // The box is within the area's bounds, but at y = 50 the band ends at x = 150, well before
        // 300.
        QTest::newRow("in the corner the diagonal cuts off") << QRectF(300, 0, 50, 50) << false;
        QTest::newRow("beyond the bounds") << QRectF(1200, 0, 10, 10) << false;
        // A box without height still has to be found: at y = 500 the band spans x = 400 to 600.
        QTest::newRow("flat line across") << QRectF(0, 500, 1000, 0) << true;
        QTest::newRow("touching a corner") << QRectF(100, -10, 10, 10) << true;
    }
    void boxAgainstBand()
    {
        QFETCH(QRectF, box);
        QFETCH(bool, meets);
        const QPolygonF area = mergeRectF(QRectF(0, 0, 100, 100), QRectF(1000, 1000, 100, 100)).toFillPolygon();
        QCOMPARE(boxIntersectsConvex(QPolygonF(box), area), meets);
    }

    void inkedLinesAgainstTheArea_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<double>("halfWidth");
        QTest::addColumn<bool>("touches");
        QTest::addColumn<bool>("inside");
        QTest::newRow("across") << QLineF(0, 50, 300, 50) << 4.0 << true << false;
        // The line stops 4 units before the area and the reach is 4 + 1 = 5, so it touches. In the
        // next row the gap is 6, which is too far.
        QTest::newRow("ink reaches the area") << QLineF(0, 50, 96, 50) << 4.0 << true << false;
        QTest::newRow("ink stops short") << QLineF(0, 50, 94, 50) << 4.0 << false << false;
        QTest::newRow("well inside") << QLineF(120, 20, 180, 80) << 4.0 << true << true;
        QTest::newRow("ink over the border") << QLineF(102, 20, 180, 80) << 4.0 << true << false;
        // Here the margin is 0.5 - 1, so a negative half width has to be accepted too.
        QTest::newRow("thin pen near the border") << QLineF(101, 20, 180, 80) << 0.5 << true << true;
    }
    void inkedLinesAgainstTheArea()
    {
        QFETCH(QLineF, line);
        QFETCH(double, halfWidth);
        QFETCH(bool, touches);
        QFETCH(bool, inside);
        // As the eraser's trail: the area with a 2-unit outline.
        QCOMPARE(linesTouchConvexArea({line}, band(), halfWidth + 1), touches);
        // The outline pushes the border out by one unit. Ink therefore reaches it one unit sooner,
        // and may lie one unit nearer to the bare area's side and still be inside: 2 units are too
        // few for a margin of 3.
        QCOMPARE(linesInsideConvexArea({line}, band(), halfWidth - 1), inside);
    }

    void pathsSplitIntoTheirLines()
    {
        QPainterPath pieces;
        pieces.moveTo(0, 0);
        pieces.lineTo(10, 0);
        // Moving to where the last line ended adds no line of its own; only the two drawn lines
        // are expected.
        pieces.moveTo(10, 0);
        pieces.lineTo(20, 5);
        QVector<QLineF> lines;
        QVERIFY(lineSegments(pieces, &lines));
        QCOMPARE(lines, (QVector<QLineF>{QLineF(0, 0, 10, 0), QLineF(10, 0, 20, 5)}));
        QPainterPath curve;
        curve.moveTo(0, 0);
        curve.quadTo(5, 5, 10, 0);
        // A curve is refused, so a caller must look at the result before using the lines.
        QVERIFY(!lineSegments(curve, &lines));
    }

    void cut_data()
    {
        QTest::addColumn<QPolygonF>("stroke");
        QTest::addColumn<QList<QPolygonF>>("kept");
        QTest::newRow("outside") << poly({{0, 150}, {300, 150}}) << QList<QPolygonF>{poly({{0, 150}, {300, 150}})};
        QTest::newRow("one line through")
            << poly({{0, 50}, {300, 50}}) << QList<QPolygonF>{poly({{0, 50}, {100, 50}}), poly({{200, 50}, {300, 50}})};
        QTest::newRow("polyline through")
            << poly({{0, 50}, {50, 50}, {150, 50}, {250, 50}, {300, 50}})
            << QList<QPolygonF>{poly({{0, 50}, {50, 50}, {100, 50}}), poly({{200, 50}, {250, 50}, {300, 50}})};
        QTest::newRow("ending inside") << poly({{0, 50}, {40, 50}, {150, 50}})
                                       << QList<QPolygonF>{poly({{0, 50}, {40, 50}, {100, 50}})};
        // One third of the way from x = 150 to 0 the line leaves at x = 100, where y has risen by
        // 10 / 3.
        QTest::newRow("starting inside, going left")
            << poly({{150, 50}, {0, 60}}) << QList<QPolygonF>{poly({{100, 50 + 10.0 / 3}, {0, 60}})};
        // A stroke erased completely gives an empty list, not a list holding an empty polygon.
        QTest::newRow("inside") << poly({{120, 20}, {180, 80}, {130, 90}}) << QList<QPolygonF>{};
        // The box of this line overlaps the corner (100, 100) but the line passes
        // below it.
        QTest::newRow("near a corner")
            << poly({{90, 95}, {105, 130}}) << QList<QPolygonF>{poly({{90, 95}, {105, 130}})};
        QTest::newRow("diagonal through two sides")
            << poly({{50, 0}, {250, 100}}) << QList<QPolygonF>{poly({{50, 0}, {100, 25}}), poly({{200, 75}, {250, 100}})};
        // The stroke runs along the top side, and the border belongs to the area, so nothing is
        // kept.
        QTest::newRow("between two vertices") << poly({{100, 0}, {200, 0}}) << QList<QPolygonF>{};
        // The way back covers the same points, which must not be merged or dropped.
        QTest::newRow("kept lines join, back and forth")
            << poly({{0, 150}, {50, 150}, {0, 150}}) << QList<QPolygonF>{poly({{0, 150}, {50, 150}, {0, 150}})};
    }
    void cut()
    {
        QFETCH(QPolygonF, stroke);
        QFETCH(QList<QPolygonF>, kept);
        QCOMPARE(cutPolyline(stroke, band()), kept);
    }
};

// The geometry needs no window, so the test runs without a GUI application. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEraserGeometry)
#include "tst_erasergeometry.moc"
