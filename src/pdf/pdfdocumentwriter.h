#pragma once
// Writes a PDF of picture pages, one object after another straight to a device (no
// page is kept once written): each page the picture's proportions, the picture
// embedded as given (JPEG bytes as they are, or a small picture without loss), the
// notes as vector paths over it, and an invisible text layer (text render mode 3)
// that makes the page searchable and its text copyable. The text uses a glyph-less
// font (every character one empty glyph of half an em, stretched to the word's
// box) whose ToUnicode map is the identity, the way Tesseract's own PDFs do it.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

class QIODevice;

struct PdfStroke
{
    QPainterPath path; // in the page picture's pixels
    QColor colour;
    double width = 1;  // pixels
};

struct PdfWord
{
    QString text;
    QRectF box; // in the page picture's pixels
};

struct PdfPageContent
{
    QSize pixelSize;
    QByteArray jpeg;  // the picture as JPEG (embedded unchanged), or
    QImage lossless;  // the picture without loss (used when jpeg is empty)
    QVector<PdfStroke> strokes;
    QVector<PdfWord> words;
};

class PdfDocumentWriter
{
public:
    // A page's longer side, in points (that of A4); the other follows the picture.
    static constexpr double kLongSidePoints = 842.0;
    static QSizeF pageSizeFor(const QSize &pixels);

    // fontFile: a TrueType font with a blank glyph 1 to embed for the text layer
    // (Tesseract's pdf.ttf); empty: the font is named but not embedded.
    PdfDocumentWriter(QIODevice *out, const QByteArray &fontFile = QByteArray());

    bool begin();
    bool addPage(const PdfPageContent &page);
    // The page tree, the font, the cross-reference table; false on any write error.
    bool finish();
    int pageCount() const { return m_pageObjects.size(); }

    // Tesseract's glyph-less font from its language data folder, when present.
    static QByteArray findGlyphlessFont();

private:
    int newObject();
    void beginObject(int number);
    void write(const QByteArray &bytes);
    void writeStream(int number, const QByteArray &dictionary, const QByteArray &data);
    QByteArray contentStream(const PdfPageContent &page, const QSizeF &points, QByteArray *extGStates) const;
    void writeFont();

    QIODevice *m_out;
    QByteArray m_fontFile;
    bool m_ok = true;
    qint64 m_position = 0;
    QVector<qint64> m_offsets; // by object number - 1
    QVector<int> m_pageObjects;
    int m_catalog = 0;
    int m_pages = 0;
    int m_font = 0;
};
