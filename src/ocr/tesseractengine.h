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
    // false when it is missing. The Chinese model reads mixed lines best; lines it
    // finds no Chinese on a page are read again with the Latin model (loaded when
    // first needed), which keeps English word spacing.
    bool load(const QString &languages = QStringLiteral("chi_sim"),
              const QString &latinLanguages = QStringLiteral("eng"));
    bool isLoaded() const { return m_loaded; }

    // The text lines of the picture in reading order, tidied; empty when nothing
    // was read or the engine is not loaded.
    QStringList recognise(const QImage &image);

private:
    static QStringList readLines(tesseract::TessBaseAPI &api, const QImage &prepared);
    tesseract::TessBaseAPI *latinApi();

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::unique_ptr<tesseract::TessBaseAPI> m_latinApi;
    QString m_latinLanguages;
    bool m_latinTried = false;
    bool m_loaded = false;
};
