// The live picture's hot path: one camera frame (8-bit BGR) to a picture the GUI
// can draw. Compared with a plain memcpy of the frame's bytes, and with the
// straightforward path (RGB888 copy with red and blue swapped, then QPixmap).
#include "camera/displaypicturemaker.h"
#include "camera/frameconverter.h"
#include "camera/framemirror.h"
#include "camera/jpegcodec.h"
#include "camera/backends/simulatedpage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

#include <cstring>
#include <vector>

namespace {

cv::Mat cameraFrame(int width, int height)
{
    cv::Mat frame(height, width, CV_8UC3);
    cv::randu(frame, cv::Scalar::all(0), cv::Scalar::all(255));
    return frame;
}

void setSize(benchmark::State &state, const cv::Mat &frame)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.total() * frame.elemSize()));
}

void BM_Memcpy(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    const std::size_t bytes = frame.total() * frame.elemSize();
    std::vector<uchar> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), frame.data, bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setSize(state, frame);
}

void BM_Convert(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    FrameConverter converter;
    for (auto _ : state) {
        QImage image = converter.convert(frame);
        benchmark::DoNotOptimize(image.constBits());
    }
    setSize(state, frame);
}

// As the capture loop runs it: the previous frame is still held (current picture
// and the pixmap on its way to the screen) while the next one is converted.
void BM_ConvertAndPixmap(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    FrameConverter converter;
    QImage current;
    QPixmap onScreen;
    for (auto _ : state) {
        QImage image = converter.convert(frame);
        QPixmap pixmap = QPixmap::fromImage(image);
        benchmark::DoNotOptimize(pixmap.cacheKey());
        current = image;
        onScreen = pixmap;
    }
    setSize(state, frame);
}

void BM_StraightforwardPath(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        const QImage wrapped(frame.data, frame.cols, frame.rows, int(frame.step), QImage::Format_RGB888);
        const QPixmap pixmap = QPixmap::fromImage(wrapped.rgbSwapped());
        benchmark::DoNotOptimize(pixmap.cacheKey());
    }
    setSize(state, frame);
}

// Mirror (range 2 = 1) or flip (0) of a frame into the pooled buffer, as the
// capture loop does before converting; with both off it passes the frame through.
void BM_Mirror(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    FrameMirror mirror;
    mirror.set(state.range(2) == 1, state.range(2) == 0);
    for (auto _ : state) {
        cv::Mat out = mirror.apply(frame);
        benchmark::DoNotOptimize(out.data);
    }
    setSize(state, frame);
}

void BM_MirrorOff(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    FrameMirror mirror;
    for (auto _ : state) {
        cv::Mat out = mirror.apply(frame);
        benchmark::DoNotOptimize(out.data);
    }
}

// The simulated camera's cost per frame once its page is drawn.
void BM_SimulatedFrame(benchmark::State &state)
{
    SimulatedPage page(QSize(int(state.range(0)), int(state.range(1))), QStringLiteral("USB Camera: Doc Stand"));
    qint64 n = 0;
    for (auto _ : state) {
        cv::Mat frame = page.frame(n++);
        benchmark::DoNotOptimize(frame.data);
    }
}

// The live view's picture, made once per frame on the capture thread (one OpenCV
// thread, as the capture runs): the frame scaled to the size at which a 1920x1080
// screen shows it and turned by the view's angle. Arguments: frame width, height,
// angle; the fit is that of a 1920x1080 view.
void BM_DisplayPicture(benchmark::State &state)
{
    const cv::Mat frame = cameraFrame(int(state.range(0)), int(state.range(1)));
    const int angle = int(state.range(2));
    const QSize screen = angle % 180 ? QSize(1080, 1920) : QSize(1920, 1080);
    const QSize fitted = QSize(frame.cols, frame.rows).scaled(screen, Qt::KeepAspectRatio);
    DisplayPictureMaker maker;
    QImage onScreen;
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    for (auto _ : state) {
        QImage picture = maker.make(frame, {fitted, angle});
        benchmark::DoNotOptimize(picture.constBits());
        onScreen = picture;
    }
    cv::setNumThreads(threads);
    state.counters["width"] = onScreen.width();
    state.counters["height"] = onScreen.height();
    setSize(state, frame);
}

// The whole frame's conversion on one OpenCV thread (the capture thread's setting).
void BM_ConvertOneThread(benchmark::State &state)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    BM_Convert(state);
    cv::setNumThreads(threads);
}

// An MJPEG camera's frame (the simulated page, encoded as the simulated MJPEG camera
// does) decoded whole, and straight at the scale a 1920x1080 screen needs, upright
// and turned, then made into the display picture. Arguments: wanted width, height
// (0 for the whole frame), angle.
void BM_MjpegDisplayPicture(benchmark::State &state)
{
    SimulatedPage page(QSize(3840, 2880), QStringLiteral("USB Camera: Doc Stand"));
    JpegCodec codec;
    const cv::Mat jpeg = codec.encode(page.frame(0), 85);
    const QSize wanted(int(state.range(0)), int(state.range(1)));
    const int angle = int(state.range(2));
    DisplayPictureMaker maker;
    FrameConverter converter;
    cv::Mat decoded;
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    QImage picture;
    for (auto _ : state) {
        codec.decode(jpeg, wanted, decoded);
        picture = wanted.isEmpty() ? converter.convert(decoded) : maker.make(decoded, {wanted, angle});
        benchmark::DoNotOptimize(picture.constBits());
    }
    cv::setNumThreads(threads);
    state.counters["decoded_width"] = decoded.cols;
    state.counters["jpeg_kb"] = double(jpeg.total()) / 1024;
}

#define FRAME_SIZES Args({1920, 1080})->Args({3840, 2880})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Memcpy)->FRAME_SIZES;
BENCHMARK(BM_Convert)->FRAME_SIZES;
BENCHMARK(BM_ConvertAndPixmap)->FRAME_SIZES;
BENCHMARK(BM_StraightforwardPath)->FRAME_SIZES;
BENCHMARK(BM_SimulatedFrame)->FRAME_SIZES;
BENCHMARK(BM_Mirror)
    ->Args({1920, 1080, 1})
    ->Args({3840, 2880, 1})
    ->Args({3840, 2880, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MirrorOff)->FRAME_SIZES;
BENCHMARK(BM_ConvertOneThread)->FRAME_SIZES;
BENCHMARK(BM_DisplayPicture)->Args({3840, 2880, 0})->Args({3840, 2880, 90})->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MjpegDisplayPicture)->Args({0, 0, 0})->Args({1440, 1080, 0})->Args({1080, 810, 90})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Pixmaps need a GUI application; no display is needed for raster pixmaps.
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
