/*
 * Looks up installation settings in one INI file, whose path is worked out anew for each lookup.
 * The typed readers fetch their entry through value() and turn a missing or unusable one into the
 * caller's default.
 */
#include "app/deployconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString DeployConfig::filePath()
{
    const QByteArray fromEnv = qgetenv("ZOVOZ_DEPLOY_CONFIG");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    // applicationDirPath() needs an application object; before one exists, the working directory
    // stands in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                    : QDir::currentPath();
    return dir + QStringLiteral("/deploy.ini");
}

QVariant DeployConfig::value(const QString &key, const QVariant &defaultValue)
{
    const QString file = filePath();
    if (!QFileInfo::exists(file))
        return defaultValue;
    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(key, defaultValue);
}

QString DeployConfig::text(const QString &key, const QString &defaultValue)
{
    // QSettings reads an unquoted value with commas ("12 Road, Haidian") as a list,
    // whose toString() is empty: such a value is read back joined.
    const QVariant raw = value(key);
    const QString v = (raw.type() == QVariant::StringList ? raw.toStringList().join(QStringLiteral(", "))
                                                           : raw.toString())
                          .trimmed();
    // A key that is present but blank, such as "baseUrl=", gives the default just like a missing
    // one.
    return v.isEmpty() ? defaultValue : v;
}

int DeployConfig::integer(const QString &key, int defaultValue)
{
    bool ok = false;
    // A missing key gives an empty text, which toInt() rejects, as it does "30s" or "12.5".
    const int v = value(key).toString().trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

int DeployConfig::timeoutMs(const QString &key, int defaultValue)
{
    const int v = integer(key, defaultValue);
    return v > 0 ? v : defaultValue;
}

qint64 DeployConfig::byteLimit(const QString &key, qint64 defaultValue)
{
    bool ok = false;
    const qint64 v = value(key).toString().trimmed().toLongLong(&ok);
    return ok && v > 0 ? v : defaultValue;
}

QString DeployConfig::path(const QString &key, const QString &defaultValue)
{
    const QString v = text(key, defaultValue);
    // An empty value must leave here, since filePath("") would return the configuration folder
    // itself.
    if (v.isEmpty() || QDir::isAbsolutePath(v))
        return v;
    // With /etc/zovoz/deploy.ini, "keys/a.pem" becomes /etc/zovoz/keys/a.pem; a relative default
    // is resolved the same way.
    return QFileInfo(filePath()).absoluteDir().filePath(v);
}
