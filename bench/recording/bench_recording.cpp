// What one recorded frame costs at 1920x1080, against the 40 ms a frame has at 25
// frames per second: on the encoder's thread, the colour conversion and VP9 encoding
// of a new picture or of a repeated one; on the GUI thread, rendering the annotated
// live view into the picture handed to the encoder.
#include "canvas/graphicsview.h"
#include "canvas/scene.h"
#include "recording/webmwriter.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
const QSize kFrame(1920, 1080);
constexpr double kBudgetMs = 40.0;

// A page with text-like strokes and a marker that moves each frame, so that
// every frame differs from the last as a live camera picture does.
QImage page(const QSize &size, int frame)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    for (int line = 0; line < 20; ++line)
        painter.drawLine(100, 80 + line * 45, 100 + (line * 97) % 1600, 80 + line * 45);
    painter.fillRect(QRect(20, 20, 120, 120), QColor(255, 0, 0));
    painter.setBrush(QColor(0, 90, 255));
    painter.drawEllipse(QPoint(200 + (frame * 23) % 1500, 900), 30, 30);
    painter.drawText(QPoint(1500, 1000), QStringLiteral("Frame %1").arg(frame));
    return image;
}

void BM_EncodeNewFrame1080p(benchmark::State &state)
{
    QTemporaryDir dir;
    WebmWriter writer;
    WebmWriter::Settings settings;
    settings.size = kFrame;
    settings.encoderThreads = int(state.range(0));
    if (!writer.open(dir.filePath(QStringLiteral("bench.webm")), settings)) {
        state.SkipWithError(qPrintable(writer.errorString()));
        return;
    }
    QVector<QImage> pictures;
    for (int i = 0; i < 8; ++i)
        pictures << page(kFrame, i);
    qint64 index = 0;
    for (auto _ : state) {
        if (!writer.writeVideo(pictures.at(int(index % pictures.size())), index))
            state.SkipWithError(qPrintable(writer.errorString()));
        ++index;
    }
    writer.finish();
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["threads"] = double(settings.encoderThreads);
}
BENCHMARK(BM_EncodeNewFrame1080p)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EncodeRepeatedFrame1080p(benchmark::State &state)
{
    QTemporaryDir dir;
    WebmWriter writer;
    WebmWriter::Settings settings;
    settings.size = kFrame;
    settings.encoderThreads = 4;
    if (!writer.open(dir.filePath(QStringLiteral("bench.webm")), settings)) {
        state.SkipWithError(qPrintable(writer.errorString()));
        return;
    }
    writer.writeVideo(page(kFrame, 0), 0);
    qint64 index = 1;
    for (auto _ : state)
        writer.repeatVideo(index++);
    writer.finish();
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_EncodeRepeatedFrame1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The GUI thread's share: the live view (a camera picture of the given width,
// fitted, with ink) rendered into the 1920x1080 picture the encoder takes.
void BM_RenderLiveView(benchmark::State &state)
{
    const int width = int(state.range(0));
    const QSize camera(width, width * 3 / 4);
    GraphicsView view;
    view.resize(kFrame);
    view.loadVideoImage(QPixmap::fromImage(page(camera, 0)));
    view.setUseType(2);
    Scene *scene = view.scene();
    for (int stroke = 0; stroke < 10; ++stroke) {
        const QPoint start(100, 100 + stroke * 60);
        scene->drawStart(0, start);
        scene->drawPressed(0, start);
        for (int x = 120; x < 1500; x += 20)
            scene->drawMove(0, QPoint(x, start.y() + (x % 40)));
        scene->drawRelease(0);
        scene->drawEnd();
    }
    QImage target(kFrame, QImage::Format_RGB32);
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter painter(&target);
        view.QWidget::render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_RenderLiveView)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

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
