/*
 * Finds a camera's USB id by building its sysfs path one step at a time. read() checks the node
 * name, picks an input directory and joins the two id files, giving an empty string as soon as the
 * name or the directory fails.
 */
#include "camera/usbidreader.h"

#include <QDir>
#include <QFile>

QString UsbIdReader::nodeName(const QString &deviceName)
{
    QString node = deviceName;
    node.remove(QStringLiteral("/dev/"));
    // The name becomes one path component, so a slash or a dot name is refused: "/dev/../x" leaves
    // "../x" and gives an empty result.
    if (node.isEmpty() || node.contains(QLatin1Char('/')) || node == QLatin1String(".")
        || node == QLatin1String(".."))
        return QString();
    return node;
}

QString UsbIdReader::firstInputDirectory(const QString &inputParent)
{
    // Sorting by name makes the choice repeatable when there are several input directories.
    const QStringList inputs = QDir(inputParent).entryList({QStringLiteral("input*")},
                                                           QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return inputs.isEmpty() ? QString() : inputParent + QLatin1Char('/') + inputs.first();
}

QString UsbIdReader::readIdFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.read(4);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // The kernel ends each id with a newline; a shorter id must not carry it along.
    const int newline = bytes.indexOf('\n');
    if (newline >= 0)
        bytes.truncate(newline);
    return QString::fromLatin1(bytes);
}

QString UsbIdReader::read(const QString &sysfsRoot, const QString &deviceName)
{
    const QString node = nodeName(deviceName);
    if (node.isEmpty())
        return QString();
    const QString input = firstInputDirectory(sysfsRoot + QLatin1Char('/') + node + QStringLiteral("/device/input"));
    if (input.isEmpty())
        return QString();
    // An unreadable file adds nothing, so the result can hold one id alone.
    return readIdFile(input + QStringLiteral("/id/vendor")) + readIdFile(input + QStringLiteral("/id/product"));
}
