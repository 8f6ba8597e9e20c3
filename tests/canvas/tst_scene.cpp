/*
 * Plays pen gestures into a Scene and checks the resulting stroke items, their tapering tips,
 * their stacking and the undo and redo steps. A gesture runs from drawStart() through drawMove()
 * to drawRelease() or drawEnd(), and the tests vary that order and the touch ids to pin down who
 * may draw. Snapshots from pathsOf() are keyed by item pointer, so comparing two of them demands
 * the same item objects as well as the same shapes. The pen comes from globals that init() sets
 * before it builds a new scene, and cleanup() destroys that scene and requires that no PathItem
 * outlives it.
 */
#include "app/globals.h"
#include "canvastesthelpers.h"

#include <QGraphicsItemGroup>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace CanvasTest;

class TestScene : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that cleanup() can destroy the scene at a chosen moment and count the
    // leftover items afterwards.
    std::unique_ptr<Scene> m_scene;

    static QList<QPoint> wavyPoints(int count, int step)
    {
        // The height cycles through 0, 3, 6, 9, so wavyPoints(40, 9) runs from (0, 0) to (351, 9)
        // without repeating a point, which a move would ignore.
        QList<QPoint> points;
        for (int i = 0; i < count; ++i)
            points << QPoint(i * step, (i % 4) * 3);
        return points;
    }

