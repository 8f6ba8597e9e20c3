#include "ocr/tesseractengine.h"

#include "ocr/ocrimageprep.h"
#include "ocr/ocrtextcleanup.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <clocale>
#include <memory>

TesseractEngine::TesseractEngine() = default;

TesseractEngine::~TesseractEngine()
{
    if (m_api)
        m_api->End();
}

bool TesseractEngine::load(const QString &languages)
{
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray langs = languages.toLatin1();
    if (m_api->Init(nullptr, langs.constData(), tesseract::OEM_LSTM_ONLY) != 0) {
        m_api.reset();
        m_loaded = false;
        return false;
    }
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
    // The engine's chatter ("Estimating resolution ...") is of no use here.
    m_api->SetVariable("debug_file", "/dev/null");
    m_api->SetVariable("user_defined_dpi", "300");
    // Chinese lines read better without the engine inserting blanks itself.
    m_api->SetVariable("preserve_interword_spaces", "1");
    m_loaded = true;
    return true;
}

QStringList TesseractEngine::recognise(const QImage &image)
{
    if (!m_loaded || image.isNull())
        return QStringList();
    const QImage prepared = OcrImagePrep::prepare(image);
    if (prepared.isNull())
        return QStringList();
    m_api->SetImage(prepared.constBits(), prepared.width(), prepared.height(), 1,
                    int(prepared.bytesPerLine()));
    m_api->SetSourceResolution(300);
    if (m_api->Recognize(nullptr) != 0) {
        m_api->Clear();
        return QStringList();
    }
    QStringList lines;
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (it) {
        do {
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (text)
                lines.append(QString::fromUtf8(text.get()));
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    m_api->Clear();
    return OcrTextCleanup::cleanLines(lines);
}
