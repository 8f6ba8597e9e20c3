#pragma once
// The session folder of the gallery: every picture written there as a lossless PNG
// on worker threads, with a list of the pictures in their order and angles, so
// that a session that did not end normally can be offered back at the next start.
//
// The folder is "<cache>/sessions/<start time>", made at the first picture. A lock
// held for the life of the process (released by the system even when the process
// is killed) tells a living session from an abandoned one. A normal end removes
// the folder.
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

class QFile;

class PictureStore : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString file; // absolute path
        int angle = 0;
        int initialAngle = 0;
        bool exported = false;
    };

    // PNG compression level (zlib, 0-9) of session files: the fastest that still
    // packs a camera picture well, chosen by benchmark.
    static constexpr int kSessionCompression = 1;
    // A display copy larger than this (a doubled screen's: 2880x2160 takes 25 MB)
    // is kept as a JPEG of a few MB instead, and decoded when it is shown.
    static constexpr qsizetype kLargestRawDisplayBytes = 9 * 1000 * 1000;
    static constexpr int kPackedDisplayQuality = 90;

    explicit PictureStore(const QString &sessionsRoot, QObject *parent = nullptr,
                          const QDateTime &start = QDateTime::currentDateTime());
    // Waits for the pictures being written, then ends the session (removes its folder)
    // unless keepOnExit() was asked for.
    ~PictureStore() override;

    // "<CacheLocation>/sessions"
    static QString defaultSessionsRoot();
    QString sessionsRoot() const { return m_root; }
    QString sessionFolder() const { return m_folder; }
    // "<folder>/<key>.<suffix>": "png" for pictures encoded here, "jpg" for a
    // camera's own JPEG kept as it came.
    QString fileFor(quint64 key, const QString &suffix = QStringLiteral("png")) const;

    // Writes the picture and makes its display copy and thumbnail off the GUI
    // thread; answers with written() or writeFailed(). With cameraJpeg (the
    // camera's own JPEG of the same picture) those bytes become the file as they
    // are, under fileFor(key, "jpg"), instead of a PNG.
    void write(quint64 key, const QImage &picture, const QSize &displayLimit, const QSize &thumbnailLimit,
               const QByteArray &cameraJpeg = QByteArray());
    // Makes the display copy and thumbnail of a file written before (recovery).
    void loadCopies(quint64 key, const QString &file, const QSize &displayLimit, const QSize &thumbnailLimit);
    void waitForWrites();
    void saveEntries(const QList<Entry> &entries);
    void discardFile(const QString &file);
    // Moves a file of an abandoned session into this one, under the name for key.
    QString adoptFile(const QString &file, quint64 key);
    // A normal end: the folder goes (also done by the destructor).
    void endSession();
    // A crash stand-in for tests: the destructor leaves the folder as it is.
    void keepOnExit() { m_keep = true; }

    // Sessions below root whose process has gone, oldest first (this process's own
    // session excluded), and the pictures each one lists whose files exist.
    static QStringList abandonedSessions(const QString &root);
    static QList<Entry> readEntries(const QString &folder);
    static int countPictures(const QStringList &folders);
    static void removeSessions(const QStringList &folders);

    // Encodes a picture as PNG at a zlib level through a temporary file that only
    // replaces fileName when every byte was written.
    static bool writePng(const QImage &picture, const QString &fileName, int compressionLevel);
    // Writes bytes through a temporary file that only replaces fileName when every
    // byte was written.
    static bool writeBytes(const QByteArray &bytes, const QString &fileName);

signals:
    // display is null when the copy is packed (packedDisplay holds it then).
    void written(quint64 key, const QString &file, const QImage &display, const QByteArray &packedDisplay,
                 const QImage &thumbnail);
    void writeFailed(quint64 key);

private:
    bool ensureFolder();
    void postResult(quint64 key, const QString &file, bool ok, const QImage &picture, const QSize &displayLimit,
                    const QSize &thumbnailLimit);

    QString m_root;
    QString m_folder;
    QFile *m_lock = nullptr;
    QThreadPool m_pool;
    bool m_keep = false;
    bool m_ended = false;
};
