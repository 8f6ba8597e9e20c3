#pragma once
// The local text recognition engine (Tesseract, Simplified Chinese and English).
// Made, loaded and used on one worker thread per run; nothing here touches the
// GUI thread.
#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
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

    // A flag another thread may raise to end the run at the engine's next word:
    // whoever closes the window should not wait for a whole page to be read.
    // A cancelled run reads nothing.
    void setCancelFlag(const std::atomic_bool *cancelled) { m_cancelled = cancelled; }

private:
    bool isCancelled() const { return m_cancelled && m_cancelled->load(); }
    QStringList readLines(tesseract::TessBaseAPI &api, const QImage &prepared) const;
    tesseract::TessBaseAPI *latinApi();

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::unique_ptr<tesseract::TessBaseAPI> m_latinApi;
    QString m_latinLanguages;
    bool m_latinTried = false;
    bool m_loaded = false;
    const std::atomic_bool *m_cancelled = nullptr;
};
