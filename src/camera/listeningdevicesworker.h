#pragma once
// Keeps the list of attached cameras up to date on a thread of its own and
// announces every change of it: a camera plugged in or pulled out, or swapped for
// another (a device node, usb id or description that changed). The three lists (descriptions, device
// nodes, USB ids) are index-parallel and always replaced together, so that a
// reader on another thread sees three lists of one rebuild.
#include "camera/cameralistsource.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QThread;

class ListeningDevicesWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 300;

    explicit ListeningDevicesWorker(QObject *parent = nullptr);
    ~ListeningDevicesWorker() override;

    // Tests: where the cameras come from. Without one, every poll asks the
    // environment (simulated cameras when ZOVOZ_SIMULATED_CAMERAS is set).
    // Set only while the loop is not running.
    void setCameraListSource(std::unique_ptr<CameraListSource> source);

    void stopWorker();
    bool isRunning() const;

    // The three lists of one rebuild, taken under one lock. Three separate accessor
    // calls can straddle a rebuild that follows right after the signal; this cannot.
    struct DeviceLists
    {
        QStringList descriptions;
        QStringList deviceNames;
        QStringList ids;
    };
    DeviceLists getDeviceLists() const;

    QStringList getDevicesDescription() const;
    QStringList getDeviceNameList() const;
    QStringList getDevicePidVidList() const;
    QString getDeviceName(int index) const;
    int pidVidIndex(const QString &first, const QString &second) const;

public slots:
    void startWorker();

signals:
    void deviceNumChanged();

private:
    void pollOnce();
    static DeviceLists listsOf(CameraListSource &source, const QList<CameraListSource::Camera> &cameras);
    bool sameAsRecorded(const DeviceLists &lists) const;
    void rebuild(const DeviceLists &lists);
    void sleepBetweenPolls();

    std::unique_ptr<CameraListSource> m_source;
    mutable QMutex m_listMutex;
    QStringList m_descriptions;
    QStringList m_deviceNames;
    QStringList m_ids;
    void forgetStopOnThreadFinish();

    std::atomic_bool m_keepRunning{false};
    std::atomic_bool m_running{false};
    // A stop asked for after the thread was started but before startWorker() began
    // belongs to the run that is about to begin; dropped when the thread finishes.
    bool m_stopBeforeStart = false; // guarded by m_sleepMutex
    QThread *m_watchedThread = nullptr;
    QMutex m_sleepMutex;
    QWaitCondition m_wakeUp;
};
