#pragma once
// Reads the words of a page picture with their boxes for a PDF's text layer, with
// the built-in Tesseract engine (Simplified Chinese and English together: a
// lesson's pages mix both). One reader per thread; the engine loads once.
#include "pdf/pdfdocumentwriter.h"

#include <QImage>
#include <QVector>

#include <atomic>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

class PageTextReader
{
public:
    // Pages are read at most this long a side (boxes are given in the picture's own
    // pixels): more detail than that only slows the engine down.
    static constexpr int kLongestSide = 2400;

    PageTextReader();
    ~PageTextReader();
    PageTextReader(const PageTextReader &) = delete;
    PageTextReader &operator=(const PageTextReader &) = delete;

    // False when the language data is missing.
    bool load();
    // The words of the picture; empty when none were read, the engine is not
    // loaded, or the cancel flag was raised meanwhile.
    QVector<PdfWord> read(const QImage &picture);
    void setCancelFlag(const std::atomic_bool *cancelled) { m_cancelled = cancelled; }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    const std::atomic_bool *m_cancelled = nullptr;
};
