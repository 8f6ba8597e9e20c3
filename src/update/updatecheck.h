#pragma once
// The widget-free half of the update check: the request address, the reading of
// the server's reply and the decision whether it offers something newer.
#include "update/checkupdatedata.h"
#include "update/versionreply.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class UpdateCheck
{
public:
    static constexpr int kCurrentVersionCode = ZOVOZ_VERSION_CODE;

    static QString versionRequestAddress(const QString &baseUrl);
    // Reads a reply body; a body that is not a JSON object leaves the state at -1.
    static VersionReply parseReply(const QByteArray &body);
    // Where a release may come from: https://, or http:// to this machine (a local
    // stand-in server). Local files, other schemes and addresses without a host are
    // refused.
    static bool downloadAddressAllowed(const QString &address);
    // A redirect (as a CDN answers) is followed to an allowed address, and never
    // from https:// down to http://.
    static bool redirectAllowed(const QUrl &from, const QUrl &to);
    static constexpr int kMaxRedirects = 5;
    // True when the reply offers a version code above ours with an address it may
    // be downloaded from; fills *offer then.
    static bool offersNewerVersion(const VersionReply &reply, CheckUpdateData *offer);
};
