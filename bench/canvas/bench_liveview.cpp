// One repaint of the live view on a 1920x1080 view with a 4K camera frame, upright
// and turned a quarter (the document camera): the whole frame scaled and turned by
// the painter (what the view did with every frame before it had display pictures,
// and still does until the first display picture arrives), against the display
// picture that the capture thread makes, copied pixel for pixel.
#include "camera/displaypicturemaker.h"
#include "camera/frameconverter.h"
#include "camera/liveframe.h"
#include "canvas/graphicsview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

namespace {

const QSize kView(1920, 1080);

cv::Mat cameraFrame()
{
    cv::Mat frame(2880, 3840, CV_8UC3);
    cv::randu(frame, cv::Scalar::all(0), cv::Scalar::all(255));
    return frame;
}

// Arguments: angle; 1 for the display picture, 0 for the whole frame.
void BM_LiveRepaint(benchmark::State &state)
{
    const int angle = int(state.range(0));
    const bool displayPicture = state.range(1) != 0;
    const cv::Mat frame = cameraFrame();
    FrameConverter converter;
    const LiveFrame whole = LiveFrame::fromFullPicture(converter.convert(frame).copy());

    GraphicsView view;
    view.resize(kView);
    view.show();
    QSize requestedSize;
    int requestedAngle = 0;
    QObject::connect(&view, &GraphicsView::displayRequestChanged, [&](QSize size, int a) {
        requestedSize = size;
        requestedAngle = a;
    });
    view.setDefaultRotation(angle);
    view.loadLiveFrame(whole);
    QImage target(kView, QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
    view.loadLiveFrame(whole); // compares the frame with what the paint saw
    if (displayPicture) {
        DisplayPictureMaker maker;
        const QImage picture = maker.make(frame, {requestedSize, requestedAngle}).copy();
        view.loadLiveFrame(LiveFrame(picture, requestedAngle, frame, QSize(frame.cols, frame.rows)));
    }
    for (auto _ : state) {
        view.viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["shown_width"] = requestedSize.width();
    state.counters["shown_height"] = requestedSize.height();
}
BENCHMARK(BM_LiveRepaint)
    ->ArgNames({"angle", "display_picture"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({90, 0})
    ->Args({90, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
