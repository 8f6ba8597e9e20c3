/*
 * Builds the PDF with helper threads that prepare pages and one writing thread, the one that runs
 * startWorker. Helpers claim page numbers from a shared counter and put each result in its own
 * slot; the writer waits for the slots in order and empties them. A mutex and a condition variable
 * guard the slots, while stop() merely raises an atomic flag that both sides check between pages.
 */
#include "pdf/lessonpdfjob.h"

#include "app/logging.h"
#include "pdf/pagetextreader.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// An empty result means the encoder failed, which preparePage turns into a failed page.
QByteArray jpegOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(LessonPdfJob::kJpegQuality);
    return writer.write(picture.convertToFormat(QImage::Format_RGB888)) ? bytes : QByteArray();
}

} // namespace

LessonPdfJob::LessonPdfJob(const QString &filePath, const QList<LessonPdfPicture> &pictures)
    : m_filePath(filePath)
    , m_pictures(pictures)
    , m_threads(std::max(1, QThread::idealThreadCount()))
{
}

LessonPdfJob::~LessonPdfJob() = default;

QString LessonPdfJob::fileNameFor(const QString &folder, const QDateTime &when)
{
    return QDir(folder).filePath(QStringLiteral("Nuvik展台课堂-%1.pdf").arg(when.toString(QStringLiteral("yyyyMMdd-hhmmss"))));
}

PdfPageContent LessonPdfJob::preparePage(const LessonPdfPicture &picture, PageTextReader *reader)
{
    PdfPageContent page;
    const QImage original = picture.load ? picture.load() : QImage();
    if (original.isNull())
        return page;
    // Adds the shift that transformed() makes to bring the turned picture back to the origin;
    // without it the notes would miss the page. A 400x300 picture turned by 90 becomes 300x400,
    // and its corner (0, 0) lands at (300, 0).
    const QTransform turn = QImage::trueMatrix(QTransform().rotate(picture.angle), original.width(), original.height());
    const QImage shown = picture.angle % 360 ? original.transformed(turn) : original;
    page.pixelSize = shown.size();
    // Scales first, then turns. Both factors are the width, as the notes use it as their unit: in
    // that picture (0.5, 0.5) is pixel (200, 200) and ends at (100, 200).
    const QTransform unitsToPage = QTransform::fromScale(original.width(), original.width()) * turn;
    for (const PdfStroke &stroke : picture.ink)
        page.strokes.append({unitsToPage.map(stroke.path), stroke.colour, stroke.width * original.width()});
    // The product is taken in 64 bits so that a huge picture cannot overflow. 600x500 is 300000
    // pixels and stays lossless; 640x481 is 307840 and becomes a JPEG.
    if (qint64(shown.width()) * shown.height() <= kLosslessPixels)
        page.lossless = shown.convertToFormat(QImage::Format_RGB888);
    else
        page.jpeg = jpegOf(shown);
    if (page.jpeg.isEmpty() && page.lossless.isNull())
        page.pixelSize = QSize(); // could not be encoded: counts as failed
    else if (reader)
        page.words = reader->read(shown);
    return page;
}

void LessonPdfJob::startWorker()
{
    m_running.store(true);
    run();
    m_running.store(false);
    emit workFinished();
}

void LessonPdfJob::run()
{
    const int count = m_pictures.size();
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcGallery) << "PDF export: cannot write" << m_filePath;
        m_failed.store(count);
        return;
    }
    PdfDocumentWriter writer(&file, m_textLayer ? PdfDocumentWriter::findGlyphlessFont() : QByteArray());
    writer.begin();

    // Pages are prepared in any order by the helpers and written in order here.
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::optional<PdfPageContent>> prepared(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::atomic_bool cancelled{false};
    const auto helper = [&] {
        std::unique_ptr<PageTextReader> reader;
        if (m_textLayer) {
            reader = std::make_unique<PageTextReader>();
            reader->setCancelFlag(&cancelled);
            if (!reader->load()) {
                qCWarning(lcGallery) << "PDF export: the text engine's language data is missing; no text layer";
                reader.reset();
            }
        }
        // The atomic increment hands each index to exactly one helper, whatever their number.
        for (int i = next++; i < count && !m_stopRequested.load(); i = next++) {
            PdfPageContent page = preparePage(m_pictures.at(i), reader.get());
            std::lock_guard<std::mutex> lock(mutex);
            prepared[std::size_t(i)] = std::move(page);
            ready.notify_all();
        }
        // stop() wakes nobody, so a helper that leaves because of it notifies once more, letting
        // the writer check the flag again.
        std::lock_guard<std::mutex> lock(mutex);
        ready.notify_all();
    };
    std::vector<std::thread> helpers;
    for (int t = 0; t < std::min(m_threads, count); ++t)
        helpers.emplace_back(helper);

    for (int i = 0; i < count && !m_stopRequested.load(); ++i) {
        PdfPageContent page;
        {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait(lock, [&] { return prepared[std::size_t(i)].has_value() || m_stopRequested.load(); });
            if (!prepared[std::size_t(i)])
                break;
            // The page is moved out and its slot emptied under the lock, which frees the memory
            // early; the slow writing happens after the lock is released.
            page = std::move(*prepared[std::size_t(i)]);
            prepared[std::size_t(i)].reset();
        }
        if (page.pixelSize.isEmpty() || !writer.addPage(page)) {
            ++m_failed;
        } else {
            ++m_written;
            m_writtenKeys.append(m_pictures.at(i).key);
        }
        emit progressChanged(i + 1);
    }
    // Raised before the joins, so that after a stop a helper still reading a page gives up early.
    cancelled.store(m_stopRequested.load());
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready.notify_all();
    }
    // The helpers use this function's locals by reference, so none may outlive it.
    for (std::thread &thread : helpers)
        thread.join();

    if (m_stopRequested.load() || m_written.load() == 0) {
        file.cancelWriting();
        if (m_written.load() == 0 && !m_stopRequested.load())
            m_failed.store(count);
        return;
    }
    // Until commit() succeeds the final name is untouched. A failure here takes back the pages
    // already counted as written.
    if (!writer.finish() || !file.commit()) {
        qCWarning(lcGallery) << "PDF export: the file could not be written whole:" << m_filePath;
        m_written.store(0);
        m_writtenKeys.clear();
        m_failed.store(count);
    }
}
