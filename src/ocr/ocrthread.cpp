/*
 * Runs one recognition on a separate thread. start() leads to startWorker(), the worker's
 * workFinished stops the thread, and onThreadFinished() copies the lines before announcing them.
 */
#include "ocr/ocrthread.h"

#include "ocr/ocr_worker.h"

#include <QThread>

OcrThread::OcrThread(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(new OCR_Worker)
{
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &OCR_Worker::startWorker);
    connect(m_thread, &QThread::finished, this, &OcrThread::onThreadFinished);
    connect(m_worker, &OCR_Worker::workFinished, m_thread, &QThread::quit, Qt::DirectConnection);
}

OcrThread::~OcrThread()
{
    // Closing the window ends a recognition in progress rather than waiting it out.
    m_worker->cancel();
    if (m_thread->isRunning()) {
        // quit() takes effect only once the worker returns to the event loop, which is why
        // cancel() comes first.
        m_thread->quit();
        m_thread->wait();
    }
    delete m_thread;
    delete m_worker;
}

bool OcrThread::isRunning() const
{
    return m_thread->isRunning();
}

void OcrThread::clearResultList()
{
    m_resultList.clear();
    m_worker->clearResultList();
}

void OcrThread::start(const QPixmap &pixmap)
{
    if (m_started)
        return;
    m_started = true;
    m_worker->setPixmap(pixmap);
    m_thread->start(QThread::InheritPriority);
}

void OcrThread::onThreadFinished()
{
    m_resultList = m_worker->resultList();
    emit workFinished();
}
