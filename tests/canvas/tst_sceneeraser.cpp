/*
 * Drags the eraser over strokes in a Scene and checks what is cut, what survives and what undo and
 * redo bring back. A gesture goes through earsePressed(), earseMove() and earseRelease() under one
 * touch id, and eraseAlong() plays it from a list of points. The expected cuts follow from a
 * footprint of 108 by 144 centred on the pointer: it reaches 54 to either side and 72 up and down,
 * so at x = 200 a level stroke loses 146 to 254. Strokes are mostly placed directly as polylines,
 * which records no undo step, so the step counts in those tests belong to the erasing.
 */
#include "app/globals.h"
#include "canvastesthelpers.h"

#include <QGraphicsPixmapItem>
#include <QtTest>

#include <memory>

using namespace CanvasTest;

class TestSceneEraser : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Scene> m_scene;

    // A stroke item holding a straight polyline, as the pen leaves it.
    PathItem *addPolyline(const QVector<QPointF> &points, int width = 8)
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        // drawEnd() closes the stroke, so the next polyline is one of its own. The returned
        // pointer stays usable because the scene keeps the item.
        PathItem *item = m_scene->addPathToScene(0, width, path);
        m_scene->drawEnd();
        return item;
    }
    static QPainterPath polylinePath(const QVector<QPointF> &points)
    {
        // Built the same way as in addPolyline(), so an expected path has the same elements as a
        // cut one and the two can be compared directly.
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        return path;
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }
    void init()
    {
        e_PenSize = 8;
        e_PenColor = QColor(0, 0, 255);
        m_scene = std::make_unique<Scene>();
    }
    void cleanup()
    {
        // Destroying the scene before counting shows whether cut pieces and erased strokes are
        // freed along with it and its history.
        m_scene.reset();
        QCOMPARE(PathItem::instanceCount(), 0);
    }

    void footprintFollowsThePointerAboveAllStrokes()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(10, 0), 5);
        m_scene->earsePressed(7, QPoint(200, 300));
        QGraphicsPixmapItem *cursor = m_scene->eraserCursor();
        QVERIFY(cursor);
        QCOMPARE(m_scene->eraserTouchId(), 7);
        QCOMPARE(cursor->boundingRect().size(), QSizeF(108, 144));
        // The pointer is at the centre: 200 - 54 = 146 and 300 - 72 = 228.
        QCOMPARE(cursor->pos(), QPointF(146, 228));
        QCOMPARE(cursor->zValue(), 10000 + m_scene->zCounter());
        m_scene->earseMove(7, QPoint(250, 300));
        QCOMPARE(cursor->pos(), QPointF(196, 228));

        // Other touch points neither move nor end the gesture.
        m_scene->earseMove(8, QPoint(0, 0));
        m_scene->earseRelease(8);
        QCOMPARE(m_scene->eraserCursor(), cursor);
        QCOMPARE(cursor->pos(), QPointF(196, 228));
        m_scene->earseRelease(7);
        QVERIFY(!m_scene->eraserCursor());
        QCOMPARE(m_scene->eraserTouchId(), -1);
        // One line makes one group, so a cursor left behind would make this count one too high.
        QCOMPARE(m_scene->items().size(), m_scene->strokeItems().size() + 1); // and the stroke's group
    }

    void tapErasesNothing()
    {
        PathItem *item = addPolyline({QPointF(0, 0), QPointF(400, 0)});
        const Paths before = pathsOf(*m_scene);
        // A press without a move erases nothing, even though the footprint already lies over the
        // stroke.
        eraseAlong(*m_scene, {QPoint(200, 0)});
        QCOMPARE(pathsOf(*m_scene), before);
        QCOMPARE(item->scene(), m_scene.get());
        QVERIFY(m_scene->undoSteps().isEmpty());
    }

    void moveToTheSamePointErasesTheFootprint()
    {
        PathItem *item = addPolyline({QPointF(0, 0), QPointF(400, 0)});
        // The second point makes this a move, and a move of no length still has to erase the
        // footprint where it stands.
        eraseAlong(*m_scene, {QPoint(200, 0), QPoint(200, 0)});
        QCOMPARE(item->path(), polylinePath({QPointF(0, 0), QPointF(146, 0)}));
        QCOMPARE(m_scene->strokeItems().size(), 2);
    }

    void verticalSweepCutsAHorizontalStrokeInTwo()
    {
        e_PenColor = QColor(255, 0, 0);
        PathItem *item = addPolyline({QPointF(0, 0), QPointF(400, 0)}, 6);
        item->setZValue(3.7);
        eraseAlong(*m_scene, {QPoint(200, -300), QPoint(200, 300)});
        const QList<PathItem *> items = m_scene->strokeItems();
        QCOMPARE(items.size(), 2);
        // The order of the items is not relied on; the original is recognised by its pointer and
        // the other one is the new piece.
        PathItem *piece = items.at(0) == item ? items.at(1) : items.at(0);
        QCOMPARE(item->path(), polylinePath({QPointF(0, 0), QPointF(146, 0)}));
        QCOMPARE(piece->path(), polylinePath({QPointF(254, 0), QPointF(400, 0)}));
        QCOMPARE(piece->pen(), item->pen());
        QCOMPARE(piece->pen().color(), QColor(255, 0, 0));
        // The original keeps 3.7 while the new piece gets the level without its fraction, so it
        // stays in the same layer of whole numbers.
        QCOMPARE(piece->zValue(), 3.0);
        QCOMPARE(item->zValue(), 3.7);
        QVERIFY(!piece->parentItem());
    }

    void strokeEndingInsideKeepsItsOutsidePart()
    {
        PathItem *item = addPolyline({QPointF(0, 0), QPointF(100, 5), QPointF(200, 5)});
        eraseAlong(*m_scene, {QPoint(200, -300), QPoint(200, 300)});
        QCOMPARE(m_scene->strokeItems(), QList<PathItem *>{item});
        // The end at x = 200 lies inside the erased span 146 to 254, so nothing remains beyond it
        // and no second piece is made.
        QCOMPARE(item->path(), polylinePath({QPointF(0, 0), QPointF(100, 5), QPointF(146, 5)}));
    }

    void wholeStrokeInsideIsTakenOutAndUndoReturnsIt()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(4, 1), 8);
        const Paths drawn = pathsOf(*m_scene);
        // The stroke ends at (32, 8), well within the footprint's reach from (15, 0), which runs
        // from -39 to 69 across and -72 to 72 down.
        eraseAlong(*m_scene, {QPoint(15, 0), QPoint(16, 0)});
        QVERIFY(m_scene->strokeItems().isEmpty());
        QVERIFY(everyItemWithinReach(*m_scene));
        // The snapshot is keyed by pointer, so the erased items must have been kept by the history
        // and not rebuilt.
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), drawn);
    }

    // Only ink counts: an eraser inside the bowl of a curved stroke touches nothing.
    void eraserInsideABowlLeavesTheStrokeAlone()
    {
        addPolyline({QPointF(0, 0), QPointF(0, 400), QPointF(400, 400), QPointF(400, 0)});
        const Paths before = pathsOf(*m_scene);
        // The sweep covers x 146 to 254 and y 78 to 272, while the ink runs along x = 0, x = 400
        // and y = 400. A test against the filled shape or its bounds would report a hit.
        eraseAlong(*m_scene, {QPoint(200, 150), QPoint(200, 200)});
        QCOMPARE(pathsOf(*m_scene), before);
        QVERIFY(m_scene->undoSteps().isEmpty());
    }

    void fastDiagonalMoveErasesTheWholeBand()
    {
        addPolyline({QPointF(500, 500), QPointF(520, 505)});
        PathItem *outside = addPolyline({QPointF(900, 100), QPointF(950, 100)});
        // The short stroke near (500, 500) is far from the footprint at either end, so it goes
        // only if the whole band between the two points is erased.
        eraseAlong(*m_scene, {QPoint(0, 0), QPoint(1000, 1000)});
        QCOMPARE(m_scene->strokeItems(), QList<PathItem *>{outside});
    }

    void eachGestureIsOneUndoStep()
    {
        PathItem *upper = addPolyline({QPointF(0, 0), QPointF(600, 0)});
        PathItem *lower = addPolyline({QPointF(0, 100), QPointF(600, 100)});
        const Paths original = pathsOf(*m_scene);

        // The second point reaches down to y = 72 and cuts the upper stroke; the lower one at y =
        // 100 is cut by a later move. Both cuts still belong to one step.
        eraseAlong(*m_scene, {QPoint(100, -200), QPoint(100, 0), QPoint(100, 150), QPoint(100, 300)});
        QCOMPARE(m_scene->undoSteps().size(), 1);
        const Paths afterFirst = pathsOf(*m_scene);
        QCOMPARE(afterFirst.size(), 4);

        eraseAlong(*m_scene, {QPoint(400, -200), QPoint(400, 300)});
        QCOMPARE(m_scene->undoSteps().size(), 2);
        QCOMPARE(m_scene->strokeItems().size(), 6);

        // This sweep starts at y = 928, far below both strokes, and a gesture that touches nothing
        // must not add a step.
        eraseAlong(*m_scene, {QPoint(300, 1000), QPoint(300, 1200)});
        QCOMPARE(m_scene->undoSteps().size(), 2);

        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), afterFirst);
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), original);
        QCOMPARE(upper->scene(), m_scene.get());
        QCOMPARE(lower->scene(), m_scene.get());
        m_scene->redo();
        m_scene->redo();
        QCOMPARE(m_scene->strokeItems().size(), 6);
        QVERIFY(everyItemWithinReach(*m_scene));
    }

    // The gesture's step names only what it touched (the first move stays cheap on a
    // full page), yet undo, redo and clearing all still work on the whole scene.
    void gestureStepNamesOnlyTouchedStrokes()
    {
        for (int y = 0; y < 1000; y += 100)
            addPolyline({QPointF(0, y), QPointF(600, y)});
        const Paths original = pathsOf(*m_scene);
        // The footprint reaches y = 172, so the strokes at 0 and 100 are cut and the one at 200 is
        // not: two touched, two pieces added, 10 + 2 = 12 items.
        eraseAlong(*m_scene, {QPoint(100, -200), QPoint(100, 100)});
        QCOMPARE(m_scene->undoSteps().size(), 1);
        QCOMPARE(m_scene->undoSteps().last().size(), 2);
        QCOMPARE(m_scene->undoSteps().last().added.size(), 2);
        const Paths afterErase = pathsOf(*m_scene);
        QCOMPARE(afterErase.size(), 12);

        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), original);
        m_scene->redo();
        QCOMPARE(pathsOf(*m_scene), afterErase);
        // A second round shows that the step can be applied repeatedly in both directions.
        m_scene->undo();
        m_scene->redo();
        QCOMPARE(pathsOf(*m_scene), afterErase);

        // The sweep covers y 178 to 422 and touches three strokes. After clearing, undo must still
        // show the whole page from before this sweep, although its step names just those three.
        eraseAlong(*m_scene, {QPoint(300, 250), QPoint(300, 350)});
        m_scene->clearAllPathItem(true);
        QVERIFY(m_scene->strokeItems().isEmpty());
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), afterErase);
        QVERIFY(everyItemWithinReach(*m_scene));
    }

    void piecesOfTheTaperKeepTheirWidths()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(20, 0), 40);
        QMap<PathItem *, int> widthBefore;
        QMap<PathItem *, QRectF> boundsBefore;
        for (PathItem *item : m_scene->strokeItems()) {
            widthBefore.insert(item, item->pen().width());
            boundsBefore.insert(item, item->path().boundingRect());
        }
        // The tip covers the last 8 segments, 630 ... 790; erase 646 ... 754.
        eraseAlong(*m_scene, {QPoint(700, -200), QPoint(700, 200)});
        // The starting values matter: 0 shows later whether anything was left to the right of the
        // gap, and 8 is the full pen width, the widest a piece can be.
        int widestRight = 0;
        int narrowestLeft = 8;
        for (PathItem *item : m_scene->strokeItems()) {
            const QRectF bounds = item->path().boundingRect();
            if (bounds.left() >= 754)
                widestRight = qMax(widestRight, item->pen().width());
            else if (bounds.right() <= 646)
                narrowestLeft = qMin(narrowestLeft, item->pen().width());
            if (widthBefore.contains(item)) {
                QCOMPARE(item->pen().width(), widthBefore.value(item));
                continue;
            }
            bool cameFromSameWidth = false;
            for (auto it = boundsBefore.cbegin(); it != boundsBefore.cend(); ++it) {
                // A new piece has no earlier entry, so it is matched to an old item of the same
                // width around it. The margin of 1 gives a level line's bounds some height.
                cameFromSameWidth |= widthBefore.value(it.key()) == item->pen().width()
                    && it.value().adjusted(-1, -1, 1, 1).contains(bounds);
            }
            QVERIFY(cameFromSameWidth);
        }
        // The tip still narrows across the gap.
        QVERIFY(widestRight > 0);
        QVERIFY(widestRight < narrowestLeft);
    }

    // A stroke dragged with the move tool is cut where it is seen.
    void draggedStrokeIsCutWhereItIsSeen()
    {
        PathItem *item = addPolyline({QPointF(0, 0), QPointF(400, 0)});
        // Leaving the group first means that setPos() counts from the page, not from the group.
        item->group()->removeFromGroup(item);
        item->setPos(100, 0);
        eraseAlong(*m_scene, {QPoint(300, 0), QPoint(300, 0)});
        // On the page the stroke runs from 100 to 500 and loses 246 to 354. The path is in the
        // item's own terms, 100 less, so it ends at 146.
        QCOMPARE(item->path(), polylinePath({QPointF(0, 0), QPointF(146, 0)}));
        QCOMPARE(m_scene->strokeItems().size(), 2);
        for (PathItem *piece : m_scene->strokeItems()) {
            if (piece != item)
                QCOMPARE(piece->sceneBoundingRect().left(), 354.0 - 4);
        }
    }

    void clearingTheSceneEndsTheGesture()
    {
        addPolyline({QPointF(0, 0), QPointF(400, 0)});
        m_scene->earsePressed(0, QPoint(200, 0));
        m_scene->clearScene();
        QCOMPARE(m_scene->eraserTouchId(), -1);
        QVERIFY(!m_scene->eraserCursor());
        QVERIFY(m_scene->items().isEmpty());
        // The finger may still be down after the clearing; its late move and release must not
        // bring the cursor back.
        m_scene->earseMove(0, QPoint(300, 0));
        m_scene->earseRelease(0);
        QVERIFY(m_scene->items().isEmpty());
        // An empty area with no gesture running is accepted; reaching the end of the test is the
        // check.
        m_scene->erase(QPainterPath());
    }
};

QTEST_MAIN(TestSceneEraser)
#include "tst_sceneeraser.moc"
