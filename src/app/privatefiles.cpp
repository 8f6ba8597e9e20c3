/*
 * Makes, checks and opens files and folders while looking at the entry itself, not at a link's
 * target. The checks by path share one lstat() helper; the functions that open a file test the
 * descriptor they hold, so the file tested is the file used even if the path is replaced
 * meanwhile.
 */
#include "app/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {
namespace {
bool entryStat(const QString &path, struct stat *info)
{
    // A missing entry makes lstat() fail, so the checks built on this answer false for it.
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}
} // namespace

bool isPlainFolder(const QString &path)
{
    struct stat info;
    return entryStat(path, &info) && S_ISDIR(info.st_mode);
}

bool isPlainFile(const QString &path)
{
    struct stat info;
    return entryStat(path, &info) && S_ISREG(info.st_mode);
}

bool isLink(const QString &path)
{
    struct stat info;
    return entryStat(path, &info) && S_ISLNK(info.st_mode);
}

bool makeFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Passing 0700 here means a new folder never has wider rights, not even briefly.
    if (::mkdir(name.constData(), 0700) != 0) {
        if (errno == ENOENT) {
            const QString parent = QFileInfo(path).absolutePath();
            // The second mkdir() also fails if another process made the folder in between; a plain
            // folder is then accepted once chmod() succeeds.
            if (!QDir().mkpath(parent) || ::mkdir(name.constData(), 0700) != 0)
                return isPlainFolder(path) && ::chmod(name.constData(), 0700) == 0;
            return true;
        }
        // An existing folder (never a link to one) is narrowed.
        if (!isPlainFolder(path))
            return false;
        struct stat info;
        // The mask 07777 includes the setuid, setgid and sticky bits, so a folder with 02700 is
        // reset too.
        return entryStat(path, &info) && ((info.st_mode & 07777) == 0700 || ::chmod(name.constData(), 0700) == 0);
    }
    return true;
}

bool makeFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC an existing file keeps its content. The mode 0600 counts only for a new
    // file, hence the fchmod() below.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info;
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && ((info.st_mode & 07777) == 0600 || ::fchmod(fd, 0600) == 0);
    ::close(fd);
    return ok;
}

bool restrict(QFileDevice &file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool openNoFollow(QFile &file, const QString &path, bool writable)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // Back to blocking reads: O_NONBLOCK only kept a planted FIFO from stalling the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const QIODevice::OpenMode mode = writable ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
} // namespace PrivateFiles
