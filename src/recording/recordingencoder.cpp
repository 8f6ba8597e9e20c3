/*
 * Passes frames and sound from the calling thread to one worker thread through a queue guarded by
 * a mutex, then turns the temporary file into the one that is kept. start() resets the shared
 * state and launches run(); addPicture(), repeatPicture() and addSamples() append jobs, which
 * run() takes in order; finish() closes the intake and lets run() drain the queue. The worker then
 * settles the file through keepFile() and posts the outcome back to deliver(). The state sits in a
 * shared block, so the worker can outlive the object.
 */
#include "recording/recordingencoder.h"

#include "app/logging.h"
#include "recording/recordingfile.h"
#include "recording/recordingrescue.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
// A disk that hangs on the last write must not keep the program from quitting.
constexpr int kDestructorWaitMs = 15000;

struct Job
{
    enum Kind { Picture, Repeat, Sound } kind;
    QImage picture;
    qint64 frameIndex = 0;
    QByteArray samples;
    // Repeats of the last picture: frames frameIndex … frameIndex + count - 1.
    qint64 count = 1;
};
} // namespace

// Everything the two threads exchange. The encoder object and the worker hold a shared_ptr each,
// so a worker that was detached still has valid state after the object is gone.
struct RecordingEncoder::Shared
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<Job> queue;
    int queuedPictures = 0;
    int queuedRepeats = 0;
    int dropped = 0;
    bool accepting = false;
    bool finishing = false;
    bool running = false;
    bool reported = false;
    // Cleared (under the mutex) when the encoder object goes away first.
    RecordingEncoder *owner = nullptr;
    QString finalPath;
    WebmWriter::Settings settings;
    DiskSpaceGuard guard;
    std::thread thread;
};

RecordingEncoder::RecordingEncoder(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
}

RecordingEncoder::~RecordingEncoder()
{
    finish();
    const bool ended = waitForFinished(kDestructorWaitMs);
    // The worker posts its outcome under this same mutex, so once owner is cleared no new call can
    // be aimed at the dying object.
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->owner = nullptr;
    if (!m_shared->thread.joinable())
        return;
    if (ended) {
        // A std::thread that is still joinable when destroyed ends the program, hence the join
        // here or the detach below.
        lock.unlock();
        m_shared->thread.join();
    } else {
        qCWarning(lcRecording) << "the encoder did not finish; leaving it behind";
        m_shared->thread.detach();
    }
}

void RecordingEncoder::start(const QString &finalPath, const WebmWriter::Settings &settings,
                             const DiskSpaceGuard &guard)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (m_shared->running)
        return;
    // A worker that has ended stays joinable until it is joined, and assigning a new thread over
    // it would terminate the program.
    if (m_shared->thread.joinable()) {
        lock.unlock();
        m_shared->thread.join();
        lock.lock();
    }
    m_shared->queue.clear();
    m_shared->queuedPictures = 0;
    m_shared->queuedRepeats = 0;
    m_shared->dropped = 0;
    m_shared->accepting = true;
    // finish() leaves this set; without the reset the new worker would stop at the first empty
    // queue.
    m_shared->finishing = false;
    m_shared->running = true;
    m_shared->reported = false;
    m_shared->owner = this;
    m_shared->finalPath = finalPath;
    m_shared->settings = settings;
    m_shared->guard = guard;
    m_shared->thread = std::thread(&RecordingEncoder::run, m_shared);
}

bool RecordingEncoder::addPicture(const QImage &picture, qint64 frameIndex)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Only pictures count towards the limit: with 10 waiting the next one is refused, while
    // repeats and sound still get in.
    if (!m_shared->accepting || m_shared->queuedPictures >= kMaxQueuedPictures) {
        ++m_shared->dropped;
        return false;
    }
    m_shared->queue.push_back(Job{Job::Picture, picture, frameIndex, {}, 1});
    ++m_shared->queuedPictures;
    m_shared->wake.notify_one();
    return true;
}

bool RecordingEncoder::repeatPicture(qint64 frameIndex)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->accepting) {
        ++m_shared->dropped;
        return false;
    }
    // Runs of repeats share one job: however far the encoder falls behind, no frame
    // of the clock is lost and the queue holds no pictures for them.
    std::deque<Job> &queue = m_shared->queue;
    // Only the last job can grow: after frames 7, 8 and 9 it holds frameIndex 7 and count 3, so
    // frame 10 extends it, while frame 11 would start a new job. Sound queued in between also ends
    // the run, which keeps the queue in order.
    if (!queue.empty() && queue.back().kind == Job::Repeat
        && queue.back().frameIndex + queue.back().count == frameIndex)
        ++queue.back().count;
    else
        queue.push_back(Job{Job::Repeat, QImage(), frameIndex, {}, 1});
    ++m_shared->queuedRepeats;
    m_shared->wake.notify_one();
    return true;
}

void RecordingEncoder::addSamples(const QByteArray &pcm)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->accepting || pcm.isEmpty())
        return;
    m_shared->queue.push_back(Job{Job::Sound, QImage(), 0, pcm, 0});
    m_shared->wake.notify_one();
}

void RecordingEncoder::finish()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->accepting = false;
    m_shared->finishing = true;
    m_shared->wake.notify_one();
}

bool RecordingEncoder::waitForFinished(int limitMs)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // True at once when no worker runs, also before the first start(). The outcome has only been
    // posted by then; the signal follows when the owner's event loop runs.
    return m_shared->done.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return !m_shared->running; });
}

