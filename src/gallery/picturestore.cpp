/*
 * Keeps a session's pictures and notes as files in a folder named after its start time, and finds,
 * checks and clears folders left by earlier runs. ensureFolder() creates the folder at the first
 * write and takes a lock held until the store is destroyed, which marks the session as living.
 * Pictures are written and read on pool threads, where postResult() also makes the smaller copies
 * before handing them to the store's thread. Ink takes a separate lane of one thread, in which
 * only the newest waiting version is written. Destruction waits for both and removes the folder
 * unless it is to be kept.
 */
#include "gallery/picturestore.h"

#include "app/logging.h"
#include "app/privatefiles.h"
#include "canvas/inkfile.h"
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
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <sys/file.h>
#include <unistd.h>

namespace {
const char kEntriesFile[] = "pictures.json";
const char kLockFile[] = "session.lock";
const char kLiveInkFile[] = "live.ink";
// Pictures of one session are written by a few threads: a burst of photos is
// stored quickly without taking every core from the live picture.
constexpr int kWriterThreads = 2;
// A list of pictures is a few kilobytes; ink of a crowded page a few megabytes.
constexpr qint64 kLargestEntriesBytes = 4 * 1024 * 1024;
constexpr qint64 kLargestInkBytes = 256 * 1024 * 1024;

const QRegularExpression &sessionName()
{
    // Has to match the name the constructor formats, 8, 6 and 3 digits; abandonedSessions() leaves
    // a folder with another name alone.
    static const QRegularExpression name(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}$"));
    return name;
}

const QRegularExpression &pictureName()
{
    // The first group is the key, by which readEntries() finds the notes: 7.jpg leads to 7.ink.
    // Nineteen digits stay below the largest quint64.
    static const QRegularExpression name(QStringLiteral("^(\\d{1,19})\\.(png|jpg)$"));
    return name;
}

// Everything the program writes in a session, and the temporaries of its atomic writes.
const QRegularExpression &ownName()
{
    // 7.png and 7.png.aB3xYz both match and are removed; notes.txt does not, and so keeps its
    // folder in place.
    static const QRegularExpression name(
        QStringLiteral("^(\\d{1,19}\\.(png|jpg|ink)|live\\.ink|pictures\\.json|session\\.lock)(\\.[A-Za-z0-9]{6})?$"));
    return name;
}

// Said once per run for each entry, not at every pass over the cache.
void tellOnce(const QString &path, const QString &text)
{
    static QMutex mutex;
    static QSet<QString> told;
    QMutexLocker lock(&mutex);
    // The text is part of the key, so a path can still be reported for a second, different reason.
    if (told.contains(path + text))
        return;
    told.insert(path + text);
    qCWarning(lcGallery).noquote() << text.arg(path);
}

void noteForeign(const QString &path, const char *what)
{
    tellOnce(path, QStringLiteral("left alone in the session cache: %1 (%2)").arg(QLatin1String(what)));
}

// An advisory lock dies with its process, however the process ends.
bool lockExclusively(QFile &file)
{
    // LOCK_NB makes the call fail at once when another process holds the lock, instead of waiting.
    // The lock lasts only while the file is open, so the caller must keep the QFile for as long as
    // it needs the lock.
    return file.isOpen() && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

bool isQuarterTurn(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double angle = value.toDouble();
    // fmod(-90, 90) is -0.0, which compares equal to 0.0, so negative quarter turns pass while 45
    // is refused.
    return std::abs(angle) <= PictureStore::kLargestAngle && std::fmod(angle, 90.0) == 0.0;
}

// A whole file ends as its kind ends: a PNG with its IEND chunk, a JPEG with its
// end-of-image marker (cameras may pad a few bytes after it).
bool endsWhole(QFile &file, const QByteArray &format)
{
    const qint64 size = file.size();
    if (format == "png") {
        static const QByteArray iend = QByteArray::fromHex("0000000049454e44ae426082");
        // The size is tested first because a file shorter than the chunk would give a negative
        // seek position.
        return size > iend.size() && file.seek(size - iend.size()) && file.read(iend.size()) == iend;
    }
    // A file of 300 bytes is searched whole, a larger one only in its last 1024 bytes.
    const qint64 tail = qMin<qint64>(size, 1024);
    return file.seek(size - tail) && file.read(tail).contains("\xff\xd9");
}

// Reads the header alone: the kind must be the one the name says, and the size
// within reach of a camera.
bool soundHeader(QImageReader &reader, const QString &suffix)
{
    // Qt calls the format jpeg while the store's files end in jpg, so the suffix cannot be
    // compared directly.
    const QByteArray expected = suffix == QLatin1String("png") ? QByteArray("png") : QByteArray("jpeg");
    if (!reader.canRead() || reader.format() != expected)
        return false;
    const QSize size = reader.size();
    // A size the reader cannot tell comes back invalid, and isEmpty() refuses that too.
    return !size.isEmpty() && size.width() <= PictureStore::kLargestSide && size.height() <= PictureStore::kLargestSide;
}

bool soundPictureFile(const QString &path)
{
    QFile file;
    if (!PrivateFiles::openNoFollow(file, path) || file.size() == 0)
        return false;
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    if (!soundHeader(reader, QFileInfo(path).suffix()))
        return false;
    // Comes last because it moves the position of the file the reader is using.
    return endsWhole(file, reader.format());
}
} // namespace

PictureStore::PictureStore(const QString &sessionsRoot, QObject *parent, const QDateTime &start)
    : QObject(parent), m_root(sessionsRoot)
{
    // Only the name is settled here. The folder is made by ensureFolder(), so a session without
    // pictures or notes leaves nothing on disk.
    m_folder = QString("%1/%2").arg(m_root, start.toString("yyyyMMdd-hhmmss-zzz"));
    m_pool.setMaxThreadCount(kWriterThreads);
    // A single thread runs ink writes in the order they were queued, so two writes of one file
    // cannot overlap or finish the wrong way round.
    m_inkLane.setMaxThreadCount(1);
}

PictureStore::~PictureStore()
{
    // The tasks use this object, so they must be finished before it goes.
    waitForWrites();
    if (!m_keep)
        endSession();
    // Released after the removal above: while the lock is held, another instance does not take the
    // folder for an abandoned one.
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

QString PictureStore::inkFileFor(quint64 key) const
{
    if (key == kLivePage)
        return m_folder + "/" + kLiveInkFile;
    return fileFor(key, QStringLiteral("ink"));
}

bool PictureStore::ensureFolder()
{
    // An open lock stands for a finished folder, so later calls return here. A failed attempt
    // leaves m_lock null, and the next write tries again.
    if (m_lock)
        return true;
    if (m_ended || !PrivateFiles::makeFolder(m_root) || !PrivateFiles::makeFolder(m_folder)) {
        tellOnce(m_folder, QStringLiteral("cannot create the session folder %1"));
        return false;
    }
    const QString lockFile = m_folder + "/" + kLockFile;
    auto *lock = new QFile;
    if (!PrivateFiles::makeFile(lockFile) || !PrivateFiles::openNoFollow(*lock, lockFile, true)
        || !lockExclusively(*lock)) {
        tellOnce(m_folder, QStringLiteral("cannot lock the session folder %1"));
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
    // The + 8 rounds the division up. Level 1 gives 100 - 99 / 9 = 89, which Qt turns back into 11
    // * 9 / 91 = 1; rounded down it would be 90 and come back as level 0.
    writer.setQuality(100 - (level * 91 + 8) / 9);
    if (!writer.write(picture))
        return false;
    return writeBytes(encoded, fileName);
}

bool PictureStore::writeBytes(const QByteArray &bytes, const QString &fileName)
{
    // Empty bytes count as a failure, so a failed encoding cannot replace an existing file with an
    // empty one.
    if (bytes.isEmpty())
        return false;
    // The bytes go to a temporary, and a file already under this name stays whole until commit()
    // renames the new one over it.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary is narrowed before a byte is in it; the rename keeps its mode.
    if (!PrivateFiles::restrict(file) || file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PictureStore::writeInkFile(const StrokePaths &ink, const QString &fileName)
{
    return writeBytes(InkFile::encode(ink), fileName);
}

bool PictureStore::readInk(const QString &fileName, StrokePaths *ink)
{
    // Cleared before the checks, so a refused file does not leave the caller with old strokes.
    ink->strokes.clear();
    QFile file;
    if (!PrivateFiles::openNoFollow(file, fileName) || file.size() > kLargestInkBytes)
        return false;
    return InkFile::decode(file.readAll(), ink);
}

QImage PictureStore::readPicture(const QString &fileName)
{
    QFile file;
    if (!PrivateFiles::openNoFollow(file, fileName))
        return QImage();
    QImageReader reader(&file);
    // A turn noted inside the JPEG is not applied, as the session list keeps the picture's angle
    // separately.
    reader.setAutoTransform(false);
    if (!soundHeader(reader, QFileInfo(fileName).suffix()))
        return QImage();
    return reader.read();
}

// Makes the copies kept in memory (on the calling worker thread) and hands them over.
void PictureStore::postResult(quint64 key, const QString &file, bool ok, const QImage &picture,
                              const QSize &displayLimit, const QSize &thumbnailLimit, bool loading)
{
    QImage display = GalleryModel::fitted(picture, displayLimit, Qt::SmoothTransformation);
    // Reduced from the display copy, which is less work than starting from the full picture again.
    const QImage thumbnail = GalleryModel::fitted(display, thumbnailLimit, Qt::SmoothTransformation);
    QByteArray packed;
    // A large display copy is handed over as JPEG bytes and the raw image is emptied, so a
    // receiver must look at both. If packing fails, the raw image stays and the bytes are cleared.
    if (display.sizeInBytes() > kLargestRawDisplayBytes) {
        QBuffer buffer(&packed);
        buffer.open(QIODevice::WriteOnly);
        if (display.save(&buffer, "JPG", kPackedDisplayQuality))
            display = QImage();
        else
            packed.clear();
    }
    // The queued call makes the signals go out in the store's own thread and not on the worker.
    // The loading flag decides which of the two failure signals is sent.
    QMetaObject::invokeMethod(
        this,
        [this, key, file, ok, loading, display, packed, thumbnail] {
            if (ok)
                emit written(key, file, display, packed, thumbnail);
            else if (loading)
                emit loadFailed(key);
            else
                emit writeFailed(key);
        },
        Qt::QueuedConnection);
}

void PictureStore::write(quint64 key, const QImage &picture, const QSize &displayLimit,
                         const QSize &thumbnailLimit, const QByteArray &cameraJpeg)
{
    if (!ensureFolder()) {
        // Sent before write() returns, unlike a failure on the worker, which arrives later through
        // the event loop; callers must be ready for both.
        emit writeFailed(key);
        return;
    }
    // The camera's bytes are stored unchanged, which spares a new encoding; the decoded picture is
    // then used only for the smaller copies.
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
        if (picture.isNull())
            qCWarning(lcGallery) << "could not read" << file;
        postResult(key, file, !picture.isNull(), picture, displayLimit, thumbnailLimit, true);
    }));
}

void PictureStore::writeInk(quint64 key, const StrokePaths &ink)
{
    // Empty ink continues when the folder exists, because the queue turns it into the removal of
    // an older ink file.
    if (ink.isEmpty() && !m_lock)
        return; // nothing was ever kept: no folder needed
    if (!ensureFolder())
        return;
    queueInk(inkFileFor(key), ink);
}

void PictureStore::queueInk(const QString &file, const StrokePaths &ink)
{
    QMutexLocker lock(&m_inkMutex);
    // If a page is saved three times while the lane is busy, the first call starts a task and the
    // other two only replace the ink in the map, so the file is written once with the third
    // version.
    const bool waiting = m_inkWaiting.contains(file);
    m_inkWaiting.insert(file, ink);
    if (waiting)
        return; // the write already waiting takes the newest ink
    m_inkLane.start(QRunnable::create([this, file] {
        StrokePaths newest;
        {
            // Taking the entry out under the mutex ends the waiting state before the write begins.
            // Ink that arrives during the write finds no entry and starts another task, so it is
            // not lost. The mutex is free again before the disk is touched, so callers do not wait
            // for it.
            QMutexLocker lock(&m_inkMutex);
            newest = m_inkWaiting.take(file);
        }
        if (newest.isEmpty())
            QFile::remove(file);
        else if (!writeInkFile(newest, file))
            qCWarning(lcGallery) << "could not write" << file;
    }));
}

void PictureStore::waitForWrites()
{
    // On return the tasks have run, but their written() and failure signals may still be queued
    // and need the event loop.
    m_pool.waitForDone();
    m_inkLane.waitForDone();
}

void PictureStore::saveEntries(const QList<Entry> &entries)
{
    if (entries.isEmpty() && !m_lock)
        return; // nothing was ever kept: no folder needed
    if (!ensureFolder())
        return;
    QJsonArray list;
    for (const Entry &entry : entries) {
        QJsonObject item;
        // Only the bare name is kept, and readEntries() joins it to the folder it reads. The ink
        // file is not listed, since its name follows from the picture's key.
        item["file"] = QFileInfo(entry.file).fileName();
        item["angle"] = entry.angle;
        item["initialAngle"] = entry.initialAngle;
        item["exported"] = entry.exported;
        list.append(item);
    }
    // Written on the calling thread, unlike pictures and ink, so the list can reach the disk
    // before the pictures it names.
    if (!writeBytes(QJsonDocument(QJsonObject{{"pictures", list}}).toJson(), m_folder + "/" + kEntriesFile))
        qCWarning(lcGallery) << "could not write the list of pictures in" << m_folder;
}

void PictureStore::discardFile(const QString &file)
{
    // The slash belongs to the test: it limits removal to paths below this folder and excludes
    // another folder whose name merely begins the same way.
    if (!file.isEmpty() && file.startsWith(m_folder + "/"))
        QFile::remove(file);
}

void PictureStore::discardInk(quint64 key)
{
    // Removal takes the ink lane so that it replaces a waiting write and follows one in progress;
    // removing the file directly could let a late write bring it back.
    if (m_lock)
        queueInk(inkFileFor(key), StrokePaths());
}

QString PictureStore::adoptFile(const QString &file, quint64 key, bool isInk)
{
    if (!ensureFolder() || !PrivateFiles::isPlainFile(file))
        return QString();
    const QString suffix = QFileInfo(file).suffix();
    const QString target = isInk ? inkFileFor(key)
                                 : fileFor(key, suffix == QLatin1String("jpg") ? suffix : QStringLiteral("png"));
    // QFile::rename() does not overwrite, so a file already at the target has to go first.
    QFile::remove(target);
    if (QFile::rename(file, target)) {
        // Files of an older session may have been made readable to all.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return target;
    }
    // Another file system (should not happen below one cache folder): a checked copy.
    QFile source;
    if (!PrivateFiles::openNoFollow(source, file))
        return QString();
    // The original stays where it was on this path, whereas the rename above moves it. An
    // incomplete copy is removed below.
    if (writeBytes(source.readAll(), target) && QFileInfo(target).size() == source.size())
        return target;
    QFile::remove(target);
    return QString();
}

void PictureStore::endSession()
{
    if (m_ended)
        return;
    // A second call, such as the destructor's after an explicit end, returns at once. Writes are
    // waited for before the removal, as a late file would make rmdir() fail.
    m_ended = true;
    waitForWrites();
    if (PrivateFiles::isPlainFolder(m_folder))
        removeSession(m_folder);
}

QStringList PictureStore::abandonedSessions(const QString &root)
{
    QStringList abandoned;
    if (!PrivateFiles::isPlainFolder(root)) {
        if (PrivateFiles::isLink(root))
            noteForeign(root, "a link where the sessions folder belongs");
        return abandoned;
    }
    // The names begin with date and time, so sorting by name puts the oldest session first.
    const QStringList names =
        QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString folder = root + "/" + name;
        if (!sessionName().match(name).hasMatch() || !PrivateFiles::isPlainFolder(folder)) {
            noteForeign(folder, "not a session of this program");
            continue;
        }
        const QString lockFile = folder + "/" + kLockFile;
        // A folder without a lock file was left before its first picture: nothing
        // in it belongs to a living session either.
        QFile lock;
        // The lock is only tried: it ends with the QFile at the end of this turn, so the folders
        // returned are not held. A lock file that cannot be opened counts as held.
        if (PrivateFiles::isPlainFile(lockFile)
            && (!PrivateFiles::openNoFollow(lock, lockFile, true) || !lockExclusively(lock)))
            continue;
        abandoned << folder;
    }
    return abandoned;
}

QList<PictureStore::Entry> PictureStore::readEntries(const QString &folder)
{
    QList<Entry> entries;
    QFile file;
    if (!PrivateFiles::isPlainFolder(folder) || !PrivateFiles::openNoFollow(file, folder + "/" + kEntriesFile)
        || file.size() > kLargestEntriesBytes)
        return entries;
    // Broken JSON gives an empty array and not an error, so such a session simply has no entries.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value("pictures").toArray();
    QSet<QString> taken;
    for (const QJsonValue &value : list) {
        const QJsonObject item = value.toObject();
        const QString name = item.value("file").toString();
        const QRegularExpressionMatch own = pictureName().match(name);
        const QString path = folder + "/" + name;
        // The pattern admits no slash, so an entry like ../7.png cannot lead out of the folder. A
        // name already accepted is skipped the second time.
        if (!own.hasMatch() || taken.contains(name)) {
            tellOnce(path, QStringLiteral("skipped %1 (not a picture name of this program)"));
            continue;
        }
        if (!isQuarterTurn(item.value("angle")) || !isQuarterTurn(item.value("initialAngle"))) {
            tellOnce(path, QStringLiteral("skipped %1 (its angle is no quarter turn)"));
            continue;
        }
        // Looks at the header and the end of the file without decoding the pixels, so a long list
        // stays quick to check.
        if (!soundPictureFile(path)) {
            tellOnce(path, QStringLiteral("skipped %1 (missing, damaged, or larger than a camera makes)"));
            continue;
        }
        taken.insert(name);
        Entry entry;
        entry.file = path;
        entry.angle = item.value("angle").toInt();
        entry.initialAngle = item.value("initialAngle").toInt();
        // A missing field reads as false, so the picture counts as unsaved.
        entry.exported = item.value("exported").toBool();
        const QString ink = folder + "/" + own.captured(1) + ".ink";
        if (PrivateFiles::isPlainFile(ink))
            entry.ink = ink;
        entries << entry;
    }
    return entries;
}

int PictureStore::countUnsavedPictures(const QStringList &folders)
{
    int count = 0;
    for (const QString &folder : folders) {
        // Entries that readEntries() refuses are not counted: four listed, one damaged and one
        // exported give 2.
        for (const Entry &entry : readEntries(folder))
            count += entry.exported ? 0 : 1;
    }
    return count;
}

QString PictureStore::liveInkOf(const QString &folder)
{
    const QString file = folder + "/" + kLiveInkFile;
    StrokePaths ink;
    // The file must decode and hold some ink; otherwise the result is an empty string, which
    // offerRestore() takes as no notes.
    return PrivateFiles::isPlainFile(file) && readInk(file, &ink) && !ink.isEmpty() ? file : QString();
}

bool PictureStore::removeSession(const QString &folder)
{
    if (!PrivateFiles::isPlainFolder(folder)) {
        noteForeign(folder, "not a folder");
        return false;
    }
    // Hidden and system entries are listed too, because one left unnoticed would keep the folder
    // from being removed.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = folder + "/" + name;
        // unlink() takes the entry itself; only plain files of the program's names go.
        if (ownName().match(name).hasMatch() && PrivateFiles::isPlainFile(path))
            ::unlink(QFile::encodeName(path).constData());
        else
            noteForeign(path, "not written by this program");
    }
    // rmdir() takes only an empty folder, so a foreign entry survives together with its folder,
    // though the program's own files in it are already gone.
    if (::rmdir(QFile::encodeName(folder).constData()) == 0)
        return true;
    noteForeign(folder, "kept: something else is in it");
    return false;
}

void PictureStore::removeSessions(const QStringList &folders)
{
    // A folder that cannot be removed does not stop the ones after it.
    for (const QString &folder : folders)
        removeSession(folder);
}
