/*
 * Keeps the ordered list of pictures and moves each from memory to disk through the store. add()
 * lists a picture at once and then asks for the write; onStored() later swaps the full image for
 * smaller copies, while onStoreFailed() leaves it in memory. Store answers carry keys, which
 * idOf() turns into current positions, because a picture may have moved or gone meanwhile. Adding,
 * removing, turning and marking as exported each rewrite the manifest, from which
 * restoreSessions() rebuilds the list after a crash.
 */
#include "gallery/gallerymodel.h"

#include "app/logging.h"
#include "gallery/picturestore.h"

#include <QImageReader>

GalleryModel::GalleryModel(QObject *parent) : QObject(parent) {}

GalleryModel::~GalleryModel() = default;

void GalleryModel::setStore(PictureStore *store)
{
    // Late answers from the previous store must not reach this model once another one is set.
    if (m_store)
        m_store->disconnect(this);
    m_store = store;
    if (!store)
        return;
    connect(store, &PictureStore::written, this, &GalleryModel::onStored);
    connect(store, &PictureStore::writeFailed, this, &GalleryModel::onStoreFailed);
    connect(store, &PictureStore::loadFailed, this, &GalleryModel::onLoadFailed);
}

QImage GalleryModel::fitted(const QImage &picture, const QSize &box, Qt::TransformationMode mode)
{
    if (picture.isNull() || box.isEmpty())
        return picture;
    // Only larger pictures are scaled: 3840x2880 in a 280x280 box becomes 280x210, while 200x100
    // is returned as it is.
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio, mode);
}

quint64 GalleryModel::append(Picture picture)
{
    // Any key already in the argument is replaced. Keys count up and are not reused, so a late
    // store answer cannot hit a newer picture.
    picture.key = m_nextKey++;
    m_pictures.append(picture);
    emit pictureAdded(m_pictures.size() - 1, picture.key);
    saveManifest();
    emit contentChanged();
    return picture.key;
}

