/*
 * Runs Tesseract over one page picture and returns its words with boxes in that picture's pixels.
 * load() must succeed first; read() then prepares a grey copy, recognises it and scales the boxes
 * back. The cancel flag is owned elsewhere and can cut a recognition short through the engine's
 * callback.
 */
#include "pdf/pagetextreader.h"

#include "ocr/ocrimageprep.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>

namespace {

// Each page is read on one core (several pages are read at once): OpenMP threads
// of one engine would only spin against the other pages' threads.
void runEngineOnThisThreadOnly()
{
    using SetNumThreads = void (*)(int);
    // Looked up once per process; where the symbol is absent, the pointer is null and the thread
    // count is left alone.
    static const auto setNumThreads = reinterpret_cast<SetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (setNumThreads)
        setNumThreads(1);
}

bool cancelRequested(void *cancelled, int /*words*/)
{
    return static_cast<const std::atomic_bool *>(cancelled)->load();
}

} // namespace

PageTextReader::PageTextReader() = default;

PageTextReader::~PageTextReader()
{
    if (m_api)
        m_api->End();
}

bool PageTextReader::load()
{
    runEngineOnThisThreadOnly();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The engine stays in a local until it has started, so a failed load leaves m_api as it was.
    if (api->Init(nullptr, "chi_sim+eng", tesseract::OEM_LSTM_ONLY) != 0)
        return false;
    api->SetPageSegMode(tesseract::PSM_AUTO);
    api->SetVariable("debug_file", "/dev/null");
    m_api = std::move(api);
    return true;
}

QVector<PdfWord> PageTextReader::read(const QImage &picture)
{
    QVector<PdfWord> words;
    if (!m_api || picture.isNull())
        return words;
    runEngineOnThisThreadOnly();
    // Grey, its lines scaled to the height the engine reads best (as the text
    // recognition prepares its pictures).
    const QImage grey = OcrImagePrep::prepare(picture);
    if (grey.isNull())
        return words;
    // One factor, taken from the widths, serves both axes. A picture 1200 wide prepared at 2400
    // gives 0.5, so a box from 300 to 500 becomes 150 to 250.
    const double back = double(picture.width()) / grey.width();
    // One byte per pixel; the line length is passed separately because QImage pads its rows to
    // four bytes.
    m_api->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    m_api->SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    if (m_cancelled) {
        monitor.cancel = &cancelRequested;
        monitor.cancel_this = const_cast<std::atomic_bool *>(m_cancelled);
    }
    const bool cancelled = [this] { return m_cancelled && m_cancelled->load(); }();
    if (!cancelled && m_api->Recognize(&monitor) == 0 && !(m_cancelled && m_cancelled->load())) {
        std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
                int left = 0, top = 0, right = 0, bottom = 0;
                // In this loop continue jumps to the condition, so Next() still moves on.
                if (!text || !it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
                    continue;
                const QString word = QString::fromUtf8(text.get()).trimmed();
                if (word.isEmpty())
                    continue;
                words.append({word, QRectF(QPointF(left, top) * back, QPointF(right, bottom) * back)});
            } while (it->Next(tesseract::RIL_WORD));
        }
    }
    m_api->Clear();
    // Words gathered before a cancel are dropped, so a partly read page never passes for a whole
    // one.
    if (m_cancelled && m_cancelled->load())
        words.clear();
    return words;
}
