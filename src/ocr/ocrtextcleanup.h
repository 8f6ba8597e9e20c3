#pragma once
// Tidying the local engine's lines: it separates Chinese characters by blanks and
// returns stray empty lines.
#include <QString>
#include <QStringList>

class OcrTextCleanup
{
public:
    // Chinese, Japanese and Korean characters, their punctuation and full-width forms.
    static bool isCjk(uint codePoint);
    // Removes the blanks between two CJK characters; blanks between Chinese and
    // Latin text stay (a page may have them), runs of blanks become one.
    static QString removeCjkBlanks(const QString &line);
    // Cleans every line and drops the empty ones, keeping the order.
    static QStringList cleanLines(const QStringList &lines);
};
