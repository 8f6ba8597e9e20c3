#pragma once
// Writing recognised lines to a text file: one line of the file per recognised
// line, each ending with a line feed, in UTF-8 whatever the locale.
#include <QDateTime>
#include <QString>
#include <QStringList>

class OcrTextExporter
{
public:
    // "NuvikOCR_" and the time stamp, as proposed in the save dialog.
    static QString proposedName(const QDateTime &now);
    // Appends ".txt" unless the part after the last dot is exactly "txt".
    static QString withTxtSuffix(const QString &fileName);
    // The file's bytes for the given lines.
    static QByteArray contents(const QStringList &lines);
    // Replaces any file of that name, all at once; false when it cannot be written,
    // and then an old file of that name is left untouched.
    static bool write(const QString &fileName, const QStringList &lines);
};
