#pragma once
// The local text recognition engine (Tesseract, Simplified Chinese and English).
// Made, loaded and used on one worker thread per run; nothing here touches the
// GUI thread.
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace tesseract {
class TessBaseAPI;
}

class TesseractEngine
{
public:
    TesseractEngine();
    ~TesseractEngine();
    TesseractEngine(const TesseractEngine &) = delete;
    TesseractEngine &operator=(const TesseractEngine &) = delete;

    // Loads the language data (from TESSDATA_PREFIX or the system's folder);
    // false when it is missing.
    bool load(const QString &languages = QStringLiteral("chi_sim+eng"));
    bool isLoaded() const { return m_loaded; }

    // The text lines of the picture in reading order, tidied; empty when nothing
    // was read or the engine is not loaded.
    QStringList recognise(const QImage &image);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    bool m_loaded = false;
};
