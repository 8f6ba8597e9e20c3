#pragma once
// Values of the installation rather than of the user: server addresses, service
// keys, the contact page, the launcher. Read from an INI file: the one named by
// ZOVOZ_DEPLOY_CONFIG, else "deploy.ini" beside the executable. A missing file or
// key means "not configured"; nothing here is compiled in. Secret values (the OCR
// keys) must never be logged or shown.
#include <QString>
#include <QVariant>

class DeployConfig
{
public:
    // The file in force now (the environment is read on every call, so tests and
    // the plug-in's host may switch it at run time).
    static QString filePath();
    // Raw access; relative file paths are not resolved here.
    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    static QString text(const QString &key, const QString &defaultValue = QString());
    static int integer(const QString &key, int defaultValue);
    // A time limit in milliseconds: zero, negative or unparsable values would mean
    // "wait for ever" to the network classes, so they give the default instead.
    static int timeoutMs(const QString &key, int defaultValue);
    // A positive byte count; anything else gives the default.
    static qint64 byteLimit(const QString &key, qint64 defaultValue);
    // A path value resolved against the directory of the configuration file.
    static QString path(const QString &key, const QString &defaultValue = QString());

    static QString updateBaseUrl() { return text(QStringLiteral("Update/baseUrl")); }
    static QString updateLauncher()
    {
        return text(QStringLiteral("Update/launcher"),
                    QStringLiteral("/opt/apps/com.nuvik.zovoz/files/bin/RunNuvikZovoz"));
    }
    static QString updatePublicKeyPath() { return path(QStringLiteral("Update/publicKey")); }
    // A download that receives nothing for this long is given up as failed.
    static int updateStallTimeoutMs() { return timeoutMs(QStringLiteral("Update/stallTimeoutMs"), 30000); }
    // The whole download (archive and signature) must end within this time.
    static int updateDownloadTimeoutMs()
    {
        return timeoutMs(QStringLiteral("Update/downloadTimeoutMs"), 10 * 60 * 1000);
    }
    // A larger archive is refused before it fills the user's disk.
    static qint64 updateMaxArchiveBytes()
    {
        return byteLimit(QStringLiteral("Update/maxArchiveBytes"), qint64(512) * 1024 * 1024);
    }
    // The installed copy of the install command that pkexec runs for a program
    // folder the user cannot write; the package's polkit action names this path.
    static QString updateInstallHelper()
    {
        return text(QStringLiteral("Update/installHelper"),
                    QStringLiteral("/opt/apps/com.nuvik.zovoz/files/bin/zovoz-install-update"));
    }
    static QString ocrBaseUrl() { return text(QStringLiteral("Ocr/baseUrl")); }
    static QString ocrApiKey() { return text(QStringLiteral("Ocr/apiKey")); }
    static QString ocrSecretKey() { return text(QStringLiteral("Ocr/secretKey")); }
    static QString ocrEngine() { return text(QStringLiteral("Ocr/engine"), QStringLiteral("auto")); }
    static int ocrTokenTimeoutMs() { return timeoutMs(QStringLiteral("Ocr/tokenTimeoutMs"), 15000); }
    static int ocrRequestTimeoutMs() { return timeoutMs(QStringLiteral("Ocr/requestTimeoutMs"), 30000); }
    static QString contactUrl() { return text(QStringLiteral("Contact/url")); }
    // The maker's facts shown in the about box; empty when not configured.
    static QString aboutAddress() { return text(QStringLiteral("About/address")); }
    static QString aboutTelephone() { return text(QStringLiteral("About/telephone")); }
    static QString aboutWebsite() { return text(QStringLiteral("About/website")); }
};
