#include "ocr/ocrtextexporter.h"

#include <QSaveFile>

QString OcrTextExporter::proposedName(const QDateTime &now)
{
    return QStringLiteral("NuvikOCR_%1").arg(now.toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString OcrTextExporter::withTxtSuffix(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && fileName.mid(dot + 1) == QLatin1String("txt"))
        return fileName;
    return fileName + QStringLiteral(".txt");
}

QByteArray OcrTextExporter::contents(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

// The text goes to a temporary file beside the target, which replaces the old file
// only once every byte is on the disk: a full disk or a crash leaves the old file
// as it was and no cut-short one under the chosen name.
bool OcrTextExporter::write(const QString &fileName, const QStringList &lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = contents(lines);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
