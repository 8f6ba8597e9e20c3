#pragma once
// Tidying the local engine's lines: it separates Chinese characters by blanks,
// reads full-width punctuation as its ASCII look-alike and returns stray empty
// lines.
#include <QString>
#include <QStringList>

class OcrTextCleanup
{
public:
    // Chinese, Japanese and Korean characters, their punctuation and full-width forms.
    static bool isCjk(uint codePoint);
    static bool isCjkPunctuation(uint codePoint);
    // Removes the blanks between two CJK characters and next to CJK punctuation
    // (which carries its own spacing); blanks between Chinese and Latin text stay,
    // runs of blanks become one.
    static QString removeCjkBlanks(const QString &line);
    // ASCII , : ; ! ? ( ) next to a Chinese character become their full-width forms.
    static QString fullWidthPunctuation(const QString &line);
    // Both of the above on every line; empty lines are dropped, the order kept.
    static QStringList cleanLines(const QStringList &lines);
};
