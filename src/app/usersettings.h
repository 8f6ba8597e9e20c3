#pragma once
// The user's remembered choices (pen colour, pen width, picture rotation) in
// "ZovozConfig.ini" below the per-user data folder. Widget-free so tests call it
// directly; MainWidget and the pen panel go through these functions.
#include <QSettings>
#include <QString>
#include <QVariant>

namespace UserSettings {
// "/home/t/.local/share/NuvikZovoz" -> "/home/t/.local/share/Nuvik/NuvikZovoz"
QString insertMakerFolder(const QString &appDataLocation);
// Directory for the settings of the running application (created when missing).
QString ensureDirectory();
// Full path of the settings file; the directory and an empty file are created when
// missing. When they cannot be created the path is still returned: QSettings then
// works without a file and the defaults stay in force.
QString ensureFile();
// Reads key with a default; writes the default back when it was used.
QString readSettingWithDefault(QSettings &settings, const QString &key, const QVariant &defaultValue);
// Loads the three keys of the file at path into the shared globals, with fallbacks.
void loadIntoGlobals(const QString &path);
// Writes one key into the file at path.
void write(const QString &path, const QString &key, const QVariant &value);

// Pure fallback rules, exposed for tests.
int penSizeForIndexText(const QString &text);
QString penColorNameOrDefault(const QString &text);
int rotationOrZero(const QString &text);
} // namespace UserSettings
