/*
 * Gives each camera its own group of keys in an INI file and reads or writes that group through a
 * QSettings object made for the single call, so only the path is held between calls. Callers first
 * build a key with keyFor and pass it to load or to the save methods, which all find their place
 * through group. Reading tolerates bad text: an unusable size comes back invalid, and a control
 * that does not parse is skipped.
 */
#include "camera/cameramemory.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {
const char kRoot[] = "Cameras/";
const char kFrameSize[] = "frameSize";
const char kMirror[] = "mirror";
const char kFlip[] = "flip";
const char kControls[] = "controls";
// Sides beyond any camera's; a hand-edited file must not ask for more.
constexpr int kMaxSide = 16384;

// "1920x1080" gives 1920 by 1080. "0x480" and "20000x100" match the pattern but fail the range
// check, so they give the same invalid size as text that does not match. Five digits at most keep
// toInt from overflowing.
QSize parseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return QSize();
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSide || size.height() > kMaxSide)
        return QSize();
    return size;
}
} // namespace

CameraMemory::CameraMemory(const QString &settingsPath)
    : m_path(settingsPath)
{
}

QString CameraMemory::keyFor(const QString &usbId, const QString &description)
{
    // Group separators and the escape character itself are encoded; the rest of
    // a description stays readable in the file.
    const QString text = usbId.trimmed() + QLatin1Char(' ') + description.trimmed();
    // A slash is not in the list of kept characters, so "a/b" becomes "a%2Fb" and cannot open a
    // subgroup.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " :()-_.,+[]#@!$&'*;="));
}

QString CameraMemory::group(const QString &cameraKey) const
{
    return QString::fromLatin1(kRoot) + cameraKey + QLatin1Char('/');
}

CameraMemory::Entry CameraMemory::load(const QString &cameraKey) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    const QString g = group(cameraKey);
    Entry entry;
    entry.frameSize = parseSize(settings.value(g + QLatin1String(kFrameSize)).toString());
    entry.mirror = settings.value(g + QLatin1String(kMirror), false).toBool();
    entry.flip = settings.value(g + QLatin1String(kFlip), false).toBool();
    settings.beginGroup(g + QLatin1String(kControls));
    for (const QString &name : settings.childKeys()) {
        bool idOk = false;
        bool valueOk = false;
        // Base 16 must match the way saveControls writes the names.
        const quint32 id = name.toUInt(&idOk, 16);
        const qint32 value = settings.value(name).toString().toInt(&valueOk);
        if (idOk && valueOk)
            entry.controls.insert(id, value);
    }
    settings.endGroup();
    return entry;
}

void CameraMemory::saveFrameSize(const QString &cameraKey, const QSize &size)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(group(cameraKey) + QLatin1String(kFrameSize),
                      QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

void CameraMemory::saveMirror(const QString &cameraKey, bool mirror, bool flip)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(group(cameraKey) + QLatin1String(kMirror), mirror);
    settings.setValue(group(cameraKey) + QLatin1String(kFlip), flip);
}

void CameraMemory::saveControls(const QString &cameraKey, const QMap<quint32, qint32> &controls)
{
    QSettings settings(m_path, QSettings::IniFormat);
    // setValue only adds or overwrites, so without this removal a control missing from the new map
    // would keep its old value in the file.
    settings.remove(group(cameraKey) + QLatin1String(kControls));
    settings.beginGroup(group(cameraKey) + QLatin1String(kControls));
    // Ids are padded to eight hex digits: 0x980900 is stored under "00980900".
    for (auto it = controls.cbegin(); it != controls.cend(); ++it)
        settings.setValue(QStringLiteral("%1").arg(it.key(), 8, 16, QLatin1Char('0')), it.value());
    settings.endGroup();
}