bool RecordingEncoder::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->running;
}

int RecordingEncoder::queuedFrames() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->queuedPictures + m_shared->queuedRepeats;
}

void RecordingEncoder::deliver(bool ok, const QString &path, const QString &error, bool diskFull)
{
    emit finished(ok, path, error, diskFull);
}

// A complete file takes its final name and the user's usual permissions. A file
// cut short by a failure is rescued into a playable one with its duration; when even
// that cannot be written (a full disk) the temporary stays for the next start.
static QString keepFile(const QString &temporary, const QString &finalPath, bool complete)
{
    if (!QFileInfo::exists(temporary))
        return QString();
    if (!complete) {
        const RecordingRescue::Result rescued = RecordingRescue::rescue(temporary);
        if (rescued.outcome == RecordingRescue::Outcome::NotRescued)
            return temporary;
        return rescued.finalPath;
    }
    // QFile::rename() does not overwrite, so a file that took the name meanwhile survives and the
    // recording stays under its temporary name.
    if (!QFile::rename(temporary, finalPath)) {
        qCWarning(lcRecording) << "cannot rename the recording to" << finalPath;
        return temporary;
    }
    RecordingFile::followUserUmask(finalPath);
    return finalPath;
}

void RecordingEncoder::run(std::shared_ptr<Shared> shared)
{
    QString finalPath;
    WebmWriter::Settings settings;
    DiskSpaceGuard guard;
    {
        // Copies of its own let the worker encode and write without holding the mutex.
        std::lock_guard<std::mutex> lock(shared->mutex);
        finalPath = shared->finalPath;
        settings = shared->settings;
        guard = shared->guard;
    }
    const QString temporary = RecordingFile::temporaryPath(finalPath);
    // Private while it is written; locked so that a rescue of leftovers (another
    // window of the program starting) leaves it alone.
    const int inUse = RecordingFile::createPrivate(temporary) ? RecordingRescue::lockInUse(temporary) : -1;
    WebmWriter writer;
    bool ok = writer.open(temporary, settings);
    bool diskFull = false;
    int framesSinceCheck = 0;
    while (ok) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wake.wait(lock, [&] { return !shared->queue.empty() || shared->finishing; });
            // An empty queue here means finish() was called; jobs queued before it have been
            // written by now.
            if (shared->queue.empty())
                break;
            job = std::move(shared->queue.front());
            shared->queue.pop_front();
            if (job.kind == Job::Picture)
                --shared->queuedPictures;
            else if (job.kind == Job::Repeat)
                shared->queuedRepeats -= int(job.count);
        }
        switch (job.kind) {
        case Job::Picture:
            ok = writer.writeVideo(job.picture, job.frameIndex);
            break;
        case Job::Repeat:
            for (qint64 i = 0; ok && i < job.count; ++i)
                ok = writer.repeatVideo(job.frameIndex + i);
            break;
        case Job::Sound:
            // Two bytes make one sample, so 960 bytes give 480.
            ok = writer.writeAudio(reinterpret_cast<const qint16 *>(job.samples.constData()),
                                   int(job.samples.size() / int(sizeof(qint16))));
            // Goes straight to the loop's condition: sound does not advance the disk check, but a
            // failed write still ends the loop.
            continue;
        }
        // At 25 frames per second a repeat job of 60 frames leads to one check, not two, and the
        // count starts again from 0.
        framesSinceCheck += job.kind == Job::Repeat ? int(job.count) : 1;
        if (ok && framesSinceCheck >= settings.framesPerSecond) {
            framesSinceCheck = 0;
            if (!guard.enoughToContinue()) {
                // ok stays true, so the file is completed and renamed as usual; only the jobs
                // still queued are given up.
                diskFull = true;
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->accepting = false;
                shared->queue.clear();
                shared->queuedPictures = 0;
                shared->queuedRepeats = 0;
                break;
            }
        }
    }
    QString error;
    if (ok) {
        ok = writer.finish();
    } else {
        writer.abandon();
    }
    if (!ok) {
        error = writer.errorString();
        qCWarning(lcRecording) << "recording failed:" << error;
        // A disk that filled at once fails a write before the guard's next look.
        diskFull = diskFull || writer.diskFull() || !guard.enoughToContinue();
    }
    // keepFile() may call rescue(), which locks the file through a second handle; a lock still
    // held here would make it report the file as in use.
    RecordingRescue::unlock(inUse);
    const QString kept = keepFile(temporary, finalPath, ok);
    std::lock_guard<std::mutex> lock(shared->mutex);
    qCDebug(lcRecording) << "recording ended" << kept << "frames" << writer.videoFramesWritten() << "pictures not taken"
                         << shared->dropped;
    shared->accepting = false;
    shared->queue.clear();
    shared->queuedPictures = 0;
    shared->queuedRepeats = 0;
    shared->running = false;
    if (shared->owner && !shared->reported) {
        shared->reported = true;
        RecordingEncoder *target = shared->owner;
        // Queued to the owner's thread. Qt discards the call if the owner is destroyed before it
        // runs, so the captured pointer is not used after that.
        QMetaObject::invokeMethod(
            target, [target, ok, kept, error, diskFull] { target->deliver(ok, kept, error, diskFull); },
            Qt::QueuedConnection);
    }
    // Comes after the outcome is posted, so a waiter that wakes finds it already in the owner's
    // event queue.
    shared->done.notify_all();
}
