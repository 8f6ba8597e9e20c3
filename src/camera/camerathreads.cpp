#include "camera/camerathreads.h"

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
    std::function<void()> stop;
    std::function<void()> abandon;
};

// Trivially destructible: they are read while the program ends.
std::atomic_bool g_ending{false};
std::atomic_bool g_exitWaitOver{false};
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

void CameraThreads::add(QThread *thread, std::function<void()> stop, std::function<void()> abandon)
{
    {
        QMutexLocker locker(&registryMutex());
        registry().append(Entry{thread, std::move(stop), std::move(abandon)});
    }
    armExitStop();
}

void CameraThreads::add(QThread *thread, GetCameraFrameWorker *worker)
{
    add(thread, [worker] {
        if (!worker->isAbandoned())
            worker->stopRunning();
    }, [worker] { worker->abandon(); });
}

void CameraThreads::remove(QThread *thread)
{
    QMutexLocker locker(&registryMutex());
    for (int i = registry().size() - 1; i >= 0; --i) {
        if (registry().at(i).thread == thread)
            registry().removeAt(i);
    }
}

int CameraThreads::count()
{
    QMutexLocker locker(&registryMutex());
    return int(registry().size());
}

void CameraThreads::armExitStop()
{
    if (!g_exitStopDone.load())
        std::atexit(&CameraThreads::stopAtExit);
}

bool CameraThreads::stopAll(int limitMs)
{
    QList<Entry> entries;
    {
        QMutexLocker locker(&registryMutex());
        entries = registry();
    }
    QElapsedTimer waited;
    waited.start();
    bool allEnded = true;
    for (const Entry &entry : qAsConst(entries)) {
        // Renewed while waiting: a stop made before the worker's loop has begun
        // would be overwritten when the loop starts.
        do {
            entry.stop();
            entry.thread->quit();
        } while (!entry.thread->wait(20) && waited.elapsed() < limitMs);
        if (entry.thread->isRunning()) {
            if (entry.abandon)
                entry.abandon();
            allEnded = false;
        }
    }
    return allEnded;
}

void CameraThreads::stopAtExit()
{
    if (g_exitStopDone.exchange(true))
        return;
    g_ending = true;
    stopAll(exitWaitMs);
    g_exitWaitOver = true;
}

bool CameraThreads::processEnding()
{
    return g_ending.load();
}

bool CameraThreads::leftBehindAtExit()
{
    return g_exitWaitOver.load();
}

void CameraThreads::parkIfLeftBehind()
{
    if (leftBehindAtExit())
        parkForever();
}

void CameraThreads::parkForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
