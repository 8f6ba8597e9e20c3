#include "ocr/tesseractengine.h"

#include "ocr/ocrimageprep.h"
#include "ocr/ocrtextcleanup.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace {
// Tesseract spreads its work over OpenMP threads that spin while they wait; on a
// busy classroom computer (the camera picture, the animation) that makes a run
// several times slower than one thread doing it all. The setting belongs to the
// calling thread, so it is made on the worker thread before every recognition.
// Looked up at run time: the OpenMP runtime comes in with Tesseract.
void runEngineOnThisThreadOnly()
{
    using SetNumThreads = void (*)(int);
    static const auto setNumThreads = reinterpret_cast<SetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (setNumThreads)
        setNumThreads(1);
}

std::unique_ptr<tesseract::TessBaseAPI> makeApi(const QString &languages, tesseract::PageSegMode mode)
{
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray langs = languages.toLatin1();
    if (api->Init(nullptr, langs.constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    api->SetPageSegMode(mode);
    // The engine's chatter ("Estimating resolution ...") is of no use here.
    api->SetVariable("debug_file", "/dev/null");
    api->SetVariable("user_defined_dpi", "300");
    return api;
}

bool cancelRequested(void *cancelled, int /*words*/)
{
    return static_cast<const std::atomic_bool *>(cancelled)->load();
}

// No Chinese anywhere, but Latin letters somewhere.
bool isLatinOnly(const QStringList &lines)
{
    bool latin = false;
    for (const QString &line : lines) {
        for (uint c : line.toUcs4()) {
            if (OcrTextCleanup::isCjk(c))
                return false;
            latin = latin || (c < 0x80 && QChar::isLetter(c));
        }
    }
    return latin;
}
} // namespace

TesseractEngine::TesseractEngine() = default;

TesseractEngine::~TesseractEngine()
{
    if (m_api)
        m_api->End();
    if (m_latinApi)
        m_latinApi->End();
}

bool TesseractEngine::load(const QString &languages, const QString &latinLanguages)
{
    runEngineOnThisThreadOnly();
    m_api = makeApi(languages, tesseract::PSM_AUTO);
    m_latinLanguages = latinLanguages;
    m_latinApi.reset();
    m_latinTried = false;
    m_loaded = m_api != nullptr;
    return m_loaded;
}

tesseract::TessBaseAPI *TesseractEngine::latinApi()
{
    if (!m_latinTried && !m_latinLanguages.isEmpty()) {
        m_latinTried = true;
        m_latinApi = makeApi(m_latinLanguages, tesseract::PSM_AUTO);
    }
    return m_latinApi.get();
}

QStringList TesseractEngine::readLines(tesseract::TessBaseAPI &api, const QImage &prepared) const
{
    api.SetImage(prepared.constBits(), prepared.width(), prepared.height(), 1, int(prepared.bytesPerLine()));
    api.SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    if (m_cancelled) {
        monitor.cancel = &cancelRequested;
        monitor.cancel_this = const_cast<std::atomic_bool *>(m_cancelled);
    }
    QStringList lines;
    if (!isCancelled() && api.Recognize(&monitor) == 0 && !isCancelled()) {
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        if (it && !it->Empty(tesseract::RIL_TEXTLINE)) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                if (text)
                    lines.append(QString::fromUtf8(text.get()));
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    api.Clear();
    return lines;
}

QStringList TesseractEngine::recognise(const QImage &image)
{
    if (!m_loaded || image.isNull())
        return QStringList();
    const QImage prepared = OcrImagePrep::prepare(image);
    if (prepared.isNull())
        return QStringList();
    runEngineOnThisThreadOnly();
    QStringList lines = readLines(*m_api, prepared);
    if (isLatinOnly(lines) && !isCancelled()) {
        if (tesseract::TessBaseAPI *latin = latinApi()) {
            const QStringList reread = readLines(*latin, prepared);
            if (!OcrTextCleanup::cleanLines(reread).isEmpty())
                lines = reread;
        }
    }
    if (isCancelled())
        return QStringList();
    return OcrTextCleanup::cleanLines(lines);
}
