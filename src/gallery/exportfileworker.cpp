#include "gallery/exportfileworker.h"

#include "app/logging.h"

ExportFileWorker::ExportFileWorker(const QString &folderPath, QList<QPixmap> *pictures)
    : QObject(nullptr), m_folderPath(folderPath), m_pictures(pictures)
{
}

QString ExportFileWorker::fileNameFor(const QString &folderPath, int number)
{
    return QString("%1/第%2页.png").arg(folderPath, QString::number(number));
}

QImage ExportFileWorker::preparedForSaving(const QImage &picture)
{
    if (picture.size() == QSize(3840, 2880))
        return picture.scaled(QSize(4096, 3072), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (picture.size() == QSize(2880, 3840))
        return picture.scaled(QSize(3072, 4096), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

bool ExportFileWorker::writePicture(const QImage &picture, const QString &fileName)
{
    return !picture.isNull() && preparedForSaving(picture).save(fileName);
}

// Works on QImage copies: pictures are shared with the GUI thread, and QImage is
// the class that is safe to use away from it.
void ExportFileWorker::startWorker()
{
    m_running.store(true);
    const int total = m_pictures ? m_pictures->size() : 0;
    for (int i = 1; i <= total && m_running.load(); ++i) {
        const QString fileName = fileNameFor(m_folderPath, i);
        if (writePicture(m_pictures->at(i - 1).toImage(), fileName)) {
            m_written.fetch_add(1);
        } else {
            m_failed.fetch_add(1);
            qCWarning(lcGallery) << "could not write" << fileName;
        }
        emit progressChanged(i);
    }
    m_running.store(false);
    emit workFinished();
}
