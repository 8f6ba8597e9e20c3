#include "app/singleinstanceguard.h"

#include "app/runtimedir.h"

// A key file in the shared temporary folder would be one file for every user of the
// computer: one user's running copy would keep all others out.
SingleInstanceGuard::SingleInstanceGuard(const QString &name)
    : m_keyFile(perUserRuntimePath(name + QStringLiteral(".instance")))
{
}

QSharedMemory &SingleInstanceGuard::freshMemory()
{
    m_memory = std::make_unique<QSharedMemory>();
    m_memory->setNativeKey(m_keyFile);
    return *m_memory;
}

bool SingleInstanceGuard::tryAcquire()
{
    // The segment's system key comes from ftok() on a key file, which keeps only the
    // low bits of the inode number: a fresh key file can land on a segment that some
    // killed process left behind. Attaching and detaching removes a segment nobody
    // holds, so a stale one is cleared and the next try gets through; a live holder
    // keeps its segment and every try fails.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QSharedMemory &probe = freshMemory();
        if (probe.attach(QSharedMemory::ReadWrite))
            probe.detach();
        QSharedMemory &own = freshMemory();
        if (own.create(1, QSharedMemory::ReadWrite))
            return true;
        if (own.error() != QSharedMemory::AlreadyExists)
            return false;
    }
    return false;
}

void SingleInstanceGuard::release()
{
    if (isHeld())
        m_memory->detach();
}
