// Cost of the gallery's two heavy operations: writing one full-size picture as PNG
// (what the export worker does per picture) and the memory one 4K photo occupies
// in the gallery.
#include "gallery/exportfileworker.h"
#include "gallery/imagemenu.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A page-like picture: smooth background with text-like strokes and sensor noise.
QImage cameraLikePicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(235, 232, 225));
    gradient.setColorAt(1, QColor(200, 198, 190));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(40, 40, 40), 6));
    for (int y = 200; y < height - 200; y += 90)
        painter.drawLine(200, y, width - 200 - (y * 37) % 900, y);
    painter.end();
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(random.bounded(7u)) - 3;
            const quint32 p = line[x];
            auto ch = [n](int c) { return quint32(qBound(0, c + n, 255)); };
            line[x] = 0xff000000u | (ch(qRed(p)) << 16) | (ch(qGreen(p)) << 8) | ch(qBlue(p));
        }
    }
    return image;
}

long residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4096 : 0;
}
} // namespace

static void BM_WritePng4096x3072(benchmark::State &state)
{
    const QImage picture = cameraLikePicture(4096, 3072, 1);
    QTemporaryDir dir;
    int page = 0;
    for (auto _ : state) {
        const QString name = ExportFileWorker::fileNameFor(dir.path(), ++page % 2 + 1);
        benchmark::DoNotOptimize(ExportFileWorker::writePicture(picture, name));
    }
    state.counters["file_MB"] = QFileInfo(ExportFileWorker::fileNameFor(dir.path(), 1)).size() / 1e6;
}
BENCHMARK(BM_WritePng4096x3072)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 3840x2880 camera picture is enlarged to 4096x3072 before it is written.
static void BM_WritePngFrom3840x2880(benchmark::State &state)
{
    const QImage picture = cameraLikePicture(3840, 2880, 2);
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportFileWorker::writePicture(picture, dir.path() + "/p.png"));
}
BENCHMARK(BM_WritePngFrom3840x2880)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory added per photo: ten distinct 3840x2880 camera frames added and
// their thumbnails painted once.
static void BM_GalleryMemoryPer4kPhoto(benchmark::State &state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    const int photos = 10;
    for (auto _ : state) {
        ImageMenu menu;
        menu.resize();
        const long before = residentBytes();
        for (int i = 0; i < photos; ++i) {
            QImage frame(width, height, QImage::Format_RGB888);
            frame.fill(QColor(i * 20, 100, 200 - i * 10));
            menu.addItem(QPixmap::fromImage(frame), 90);
        }
        menu.grab();
        const long after = residentBytes();
        state.counters["MB_per_photo"] = (after - before) / 1e6 / photos;
        state.counters["GB_per_100_photos"] = (after - before) / 1e9 / photos * 100;
    }
}
BENCHMARK(BM_GalleryMemoryPer4kPhoto)->Args({3840, 2880})->Args({4096, 3072})->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Turning one checked 4K photo as displayed before it is written (done by the
// export worker, not the GUI thread).
static void BM_TurnPhotoForExport(benchmark::State &state)
{
    const QPixmap photo = QPixmap::fromImage(cameraLikePicture(3840, 2880, 3));
    QTransform turn;
    turn.rotate(double(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(photo.transformed(turn, Qt::SmoothTransformation));
}
BENCHMARK(BM_TurnPhotoForExport)->Arg(0)->Arg(90)->Arg(180)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
