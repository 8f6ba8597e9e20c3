#pragma once
// The session folder of the gallery: every picture written there as a lossless PNG
// on worker threads, each picture's ink beside it, and a list of the pictures in
// their order and angles, so that a session that did not end normally can be
// offered back, notes and all, at the next start.
//
// The folder is "<cache>/sessions/<yyyyMMdd-hhmmss-zzz>" (mode 0700, its files
// 0600), made at the first picture or note. It holds, and this program writes
// nothing else there:
//   "<key>.png" or "<key>.jpg"  a picture (a camera's own JPEG is kept as it came)
//   "<key>.ink"                 that picture's ink (format in canvas/inkfile.h)
//   "live.ink"                  the live page's ink
//   "pictures.json"             {"pictures":[{"file","angle","initialAngle","exported"}]}
//                               in gallery order; angles are quarter turns
//   "session.lock"              held for the life of the process (released by the
//                               system even when the process is killed): tells a
//                               living session from an abandoned one
// plus the short-lived "<name>.XXXXXX" temporaries of atomic writes. Every file is
// written whole or not at all (QSaveFile).
//
// The cache is only ever read and cleaned without following a link, and only
// entries with these names are removed: anything else found there is left alone
// and logged once. A normal end removes the folder; keepOnExit() keeps it for the
// next start's offer.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include "canvas/strokepaths.h"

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
        QString ink; // absolute path of its ink file; empty without one
    };

    // The key under which the live page's ink is kept (gallery keys start at 1).
    static constexpr quint64 kLivePage = 0;
    // PNG compression level (zlib, 0-9) of session files: the fastest that still
    // packs a camera picture well, chosen by benchmark.
    static constexpr int kSessionCompression = 1;
    // A display copy larger than this (a doubled screen's: 2880x2160 takes 25 MB)
    // is kept as a JPEG of a few MB instead, and decoded when it is shown.
    static constexpr qsizetype kLargestRawDisplayBytes = 9 * 1000 * 1000;
    static constexpr int kPackedDisplayQuality = 90;
    // No camera the program drives gives more a side: a larger picture in a session
    // is refused from its header, before a byte of it is decoded.
    static constexpr int kLargestSide = 8192;
    // Angles recorded are quarter turns within two full turns either way.
    static constexpr int kLargestAngle = 720;

    explicit PictureStore(const QString &sessionsRoot, QObject *parent = nullptr,
                          const QDateTime &start = QDateTime::currentDateTime());
    // Waits for the pictures and ink being written, then ends the session (removes
    // its folder) unless keepOnExit() was asked for.
    ~PictureStore() override;

    // "<CacheLocation>/sessions"
    static QString defaultSessionsRoot();
    QString sessionsRoot() const { return m_root; }
    QString sessionFolder() const { return m_folder; }
    // "<folder>/<key>.<suffix>": "png" for pictures encoded here, "jpg" for a
    // camera's own JPEG kept as it came.
    QString fileFor(quint64 key, const QString &suffix = QStringLiteral("png")) const;
    // "<folder>/<key>.ink", "<folder>/live.ink" for kLivePage.
    QString inkFileFor(quint64 key) const;

    // Writes the picture and makes its display copy and thumbnail off the GUI
    // thread; answers with written() or writeFailed(). With cameraJpeg (the
    // camera's own JPEG of the same picture) those bytes become the file as they
    // are, under fileFor(key, "jpg"), instead of a PNG.
    void write(quint64 key, const QImage &picture, const QSize &displayLimit, const QSize &thumbnailLimit,
               const QByteArray &cameraJpeg = QByteArray());
    // Makes the display copy and thumbnail of a file written before (recovery);
    // answers with written() or, for a file that does not decode, loadFailed().
    void loadCopies(quint64 key, const QString &file, const QSize &displayLimit, const QSize &thumbnailLimit);
    // Keeps the ink of key (in its picture's own terms) on disk, on a lane of its
    // own: the newest ink of a key wins over any still waiting. Empty ink removes
    // the file.
    void writeInk(quint64 key, const StrokePaths &ink);
    void waitForWrites();
    void saveEntries(const QList<Entry> &entries);
    // Removes a picture's file, and the ink kept for key.
    void discardFile(const QString &file);
    void discardInk(quint64 key);
    // Moves a file of an abandoned session (a picture, or an ink file with
    // isInk) into this one under the name for key; an empty string when it could
    // not be moved (the file then stays where it was).
    QString adoptFile(const QString &file, quint64 key, bool isInk = false);
    // Discards the session: the folder goes (also done by the destructor).
    void endSession();
    // Keeps the session for the next start's offer (a crash, or an end of the
    // desktop session that must not cost the photos): the destructor leaves the
    // folder as it is.
    void keepOnExit() { m_keep = true; }

    // Sessions below root whose process has gone, oldest first (this process's own
    // session excluded). Links and entries of other names are never taken.
    static QStringList abandonedSessions(const QString &root);
    // The pictures a session lists that are sound to take back: each a plain file
    // of the program's own name whose header and end are those of its kind, no
    // larger than kLargestSide, with quarter-turn angles.
    static QList<Entry> readEntries(const QString &folder);
    // Pictures of these sessions never exported: the ones really unsaved.
    static int countUnsavedPictures(const QStringList &folders);
    // The live page's ink file of a session; empty without a sound one.
    static QString liveInkOf(const QString &folder);
    // Removes what the program wrote in a session and the folder when nothing else
    // is left in it; true when the folder is gone.
    static bool removeSession(const QString &folder);
    static void removeSessions(const QStringList &folders);

    // Encodes a picture as PNG at a zlib level through a temporary file that only
    // replaces fileName when every byte was written.
    static bool writePng(const QImage &picture, const QString &fileName, int compressionLevel);
    // Writes bytes (mode 0600) through a temporary file that only replaces fileName
    // when every byte was written.
    static bool writeBytes(const QByteArray &bytes, const QString &fileName);
    static bool writeInkFile(const StrokePaths &ink, const QString &fileName);
    // A sound ink file read back; false (ink empty) for a missing or damaged one.
    static bool readInk(const QString &fileName, StrokePaths *ink);
    // A session picture decoded, never through a link and never larger than
    // kLargestSide; a null image otherwise.
    static QImage readPicture(const QString &fileName);

signals:
    // display is null when the copy is packed (packedDisplay holds it then).
    void written(quint64 key, const QString &file, const QImage &display, const QByteArray &packedDisplay,
                 const QImage &thumbnail);
    void writeFailed(quint64 key);
    void loadFailed(quint64 key);

private:
    bool ensureFolder();
    void postResult(quint64 key, const QString &file, bool ok, const QImage &picture, const QSize &displayLimit,
                    const QSize &thumbnailLimit, bool loading = false);
    void queueInk(const QString &file, const StrokePaths &ink);

    QString m_root;
    QString m_folder;
    QFile *m_lock = nullptr;
    QThreadPool m_pool;
    // One thread: writes of the same file land in the order asked.
    QThreadPool m_inkLane;
    QMutex m_inkMutex;
    QHash<QString, StrokePaths> m_inkWaiting;
    bool m_keep = false;
    bool m_ended = false;
};
