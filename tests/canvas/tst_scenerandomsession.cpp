#include "app/globals.h"
#include "canvastesthelpers.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CanvasTest;

// A long seeded session of random strokes, eraser sweeps, undos, redos and
// clears. After every step, undo followed by redo (and redo followed by undo)
// must give back the same paths, and every stroke item alive must be in the
// scene or named by the history.
class TestSceneRandomSession : public QObject
{
    Q_OBJECT
private:
    static QList<QPoint> randomWalk(QRandomGenerator &random, int count, int stepSize)
    {
        QList<QPoint> points{QPoint(random.bounded(-600, 600), random.bounded(-400, 400))};
        for (int i = 1; i < count; ++i)
            points << points.last()
                    + QPoint(random.bounded(-stepSize, stepSize + 1), random.bounded(-stepSize, stepSize + 1));
        return points;
    }

    static bool undoRedoRoundTrips(Scene &scene)
    {
        const Paths before = pathsOf(scene);
        if (!scene.undoSteps().isEmpty()) {
            scene.undo();
            scene.redo();
            if (pathsOf(scene) != before)
                return false;
        }
        if (!scene.redoSteps().isEmpty()) {
            scene.redo();
            scene.undo();
            if (pathsOf(scene) != before)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        // Thousands of eraser moves would each write their diagnostic line.
        QLoggingCategory::setFilterRules(QStringLiteral("zovoz.canvas.debug=false"));
    }

    void session_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        QTest::newRow("seed 1") << 1u << 1500;
        QTest::newRow("seed 20261217") << 20261217u << 1500;
    }
    void session()
    {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        QRandomGenerator random(seed);
        {
            Scene scene;
            for (int step = 0; step < steps; ++step) {
                const int action = random.bounded(100);
                if (action < 40) {
                    e_PenSize = e_penSizeList.at(random.bounded(e_penSizeList.size()));
                    drawStroke(scene, randomWalk(random, random.bounded(1, 40), 25));
                } else if (action < 60) {
                    eraseAlong(scene, randomWalk(random, random.bounded(1, 8), 200));
                } else if (action < 75) {
                    scene.undo();
                } else if (action < 88) {
                    scene.redo();
                } else if (action < 97) {
                    scene.clearAllPathItem(random.bounded(2) == 1);
                } else {
                    scene.clearScene();
                    scene.clearHistory();
                }
                // The scene polishes added items from the event loop, as in the program.
                QCoreApplication::processEvents();
                QVERIFY2(undoRedoRoundTrips(scene), qPrintable(QStringLiteral("step %1").arg(step)));
                QVERIFY2(everyItemWithinReach(scene), qPrintable(QStringLiteral("step %1").arg(step)));
            }
        }
        QCOMPARE(PathItem::instanceCount(), 0);
    }
};

QTEST_MAIN(TestSceneRandomSession)
#include "tst_scenerandomsession.moc"
