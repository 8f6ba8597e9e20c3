#pragma once
// Keeps a recording from filling the disk: it may start and go on only while the
// file system of its folder keeps the reserve free. How much is free is asked
// through a replaceable function, so tests can shrink the disk.
#include <QString>
#include <functional>

class DiskSpaceGuard
{
public:
    static constexpr qint64 kReserveBytes = 200LL * 1024 * 1024;
    // A recording needs room for a few seconds before it is worth starting.
    static constexpr qint64 kStartHeadroomBytes = 8LL * 1024 * 1024;
    using FreeSpace = std::function<qint64(const QString &folder)>;

    explicit DiskSpaceGuard(QString folder = QString(), FreeSpace freeSpace = FreeSpace(),
                            qint64 reserveBytes = kReserveBytes);

    bool enoughToStart() const;
    bool enoughToContinue() const;
    qint64 freeBytes() const;
    QString folder() const { return m_folder; }

    // Bytes available to this user on the file system holding folder; -1 unknown.
    static qint64 systemFreeSpace(const QString &folder);

private:
    QString m_folder;
    FreeSpace m_freeSpace;
    qint64 m_reserve;
};
