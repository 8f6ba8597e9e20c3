#include "gallery/exportfolder.h"

#include <QDir>
#include <QFileInfo>

QString ExportFolder::folderName(const QDateTime &moment)
{
    return QString("Nuvik展台图片导出-%1").arg(moment.toString("yyyyMMdd-hhmmss"));
}

QString ExportFolder::folderBelow(const QString &baseDir, const QDateTime &moment)
{
    const QString pictures = QString("%1/Export/Pictures").arg(baseDir);
    return QString("%1/Nuvik展台图片导出-%2").arg(pictures, moment.toString("yyyyMMdd-hhmmss"));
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
