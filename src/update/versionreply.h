#pragma once
// The outcome of one version request: state -1 until a reply sets it; when the
// state is 1, data holds a CheckUpdateData.
#include <QString>
#include <QVariant>

struct VersionReply
{
    int state = -1;
    QString text;
    QVariant data;
};
