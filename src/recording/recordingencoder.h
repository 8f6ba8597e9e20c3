#pragma once
// Encodes a recording on a thread of its own, never on the GUI thread. The GUI
// thread hands in pictures (or asks to repeat the last one) and sound samples; the
// thread converts and writes them with a WebmWriter into a temporary file, checks
// the disk's free space once a second of video, and on finish completes the file and
// renames it to its final name. finished() reports the outcome once, on the thread
// the encoder lives on.
#include "recording/diskspaceguard.h"
#include "recording/webmwriter.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class RecordingEncoder : public QObject
{
    Q_OBJECT
public:
    // Pictures waiting beyond this are dropped: memory stays bounded when the
    // machine cannot keep up, and the file shows the previous picture a little longer.
    static constexpr int kMaxQueuedPictures = 10;

    explicit RecordingEncoder(QObject *parent = nullptr);
    // Finishes the file and waits for the thread (a bounded time).
    ~RecordingEncoder() override;

    // Starts the thread, which opens the temporary file and encodes what comes.
    void start(const QString &finalPath, const WebmWriter::Settings &settings, const DiskSpaceGuard &guard);
    // False when the picture was dropped (queue full, or no longer recording).
    bool addPicture(const QImage &picture, qint64 frameIndex);
    // Never refused while recording: a repeat holds no picture.
    bool repeatPicture(qint64 frameIndex);
    // 16-bit mono samples at the settings' rate.
    void addSamples(const QByteArray &pcm);
    // Stops taking input; the thread writes what is queued and completes the file.
    void finish();
    // Waits until the file is complete and finished() was sent (or limitMs passed).
    bool waitForFinished(int limitMs);
    bool isRunning() const;
    // Frames waiting, pictures and repeats.
    int queuedFrames() const;

signals:
    // path: the final file (also after a failure, when part of it could be kept;
    // empty when nothing was kept). diskFull: stopped to keep the disk's reserve.
    void finished(bool ok, const QString &path, const QString &error, bool diskFull);

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);
    void deliver(bool ok, const QString &path, const QString &error, bool diskFull);

    std::shared_ptr<Shared> m_shared;
};
