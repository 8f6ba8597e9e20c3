#pragma once
// Remembers an offer whose install the administrator's approval refused (or that
// could not be asked for), so that the same version is not downloaded again at
// every start of that day. Kept in the user's settings file.
#include <QDate>
#include <QString>

namespace UpdateRefusal {

void remember(const QString &settingsPath, const QString &versionCode, const QDate &day);
bool refusedOn(const QString &settingsPath, const QString &versionCode, const QDate &day);

} // namespace UpdateRefusal
