// Recognising a 1400x600 region holding five printed lines with the local engine
// (target: under 1.5 s for a whole run, engine loading included).
#include "../../tests/ocr/textpage.h"
#include "ocr/ocr_worker.h"
#include "ocr/ocrimageprep.h"
#include "ocr/tesseractengine.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {
// The page is drawn from this list and the line check below counts against its size, so adding or
// removing an entry changes both together.
const QStringList kFiveLines{
    QStringLiteral("今天我们学习光合作用的基本原理"),
    QStringLiteral("Photosynthesis turns light into energy"),
    QStringLiteral("植物利用阳光把水和二氧化碳变成养分"),
    QStringLiteral("第3课：Python 入门（共45分钟）"),
    QStringLiteral("请同学们认真观察图片中的叶片结构"),
};

QImage region()
{
    TextPageStyle style;
    style.fontPixelSize = 40;
    // Across the full 1400 pixel width this tilt amounts to about 37 pixels, nearly the height of
    // a 40 pixel letter.
    style.angleDegrees = 1.5;
    style.blurPasses = 1;
    style.greyPaper = true;
    // Rendered on the first call only and then shared, so every benchmark reads the same pixels.
    // The first call must come after QApplication exists, because drawing text needs its fonts.
    static const QImage page = renderTextPage(kFiveLines, QSize(1400, 600), style);
    return page;
}

// What the worker thread does for one local run: load the engine, read the region.
void BM_LocalRunWithLoading(benchmark::State &state)
{
    const QImage image = region();
    for (auto _ : state) {
        // Built inside the loop so that each pass pays for construction, loading and teardown.
        TesseractEngine engine;
        engine.load();
        const QStringList lines = engine.recognise(image);
        // Only the number of lines is compared; misread characters do not fail the run.
        if (lines.size() != kFiveLines.size())
            state.SkipWithError("the five lines were not all read");
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LocalRunWithLoading)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_RecogniseOnly(benchmark::State &state)
{
    const QImage image = region();
    TesseractEngine engine;
    // Loaded before timing starts, so the gap to BM_LocalRunWithLoading is roughly the cost of the
    // engine's setup and teardown.
    engine.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.recognise(image));
}
BENCHMARK(BM_RecogniseOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_LoadEngine(benchmark::State &state)
{
    for (auto _ : state) {
        TesseractEngine engine;
        benchmark::DoNotOptimize(engine.load());
    }
}
BENCHMARK(BM_LoadEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrepareImage(benchmark::State &state)
{
    const QImage image = region();
    for (auto _ : state)
        benchmark::DoNotOptimize(OcrImagePrep::prepare(image));
}
BENCHMARK(BM_PrepareImage)->Unit(benchmark::kMillisecond);

void BM_EncodeForCloud(benchmark::State &state)
{
    const QImage image = region();
    for (auto _ : state)
        benchmark::DoNotOptimize(OCR_Worker::encodePicture(image));
}
BENCHMARK(BM_EncodeForCloud)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin while being constructed. An unset
    // or empty variable becomes offscreen; any other value is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv); // fonts for the rendered page
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
