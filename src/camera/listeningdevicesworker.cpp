/*
 * Polls for cameras in a loop and compares each result with the lists recorded last. A difference
 * replaces all three lists and emits the signal; no difference leads to a sleep that stopWorker()
 * can cut short. Two mutexes split the state: m_listMutex guards the lists, which other threads
 * read as copies, and m_sleepMutex orders starting, stopping and sleeping.
 */
#include "camera/listeningdevicesworker.h"

#include "app/logging.h"
#include "camera/camerathreads.h"

#include <QMutexLocker>
#include <QThread>

ListeningDevicesWorker::ListeningDevicesWorker(QObject *parent)
    : QObject(parent)
{
}

ListeningDevicesWorker::~ListeningDevicesWorker() = default;

void ListeningDevicesWorker::setCameraListSource(std::unique_ptr<CameraListSource> source)
{
    m_source = std::move(source);
}

void ListeningDevicesWorker::startWorker()
{
    forgetStopOnThreadFinish();
    {
        QMutexLocker locker(&m_sleepMutex);
        m_running = true;
        // Under the same lock as stopWorker(): a stop lands either before this, carried in by
        // m_stopBeforeStart, or after it, clearing m_keepRunning. Even a run stopped in advance
        // polls once, since the loop tests at its end.
        m_keepRunning = !m_stopBeforeStart;
        m_stopBeforeStart = false;
    }
    do {
        pollOnce();
        CameraThreads::parkIfLeftBehind();
    } while (m_keepRunning);
    m_running = false;
}

void ListeningDevicesWorker::stopWorker()
{
    QMutexLocker locker(&m_sleepMutex);
    m_keepRunning = false;
    QThread *own = thread();
    // Remembered only while the thread is running; a stop before the thread is started must not
    // end a later run.
    if (!m_running && own && own->isRunning() && own != QThread::currentThread())
        m_stopBeforeStart = true;
    m_wakeUp.wakeAll(); // cuts the current sleep short
}

void ListeningDevicesWorker::forgetStopOnThreadFinish()
{
    QThread *own = thread();
    if (!own || own == m_watchedThread)
        return;
    // One connection per thread, however many runs it makes. A stop that arrives after the loop
    // has ended but before the thread has finished also sets the flag, which would cut the next
    // run to one poll.
    m_watchedThread = own;
    connect(own, &QThread::finished, this, [this] {
        QMutexLocker locker(&m_sleepMutex);
        m_stopBeforeStart = false;
    }, Qt::DirectConnection);
}

bool ListeningDevicesWorker::isRunning() const
{
    return m_running;
}

bool ListeningDevicesWorker::sameAsRecorded(const DeviceLists &lists) const
{
    QMutexLocker locker(&m_listMutex);
    return lists.deviceNames == m_deviceNames && lists.ids == m_ids && lists.descriptions == m_descriptions;
}

void ListeningDevicesWorker::pollOnce()
{
    std::unique_ptr<CameraListSource> fromEnvironment;
    CameraListSource *source = m_source.get();
    if (!source) {
        fromEnvironment = CameraListSource::createForEnvironment();
        source = fromEnvironment.get();
    }
    // Not only their number: one camera swapped for another within a poll leaves
    // the count as it was.
    const DeviceLists lists = listsOf(*source, source->availableCameras());
    // The sleep is on this path only: after a change the next poll follows at once.
    if (sameAsRecorded(lists)) {
        sleepBetweenPolls();
        return;
    }
    rebuild(lists);
}

ListeningDevicesWorker::DeviceLists ListeningDevicesWorker::listsOf(CameraListSource &source,
                                                                    const QList<CameraListSource::Camera> &cameras)
{
    DeviceLists lists;
    for (const CameraListSource::Camera &camera : cameras) {
        lists.descriptions.append(camera.description);
        lists.deviceNames.append(camera.deviceName);
        lists.ids.append(source.usbId(camera.deviceName));
    }
    return lists;
}

void ListeningDevicesWorker::rebuild(const DeviceLists &lists)
{
    {
        QMutexLocker locker(&m_listMutex);
        m_descriptions = lists.descriptions;
        m_deviceNames = lists.deviceNames;
        m_ids = lists.ids;
    }
    qCDebug(lcCamera) << "cameras:" << lists.deviceNames << lists.ids;
    // Emitted with the lock released, because a directly connected slot that calls a getter would
    // lock the non-recursive m_listMutex again and hang.
    emit deviceNumChanged();
}

void ListeningDevicesWorker::sleepBetweenPolls()
{
    QMutexLocker locker(&m_sleepMutex);
    // Tested under the lock that stopWorker() holds while waking, so a stop cannot fall between
    // test and wait and be slept through.
    if (m_keepRunning)
        m_wakeUp.wait(&m_sleepMutex, pollIntervalMs);
}

ListeningDevicesWorker::DeviceLists ListeningDevicesWorker::getDeviceLists() const
{
    QMutexLocker locker(&m_listMutex);
    return DeviceLists{m_descriptions, m_deviceNames, m_ids};
}

QStringList ListeningDevicesWorker::getDevicesDescription() const
{
    QMutexLocker locker(&m_listMutex);
    return m_descriptions;
}

QStringList ListeningDevicesWorker::getDeviceNameList() const
{
    QMutexLocker locker(&m_listMutex);
    return m_deviceNames;
}

QStringList ListeningDevicesWorker::getDevicePidVidList() const
{
    QMutexLocker locker(&m_listMutex);
    return m_ids;
}

QString ListeningDevicesWorker::getDeviceName(int index) const
{
    QMutexLocker locker(&m_listMutex);
    if (index < 0 || index >= m_deviceNames.size())
        return QString();
    return m_deviceNames.at(index);
}

int ListeningDevicesWorker::pidVidIndex(const QString &first, const QString &second) const
{
    const QString id = QStringLiteral("%1%2").arg(first, second);
    QMutexLocker locker(&m_listMutex);
    // Gives -1 when absent and the first match when two cameras share an id; "0c45" and "6366"
    // search for "0c456366".
    return m_ids.indexOf(id);
}
