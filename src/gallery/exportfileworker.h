#pragma once
// Writes the pictures chosen for saving as "第N页.png" files, one by one, on a
// thread of its own. Stopping takes effect before the next picture.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <atomic>

class ExportFileWorker : public QObject
{
    Q_OBJECT
public:
    // angles: how far each picture is turned before it is written (missing = 0).
    // Turning here rather than on the GUI thread keeps the window responsive.
    ExportFileWorker(const QString &folderPath, QList<QPixmap> *pictures, const QList<int> &angles = {});

    QString folderPath() const { return m_folderPath; }
    bool isRunning() const { return m_running.load(); }
    void stop() { m_running.store(false); }
    // How many pictures were written and how many could not be, so far.
    int writtenCount() const { return m_written.load(); }
    int failedCount() const { return m_failed.load(); }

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
    QString m_folderPath;
    QList<QPixmap> *m_pictures;
    QList<int> m_angles;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_written{0};
    std::atomic<int> m_failed{0};
};
