#pragma once
// What the update server offers: the fields of the reply's "data" object.
#include <QMetaType>
#include <QString>

struct CheckUpdateData
{
    QString versionCode;
    QString downloadUrl;
    QString fileStyle;
    int fileSize = 0;
    bool isConstraint = false;
};
Q_DECLARE_METATYPE(CheckUpdateData)
