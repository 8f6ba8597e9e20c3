/*
 * Keeps a mutex-guarded list of capture threads with their workers and stops them when the program
 * ends. Adding a thread also registers an exit handler, which marks the program as ending and then
 * runs the same time-limited stop that callers can ask for directly. A worker that outlasts the
 * limit is abandoned.
 */
#include "camera/capturethreads.h"

#include "camera/getcameraframeworker.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

struct Entry
{
    QThread *thread;
    GetCameraFrameWorker *worker;
};

// Trivially destructible: they are read while the program ends.
std::atomic_bool g_ending{false};
// Set by the first exit handler to run. Each arming registers another handler, and the later ones
// then return at once.
std::atomic_bool g_exitStopDone{false};

// Never destroyed, for the same reason.
QMutex &registryMutex()
{
    static QMutex *const mutex = new QMutex;
    return *mutex;
}

QList<Entry> &registry()
{
    static auto *const entries = new QList<Entry>;
    return *entries;
}

} // namespace

void CaptureThreads::add(QThread *thread, GetCameraFrameWorker *worker)
{
    {
        QMutexLocker locker(&registryMutex());
        registry().append(Entry{thread, worker});
    }
    armExitStop();
}

void CaptureThreads::remove(QThread *thread)
{
    QMutexLocker locker(&registryMutex());
    // Backwards, so that removing an entry does not shift one still to be looked at.
    for (int i = registry().size() - 1; i >= 0; --i) {
        if (registry().at(i).thread == thread)
            registry().removeAt(i);
    }
}

void CaptureThreads::armExitStop()
{
    if (!g_exitStopDone.load())
        std::atexit(&CaptureThreads::stopAtExit);
}

bool CaptureThreads::stopAll(int limitMs)
{
    QList<Entry> entries;
    {
        QMutexLocker locker(&registryMutex());
        // The waits below run on a copy: with the mutex held through them, add() and remove()
        // would block for as long as the stop takes.
        entries = registry();
    }
    // One clock for all threads: of 3000 ms, a first thread that takes 2900 leaves about 100 for
    // the rest. Once the limit is spent, a later thread still gets its stop and one wait of 20 ms.
    QElapsedTimer waited;
    waited.start();
    bool allEnded = true;
    for (const Entry &entry : qAsConst(entries)) {
        if (entry.worker->isAbandoned())
            continue;
        entry.worker->stopRunning();
        entry.thread->quit();
        while (!entry.thread->wait(20)) {
            entry.worker->stopRunning(); // a stop made before its run began is renewed
            entry.thread->quit();
            if (waited.elapsed() >= limitMs)
                break;
        }
        if (entry.thread->isRunning()) {
            entry.worker->abandon();
            allEnded = false;
        }
    }
    return allEnded;
}

void CaptureThreads::stopAtExit()
{
    if (g_exitStopDone.exchange(true))
        return;
    // Set before the waits, so that processEnding() already answers true to a read that returns
    // during them.
    g_ending = true;
    stopAll(exitWaitMs);
}

bool CaptureThreads::processEnding()
{
    return g_ending.load();
}

void CaptureThreads::parkForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
