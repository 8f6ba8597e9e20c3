/*
 * Repairs recognised lines in two passes, first widening punctuation and then removing blanks.
 * Both work on whole code points rather than UTF-16 units, so characters beyond U+FFFF are tested
 * as one.
 */
#include "ocr/ocrtextcleanup.h"

#include <QChar>
#include <QVector>

// The quotes, the ellipsis and the dash at the end lie outside the blocks above, so they are
// listed singly.
bool OcrTextCleanup::isCjk(uint c)
{
    return (c >= 0x2E80 && c <= 0x2FDF)     // radicals
           || (c >= 0x3000 && c <= 0x303F)  // CJK punctuation
           || (c >= 0x3040 && c <= 0x30FF)  // kana
           || (c >= 0x3400 && c <= 0x4DBF)  // extension A
           || (c >= 0x4E00 && c <= 0x9FFF)  // unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // hangul
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)  // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x2FA1F) // supplementary ideographs
           || c == 0x201C || c == 0x201D || c == 0x2018 || c == 0x2019 || c == 0x2026
           || c == 0x2014;
}

// Full-width letters and digits, such as U+FF11, are CJK here but not punctuation.
bool OcrTextCleanup::isCjkPunctuation(uint c)
{
    return isCjk(c) && !QChar::isLetterOrNumber(c);
}

namespace {
bool isIdeograph(uint c)
{
    return OcrTextCleanup::isCjk(c) && QChar::isLetterOrNumber(c);
}
} // namespace

QString OcrTextCleanup::removeCjkBlanks(const QString &line)
{
    const QVector<uint> in = line.simplified().toUcs4();
    QVector<uint> out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        // simplified() has left single blanks only, so both neighbours are real characters. They
        // are read from the input, which dropping blanks does not alter.
        if (in[i] == ' ' && i > 0 && i + 1 < in.size()) {
            const uint before = in[i - 1], after = in[i + 1];
            if ((isCjk(before) && isCjk(after)) || isCjkPunctuation(before) || isCjkPunctuation(after))
                continue;
        }
        out.append(in[i]);
    }
    return QString::fromUcs4(out.constData(), out.size());
}

QString OcrTextCleanup::fullWidthPunctuation(const QString &line)
{
    // One index serves both strings, so they must keep the same length and order.
    static const QString ascii = QStringLiteral(",:;!?()");
    static const QString wide = QStringLiteral("，：；！？（）");
    QVector<uint> text = line.toUcs4();
    // Finds the nearest character that is not a blank; 0 stands for none and never counts as an
    // ideograph.
    auto neighbour = [&text](int from, int step) -> uint {
        for (int j = from + step; j >= 0 && j < text.size(); j += step)
            if (text[j] != ' ')
                return text[j];
        return 0;
    };
    for (int i = 0; i < text.size(); ++i) {
        // The range test must come first: QChar holds 16 bits, and U+2002C cut down to them would
        // look like a comma.
        const int k = text[i] < 0x80 ? ascii.indexOf(QChar(text[i])) : -1;
        if (k < 0)
            continue;
        // An opening bracket belongs to what follows it, the others to what precedes.
        const uint anchor = text[i] == '(' ? neighbour(i, +1) : neighbour(i, -1);
        if (isIdeograph(anchor) || (text[i] == ')' && isIdeograph(neighbour(i, +1))))
            text[i] = wide.at(k).unicode();
    }
    return QString::fromUcs4(text.constData(), text.size());
}

QStringList OcrTextCleanup::cleanLines(const QStringList &lines)
{
    QStringList cleaned;
    for (const QString &line : lines) {
        // Widening comes first because blanks beside full-width punctuation are then dropped: "你 好
        // , 世 界" becomes "你 好 ， 世 界" and then "你好，世界".
        const QString text = removeCjkBlanks(fullWidthPunctuation(line.simplified()));
        if (!text.isEmpty())
            cleaned.append(text);
    }
    return cleaned;
}
