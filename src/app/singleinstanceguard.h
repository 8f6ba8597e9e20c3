#pragma once
// One running program per user: a one-byte shared memory segment whose key file lies
// in the user's runtime folder, so another user's running copy is no obstacle. A
// segment left behind by a killed instance (or one whose system key happens to
// collide with ours) is released by attaching and detaching before creating our own.
#include <QSharedMemory>
#include <QString>

#include <memory>

class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &name = QStringLiteral("NuvikZovoz"));
    // True when this process now holds the guard.
    bool tryAcquire();
    // Lets a successor pass the guard (restart after an update).
    void release();
    bool isHeld() const { return m_memory && m_memory->isAttached(); }
    // The file the segment's system key is derived from.
    QString keyFile() const { return m_keyFile; }

private:
    // With a native key, one failed call leaves a QSharedMemory unable to set up its
    // next one ("unable to set key on lock"): every step gets a fresh object.
    QSharedMemory &freshMemory();

    QString m_keyFile;
    std::unique_ptr<QSharedMemory> m_memory;
};
