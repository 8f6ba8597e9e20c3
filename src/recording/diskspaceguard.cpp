#include "recording/diskspaceguard.h"

#include <QStorageInfo>

DiskSpaceGuard::DiskSpaceGuard(QString folder, FreeSpace freeSpace, qint64 reserveBytes)
    : m_folder(std::move(folder))
    , m_freeSpace(freeSpace ? std::move(freeSpace) : FreeSpace(&DiskSpaceGuard::systemFreeSpace))
    , m_reserve(reserveBytes)
{
}

qint64 DiskSpaceGuard::freeBytes() const
{
    return m_freeSpace(m_folder);
}

// A file system that cannot tell its free space is not held against the user:
// writing errors still end the recording cleanly.
bool DiskSpaceGuard::enoughToStart() const
{
    const qint64 free = freeBytes();
    return free < 0 || free >= m_reserve + kStartHeadroomBytes;
}

bool DiskSpaceGuard::enoughToContinue() const
{
    const qint64 free = freeBytes();
    return free < 0 || free >= m_reserve;
}

qint64 DiskSpaceGuard::systemFreeSpace(const QString &folder)
{
    QStorageInfo storage(folder);
    storage.refresh();
    return storage.isValid() ? storage.bytesAvailable() : -1;
}
