#include "ocr/ocrtextexporter.h"

#include <QFile>
#include <QFileInfo>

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

bool OcrTextExporter::write(const QString &fileName, const QStringList &lines)
{
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    const QByteArray bytes = contents(lines);
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFile::NoError;
}
