#include "app/singleinstanceguard.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : m_memory(key)
{
}

bool SingleInstanceGuard::tryAcquire()
{
    if (m_memory.attach(QSharedMemory::ReadWrite))
        m_memory.detach();
    return m_memory.create(1, QSharedMemory::ReadWrite);
}

void SingleInstanceGuard::release()
{
    if (m_memory.isAttached())
        m_memory.detach();
}
