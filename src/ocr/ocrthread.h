#pragma once
// Owns the worker thread and the recognition worker of one overlay, and keeps the
// lines of the last run once the thread has finished.
#include <QObject>
#include <QPixmap>
#include <QStringList>

class QThread;
class OCR_Worker;

class OcrThread : public QObject
{
    Q_OBJECT
public:
    explicit OcrThread(QObject *parent = nullptr);
    // The thread has finished by now (the overlay is deleted only then); should
    // it still run, the destructor waits for it rather than pull it down.
    ~OcrThread() override;

    OCR_Worker *worker() const { return m_worker; }
    QThread *workerThread() const { return m_thread; }
    bool isRunning() const;
    bool hasStarted() const { return m_started; }

    QStringList resultList() const { return m_resultList; }
    void clearResultList();
    // Hands the picture to the worker and starts the thread (once).
    void start(const QPixmap &pixmap);

public slots:
    void onThreadFinished();

signals:
    void workFinished();

private:
    QThread *m_thread = nullptr;
    OCR_Worker *m_worker = nullptr;
    QStringList m_resultList;
    bool m_started = false;
};
