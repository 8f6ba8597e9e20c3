#pragma once
// Writes the pictures chosen for saving as "第N页.png" files on a thread of its own,
// each with its strokes drawn in at its own resolution when they were given,
// encoding several pictures at once (one per core), each through a temporary file
// that replaces the final name only when every byte reached the disk. Stopping
// takes effect before the next picture, also when asked before the work began.
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <atomic>

#include "canvas/strokepaths.h"

// One picture to export: in memory, or a file to read when its turn comes (so
// that only the pictures being encoded are in memory at once).
struct ExportPicture
{
    QImage image;
    QString file;
    int angle = 0;  // how far it is turned before it is written
    quint64 key = 0; // the gallery's key, reported back once written
    StrokePaths ink; // drawn in before turning; empty for a clean picture
    QImage load() const;
};

class ExportFileWorker : public QObject
{
    Q_OBJECT
public:
    // zlib level of exported PNG files: chosen by benchmark as the best trade
    // of encoding time against file size (see the gallery benchmark).
    static constexpr int kExportCompression = 3;

    ExportFileWorker(const QString &folderPath, const QList<ExportPicture> &pictures);

    QString folderPath() const { return m_folderPath; }
    int pictureCount() const { return m_pictures.size(); }
    bool isRunning() const { return m_running.load(); }
    // Kept until the work ends: a stop made before startWorker() runs, or while it
    // starts, is not overwritten by the start.
    void stop() { m_stopRequested.store(true); }
    // How many pictures were written and how many could not be, so far.
    int writtenCount() const { return m_written.load(); }
    int failedCount() const { return m_failed.load(); }
    // Keys of the pictures written (read after workFinished()).
    QList<quint64> writtenKeys() const;
    // Encoders working at once (at least 1).
    void setMaxThreads(int threads) { m_maxThreads = qMax(1, threads); }

    // "<folder>/第<n>页.png", n counted from 1.
    static QString fileNameFor(const QString &folderPath, int number);
    // Camera pictures of 3840x2880 (either way up) are saved at 4096x3072.
    static QImage preparedForSaving(const QImage &picture);
    static QImage turned(const QImage &picture, int angle);
    static bool writePicture(const QImage &picture, const QString &fileName);

public slots:
    void startWorker();

signals:
    void progressChanged(int count);
    void workFinished();

private:
    void exportOne(int index);

    QString m_folderPath;
    QList<ExportPicture> m_pictures;
    int m_maxThreads;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_next{0};
    std::atomic<int> m_written{0};
    std::atomic<int> m_failed{0};
    mutable QMutex m_progressLock; // progress is reported in counting order
    int m_handled = 0;
    QList<quint64> m_writtenKeys;
};
