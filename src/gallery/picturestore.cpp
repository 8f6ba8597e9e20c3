#include "gallery/picturestore.h"

#include "app/logging.h"
#include "gallery/gallerymodel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <sys/file.h>

namespace {
const char kEntriesFile[] = "pictures.json";
const char kLockFile[] = "session.lock";
// Pictures of one session are written by a few threads: a burst of photos is
// stored quickly without taking every core from the live picture.
constexpr int kWriterThreads = 2;

// An advisory lock dies with its process, however the process ends.
bool lockExclusively(QFile &file)
{
    return file.isOpen() && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

QImage readPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    return reader.read();
}
} // namespace

PictureStore::PictureStore(const QString &sessionsRoot, QObject *parent, const QDateTime &start)
    : QObject(parent), m_root(sessionsRoot)
{
    m_folder = QString("%1/%2").arg(m_root, start.toString("yyyyMMdd-hhmmss-zzz"));
    m_pool.setMaxThreadCount(kWriterThreads);
}

PictureStore::~PictureStore()
{
    waitForWrites();
    if (!m_keep)
        endSession();
    if (m_lock) {
        m_lock->close();
        delete m_lock;
    }
}

QString PictureStore::defaultSessionsRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/sessions";
}

QString PictureStore::fileFor(quint64 key, const QString &suffix) const
{
    return QString("%1/%2.%3").arg(m_folder).arg(key).arg(suffix);
}

bool PictureStore::ensureFolder()
{
    if (m_lock)
        return true;
    if (m_ended || !QDir().mkpath(m_folder)) {
        qCWarning(lcGallery) << "cannot create the session folder" << m_folder;
        return false;
    }
    auto *lock = new QFile(m_folder + "/" + kLockFile);
    if (!lock->open(QIODevice::ReadWrite) || !lockExclusively(*lock)) {
        qCWarning(lcGallery) << "cannot lock the session folder" << m_folder;
        delete lock;
        return false;
    }
    m_lock = lock;
    return true;
}

// Encoded in memory first: the disk then sees one write that either lands whole or
// fails, and libpng is never stopped mid-file (Qt's writer leaks when it is).
bool PictureStore::writePng(const QImage &picture, const QString &fileName, int compressionLevel)
{
    if (picture.isNull())
        return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt takes the zlib level as a "quality" from 100 (level 0) down to 9 (level 9),
    // level = (100 - quality) * 9 / 91; this is the quality giving exactly the level.
    const int level = qBound(0, compressionLevel, 9);
    writer.setQuality(100 - (level * 91 + 8) / 9);
    if (!writer.write(picture))
        return false;
    return writeBytes(encoded, fileName);
}

bool PictureStore::writeBytes(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.isEmpty())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Makes the copies kept in memory (on the calling worker thread) and hands them over.
void PictureStore::postResult(quint64 key, const QString &file, bool ok, const QImage &picture,
                              const QSize &displayLimit, const QSize &thumbnailLimit)
{
    QImage display = GalleryModel::fitted(picture, displayLimit, Qt::SmoothTransformation);
    const QImage thumbnail = GalleryModel::fitted(display, thumbnailLimit, Qt::SmoothTransformation);
    QByteArray packed;
    if (display.sizeInBytes() > kLargestRawDisplayBytes) {
        QBuffer buffer(&packed);
        buffer.open(QIODevice::WriteOnly);
        if (display.save(&buffer, "JPG", kPackedDisplayQuality))
            display = QImage();
        else
            packed.clear();
    }
    QMetaObject::invokeMethod(
        this,
        [this, key, file, ok, display, packed, thumbnail] {
            if (ok)
                emit written(key, file, display, packed, thumbnail);
            else
                emit writeFailed(key);
        },
        Qt::QueuedConnection);
}

