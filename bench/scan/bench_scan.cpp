// Scan mode's costs: finding the page on the 640-pixel copy of each live frame
// (it runs for every frame while scanning), making that copy from a 4K frame, and
// straightening a 4K frame on one core (once per scan).
#include "camera/backends/simulateddesk.h"
#include "scan/documentenhancer.h"
#include "scan/pagefinder.h"
#include "scan/pagestraightener.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>

namespace {

cv::Mat deskFrame(int width, int height)
{
    const QString device = QStringLiteral("/dev/video-bench");
    SimulatedDesk::setScript(device, SimulatedDesk::defaultScript(SimulatedDesk::Motion::Still));
    SimulatedDesk desk(device, QStringLiteral("USB Camera: Desk"), SimulatedDesk::Motion::Still);
    return desk.frame(QSize(width, height)).clone();
}

void BM_FindPageOnWorkCopy(benchmark::State &state)
{
    cv::setNumThreads(1);
    const PageFinder::WorkCopy copy = PageFinder::workCopy(deskFrame(1280, 960));
    for (auto _ : state)
        benchmark::DoNotOptimize(PageFinder::find(copy));
}

void BM_WorkCopyOf4kFrame(benchmark::State &state)
{
    cv::setNumThreads(1);
    const cv::Mat frame = deskFrame(3840, 2880);
    for (auto _ : state)
        benchmark::DoNotOptimize(PageFinder::workCopy(frame));
}

void BM_Straighten4kOneCore(benchmark::State &state)
{
    cv::setNumThreads(1);
    const cv::Mat frame = deskFrame(3840, 2880);
    const std::optional<PageQuad> page = PageFinder::find(frame);
    if (!page) {
        state.SkipWithError("no page found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PageStraightener::straighten(frame, *page));
}

void BM_Enhance4kScan(benchmark::State &state)
{
    cv::setNumThreads(1);
    const cv::Mat frame = deskFrame(3840, 2880);
    const cv::Mat scan = PageStraightener::straighten(frame, *PageFinder::find(frame));
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentEnhancer::enhance(scan));
}

BENCHMARK(BM_FindPageOnWorkCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkCopyOf4kFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Straighten4kOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Enhance4kScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The printed page is drawn with fonts; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
