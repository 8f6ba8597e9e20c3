/*
 * Builds the address that asks for the latest version, reads the JSON reply and decides whether it
 * is worth offering. parseReply fills the offer only for state 1, and offersNewerVersion then
 * tests its version code and its download address. The address rule also serves redirects, so a
 * first address and each later hop are held to the same standard.
 */
#include "update/updatecheck.h"

#include "app/logging.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

QString UpdateCheck::versionRequestAddress(const QString &baseUrl)
{
    // The slash is added here, so baseUrl is expected without one at its end.
    return QStringLiteral("%1/%2").arg(
        baseUrl, QStringLiteral("version/terminalproduct/getLatestInstaller"
                                "?perms=Kylin:nuvik:zovoz&versionCode=100000"));
}

static CheckUpdateData readOffer(const QJsonObject &data)
{
    CheckUpdateData offer;
    // A missing field or one of another JSON type reads as an empty string; a version code sent as
    // a number thus ends as 0.
    offer.versionCode = data.value(QStringLiteral("versionCode")).toString();
    offer.downloadUrl = data.value(QStringLiteral("downloadUrl")).toString();
    offer.fileStyle = data.value(QStringLiteral("fileStyle")).toString();
    offer.fileSize = data.value(QStringLiteral("fileSize")).toInt(0);
    // The server marks a compulsory update with the number 1; a string does not count.
    offer.isConstraint = data.value(QStringLiteral("isConstraint")).toInt(0) == 1;
    return offer;
}

VersionReply UpdateCheck::parseReply(const QByteArray &body)
{
    VersionReply reply;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // The reply goes back with its initial values, before any field is read.
    if (document.isNull() || error.error != QJsonParseError::NoError)
        return reply;
    const QJsonObject root = document.object();
    // The server sends the state as a string; a JSON number reads as "" and so as 0.
    reply.state = root.value(QStringLiteral("state")).toString().toInt();
    if (reply.state == 1)
        reply.data = QVariant::fromValue(readOffer(root.value(QStringLiteral("data")).toObject()));
    return reply;
}

bool UpdateCheck::offersNewerVersion(const VersionReply &reply, CheckUpdateData *offer)
{
    if (reply.state != 1)
        return false;
    const CheckUpdateData data = reply.data.value<CheckUpdateData>();
    // Text that is not a whole number gives 0. An offer equal to the running version is not newer
    // either.
    const int offered = data.versionCode.toInt();
    qCDebug(lcUpdate).nospace() << "get application version:" << offered
                                << "  currentVersion:" << kCurrentVersionCode;
    if (offered <= kCurrentVersionCode)
        return false;
    // An offer that cannot be downloaded would only end in a failed download at
    // every start.
    if (!downloadAddressAllowed(data.downloadUrl)) {
        qCWarning(lcUpdate) << "update offer ignored: no usable download address";
        return false;
    }
    // The caller's offer is written only on success, and may be null when just the answer matters.
    if (offer)
        *offer = data;
    return true;
}

bool UpdateCheck::downloadAddressAllowed(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

bool UpdateCheck::redirectAllowed(const QUrl &from, const QUrl &to)
{
    // A redirect may be relative: a bare /new.deb takes scheme and host from the address that sent
    // it, so it must be resolved before it is tested.
    const QUrl target = from.resolved(to);
    if (!downloadAddressAllowed(target.toString()))
        return false;
    return from.scheme().toLower() != QLatin1String("https") || target.scheme().toLower() == QLatin1String("https");
}
