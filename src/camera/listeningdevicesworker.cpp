#include "camera/listeningdevicesworker.h"

#include "app/logging.h"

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
        m_keepRunning = !m_stopBeforeStart;
        m_stopBeforeStart = false;
    }
    do {
        pollOnce();
    } while (m_keepRunning);
    m_running = false;
}

void ListeningDevicesWorker::stopWorker()
{
    QMutexLocker locker(&m_sleepMutex);
    m_keepRunning = false;
    QThread *own = thread();
    if (!m_running && own && own->isRunning() && own != QThread::currentThread())
        m_stopBeforeStart = true;
    m_wakeUp.wakeAll(); // cuts the current sleep short
}

void ListeningDevicesWorker::forgetStopOnThreadFinish()
{
    QThread *own = thread();
    if (!own || own == m_watchedThread)
        return;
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

int ListeningDevicesWorker::recordedCount() const
{
    QMutexLocker locker(&m_listMutex);
    return m_descriptions.size();
}

void ListeningDevicesWorker::pollOnce()
{
    std::unique_ptr<CameraListSource> fromEnvironment;
    CameraListSource *source = m_source.get();
    if (!source) {
        fromEnvironment = CameraListSource::createForEnvironment();
        source = fromEnvironment.get();
    }
    const QList<CameraListSource::Camera> cameras = source->availableCameras();
    if (cameras.size() == recordedCount()) {
        sleepBetweenPolls();
        return;
    }
    rebuild(*source, cameras);
}

void ListeningDevicesWorker::rebuild(CameraListSource &source, const QList<CameraListSource::Camera> &cameras)
{
    QStringList descriptions;
    QStringList deviceNames;
    QStringList ids;
    for (const CameraListSource::Camera &camera : cameras) {
        descriptions.append(camera.description);
        deviceNames.append(camera.deviceName);
        ids.append(source.usbId(camera.deviceName));
    }
    {
        QMutexLocker locker(&m_listMutex);
        m_descriptions = descriptions;
        m_deviceNames = deviceNames;
        m_ids = ids;
    }
    qCDebug(lcCamera) << "cameras:" << deviceNames << ids;
    emit deviceNumChanged();
}

void ListeningDevicesWorker::sleepBetweenPolls()
{
    QMutexLocker locker(&m_sleepMutex);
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
    return m_ids.indexOf(id);
}
