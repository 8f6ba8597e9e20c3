// Cost of keeping a page's ink on disk after every stroke: one layer of 500 strokes
// (40 points each, in the picture's own terms). The GUI thread only copies the
// strokes out of the scene; encoding and the atomic write run on the store's ink lane.
#include "canvas/inkfile.h"
#include "canvas/scene.h"
#include "canvas/strokelayer.h"
#include "gallery/picturestore.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
StrokePaths pageOfInk(int strokes)
{
    StrokePaths ink;
    for (int s = 0; s < strokes; ++s) {
        StrokePaths::Stroke stroke;
        const double y = 0.05 + 0.9 * s / strokes;
        stroke.path.moveTo(0.05, y);
        for (int p = 1; p < 40; ++p)
            stroke.path.lineTo(0.05 + 0.02 * p, y + 0.004 * ((p * 7 + s) % 5));
        stroke.pen = QPen(QColor("#F73859"), 0.004, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        ink.strokes << stroke;
    }
    return ink;
}
} // namespace

// On the GUI thread: the shown strokes copied out into the picture's terms.
static void BM_CopyShownInk(benchmark::State &state)
{
    Scene scene;
    scene.putLayer(StrokeLayer::mapped(StrokeLayer::ofPaths(pageOfInk(int(state.range(0)))),
                                       QTransform::fromScale(1920, 1920)));
    const QTransform toPicture = QTransform::fromScale(1.0 / 1920, 1.0 / 1920);
    for (auto _ : state)
        benchmark::DoNotOptimize(StrokePaths::of(scene.strokeItems(), toPicture));
}
BENCHMARK(BM_CopyShownInk)->Arg(500)->Unit(benchmark::kMillisecond);

// On the ink lane: encoded and written through a temporary file, committed.
static void BM_SaveInkLayer(benchmark::State &state)
{
    const StrokePaths ink = pageOfInk(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath("1.ink");
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!PictureStore::writeInkFile(ink, file))
            state.SkipWithError("write failed");
        bytes = QFileInfo(file).size();
    }
    state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_SaveInkLayer)->Arg(500)->Unit(benchmark::kMillisecond);

static void BM_ReadInkLayer(benchmark::State &state)
{
    const QByteArray bytes = InkFile::encode(pageOfInk(int(state.range(0))));
    for (auto _ : state) {
        StrokePaths ink;
        benchmark::DoNotOptimize(InkFile::decode(bytes, &ink));
    }
}
BENCHMARK(BM_ReadInkLayer)->Arg(500)->Unit(benchmark::kMillisecond);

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