void PictureStore::write(quint64 key, const QImage &picture, const QSize &displayLimit,
                         const QSize &thumbnailLimit, const QByteArray &cameraJpeg)
{
    if (!ensureFolder()) {
        emit writeFailed(key);
        return;
    }
    const bool keepJpeg = !cameraJpeg.isEmpty();
    const QString file = fileFor(key, keepJpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    m_pool.start(QRunnable::create([this, key, picture, cameraJpeg, keepJpeg, file, displayLimit, thumbnailLimit] {
        const bool ok = keepJpeg ? writeBytes(cameraJpeg, file) : writePng(picture, file, kSessionCompression);
        if (!ok)
            qCWarning(lcGallery) << "could not write" << file;
        postResult(key, file, ok, picture, displayLimit, thumbnailLimit);
    }));
}

void PictureStore::loadCopies(quint64 key, const QString &file, const QSize &displayLimit,
                              const QSize &thumbnailLimit)
{
    m_pool.start(QRunnable::create([this, key, file, displayLimit, thumbnailLimit] {
        const QImage picture = readPicture(file);
        postResult(key, file, !picture.isNull(), picture, displayLimit, thumbnailLimit);
    }));
}

void PictureStore::waitForWrites() { m_pool.waitForDone(); }

void PictureStore::saveEntries(const QList<Entry> &entries)
{
    if (entries.isEmpty() && !m_lock)
        return; // nothing was ever kept: no folder needed
    if (!ensureFolder())
        return;
    QJsonArray list;
    for (const Entry &entry : entries) {
        QJsonObject item;
        item["file"] = QFileInfo(entry.file).fileName();
        item["angle"] = entry.angle;
        item["initialAngle"] = entry.initialAngle;
        item["exported"] = entry.exported;
        list.append(item);
    }
    QSaveFile file(m_folder + "/" + kEntriesFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(QJsonObject{{"pictures", list}}).toJson()) < 0
        || !file.commit())
        qCWarning(lcGallery) << "could not write the list of pictures in" << m_folder;
}

void PictureStore::discardFile(const QString &file)
{
    if (!file.isEmpty() && file.startsWith(m_folder + "/"))
        QFile::remove(file);
}

QString PictureStore::adoptFile(const QString &file, quint64 key)
{
    if (!ensureFolder())
        return file;
    const QString suffix = QFileInfo(file).suffix();
    const QString target = fileFor(key, suffix == QLatin1String("jpg") ? suffix : QStringLiteral("png"));
    QFile::remove(target);
    if (QFile::rename(file, target))
        return target;
    // Another file system (should not happen below one cache folder): copy instead.
    return QFile::copy(file, target) ? target : file;
}

void PictureStore::endSession()
{
    if (m_ended)
        return;
    m_ended = true;
    m_pool.waitForDone();
    if (QFileInfo::exists(m_folder))
        QDir(m_folder).removeRecursively();
}

QStringList PictureStore::abandonedSessions(const QString &root)
{
    QStringList abandoned;
    const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        QFile lock(folder.absoluteFilePath() + "/" + kLockFile);
        // A folder without a lock file was left before its first picture: nothing
        // in it belongs to a living session either.
        if (lock.exists() && (!lock.open(QIODevice::ReadWrite) || !lockExclusively(lock)))
            continue;
        abandoned << folder.absoluteFilePath();
    }
    return abandoned;
}

QList<PictureStore::Entry> PictureStore::readEntries(const QString &folder)
{
    QList<Entry> entries;
    QFile file(folder + "/" + kEntriesFile);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value("pictures").toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject item = value.toObject();
        const QString name = item.value("file").toString();
        // Only plain names inside the folder are taken: the list is a file anyone
        // with access to the cache could edit.
        if (name.isEmpty() || name.contains('/') || name.startsWith('.'))
            continue;
        Entry entry;
        entry.file = folder + "/" + name;
        entry.angle = item.value("angle").toInt();
        entry.initialAngle = item.value("initialAngle").toInt();
        entry.exported = item.value("exported").toBool();
        if (QFileInfo(entry.file).isFile())
            entries << entry;
    }
    return entries;
}

int PictureStore::countPictures(const QStringList &folders)
{
    int count = 0;
    for (const QString &folder : folders)
        count += readEntries(folder).size();
    return count;
}

void PictureStore::removeSessions(const QStringList &folders)
{
    for (const QString &folder : folders)
        QDir(folder).removeRecursively();
}
