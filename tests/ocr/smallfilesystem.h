/*
 * Mounts a size-limited tmpfs on a temporary directory in the constructor and unmounts it in the
 * destructor. Ask isMounted() first: after a failed mount path() and filePath() still name an
 * ordinary directory without the size limit, and whyNot() holds the reason.
 */
#pragma once
// A tiny file system of its own (a tmpfs mount) for the cases of a full disk.
// Mounting needs root; elsewhere the test using it is skipped with the reason.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kilobytes)
    {
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("a full disk needs a tmpfs mount, which needs root");
            return;
        }
        QProcess mount;
        // The limit is in KiB: 64 becomes "size=64k,mode=0755".
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k,mode=0755").arg(kilobytes),
                                              QStringLiteral("zovoz-test"), m_dir.path()});
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0) {
            m_whyNot = QStringLiteral("tmpfs could not be mounted here: ")
                       + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        // Runs before m_dir is destroyed, so the directory is no mount point when QTemporaryDir
        // removes it. The lazy -l detaches it even while a file there is still open.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};
