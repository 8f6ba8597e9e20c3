/*
 * Stores one version and day pair in an INI file; each new refusal overwrites the previous one,
 * and a match needs both halves.
 */
#include "update/updaterefusal.h"

#include <QSettings>

namespace {
const QString kVersionKey = QStringLiteral("Update/refusedVersion");
const QString kDayKey = QStringLiteral("Update/refusedOn");
} // namespace

namespace UpdateRefusal {

void remember(const QString &settingsPath, const QString &versionCode, const QDate &day)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(kVersionKey, versionCode);
    settings.setValue(kDayKey, day.toString(Qt::ISODate));
}

bool refusedOn(const QString &settingsPath, const QString &versionCode, const QDate &day)
{
    // A key that was never written reads back as an empty string, so an empty version must be
    // turned away here.
    if (versionCode.isEmpty())
        return false;
    const QSettings settings(settingsPath, QSettings::IniFormat);
    return settings.value(kVersionKey).toString() == versionCode
           && settings.value(kDayKey).toString() == day.toString(Qt::ISODate);
}

} // namespace UpdateRefusal
