#include "gallery/exportfileworker.h"

#include "app/logging.h"

#include <QTransform>

ExportFileWorker::ExportFileWorker(const QString &folderPath, QList<QPixmap> *pictures, const QList<int> &angles)
    : QObject(nullptr), m_folderPath(folderPath), m_pictures(pictures), m_angles(angles)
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

QImage ExportFileWorker::turned(const QImage &picture, int angle)
{
    if (angle % 360 == 0)
        return picture;
    return picture.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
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
        const int angle = i - 1 < m_angles.size() ? m_angles.at(i - 1) : 0;
        if (writePicture(turned(m_pictures->at(i - 1).toImage(), angle), fileName)) {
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
