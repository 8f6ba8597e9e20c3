/*
 * Turns each queued picture into a numbered PNG: load, draw the ink, turn, enlarge camera sizes,
 * write. startWorker() blocks its calling thread while pool threads claim pictures through the
 * shared counter m_next and run exportOne(). Results gather under m_progressLock, and
 * workFinished() comes only after the last encoder has ended, so the list of keys is complete by
 * then.
 */
#include "gallery/exportfileworker.h"

#include "app/logging.h"
#include "gallery/picturestore.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

QImage ExportPicture::load() const
{
    if (!image.isNull() || file.isEmpty())
        return image;
    QImageReader reader(file);
    // The orientation tag in the file is ignored; only angle decides the turn.
    reader.setAutoTransform(false);
    return reader.read();
}

ExportFileWorker::ExportFileWorker(const QString &folderPath, const QList<ExportPicture> &pictures)
    : QObject(nullptr), m_folderPath(folderPath), m_pictures(pictures),
      m_maxThreads(qMax(1, QThread::idealThreadCount()))
{
}

QString ExportFileWorker::fileNameFor(const QString &folderPath, int number)
{
    //: File name of the exported page number %1
    return folderPath + QLatin1Char('/') + tr("第%1页.png").arg(number);
}

QImage ExportFileWorker::preparedForSaving(const QImage &picture)
{
    // Both sizes are 4:3, so each side grows by 16/15 and the result is exactly 4096x3072.
    if (picture.size() == QSize(3840, 2880))
        return picture.scaled(QSize(4096, 3072), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (picture.size() == QSize(2880, 3840))
        return picture.scaled(QSize(3072, 4096), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QImage ExportFileWorker::turned(const QImage &picture, int angle)
{
    if (angle % 360 == 0)
        return picture;
    return picture.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
}

bool ExportFileWorker::writePicture(const QImage &picture, const QString &fileName)
{
    return PictureStore::writePng(preparedForSaving(picture), fileName, kExportCompression);
}

QList<quint64> ExportFileWorker::writtenKeys() const
{
    QMutexLocker lock(&m_progressLock);
    return m_writtenKeys;
}

void ExportFileWorker::exportOne(int index)
{
    const ExportPicture &picture = m_pictures.at(index);
    const QString fileName = fileNameFor(m_folderPath, index + 1);
    QImage image = picture.load();
    picture.ink.drawOnto(&image);
    const bool ok = writePicture(turned(image, picture.angle), fileName);
    if (!ok)
        qCWarning(lcGallery) << "could not write" << fileName;
    // Held across the emit as well, so counts go out as 1, 2, 3. The mutex is not recursive: a
    // directly connected slot must not call writtenKeys().
    QMutexLocker lock(&m_progressLock);
    (ok ? m_written : m_failed).fetch_add(1);
    if (ok)
        m_writtenKeys << picture.key;
    emit progressChanged(++m_handled);
}

// Each encoder takes the next picture until none is left or the export is stopped;
// the file names follow the pictures' order whatever order they finish in.
void ExportFileWorker::startWorker()
{
    m_running.store(true);
    const int total = m_pictures.size();
    QThreadPool pool;
    // Three pictures on eight cores start three encoders; an empty list starts one, which finds 0
    // >= 0 and ends.
    pool.setMaxThreadCount(qMin(m_maxThreads, qMax(1, total)));
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        pool.start(QRunnable::create([this, total] {
            while (!m_stopRequested.load()) {
                // The atomic step gives each index to one encoder. m_next is not set back, so an
                // object serves a single run.
                const int index = m_next.fetch_add(1);
                if (index >= total)
                    break;
                exportOne(index);
            }
        }));
    }
    pool.waitForDone();
    m_running.store(false);
    emit workFinished();
}
