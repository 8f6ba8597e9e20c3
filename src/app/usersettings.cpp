/*
 * Keeps the pen and rotation choices in an INI file and turns its text into usable values for the
 * shared globals. ensureFile makes the folder before the file and supplies the path that
 * loadIntoGlobals and write take. Loaded text passes through a fallback rule before it reaches a
 * global.
 */
#include "app/usersettings.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/privatefiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>

namespace UserSettings {

static const char kDefaultPenColor[] = "#F73859";

QString insertMakerFolder(const QString &appDataLocation)
{
    QString dir = appDataLocation;
    // Without a slash lastIndexOf gives -1, so the insert lands at 0: "App" becomes "Nuvik/App".
    const int slash = dir.lastIndexOf(QLatin1Char('/'));
    dir.insert(slash + 1, QStringLiteral("Nuvik/"));
    return dir;
}

QString ensureDirectory()
{
    const QString dir = insertMakerFolder(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The teacher's choices are nobody else's to read.
    if (!PrivateFiles::makeFolder(dir))
        qCDebug(lcApp) << "settings folder cannot be made private:" << dir;
    return dir;
}

QString ensureFile()
{
    const QString path = QStringLiteral("%1/ZovozConfig.ini").arg(ensureDirectory());
    // Made 0600 here; QSettings' atomic saves keep the mode of the file they replace.
    if (!PrivateFiles::makeFile(path))
        qCDebug(lcApp) << "settings file cannot be created:" << path;
    return path;
}

QString readSettingWithDefault(QSettings &settings, const QString &key, const QVariant &defaultValue)
{
    const QString text = settings.value(key, defaultValue).toString();
    // Also true when the stored text already equals the default; writing it again changes nothing.
    if (QVariant(text) == defaultValue)
        settings.setValue(key, text);
    return text;
}

int penSizeForIndexText(const QString &text)
{
    const int n = text.toInt();
    // The text is an index into e_penSizeList, not a width. The list needs at least two entries,
    // as the fallback reads index 1.
    if (n >= 0 && n < e_penSizeList.size())
        return e_penSizeList.at(n);
    return e_penSizeList.at(1);
}

QString penColorNameOrDefault(const QString &text)
{
    return QColor::isValidColor(text) ? text : QString::fromLatin1(kDefaultPenColor);
}

int rotationOrZero(const QString &text)
{
    // Anything beyond a full turn either way comes from a damaged file; such values
    // would overflow on the next quarter turn.
    const int r = text.toInt();
    // 270 and -90 pass; 45 is no quarter turn and 450 exceeds a full one, so both give 0.
    const bool quarter = r % 90 == 0;
    const bool withinOneTurn = r >= -360 && r <= 360;
    return quarter && withinOneTurn ? r : 0;
}

void loadIntoGlobals(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    e_PenSize = penSizeForIndexText(readSettingWithDefault(settings, QStringLiteral("Pen/size"), 1));
    e_PenColor = QColor(penColorNameOrDefault(
        readSettingWithDefault(settings, QStringLiteral("Pen/color"), QString::fromLatin1(kDefaultPenColor))));
    e_rotation = rotationOrZero(readSettingWithDefault(settings, QStringLiteral("Camera/rotation"), 0));
}

void write(const QString &path, const QString &key, const QVariant &value)
{
    // The QSettings destructor writes the change out, so a later reader of this path sees it.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
}

} // namespace UserSettings
