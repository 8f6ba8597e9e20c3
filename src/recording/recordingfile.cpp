#include "recording/recordingfile.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

QString RecordingFile::fileName(const QDateTime &moment)
{
    //: File name of a recording; %1 is the moment it started (yyyyMMdd-hhmmss)
    return QCoreApplication::translate("RecordingFile", "Nuvik展台录制-%1.webm")
        .arg(moment.toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

QStringList RecordingFile::candidateFolders(const QString &videosDir, const QString &appDir)
{
    QStringList folders;
    if (!videosDir.isEmpty())
        folders << videosDir;
    if (!appDir.isEmpty())
        folders << QStringLiteral("%1/Export/Videos").arg(appDir);
    return folders;
}

static bool usableFolder(const QString &path)
{
    // A folder that exists but refuses writing is as useless as a missing one.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

QString RecordingFile::chooseFolder(const QStringList &candidates, QString *attempted)
{
    for (const QString &folder : candidates) {
        if (attempted)
            *attempted = folder;
        if (usableFolder(folder))
            return QDir::cleanPath(folder);
    }
    return QString();
}

QString RecordingFile::freePath(const QString &folder, const QDateTime &moment)
{
    const QString name = fileName(moment);
    QString path = QDir(folder).filePath(name);
    const QString stem = name.left(name.size() - int(qstrlen(".webm")));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(temporaryPath(path)); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.webm").arg(stem).arg(n));
    return path;
}

QString RecordingFile::temporaryPath(const QString &finalPath)
{
    return finalPath + QStringLiteral(".part");
}
