#pragma once
// The pictures of the gallery, oldest first, with their angles: the one place that
// holds them. A picture's id is its position (it changes when an older one is
// deleted); its key never changes while it is in the gallery, so that whatever
// belongs to a picture (ink, for instance) can be kept by key.
//
// With a PictureStore attached, each picture is written to the session folder off
// the GUI thread; once it is there the full picture leaves memory and only a copy
// the size of the screen and a thumbnail stay. Until then the full picture stays in
// memory, so nothing is lost in between.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include "canvas/strokepaths.h"
#include "gallery/picturestore.h"

#include <functional>

class GalleryModel : public QObject
{
    Q_OBJECT
public:
    // What one picture is made of, as kept and as restored after a crash.
    struct Picture
    {
        quint64 key = 0;
        int angle = 0;
        int initialAngle = 0;
        QImage full;      // until the file is written
        QImage display;   // at most the size of the screen
        QByteArray packedDisplay; // the same as a JPEG, when it is large
        QImage thumbnail; // small enough for the gallery's rows
        QString file;     // lossless copy in the session folder, once written
        bool exported = false;
        bool scan = false; // a page straightened in scan mode
    };

    explicit GalleryModel(QObject *parent = nullptr);
    ~GalleryModel() override;

    // Pictures are written to this store from now on (nullptr: memory only).
    void setStore(PictureStore *store);
    PictureStore *store() const { return m_store; }
    // The largest display copy kept (usually the screen's size) and thumbnail box.
    void setDisplayLimit(const QSize &limit) { m_displayLimit = limit; }
    void setThumbnailLimit(const QSize &limit) { m_thumbnailLimit = limit; }
    QSize displayLimit() const { return m_displayLimit; }
    QSize thumbnailLimit() const { return m_thumbnailLimit; }

    // Appends a picture; returns its key. A null picture is kept as such (a file
    // that could not be read still gets its place). cameraJpeg, when given, is the
    // camera's own JPEG of the picture: it becomes the picture's file unchanged.
    quint64 add(const QImage &picture, int angle, const QByteArray &cameraJpeg = QByteArray());
    // Appends a picture that was written before (a recovered session).
    quint64 addWritten(const QString &file, int angle, int initialAngle, bool exported);
    bool remove(int id);
    // Takes over the pictures of abandoned sessions with their ink, in their order,
    // and the newest live page's ink; a session is removed once all of it has moved
    // into this one (else it stays for the next start, and the log says why).
    // Returns how many pictures came back.
    int restoreSessions(const QStringList &folders);
    // Keeps a picture's ink (or the live page's, PictureStore::kLivePage) in the
    // session folder; ink of a picture no longer in the gallery is dropped.
    void keepInk(quint64 key, const StrokePaths &ink);

    int count() const { return m_pictures.size(); }
    bool contains(int id) const { return id >= 0 && id < m_pictures.size(); }
    quint64 keyAt(int id) const;
    int idOf(quint64 key) const;

    int angle(int id) const;
    int initialAngle(int id) const;
    void setAngle(int id, int angle);
    // Back to the angle the picture had when it entered the gallery.
    void resetAngle(int id);

    // The copy for showing (the full picture until the smaller copy exists).
    QImage displayPicture(int id) const;
    QImage thumbnail(int id) const;
    // The picture at full size: from memory while it is being written, else read
    // from its file.
    QImage fullPicture(int id) const;
    QString fileOf(int id) const;
    bool isWritten(int id) const;

    // A picture that scan mode made: the gallery marks it as a scan.
    void markScan(quint64 key);
    bool isScan(int id) const;

    void markExported(quint64 key);
    bool isExported(int id) const;
    int unexportedCount() const;

    // Where the strokes written on each picture are kept (by the window that shows
    // them); without a source every picture is clean.
    using InkSource = std::function<StrokePaths(quint64 key)>;
    void setInkSource(InkSource source) { m_inkSource = std::move(source); }
    // Copies of the strokes of the picture with this key, in its own terms.
    StrokePaths inkOf(quint64 key) const { return m_inkSource ? m_inkSource(key) : StrokePaths(); }

    // Shrinks a picture to fit a box, never enlarging it.
    static QImage fitted(const QImage &picture, const QSize &box, Qt::TransformationMode mode);

signals:
    void pictureAdded(int id, quint64 key);
    // id is the position the picture had; every later id has dropped by one.
    void pictureRemoved(int id, quint64 key);
    void angleChanged(int id, int angle);
    void thumbnailChanged(int id);
    // The set of pictures, their order, angles or export marks changed.
    void contentChanged();
    // Ink that came back with restored picture key, or with the live page.
    void inkRestored(quint64 key, const StrokePaths &ink);
    void liveInkRestored(const StrokePaths &ink);
    // A picture could not be written to disk: it would not survive a crash. Sent
    // once per run, at the first such picture.
    void notCrashSafe();

private:
    void onStored(quint64 key, const QString &file, const QImage &display, const QByteArray &packedDisplay,
                  const QImage &thumbnail);
    void onStoreFailed(quint64 key);
    void onLoadFailed(quint64 key);
    bool restoreSession(const QString &folder, bool takeLiveInk);
    quint64 append(Picture picture);
    void saveManifest();

    QList<Picture> m_pictures;
    quint64 m_nextKey = 1;
    QPointer<PictureStore> m_store;
    QSize m_displayLimit{1920, 1080};
    QSize m_thumbnailLimit{280, 280};
    InkSource m_inkSource;
    bool m_toldNotCrashSafe = false;
};
