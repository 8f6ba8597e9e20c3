#include "recording/recordingfile.h"

#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool RecordingFile::createPrivate(const QString &path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
    if (handle < 0)
        return false;
    // An older file of that name keeps its mode through O_CREAT: make it private too.
    ::fchmod(handle, S_IRUSR | S_IWUSR);
    ::close(handle);
    return true;
}

// The umask is read from the kernel's view of the process: setting it to read it
// back would race with every thread creating files meanwhile.
static mode_t userUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

void RecordingFile::followUserUmask(const QString &path)
{
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~userUmask());
}
