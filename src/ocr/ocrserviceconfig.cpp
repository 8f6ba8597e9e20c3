/*
 * Reads the deployment settings into one value and answers from it which engine a run uses.
 * triesCloud() and usesLocalWithoutCloud() are never both true, but both are false for the
 * cloud-only engine with an address refused for the keys.
 */
#include "ocr/ocrserviceconfig.h"

#include "app/deployconfig.h"

#include <QUrl>

OcrServiceConfig OcrServiceConfig::fromDeployment()
{
    OcrServiceConfig config;
    config.baseUrl = DeployConfig::ocrBaseUrl();
    // Every trailing slash goes, not just one; a setting made of slashes alone ends up empty and
    // counts as not configured.
    while (config.baseUrl.endsWith(QLatin1Char('/')))
        config.baseUrl.chop(1);
    config.apiKey = DeployConfig::ocrApiKey();
    config.secretKey = DeployConfig::ocrSecretKey();
    config.engine = engineFromText(DeployConfig::ocrEngine());
    config.tokenTimeoutMs = DeployConfig::ocrTokenTimeoutMs();
    config.requestTimeoutMs = DeployConfig::ocrRequestTimeoutMs();
    return config;
}

OcrServiceConfig::Engine OcrServiceConfig::engineFromText(const QString &text)
{
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("cloud"))
        return Engine::Cloud;
    if (value == QLatin1String("local"))
        return Engine::Local;
    // Empty, misspelt or unknown text falls back to Auto rather than failing.
    return Engine::Auto;
}

bool OcrServiceConfig::baseUrlSafeForKeys() const
{
    const QUrl url(baseUrl);
    // An address without a scheme, such as a bare host name, parses as a path with no host and is
    // refused here.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Keys sent in clear may only stay on this machine.
    const QString host = url.host().toLower();
    // QUrl::host() returns an IPv6 address without its brackets, hence the plain ::1.
    return scheme == QLatin1String("http")
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")
               || host == QLatin1String("::1"));
}

bool OcrServiceConfig::cloudConfigured() const
{
    return !baseUrl.isEmpty() && !apiKey.isEmpty() && !secretKey.isEmpty() && baseUrlSafeForKeys();
}

bool OcrServiceConfig::triesCloud() const
{
    switch (engine) {
    case Engine::Cloud:
        // The cloud-only setting behaves as before even without keys; only an
        // address the keys must not travel to is refused.
        return baseUrl.isEmpty() || baseUrlSafeForKeys();
    case Engine::Auto:
        return cloudConfigured();
    case Engine::Local:
        return false;
    }
    return false;
}

bool OcrServiceConfig::usesLocalWithoutCloud() const
{
    return engine == Engine::Local || (engine == Engine::Auto && !cloudConfigured());
}
