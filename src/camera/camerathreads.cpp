/*
 * Keeps a locked list of threads, each with callbacks to stop it or give it up, and empties the
 * program of them through an exit handler. add files a thread and arms the handler; stopAtExit
 * then raises g_ending, runs stopAll and raises g_exitWaitOver. Threads learn of these stages
 * through processEnding and parkIfLeftBehind.
 */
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
    // Runs backwards so that a removal does not shift entries still to be visited.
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
    // The handler may be registered many times; the exchange in stopAtExit lets only the first run
    // do the work.
    if (!g_exitStopDone.load())
        std::atexit(&CameraThreads::stopAtExit);
}

// Whoever lets a thread go takes it out of the registry before deleting its
// worker, so a worker is asked (under the lock) only while it is registered.
bool CameraThreads::stopAll(int limitMs)
{
    QList<QThread *> threads;
    {
        QMutexLocker locker(&registryMutex());
        for (const Entry &entry : qAsConst(registry()))
            threads.append(entry.thread);
    }
    // Looks the thread up afresh each time and returns false once it has been removed, after which
    // its pointer is not used again. The callbacks run with the non-recursive mutex held, so they
    // must not call add, remove or count.
    const auto ask = [](QThread *thread, bool abandon) {
        QMutexLocker locker(&registryMutex());
        for (const Entry &entry : qAsConst(registry())) {
            if (entry.thread != thread)
                continue;
            if (!abandon)
                entry.stop();
            else if (entry.abandon)
                entry.abandon();
            return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    bool allEnded = true;
    for (QThread *thread : qAsConst(threads)) {
        // Renewed while waiting: a stop made before the worker's loop has begun
        // would be overwritten when the loop starts.
        bool registered = true;
        // The limit is shared: with 3000 ms, a first thread that takes 2900 leaves 100 for the
        // rest. Once it is used up, each further thread still gets one request and a wait of 20
        // ms.
        do {
            registered = ask(thread, false);
            if (registered)
                thread->quit();
        } while (registered && !thread->wait(20) && waited.elapsed() < limitMs);
        // A thread removed between the two checks makes ask return false and does not count as
        // left behind.
        if (registered && thread->isRunning() && ask(thread, true))
            allEnded = false;
    }
    return allEnded;
}

void CameraThreads::stopAtExit()
{
    if (g_exitStopDone.exchange(true))
        return;
    // Raised before the stop so that workers can see the ending while they are being waited for.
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
