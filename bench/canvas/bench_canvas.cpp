// Costs of the annotation canvas: one pen move early and late in a long stroke,
// one eraser move over a full scene, and undo/redo over a full history together
// with the memory that history holds.
#include "app/globals.h"
#include "canvas/pathitem.h"
#include "canvas/scene.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// A stroke that runs to and fro across the picture in rows, as handwriting does.
QPoint strokePoint(int i)
{
    const int perRow = 500;
    const int row = i / perRow;
    const int along = i % perRow;
    const int x = (row % 2 == 0 ? along : perRow - 1 - along) * 6;
    return QPoint(x, row * 20 + (i % 4) * 2);
}

void drawStroke(Scene &scene, QPoint from, int points, int step)
{
    scene.drawStart(0, from);
    scene.drawPressed(0, from);
    for (int i = 1; i < points; ++i)
        scene.drawMove(0, from + QPoint(i * step, (i % 3) - 1));
    scene.drawRelease(0);
    scene.drawEnd();
    QCoreApplication::processEvents();
}

// 1000 strokes of 30 points, 150 units long, in 20 columns of 50 rows.
void fillWithStrokes(Scene &scene, int count)
{
    for (int i = 0; i < count; ++i)
        drawStroke(scene, QPoint((i / 50) * 200, (i % 50) * 20), 30, 5);
}

// The view gives its scene a rectangle of five view sizes.
void giveViewRect(Scene &scene)
{
    scene.setSceneRect(-4800, -2700, 9600, 5400);
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// The cost of the pen move at point N of one long stroke (points N to N + 99,
// each followed by the event loop's turn, as in the program).
void BM_PenMove(benchmark::State &state)
{
    e_PenSize = 8;
    Scene scene;
    giveViewRect(scene);
    const int startAt = int(state.range(0));
    scene.drawStart(0, strokePoint(0));
    for (int i = 1; i < startAt; ++i) {
        scene.drawMove(0, strokePoint(i));
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    int next = startAt;
    for (auto _ : state) {
        scene.drawMove(0, strokePoint(next++));
        QCoreApplication::processEvents();
    }
    state.counters["stroke_items"] = scene.strokeItems().size();
    scene.drawEnd();
}
BENCHMARK(BM_PenMove)->Arg(100)->Arg(10000)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// One eraser move across 50 of 1000 strokes, within a gesture whose history step
// is already taken (the steady state while a finger moves); each run starts from
// the same scene, as the gesture is undone untimed.
void BM_EraserMove(benchmark::State &state)
{
    e_PenSize = 8;
    QLoggingCategory::setFilterRules(QStringLiteral("zovoz.canvas.debug=false"));
    Scene scene;
    giveViewRect(scene);
    fillWithStrokes(scene, 1000);
    const int itemsBefore = scene.strokeCount();
    int itemsAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.earsePressed(0, QPoint(3875, -100));
        scene.earseMove(0, QPoint(3875, 0)); // touches the last column: records the step
        scene.earseMove(0, QPoint(75, -100)); // back above the first column, touching nothing
        state.ResumeTiming();
        scene.earseMove(0, QPoint(75, 1100));
        state.PauseTiming();
        itemsAfter = scene.strokeCount();
        scene.earseRelease(0);
        scene.undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["stroke_items"] = itemsBefore;
    state.counters["items_after_move"] = itemsAfter;
}
BENCHMARK(BM_EraserMove)->Unit(benchmark::kMillisecond);

// The first move of a gesture also takes the history step of the whole scene.
void BM_EraserFirstMove(benchmark::State &state)
{
    e_PenSize = 8;
    QLoggingCategory::setFilterRules(QStringLiteral("zovoz.canvas.debug=false"));
    Scene scene;
    giveViewRect(scene);
    fillWithStrokes(scene, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        scene.earsePressed(0, QPoint(75, -100));
        state.ResumeTiming();
        scene.earseMove(0, QPoint(75, 1100));
        state.PauseTiming();
        scene.earseRelease(0);
        scene.undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EraserFirstMove)->Unit(benchmark::kMillisecond);

// Undo and redo with 20 history steps of about 1000 strokes each, and the memory
// that the history holds beside the strokes themselves.
void BM_UndoRedo(benchmark::State &state)
{
    e_PenSize = 8;
    const size_t empty = heapInUse();
    Scene scene;
    giveViewRect(scene);
    fillWithStrokes(scene, 1000);
    const size_t withHistory = heapInUse();
    // Each press of a button is followed by the event loop's turn.
    for (auto _ : state) {
        scene.undo();
        QCoreApplication::processEvents();
        scene.redo();
        QCoreApplication::processEvents();
    }
    state.counters["history_steps"] = scene.undoSteps().size();
    scene.clearHistory();
    const size_t strokesOnly = heapInUse();
    const double strokeBytes = double(strokesOnly) - double(empty);
    const double historyBytes = double(withHistory) - double(strokesOnly);
    state.counters["strokes_MB"] = strokeBytes / 1e6;
    state.counters["history_MB"] = historyBytes / 1e6;
    state.counters["history_per_strokes"] = historyBytes / strokeBytes;
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
