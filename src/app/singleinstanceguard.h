#pragma once
// One running program per user: a one-byte shared memory segment. A segment left
// behind by a killed instance (or one whose system key happens to collide with ours)
// is released by attaching and detaching before creating our own.
#include <QSharedMemory>
#include <QString>

class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &key = QStringLiteral("NuvikZovoz"));
    // True when this process now holds the guard.
    bool tryAcquire();
    // Lets a successor pass the guard (restart after an update).
    void release();
    bool isHeld() const { return m_memory.isAttached(); }

private:
    QSharedMemory m_memory;
};
