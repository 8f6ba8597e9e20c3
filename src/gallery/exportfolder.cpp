#include "gallery/exportfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

QString ExportFolder::folderName(const QDateTime &moment)
{
    //: Folder of one picture export; %1 is the moment it started (yyyyMMdd-hhmmss)
    return QCoreApplication::translate("ExportFolder", "Nuvik展台图片导出-%1").arg(moment.toString("yyyyMMdd-hhmmss"));
}

QString ExportFolder::folderBelow(const QString &baseDir, const QDateTime &moment)
{
    const QString pictures = QString("%1/Export/Pictures").arg(baseDir);
    return pictures + QLatin1Char('/') + folderName(moment);
}

static bool ensureFolder(const QString &path)
{
    // A folder that exists but refuses writing is as useless as a missing one.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

QString ExportFolder::create(const QString &appDir, const QString &picturesDir, const QDateTime &moment,
                             QStringList *failed)
{
    if (failed)
        failed->clear();
    for (const QString &base : {appDir, picturesDir}) {
        if (base.isEmpty())
            continue;
        const QString path = folderBelow(base, moment);
        if (ensureFolder(path))
            return path;
        if (failed)
            failed->append(path);
    }
    return QString();
}
