// Cost of the gallery at lesson scale: PNG levels for the session files and the
// export, memory per 4K photo in the toolbar's gallery model, the time a photo
// keeps the GUI thread, export of 12 camera pictures (today's single-threaded
// writer beside the parallel one), and the time from a thumbnail click to the
// picture on screen.
//
// Run under a 1920x1080 display for the figures of a classroom screen
// (xvfb-run -s "-screen 0 1920x1080x24" bench_gallery); without one it falls
// back to the offscreen platform.
#include "gallery/custompushbutton_2.h"
#include "gallery/exportfileworker.h"
#include "gallery/gallerymodel.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "gallery/picturestore.h"
#include "mainwindow/mainwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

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
        painter.drawLine(200, y, width - 200 - (y * 37 + int(seed) * 101) % 900, y);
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

double residentMB()
{
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4096 / 1e6 : 0;
}

// CPU seconds used by every thread of the process so far: on a busy machine the
// wall time of a parallel run says little, the work it took says more.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// What the export wrote until now: one picture at a time, zlib's default level.
void todaysSingleThreadedWriter(const QList<QImage> &pictures, const QString &folder)
{
    for (int i = 0; i < pictures.size(); ++i)
        ExportFileWorker::preparedForSaving(pictures.at(i)).save(ExportFileWorker::fileNameFor(folder, i + 1));
}

const QList<QImage> &twelveCameraPictures()
{
    static const QList<QImage> pictures = [] {
        QList<QImage> list;
        for (quint32 i = 0; i < 12; ++i)
            list << cameraLikePicture(3840, 2880, 10 + i);
        return list;
    }();
    return pictures;
}
} // namespace

// PNG level against time and size: level 1 for the session files (speed, off the
// GUI thread), the export level where the size stops paying for the time.
static void BM_PngLevel(benchmark::State &state)
{
    const int level = int(state.range(0));
    const QImage picture = cameraLikePicture(4096, 3072, 1);
    QTemporaryDir dir;
    const QString name = dir.path() + "/p.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureStore::writePng(picture, name, level));
    state.counters["file_MB"] = QFileInfo(name).size() / 1e6;
}
BENCHMARK(BM_PngLevel)->DenseRange(0, 6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(2);

// Resident memory added per 4K photo in the toolbar's gallery model, over 30
// photos, once every photo has been written to the session folder. Argument: the
// screen (1080 or 2160 lines), which bounds the display copy.
static void BM_GalleryMemoryPer4kPhoto(benchmark::State &state)
{
    const QSize screen = state.range(0) == 2160 ? QSize(3840, 2160) : QSize(1920, 1080);
    const int photos = 30;
    QList<QImage> frames;
    for (quint32 i = 0; i < 4; ++i)
        frames << cameraLikePicture(3840, 2880, 20 + i);
    for (auto _ : state) {
        QWidget window;
        auto *bar = new MainToolBar_right(&window);
        bar->model()->setDisplayLimit(screen);
        const double before = residentMB();
        for (int i = 0; i < photos; ++i) {
            // Each photo is a frame of its own, as the camera delivers them.
            QImage frame = frames.at(i % frames.size()).copy();
            frame.setPixel(i, 0, qRgb(i, i, i));
            bar->addItem(QPixmap::fromImage(frame), 90);
        }
        bar->store()->waitForWrites();
        QCoreApplication::processEvents(); // the written pictures leave memory
        bar->imageMenu()->grab();          // thumbnails painted once
        const double after = residentMB();
        state.counters["MB_per_photo"] = (after - before) / photos;
        state.counters["MB_for_100_photos"] = (after - before) / photos * 100;
        state.counters["session_MB_per_photo"] = folderBytes(bar->store()->sessionFolder()) / 1e6 / photos;
    }
}
BENCHMARK(BM_GalleryMemoryPer4kPhoto)->Arg(1080)->Arg(2160)->Iterations(1)->Unit(benchmark::kMillisecond);

// The time a 4K photo keeps the GUI thread (what the photo command does with the
// frame); writing happens on the store's threads.
static void BM_PhotoReturnsControl(benchmark::State &state)
{
    QWidget window;
    auto *bar = new MainToolBar_right(&window);
    bar->model()->setDisplayLimit(QSize(1920, 1080));
    const QPixmap frame = QPixmap::fromImage(cameraLikePicture(3840, 2880, 5));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->addItem(frame, 90);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        bar->store()->waitForWrites();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhotoReturnsControl)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Exporting 12 pictures of 3840x2880: today's writer (one at a time, from memory)
// beside the parallel one (reading each picture from its session file).
static void BM_ExportTodaysWriter(benchmark::State &state)
{
    const QList<QImage> &pictures = twelveCameraPictures();
    QTemporaryDir dir;
    const double cpu = processCpuSeconds();
    for (auto _ : state)
        todaysSingleThreadedWriter(pictures, dir.path());
    state.counters["cpu_s"] = processCpuSeconds() - cpu;
    state.counters["files_MB"] = folderBytes(dir.path()) / 1e6;
}
BENCHMARK(BM_ExportTodaysWriter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

static void BM_ExportParallel(benchmark::State &state)
{
    const QList<QImage> &pictures = twelveCameraPictures();
    QTemporaryDir session;
    QList<ExportPicture> list;
    for (int i = 0; i < pictures.size(); ++i) {
        ExportPicture picture;
        picture.file = QString("%1/%2.png").arg(session.path()).arg(i);
        PictureStore::writePng(pictures.at(i), picture.file, PictureStore::kSessionCompression);
        list << picture;
    }
    QTemporaryDir dir;
    const double cpu = processCpuSeconds();
    for (auto _ : state) {
        ExportFileWorker worker(dir.path(), list);
        worker.setMaxThreads(int(state.range(0)));
        worker.startWorker();
    }
    state.counters["cpu_s"] = processCpuSeconds() - cpu;
    state.counters["files_MB"] = folderBytes(dir.path()) / 1e6;
}
BENCHMARK(BM_ExportParallel)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// From a click on a 4K photo's thumbnail to the picture painted in the live view.
static void BM_ShowPictureFromClick(benchmark::State &state)
{
    MainWidget window(nullptr);
    window.show();
    MainToolBar_right *bar = window.findChild<MainToolBar_right *>("toolbarRight");
    bar->addItem(QPixmap::fromImage(cameraLikePicture(3840, 2880, 7)), 90);
    bar->store()->waitForWrites();
    QCoreApplication::processEvents();
    CustomPushButton_2 *thumb = bar->imageMenu()->item(0);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        thumb->click(); // shows it
        window.repaint();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        thumb->click(); // back to the camera
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowPictureFromClick)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
