// Ink kept outside the scene: a scene's strokes and history leave as a layer and
// come back intact, layers carried into other coordinates and back, copies of a
// layer's strokes, and the store of layers by picture key.
#include "app/globals.h"
#include "canvastesthelpers.h"
#include "canvas/inklayers.h"

#include <QGraphicsItemGroup>
#include <QSignalSpy>

#include <QtTest>

using namespace CanvasTest;

class TestInkLayers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { e_PenSize = 8; }

    void layerLeavesAndComesBackWithItsHistory()
    {
        Scene scene;
        drawLine(scene, QPoint(0, 0), QPoint(10, 3), 12);
        drawLine(scene, QPoint(0, 100), QPoint(10, -3), 12);
        scene.undo();
        const Paths shown = pathsOf(scene);
        const int undoSteps = scene.undoSteps().size();
        QVERIFY(!shown.isEmpty());

        StrokeLayer layer = scene.takeLayer();
        QCOMPARE(scene.strokeCount(), 0);
        QVERIFY(scene.undoSteps().isEmpty() && scene.redoSteps().isEmpty());
        // Undo in a scene without the layer touches nothing of it.
        scene.undo();
        QCOMPARE(scene.strokeCount(), 0);

        scene.putLayer(layer);
        QCOMPARE(pathsOf(scene), shown);
        QCOMPARE(scene.undoSteps().size(), undoSteps);
        scene.redo();
        QVERIFY(scene.strokeCount() > shown.size());
        // New strokes go above the returned ones.
        drawLine(scene, QPoint(0, 50), QPoint(10, 0), 12);
        double top = 0;
        for (PathItem *item : scene.strokeItems())
            top = qMax(top, item->zValue());
        QVERIFY(scene.zCounter() > top);
    }

    void mappedThereAndBack()
    {
        Scene scene;
        drawLine(scene, QPoint(10, 20), QPoint(8, 2), 10);
        scene.undo();
        scene.redo();
        const Paths before = pathsOf(scene);
        const QList<int> widths = widthsOf(scene.strokeItems());
        QHash<PathItem *, double> widthOf;
        for (PathItem *item : scene.strokeItems())
            widthOf.insert(item, item->pen().widthF());
        QTransform there;
        there.translate(300, -40).rotate(90).scale(2.5, 2.5);
        StrokeLayer layer = StrokeLayer::mapped(scene.takeLayer(), there);
        // Pens grow with the picture.
        for (const HistoryEntry &entry : layer.strokes)
            QCOMPARE(entry.item->pen().widthF(), widthOf.value(entry.item.get()) * 2.5);
        scene.putLayer(StrokeLayer::mapped(layer, there.inverted()));
        const Paths after = pathsOf(scene);
        QCOMPARE(after.keys(), before.keys());
        for (PathItem *item : after.keys()) {
            const QRectF a = after.value(item).boundingRect(), b = before.value(item).boundingRect();
            QVERIFY(qAbs(a.left() - b.left()) < 1e-6 && qAbs(a.bottom() - b.bottom()) < 1e-6);
        }
        QCOMPARE(widthsOf(scene.strokeItems()), widths);
        // The history came along in the same terms: undo gives the empty page.
        scene.undo();
        QCOMPARE(scene.strokeCount(), 0);
    }

    // A stroke dragged with the move tool comes back where it was dragged to, and
    // its copies for drawing elsewhere lie there too.
    void movedStrokesStayWhereTheyWereMoved()
    {
        Scene scene;
        drawLine(scene, QPoint(0, 0), QPoint(10, 3), 12);
        QRectF where;
        for (PathItem *item : scene.strokeItems()) {
            QGraphicsItem *dragged = item->group() ? static_cast<QGraphicsItem *>(item->group()) : item;
            dragged->moveBy(30, 40);
        }
        for (PathItem *item : scene.strokeItems())
            where |= item->sceneBoundingRect();
        const StrokePaths copies = StrokePaths::of(scene.strokeItems());
        QRectF copied;
        for (const StrokePaths::Stroke &stroke : copies.strokes)
            copied |= stroke.path.boundingRect();
        QVERIFY(where.contains(copied.center()) && copied.left() > 25);

        scene.putLayer(scene.takeLayer());
        QRectF back;
        for (PathItem *item : scene.strokeItems())
            back |= item->sceneBoundingRect();
        QVERIFY2(qAbs(back.left() - where.left()) < 1e-6 && qAbs(back.top() - where.top()) < 1e-6,
                 qPrintable(QString("%1,%2").arg(back.left()).arg(back.top())));
    }

    void copiesAreOfTheStrokesAlone()
    {
        Scene scene;
        drawLine(scene, QPoint(0, 0), QPoint(10, 3), 12);
        StrokeLayer layer = scene.takeLayer();
        const StrokeLayer copy = StrokeLayer::copyOfStrokes(layer);
        QCOMPARE(copy.strokes.size(), layer.strokes.size());
        QVERIFY(copy.undo.isEmpty() && copy.redo.isEmpty());
        for (int i = 0; i < copy.strokes.size(); ++i) {
            QVERIFY(copy.strokes.at(i).item != layer.strokes.at(i).item);
            QCOMPARE(copy.strokes.at(i).path, layer.strokes.at(i).path);
            QCOMPARE(copy.strokes.at(i).item->pen(), layer.strokes.at(i).item->pen());
        }
        // Turning the copy leaves the original where it was.
        StrokeLayer::mapped(copy, QTransform().rotate(90));
        QCOMPARE(layer.strokes.first().item->path(), layer.strokes.first().path);
    }

    void storeByKey()
    {
        InkLayers layers;
        Scene scene;
        drawLine(scene, QPoint(0, 0), QPoint(10, 3), 12);
        layers.put(7, scene.takeLayer());
        layers.put(8, StrokeLayer()); // an empty layer is no layer
        QVERIFY(layers.contains(7));
        QVERIFY(!layers.contains(8));
        QVERIFY(!layers.strokes(7).isEmpty());
        const StrokeLayer taken = layers.take(7);
        QVERIFY(!taken.isEmpty());
        QVERIFY(!layers.contains(7));
        QVERIFY(layers.take(7).isEmpty());
        layers.put(9, taken);
        layers.remove(9);
        QCOMPARE(layers.count(), 0);
    }

    // The ink is worth keeping when a change ends: a stroke, an eraser gesture, undo,
    // redo, clearing; never while the layer merely leaves or returns.
    void changesAnnounceTheirEnd()
    {
        Scene scene;
        QSignalSpy changed(&scene, &Scene::strokesChanged);
        drawLine(scene, QPoint(0, 0), QPoint(10, 3), 12);
        QCOMPARE(changed.count(), 1);
        eraseAlong(scene, {QPoint(50, -50), QPoint(50, 100)});
        QCOMPARE(changed.count(), 2);
        scene.undo();
        scene.redo();
        QCOMPARE(changed.count(), 4);
        const StrokeLayer layer = scene.takeLayer();
        scene.putLayer(layer);
        QCOMPARE(changed.count(), 4);
        scene.clearAllPathItem(true);
        QCOMPARE(changed.count(), 5);
        // Rebuilt from a file: the strokes as listed, stacked in order, no history.
        StrokePaths paths = StrokePaths::of(layer.strokes);
        const StrokeLayer rebuilt = StrokeLayer::ofPaths(paths);
        QCOMPARE(rebuilt.strokes.size(), paths.strokes.size());
        QVERIFY(rebuilt.undo.isEmpty() && rebuilt.redo.isEmpty());
        scene.putLayer(rebuilt);
        QCOMPARE(scene.strokeCount(), paths.strokes.size());
        QCOMPARE(StrokePaths::of(scene.strokeItems()).strokes.last().path, paths.strokes.last().path);
    }
};

QTEST_MAIN(TestInkLayers)
#include "tst_inklayers.moc"