quint64 GalleryModel::add(const QImage &image, int angle, const QByteArray &cameraJpeg)
{
    Picture picture;
    picture.angle = angle;
    picture.initialAngle = angle;
    picture.full = image;
    // A quick thumbnail now; the worker replaces it with a smooth one.
    picture.thumbnail = fitted(image, m_thumbnailLimit, Qt::FastTransformation);
    // The file name needs the key before append() assigns it, so nothing may be appended between
    // this line and that call.
    const quint64 key = m_nextKey;
    const bool keepJpeg = !cameraJpeg.isEmpty();
    // The name is entered before the file exists, so the manifest saved by append() already lists
    // it; onStoreFailed() clears it again.
    if (m_store && !image.isNull())
        picture.file = m_store->fileFor(key, keepJpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    append(picture);
    // Asked only after append(), so that the key can be found when the answer arrives.
    if (m_store && !image.isNull())
        m_store->write(key, image, m_displayLimit, m_thumbnailLimit, cameraJpeg);
    return key;
}

quint64 GalleryModel::addWritten(const QString &file, int angle, int initialAngle, bool exported)
{
    // With no full image set, the picture counts as written from the start, and displayPicture()
    // reads the file until onStored() brings the copies.
    Picture picture;
    picture.angle = angle;
    picture.initialAngle = initialAngle;
    picture.exported = exported;
    picture.file = file;
    const quint64 key = append(picture);
    if (m_store)
        m_store->loadCopies(key, file, m_displayLimit, m_thumbnailLimit);
    return key;
}

int GalleryModel::restoreSessions(const QStringList &folders)
{
    // The files move into this session's folder: without a store they would be lost.
    if (!m_store)
        return 0;
    const int before = count();
    // The live page was last written on in the newest session that has ink for it.
    int liveInkFolder = -1;
    // The last match wins, so the folders must be given oldest first.
    for (int i = 0; i < folders.size(); ++i) {
        if (!PictureStore::liveInkOf(folders.at(i)).isEmpty())
            liveInkFolder = i;
    }
    for (int i = 0; i < folders.size(); ++i) {
        // The old folder may go only when nothing in it is still needed; a picture that could not
        // be moved is shown straight from there.
        if (restoreSession(folders.at(i), i == liveInkFolder))
            PictureStore::removeSession(folders.at(i));
        else
            qCWarning(lcGallery) << "kept" << folders.at(i)
                                 << "for the next start: not all of it could be moved into this session";
    }
    return count() - before;
}

// True when everything of the session now lives in this one.
bool GalleryModel::restoreSession(const QString &folder, bool takeLiveInk)
{
    bool whole = true;
    for (const PictureStore::Entry &entry : PictureStore::readEntries(folder)) {
        // Read ahead, as in add(): the adopted file, its ink and the picture that addWritten()
        // appends must all share this key.
        const quint64 key = m_nextKey;
        QString file = m_store->adoptFile(entry.file, key);
        if (file.isEmpty()) {
            // Shown from where it is; the old session stays until it can move.
            whole = false;
            file = entry.file;
        }
        StrokePaths ink;
        // Ink moves only if its picture did (file differs from entry.file); otherwise both stay
        // together in the old session. The strokes read are still shown either way. Ink that
        // cannot be read does not hold the session back.
        if (!entry.ink.isEmpty() && PictureStore::readInk(entry.ink, &ink) && file != entry.file
            && m_store->adoptFile(entry.ink, key, true).isEmpty())
            whole = false;
        addWritten(file, entry.angle, entry.initialAngle, entry.exported);
        // Sent after addWritten(), so a receiver can already find the picture by this key.
        if (!ink.isEmpty())
            emit inkRestored(key, ink);
    }
    if (takeLiveInk) {
        const QString liveFile = PictureStore::liveInkOf(folder);
        StrokePaths ink;
        if (PictureStore::readInk(liveFile, &ink)) {
            // A failed move only keeps the old session; the strokes are handed on all the same.
            if (m_store->adoptFile(liveFile, PictureStore::kLivePage, true).isEmpty())
                whole = false;
            emit liveInkRestored(ink);
        }
    }
    return whole;
}

void GalleryModel::keepInk(quint64 key, const StrokePaths &ink)
{
    if (m_store && (key == PictureStore::kLivePage || idOf(key) >= 0))
        m_store->writeInk(key, ink);
}

void GalleryModel::onStored(quint64 key, const QString &file, const QImage &display, const QByteArray &packedDisplay,
                            const QImage &thumbnail)
{
    const int id = idOf(key);
    if (id < 0) {
        // Deleted while it was being written.
        if (m_store)
            m_store->discardFile(file);
        return;
    }
    Picture &picture = m_pictures[id];
    picture.file = file;
    picture.display = display;
    picture.packedDisplay = packedDisplay;
    picture.thumbnail = thumbnail;
    // Released only now that the file is on disk; from here fullPicture() reads it back from
    // there.
    picture.full = QImage();
    emit thumbnailChanged(id);
}

void GalleryModel::onStoreFailed(quint64 key)
{
    // The picture stays in memory: nothing is lost while the program runs, but a
    // crash would take it.
    const int id = idOf(key);
    // Clearing the name makes the next saveManifest() skip this picture. One without a full image
    // keeps its name, since the file is its only source.
    if (id >= 0 && !m_pictures.at(id).full.isNull())
        m_pictures[id].file.clear();
    qCWarning(lcGallery) << "picture" << key << "stays in memory: its file could not be written";
    if (id >= 0 && !m_toldNotCrashSafe) {
        m_toldNotCrashSafe = true;
        emit notCrashSafe();
    }
}

// A picture taken back that does not decode after all has no place in the gallery.
void GalleryModel::onLoadFailed(quint64 key)
{
    const int id = idOf(key);
    if (id < 0)
        return;
    qCWarning(lcGallery) << "left out a restored picture that could not be read:" << m_pictures.at(id).file;
    // Goes the normal way out, so its file and ink are discarded and listeners hear of it.
    remove(id);
}

bool GalleryModel::remove(int id)
{
    if (!contains(id))
        return false;
    // Taken out as a copy, because its file and key are still needed below. If its write is still
    // under way, onStored() finds no such key and discards the file then.
    const Picture picture = m_pictures.takeAt(id);
    if (m_store) {
        m_store->discardFile(picture.file);
        m_store->discardInk(picture.key);
    }
    emit pictureRemoved(id, picture.key);
    saveManifest();
    emit contentChanged();
    return true;
}

// 0 means no picture, as m_nextKey starts at 1.
quint64 GalleryModel::keyAt(int id) const { return contains(id) ? m_pictures.at(id).key : 0; }

int GalleryModel::idOf(quint64 key) const
{
    for (int i = 0; i < m_pictures.size(); ++i)
        if (m_pictures.at(i).key == key)
            return i;
    return -1;
}

int GalleryModel::angle(int id) const { return contains(id) ? m_pictures.at(id).angle : 0; }

int GalleryModel::initialAngle(int id) const { return contains(id) ? m_pictures.at(id).initialAngle : 0; }

void GalleryModel::setAngle(int id, int angle)
{
    // Setting the same angle again sends no signal and writes no manifest.
    if (!contains(id) || m_pictures.at(id).angle == angle)
        return;
    m_pictures[id].angle = angle;
    emit angleChanged(id, angle);
    saveManifest();
}

void GalleryModel::resetAngle(int id) { setAngle(id, initialAngle(id)); }

QImage GalleryModel::displayPicture(int id) const
{
    if (!contains(id))
        return QImage();
    const Picture &picture = m_pictures.at(id);
    if (!picture.display.isNull())
        return picture.display;
    // Unpacked anew on every call, trading decoding time for memory; callers that paint often
    // should hold on to the result.
    if (!picture.packedDisplay.isEmpty())
        return QImage::fromData(picture.packedDisplay, "JPG");
    // This may read and decode the whole file on the calling thread.
    return fullPicture(id);
}

QImage GalleryModel::thumbnail(int id) const { return contains(id) ? m_pictures.at(id).thumbnail : QImage(); }

QImage GalleryModel::fullPicture(int id) const
{
    if (!contains(id))
        return QImage();
    const Picture &picture = m_pictures.at(id);
    // The image in memory comes first, because add() sets the file name before the file is there.
    // A null picture without a file comes back null.
    if (!picture.full.isNull() || picture.file.isEmpty())
        return picture.full;
    return PictureStore::readPicture(picture.file);
}

QString GalleryModel::fileOf(int id) const { return contains(id) ? m_pictures.at(id).file : QString(); }

bool GalleryModel::isWritten(int id) const
{
    // A file name alone proves nothing while the write is under way; the full image having left
    // memory is the sign that it ended.
    return contains(id) && m_pictures.at(id).full.isNull() && !m_pictures.at(id).file.isEmpty();
}

void GalleryModel::markExported(quint64 key)
{
    // Looked up by key, since positions can shift between the start of an export and its report.
    const int id = idOf(key);
    if (id < 0 || m_pictures.at(id).exported)
        return;
    m_pictures[id].exported = true;
    saveManifest();
    emit contentChanged();
}

bool GalleryModel::isExported(int id) const { return contains(id) && m_pictures.at(id).exported; }

int GalleryModel::unexportedCount() const
{
    int count = 0;
    for (const Picture &picture : m_pictures)
        count += picture.exported ? 0 : 1;
    return count;
}

void GalleryModel::saveManifest()
{
    if (!m_store)
        return;
    QList<PictureStore::Entry> entries;
    for (const Picture &picture : qAsConst(m_pictures)) {
        // Pictures held only in memory have no file to come back from, so they are left out. The
        // others keep their list order, which is the order they are restored in.
        if (picture.file.isEmpty())
            continue;
        entries << PictureStore::Entry{picture.file, picture.angle, picture.initialAngle, picture.exported};
    }
    m_store->saveEntries(entries);
}

void GalleryModel::markScan(quint64 key)
{
    const int id = idOf(key);
    if (id < 0)
        return;
    m_pictures[id].scan = true;
    // The image is unchanged; the signal makes views draw the entry again with its mark. The
    // manifest is not saved, as its entries do not hold this flag.
    emit thumbnailChanged(id);
}

bool GalleryModel::isScan(int id) const
{
    return contains(id) && m_pictures.at(id).scan;
}
