#include "app/singleinstanceguard.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : m_memory(key)
{
}

bool SingleInstanceGuard::tryAcquire()
{
    // The segment's system key comes from ftok() on a key file, which keeps only the
    // low bits of the inode number: a fresh key file can land on a segment that some
    // killed process left behind. Attaching and detaching removes a segment nobody
    // holds, so a stale one is cleared and the next try gets through; a live holder
    // keeps its segment and every try fails.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_memory.attach(QSharedMemory::ReadWrite))
            m_memory.detach();
        if (m_memory.create(1, QSharedMemory::ReadWrite))
            return true;
        if (m_memory.error() != QSharedMemory::AlreadyExists)
            return false;
    }
    return false;
}

void SingleInstanceGuard::release()
{
    if (m_memory.isAttached())
        m_memory.detach();
}
