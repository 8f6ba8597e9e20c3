/*
 * Writes a PDF front to back without ever seeking, by noting the byte offset at which each object
 * begins and listing the offsets in the table at the end. Object numbers are handed out before the
 * objects are written, so pages can refer to the page tree and the font, which follow only in
 * finish(). The calls must come as begin(), addPage() for each page, then finish(). The first
 * failed write clears m_ok; later writes are skipped and the public steps return false.
 */
#include "pdf/pdfdocumentwriter.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <cmath>

namespace {

// PDF has no exponent notation, hence the fixed format. Values within a millionth of a whole
// number lose their decimals: 12.0000001 gives 12, 0.33333 gives 0.333.
QByteArray number(double value)
{
    if (std::abs(value - std::round(value)) < 1e-6)
        return QByteArray::number(qint64(std::llround(value)));
    return QByteArray::number(value, 'f', 3);
}

// zlib data, as FlateDecode wants it (qCompress puts the length in front).
QByteArray deflated(const QByteArray &data)
{
    return qCompress(data, 6).mid(4);
}

// Four digits per UTF-16 unit, so A becomes 0041 and a character outside the basic plane becomes
// two codes. contentStream counts its units the same way.
QByteArray utf16Hex(const QString &text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + hex + '>';
}

QByteArray rawRgb(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    bytes.reserve(rgb.width() * rgb.height() * 3);
    // Copied row by row because QImage pads its lines to four bytes: five pixels take 15 bytes in
    // a line of 16, and the spare byte would shift the rows after it.
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

QByteArray pathOperators(const QPainterPath &path)
{
    QByteArray ops;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            ops += number(e.x) + ' ' + number(e.y) + " m\n";
            break;
        case QPainterPath::LineToElement:
            ops += number(e.x) + ' ' + number(e.y) + " l\n";
            break;
        // Qt stores a cubic curve as three elements: the first control point here, the second and
        // the end point in the two after it. Adding 2 skips those, and the loop's own step moves
        // past this one.
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            ops += number(e.x) + ' ' + number(e.y) + ' ' + number(c2.x) + ' ' + number(c2.y) + ' ' + number(end.x)
                + ' ' + number(end.y) + " c\n";
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return ops;
}

constexpr double kGlyphWidth = 0.5; // of an em, the glyph-less font's one width

} // namespace

QSizeF PdfDocumentWriter::pageSizeFor(const QSize &pixels)
{
    // An empty size gets a square page, which also avoids dividing by zero below.
    if (pixels.isEmpty())
        return QSizeF(kLongSidePoints, kLongSidePoints);
    // The longer side is always kLongSidePoints, so a picture of 4000x2000 gets a page half as
    // high as it is wide.
    const double scale = kLongSidePoints / std::max(pixels.width(), pixels.height());
    return QSizeF(pixels.width() * scale, pixels.height() * scale);
}

PdfDocumentWriter::PdfDocumentWriter(QIODevice *out, const QByteArray &fontFile)
    : m_out(out)
    , m_fontFile(fontFile)
{
}

// The folder from the environment is tried before the system ones. An empty result is allowed:
// writeFont then describes the font without embedding it.
QByteArray PdfDocumentWriter::findGlyphlessFont()
{
    QStringList folders;
    if (qEnvironmentVariableIsSet("TESSDATA_PREFIX"))
        folders << qEnvironmentVariable("TESSDATA_PREFIX");
    folders << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata")
            << QStringLiteral("/usr/share/tessdata");
    for (const QString &folder : folders) {
        QFile file(QDir(folder).filePath(QStringLiteral("pdf.ttf")));
        if (file.size() > 0 && file.size() < 65536 && file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return QByteArray();
}

int PdfDocumentWriter::newObject()
{
    // The offset is unknown until beginObject() fills it in, so each number handed out must be
    // begun before the table is written. Numbers start at 1, as PDF reserves object 0.
    m_offsets.append(-1);
    return m_offsets.size();
}

void PdfDocumentWriter::beginObject(int objectNumber)
{
    // Has to be taken just before the object's first byte, since readers jump straight to this
    // position.
    m_offsets[objectNumber - 1] = m_position;
    write(QByteArray::number(objectNumber) + " 0 obj\n");
}

void PdfDocumentWriter::write(const QByteArray &bytes)
{
    if (!m_ok)
        return;
    // A short write counts as a failure too. The position is counted here, not asked of the
    // device, so offsets are relative to the first byte written.
    if (m_out->write(bytes) != bytes.size())
        m_ok = false;
    m_position += bytes.size();
}

void PdfDocumentWriter::writeStream(int objectNumber, const QByteArray &dictionary, const QByteArray &data)
{
    beginObject(objectNumber);
    // The length covers the data alone, not the line break before endstream.
    write("<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

bool PdfDocumentWriter::begin()
{
    // The four bytes above 127 in the second line tell transfer programs that the file is binary.
    write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    m_catalog = newObject();
    m_pages = newObject();
    m_font = newObject();
    return m_ok;
}

QByteArray PdfDocumentWriter::contentStream(const PdfPageContent &page, const QSizeF &points,
                                            QByteArray *extGStates) const
{
    // Points per picture pixel. PDF's y axis points up, so vertical positions are turned over: at
    // a scale of 0.5 on a page 250 points high, pixel row 100 lands at 250 - 50 = 200.
    const double scale = points.width() / std::max(1, page.pixelSize.width());
    QByteArray ops;
    // PDF draws an image into a unit square, so the matrix stretches it over the page; q and Q
    // keep that matrix from what follows.
    ops += "q " + number(points.width()) + " 0 0 " + number(points.height()) + " 0 0 cm /Im1 Do Q\n";
    if (!page.strokes.isEmpty()) {
        // The picture's pixels, top-left origin, onto the page's points.
        ops += "q " + number(scale) + " 0 0 " + number(-scale) + " 0 " + number(points.height()) + " cm\n";
        ops += "1 J 1 j\n";
        int state = 0;
        for (const PdfStroke &stroke : page.strokes) {
            const QColor c = stroke.colour.toRgb();
            // Opacity can only be set through a named graphics state. The name is collected for
            // addPage to declare, and the stroke gets its own q and Q so that its opacity ends
            // with it.
            if (c.alpha() < 255) {
                const QByteArray name = "/GS" + QByteArray::number(++state);
                *extGStates += name + " << /CA " + number(c.alphaF()) + " >> ";
                ops += "q " + name + " gs\n";
            }
            ops += number(stroke.width) + " w " + number(c.redF()) + ' ' + number(c.greenF()) + ' '
                + number(c.blueF()) + " RG\n";
            ops += pathOperators(stroke.path) + "S\n";
            if (c.alpha() < 255)
                ops += "Q\n";
        }
        ops += "Q\n";
    }
    if (!page.words.isEmpty()) {
        // Rendering mode 3 draws nothing but leaves the text selectable and searchable.
        ops += "BT 3 Tr\n";
        for (const PdfWord &word : page.words) {
            const int units = word.text.size();
            if (units == 0 || word.box.isEmpty())
                continue;
            const double size = std::max(1.0, word.box.height() * scale);
            // Percentage that makes the word as wide as its box. Four units at size 20 are 4 * 20
            // * 0.5 = 40 points wide; a box of 60 points needs 150.
            const double stretch = 100.0 * word.box.width() * scale / (units * size * kGlyphWidth);
            ops += "/F1 " + number(size) + " Tf " + number(stretch) + " Tz 1 0 0 1 " + number(word.box.left() * scale)
                + ' ' + number(points.height() - word.box.bottom() * scale) + " Tm " + utf16Hex(word.text) + " Tj\n";
        }
        ops += "ET\n";
    }
    return ops;
}

bool PdfDocumentWriter::addPage(const PdfPageContent &page)
{
    const QSizeF points = pageSizeFor(page.pixelSize);
    const int image = newObject();
    const QByteArray imageHead = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(page.pixelSize.width())
        + " /Height " + QByteArray::number(page.pixelSize.height())
        + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter ";
    if (!page.jpeg.isEmpty())
        writeStream(image, imageHead + "/DCTDecode", page.jpeg);
    else
        writeStream(image, imageHead + "/FlateDecode", deflated(rawRgb(page.lossless)));

    QByteArray extGStates;
    const int content = newObject();
    // Must come before the page object is written: building the content also fills extGStates,
    // which the page's resources list.
    writeStream(content, "/Filter /FlateDecode", deflated(contentStream(page, points, &extGStates)));

    const int pageObject = newObject();
    beginObject(pageObject);
    write("<< /Type /Page /Parent " + QByteArray::number(m_pages) + " 0 R /MediaBox [0 0 " + number(points.width())
          + ' ' + number(points.height()) + "] /Contents " + QByteArray::number(content) + " 0 R /Resources << /XObject << /Im1 "
          + QByteArray::number(image) + " 0 R >> /Font << /F1 " + QByteArray::number(m_font) + " 0 R >>"
          + (extGStates.isEmpty() ? QByteArray() : " /ExtGState << " + extGStates + ">>") + " >> >>\nendobj\n");
    // finish() lists the pages in this order, so the order of the addPage() calls is the page
    // order.
    m_pageObjects.append(pageObject);
    return m_ok;
}

void PdfDocumentWriter::writeFont()
{
    const int descendant = newObject();
    const int toUnicode = newObject();
    const int descriptor = newObject();
    const int cidToGid = newObject();
    // 0 can stand for no font file because newObject() never returns it.
    const int fontFile = m_fontFile.isEmpty() ? 0 : newObject();

    // The font is a chain: this object names the descendant, which names the descriptor and the
    // glyph map. Identity-H takes each two-byte code as it is, so the codes are the UTF-16 units
    // from utf16Hex.
    beginObject(m_font);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /GlyphLessFont /Encoding /Identity-H /DescendantFonts ["
          + QByteArray::number(descendant) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n");
    beginObject(descendant);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /GlyphLessFont /CIDSystemInfo << /Registry (Adobe) "
          "/Ordering (Identity) /Supplement 0 >> /FontDescriptor "
          + QByteArray::number(descriptor) + " 0 R /DW " + number(kGlyphWidth * 1000) + " /CIDToGIDMap "
          + QByteArray::number(cidToGid) + " 0 R >>\nendobj\n");
    // Maps every code to the same Unicode value, which is how a reader gets the text back when it
    // is copied or searched.
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "1 beginbfrange\n<0000> <FFFF> <0000>\nendbfrange\n"
                            "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, QByteArray(), cmap);
    beginObject(descriptor);
    write("<< /Type /FontDescriptor /FontName /GlyphLessFont /Flags 5 /FontBBox [0 0 "
          + number(kGlyphWidth * 1000) + " 1000] /ItalicAngle 0 /Ascent 1000 /Descent 0 /CapHeight 1000 /StemV 80"
          + (fontFile ? " /FontFile2 " + QByteArray::number(fontFile) + " 0 R" : QByteArray()) + " >>\nendobj\n");
    // Every character code is glyph 1, the font's one blank glyph.
    QByteArray map(2 * 65536, '\0');
    // Each entry is two bytes, high byte first, so setting the odd bytes gives 0x0001 for all
    // 65536 codes.
    for (int i = 1; i < map.size(); i += 2)
        map[i] = 1;
    writeStream(cidToGid, "/Filter /FlateDecode", deflated(map));
    if (fontFile)
        writeStream(fontFile, "/Length1 " + QByteArray::number(m_fontFile.size()), m_fontFile);
}

bool PdfDocumentWriter::finish()
{
    // The remaining objects go out before the table, which needs their offsets.
    writeFont();
    beginObject(m_pages);
    QByteArray kids;
    for (int page : qAsConst(m_pageObjects))
        kids += QByteArray::number(page) + " 0 R ";
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pageObjects.size()) + " >>\nendobj\n");
    beginObject(m_catalog);
    write("<< /Type /Catalog /Pages " + QByteArray::number(m_pages) + " 0 R >>\nendobj\n");

    // Kept before the table is written, because startxref must point at the word xref itself.
    const qint64 xref = m_position;
    // The count is one more than the objects, for the free entry 0 that opens the table. Each
    // entry must be exactly 20 bytes, hence the padding to ten digits and the space before the
    // line break.
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qint64 offset : qAsConst(m_offsets))
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " + QByteArray::number(m_catalog)
          + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return m_ok;
}