private slots:
    void init()
    {
        // taperWidths() changes the pen size, and the global would carry that value into the next
        // test if it were not set again here.
        e_PenSize = 8;
        e_PenColor = QColor(255, 0, 0);
        m_scene = std::make_unique<Scene>();
    }
    void cleanup()
    {
        // The scene has to go first, because its strokes and history still hold items; what is
        // counted after that is a leak.
        m_scene.reset();
        QCOMPARE(PathItem::instanceCount(), 0);
    }

    void strokeItemBoundsGrowByHalfTheWholeWidth()
    {
        PathItem item;
        QCOMPARE(item.type(), 65635);
        QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
        QCOMPARE(item.acceptedMouseButtons(), Qt::MouseButtons(Qt::LeftButton));
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(10, 0);
        item.setPath(path);
        item.setPen(QPen(Qt::red, 5));
        // Half of 5 in whole numbers is 2, not 2.5, so the path's bounds (0, 0, 10, 0) grow by 2
        // on each side to (-2, -2, 14, 4).
        QCOMPARE(item.boundingRect(), QRectF(-2, -2, 14, 4));
        // With no path there is nothing to grow around, so the bounds must equal those of a plain
        // path item.
        item.setPath(QPainterPath());
        QCOMPARE(item.boundingRect(), QGraphicsPathItem().boundingRect());
    }

    void tapMakesNothing()
    {
        // A single point gives no midpoint to draw to, so neither an item nor an undo step may
        // appear.
        drawStroke(*m_scene, {QPoint(10, 10)});
        QVERIFY(m_scene->strokeItems().isEmpty());
        QVERIFY(m_scene->undoSteps().isEmpty());
    }

    // The first move draws the line to the first midpoint as the whole tip:
    // already tapered, the widest piece one step narrower than the pen.
    void firstMoveDrawsATaperedTipToTheFirstMidpoint()
    {
        m_scene->drawStart(0, QPoint(0, 0));
        m_scene->drawPressed(0, QPoint(0, 0));
        m_scene->drawMove(0, QPoint(10, 0));
        const QList<PathItem *> items = m_scene->strokeItems();
        QVERIFY(!items.isEmpty());
        QRectF covered;
        int widest = 0;
        for (PathItem *item : items) {
            // The pieces are level, with height zero but some width, so they do not count as null
            // rectangles and the union keeps them.
            covered |= item->path().boundingRect();
            widest = qMax(widest, item->pen().width());
            QCOMPARE(item->pen().capStyle(), Qt::RoundCap);
            QCOMPARE(item->pen().joinStyle(), Qt::RoundJoin);
            QCOMPARE(item->pen().color(), QColor(255, 0, 0));
            QCOMPARE(item->zValue(), 1.0);
        }
        // The midpoint of (0, 0) and (10, 0) is (5, 0), so the ink stops there although the
        // pointer is already at 10.
        QCOMPARE(covered, QRectF(0, 0, 5, 0));
        QCOMPARE(widest, 7);
        // The step holds the scene from just before the stroke: empty.
        QCOMPARE(m_scene->undoSteps().size(), 1);
        QVERIFY(m_scene->undoSteps().first().isEmpty());

        // A repeated point adds nothing.
        const Paths before = pathsOf(*m_scene);
        m_scene->drawMove(0, QPoint(10, 0));
        QCOMPARE(pathsOf(*m_scene), before);
        m_scene->drawEnd();
    }

    void taperWidths_data()
    {
        QTest::addColumn<int>("penSize");
        QTest::addColumn<QList<int>>("expected");
        // The widths of the tip pieces from wide to narrow. The list for pen 4 equals the last
        // five entries for pen 8, so a thinner pen enters the same taper further down.
        QTest::newRow("8") << 8 << QList<int>{7, 7, 6, 6, 6, 5, 5, 4, 4, 4, 3, 3, 2, 2, 2};
        QTest::newRow("4") << 4 << QList<int>{3, 3, 2, 2, 2};
    }
    void taperWidths()
    {
        QFETCH(int, penSize);
        QFETCH(QList<int>, expected);
        e_PenSize = penSize;
        drawStroke(*m_scene, wavyPoints(40, 9));
        QList<int> tail;
        for (int width : widthsOf(m_scene->strokeItems())) {
            // Pieces at the full pen width belong to the body; what is left is the tip.
            if (width < penSize)
                tail << width;
        }
        // Sorting makes the comparison independent of item order and puts a possible extra piece
        // of width 1 at the end, where it can be taken off.
        std::sort(tail.begin(), tail.end(), std::greater<int>());
        if (tail.size() == expected.size() + 1)
            QCOMPARE(tail.takeLast(), 1);
        QCOMPARE(tail, expected);
    }

    void longStrokeFillsSeveralBoundedBodies()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(5, 0), 700);
        QList<PathItem *> bodies;
        for (PathItem *item : m_scene->strokeItems()) {
            if (item->pen().width() == 8)
                bodies << item;
        }
        QVERIFY2(bodies.size() >= 4, qPrintable(QString::number(bodies.size())));
        double total = 0;
        for (PathItem *body : bodies) {
            // A body may reach 800 units, with room for one more step of 5.
            QVERIFY2(body->path().length() <= 800 + 5, qPrintable(QString::number(body->path().length())));
            total += body->path().length();
        }
        // Bodies and tip together cover the stroke up to the last midpoint.
        double tail = 0;
        for (PathItem *item : m_scene->strokeItems()) {
            if (item->pen().width() < 8)
                tail += item->path().length();
        }
        // The last two points are at 3495 and 3500, so the ink ends at their midpoint, 3497.5.
        // Gaps or overlaps between bodies and tip would change the sum.
        QVERIFY(qAbs(total + tail - 3497.5) < 1.0);
        // All of one stroke lies in one group at one z value.
        QGraphicsItemGroup *group = bodies.first()->group();
        // Without this check the loop would also pass if no item had a group, since null equals
        // null.
        QVERIFY(group);
        for (PathItem *item : m_scene->strokeItems())
            QCOMPARE(item->group(), group);
        QCOMPARE(m_scene->undoSteps().size(), 1);
    }

    void twentyOneStrokesTwentyUndos()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(6, 1), 10);
        const Paths first = pathsOf(*m_scene);
        for (int i = 1; i <= 20; ++i)
            drawLine(*m_scene, QPoint(0, i * 20), QPoint(6, 1), 10);
        // The 21st stroke pushes out the oldest step, the empty page from before the first stroke.
        // That is why twenty undos end at the first stroke and not at nothing.
        QCOMPARE(m_scene->undoSteps().size(), Scene::kHistoryLimit);
        for (int i = 0; i < 20; ++i)
            m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), first);
        // With no step left, undo must change neither the page nor the redo list, which stays at
        // 20.
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), first);
        QCOMPARE(m_scene->redoSteps().size(), 20);
        QVERIFY(everyItemWithinReach(*m_scene));
    }

    void restoredStrokesAreTopLevelAndStayBelowNewOnes()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(6, 1), 10);
        drawLine(*m_scene, QPoint(0, 50), QPoint(6, 1), 10);
        drawLine(*m_scene, QPoint(0, 100), QPoint(6, 1), 10);
        m_scene->undo();
        double highest = 0;
        for (PathItem *item : m_scene->strokeItems()) {
            QVERIFY(!item->parentItem());
            // Undo takes away the third stroke; the other two must keep their own levels 1 and 2,
            // or their stacking would be lost.
            QVERIFY(item->zValue() == 1.0 || item->zValue() == 2.0);
            highest = qMax(highest, item->zValue());
        }
        const QList<PathItem *> restored = m_scene->strokeItems();
        // Remembering the restored pointers is how the loop below tells the new stroke's pieces
        // from the old ones.
        const QSet<PathItem *> before(restored.cbegin(), restored.cend());
        drawLine(*m_scene, QPoint(0, 150), QPoint(6, 1), 10);
        for (PathItem *item : m_scene->strokeItems()) {
            if (!before.contains(item))
                QVERIFY(item->zValue() > highest);
        }
    }

    void newStrokeEmptiesRedo()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(6, 1), 10);
        drawLine(*m_scene, QPoint(0, 50), QPoint(6, 1), 10);
        m_scene->undo();
        QCOMPARE(m_scene->redoSteps().size(), 1);
        drawLine(*m_scene, QPoint(0, 100), QPoint(6, 1), 10);
        QVERIFY(m_scene->redoSteps().isEmpty());
        const Paths now = pathsOf(*m_scene);
        m_scene->redo();
        QCOMPARE(pathsOf(*m_scene), now);
    }

    void clearThenRedoBringsTheStrokesBack()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(6, 1), 10);
        drawLine(*m_scene, QPoint(0, 50), QPoint(6, 1), 10);
        const Paths drawn = pathsOf(*m_scene);
        m_scene->clearAllPathItem(true);
        QVERIFY(m_scene->strokeItems().isEmpty());
        QCOMPARE(m_scene->zCounter(), 1.0);
        // Clearing leaves both undo steps as they were and puts the page on the redo side, which
        // is why redo, not undo, brings it back.
        QCOMPARE(m_scene->undoSteps().size(), 2);
        m_scene->redo();
        QCOMPARE(pathsOf(*m_scene), drawn);

        // Clearing an empty scene records nothing.
        m_scene->clearAllPathItem(false);
        // Read after the call above, so the baseline includes whatever that call did to the list.
        const int redoSteps = m_scene->redoSteps().size();
        m_scene->clearAllPathItem(true);
        QCOMPARE(m_scene->redoSteps().size(), redoSteps);
    }

    void clearThenUndoShowsTheNewestUndoStep()
    {
        drawLine(*m_scene, QPoint(0, 0), QPoint(6, 1), 10);
        const Paths afterFirst = pathsOf(*m_scene);
        drawLine(*m_scene, QPoint(0, 50), QPoint(6, 1), 10);
        m_scene->clearAllPathItem(true);
        // The newest undo step dates from before the second stroke, so undo after clearing skips
        // the full page and shows the first stroke alone.
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), afterFirst);
    }

    void secondFingerNeverDraws()
    {
        m_scene->drawStart(1, QPoint(0, 0));
        m_scene->drawMove(1, QPoint(10, 0));
        m_scene->drawMove(1, QPoint(20, 0));
        m_scene->drawPressed(2, QPoint(0, 100));
        const Paths drawn = pathsOf(*m_scene);
        m_scene->drawMove(2, QPoint(10, 100));
        QCOMPARE(pathsOf(*m_scene), drawn);
        // Lifting the first finger does not hand the stroke over to the second, which was pressed
        // while the first was drawing.
        m_scene->drawRelease(1);
        m_scene->drawMove(2, QPoint(20, 100));
        m_scene->drawMove(2, QPoint(30, 100));
        QCOMPARE(pathsOf(*m_scene), drawn);
        m_scene->drawEnd();
    }

    void fingerAfterAFinishedStrokeDrawsWithoutAStepOfItsOwn()
    {
        m_scene->drawStart(1, QPoint(0, 0));
        m_scene->drawMove(1, QPoint(10, 0));
        m_scene->drawRelease(1);
        QCOMPARE(m_scene->undoSteps().size(), 1);
        // This finger arrives after the release and without drawStart(), so it may draw, yet the
        // step count stays at 1.
        m_scene->drawPressed(2, QPoint(0, 100));
        m_scene->drawMove(2, QPoint(10, 100));
        m_scene->drawMove(2, QPoint(20, 100));
        m_scene->drawEnd();
        bool drewAtSecondFinger = false;
        for (PathItem *item : m_scene->strokeItems())
            drewAtSecondFinger |= item->path().boundingRect().center().y() == 100.0;
        QVERIFY(drewAtSecondFinger);
        QCOMPARE(m_scene->undoSteps().size(), 1);
    }

    // A touch sequence that did not end leaves its final tip under key 0; the next
    // stroke replaces that tip after its history step already named it.
    void replacedTipNamedByHistoryComesBackOnUndo()
    {
        m_scene->drawStart(1, QPoint(0, 0));
        for (int i = 1; i <= 12; ++i)
            m_scene->drawMove(1, QPoint(i * 10, 0));
        // There is no drawEnd() after this release, which is what leaves the tip behind for the
        // next stroke to replace.
        m_scene->drawRelease(1);
        const Paths firstStroke = pathsOf(*m_scene);

        m_scene->drawStart(0, QPoint(0, 200));
        m_scene->drawPressed(0, QPoint(0, 200));
        m_scene->drawMove(0, QPoint(10, 200));
        m_scene->drawMove(0, QPoint(20, 200));
        m_scene->drawRelease(0);
        m_scene->drawEnd();
        const Paths afterSecond = pathsOf(*m_scene);
        for (auto it = firstStroke.cbegin(); it != firstStroke.cend(); ++it) {
            if (it.key()->pen().width() < 8)
                QVERIFY(!afterSecond.contains(it.key()));
        }
        QVERIFY(everyItemWithinReach(*m_scene));

        // The replaced tip must return as the same object, so the history has to keep it alive
        // while it is off the page.
        m_scene->undo();
        QCOMPARE(pathsOf(*m_scene), firstStroke);
        m_scene->redo();
        m_scene->clearHistory();
        QVERIFY(everyItemWithinReach(*m_scene));
    }

    void everyItemFreedOnceNothingNamesIt()
    {
        for (int i = 0; i < 5; ++i)
            drawLine(*m_scene, QPoint(0, i * 30), QPoint(7, 2), 30);
        m_scene->undo();
        m_scene->undo();
        QVERIFY(everyItemWithinReach(*m_scene));
        // The two undone strokes are off the page but still named by redo, so more items exist
        // than are shown.
        QVERIFY(PathItem::instanceCount() > m_scene->strokeItems().size());

        m_scene->clearScene();
        QVERIFY(m_scene->items().isEmpty());
        QCOMPARE(m_scene->zCounter(), 1.0);
        // Clearing the page is not enough, as history still owns items; the count reaches zero
        // once both are emptied, with the scene itself still alive.
        m_scene->clearHistory();
        QCOMPARE(PathItem::instanceCount(), 0);

        // A scene destroyed with strokes, history and a stroke in progress frees them.
        drawLine(*m_scene, QPoint(0, 0), QPoint(7, 2), 30);
        // Left without drawEnd() on purpose: cleanup() then destroys the scene in the middle of a
        // stroke and does the counting.
        m_scene->drawStart(0, QPoint(0, 0));
        m_scene->drawMove(0, QPoint(9, 9));
        QVERIFY(PathItem::instanceCount() > 0);
    }
};

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
