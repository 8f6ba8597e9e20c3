// The gallery's pictures without any widget: ids and keys across deletions, the
// session folder the pictures are written to, and a session offered back after the
// program did not end normally.
#include "gallery/gallerymodel.h"
#include "gallery/picturestore.h"
#include "app/privatefiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// Uses RGB32 throughout, because QImage's comparison is false for differing formats; pictures read
// back from a file are converted to RGB32 before they are compared with one of these.
QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // A few distinct pixels, so that a lossless copy can be told from a near one.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(w - 1, h - 1, qRgb(250, 251, 252));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, yet its caller
// carries on. The file is flushed and closed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The checksum that PNG puts behind each chunk, worked out bit by bit: start with all ones, shift
// right, invert at the end.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        // The cast matters for bytes from 0x80 up: a signed char would be sign-extended and
        // disturb the upper 24 bits.
        crc ^= quint8(c);
        // Subtracting the lowest bit from zero gives a mask: 1 becomes 0xffffffff and lets the
        // polynomial through, 0 stays 0 and leaves just the shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one chunk as length, type, data and checksum. QDataStream writes big-endian by default,
// which is the byte order PNG wants.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    // The length counts the data alone, whereas the checksum covers type and data.
    out << quint32(data.size());
    // Appends behind the stream's back. This works because nothing more is written through it: its
    // position is still 4, so a further write would land on the type.
    chunk += type + data;
    QByteArray crc;
    QDataStream(&crc, QIODevice::WriteOnly) << crc32(type + data);
    return chunk + crc;
}

// A sound PNG header and end for a picture of 16000x16000 that has no pixels at all:
// 775 bytes of such a file once made the program ask for gigabytes.
QByteArray oversizedPngHeader()
{
    // The 13 header bytes: width, height, 8 bits per channel, colour type 2 (RGB), then
    // compression, filter and interlace. At four bytes a pixel, 16000 x 16000 would need
    // 1,024,000,000 bytes, so a reader has to judge the size before it allocates. The checksums
    // are right, so the header itself gives no reason to reject the file.
    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << quint32(16000) << quint32(16000) << quint8(8) << quint8(2)
                                               << quint8(0) << quint8(0) << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray(16, 0))
        + pngChunk("IEND", QByteArray());
}

// One entry of pictures.json. It is marked as not exported, so a sound picture listed this way
// counts as unsaved.
QJsonObject listed(const QString &file, qint64 angle = 0)
{
    return QJsonObject{{"file", file}, {"angle", angle}, {"initialAngle", 0}, {"exported", false}};
}

// A session folder as a killed program leaves it: its lock (held by nobody now),
// its files and its list.
void leaveSession(const QString &folder, const QJsonArray &pictures, const QMap<QString, QByteArray> &files)
{
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/session.lock", QByteArray());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(folder + "/" + it.key(), it.value());
    // The list is passed separately from the files, so a case can list something unfit or leave a
    // file in the folder that the list doesn't mention.
    writeFile(folder + "/pictures.json", QJsonDocument(QJsonObject{{"pictures", pictures}}).toJson());
}

// Uses lstat, so a symbolic link counts as existing by itself, even when its target is gone;
// QFile::exists() would follow it.
bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The mask drops the file type and keeps the permission bits, so a plain file's 0100600 becomes
// 0600. A missing path gives -1, which matches no expected mode.
int modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Builds one stroke from a line and a curve, so both kinds of path element have to survive being
// written and read. The value of at sets place and width: 0.1 starts at (0.1, 0.05), ends at
// (0.45, 0.5) and has a pen 0.005 wide. Different values therefore give drawings that sameInk()
// can tell apart.
StrokePaths inkOf(double at, QColor colour)
{
    StrokePaths ink;
    StrokePaths::Stroke stroke;
    stroke.path.moveTo(at, at / 2);
    stroke.path.lineTo(at + 0.2, at / 2 + 0.05);
    stroke.path.cubicTo(at + 0.25, 0.5, at + 0.3, 0.55, at + 0.35, 0.5);
    stroke.pen = QPen(colour, 0.004 + at / 100, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    ink.strokes << stroke;
    return ink;
}

// Strokes must agree in number, order, path, colour and width; cap and join are not compared.
// Checking the sizes first keeps the index valid for both lists.
bool sameInk(const StrokePaths &a, const StrokePaths &b)
{
    if (a.strokes.size() != b.strokes.size())
        return false;
    for (int i = 0; i < a.strokes.size(); ++i) {
        if (a.strokes.at(i).path != b.strokes.at(i).path || a.strokes.at(i).pen.color() != b.strokes.at(i).pen.color()
            || a.strokes.at(i).pen.widthF() != b.strokes.at(i).pen.widthF())
            return false;
    }
    return true;
}

// Polls for up to 20 seconds until each picture is on disk. qWaitFor keeps processing events
// meanwhile, so results delivered through the event loop can arrive. An empty model passes at
// once, and ink isn't covered: tests that need it call the store's waitForWrites() as well.
bool waitUntilWritten(const GalleryModel &model)
{
    return QTest::qWaitFor(
        [&model] {
            for (int id = 0; id < model.count(); ++id)
                if (!model.isWritten(id))
                    return false;
            return true;
        },
        20000);
}
} // namespace

// Each test builds its own model, and its own temporary folder where it needs files, so the order
// of the tests doesn't matter. The store is declared before the model that uses it: destruction
// runs in reverse, so the model goes while its store still exists.
class TestGalleryModel : public QObject
{
    Q_OBJECT
private slots:
    // Signal spies record arguments as QVariant, so the type must be registered before a test
    // reads ink out of a signal.
    void initTestCase() { qRegisterMetaType<StrokePaths>(); }

    void deletingRenumbersButKeepsKeys()
    {
        GalleryModel model;
        QList<quint64> keys;
        // Widths 40 to 43 tell the pictures apart after renumbering, and the angles run 0, 90,
        // 180, 270.
        for (int i = 0; i < 4; ++i)
            keys << model.add(picture(40 + i, 30, Qt::red), i * 90);
        QSignalSpy removed(&model, &GalleryModel::pictureRemoved);

        QVERIFY(model.remove(1));
        QCOMPARE(removed.count(), 1);
        // The signal carries the id the picture had before it was removed, together with its key,
        // since by now that id belongs to the next picture.
        QCOMPARE(removed.at(0).at(0).toInt(), 1);
        QCOMPARE(removed.at(0).at(1).value<quint64>(), keys.at(1));
        QCOMPARE(model.count(), 3);
        // Later pictures move down one id and keep their keys, sizes and angles.
        QCOMPARE(model.keyAt(1), keys.at(2));
        QCOMPARE(model.idOf(keys.at(3)), 2);
        QCOMPARE(model.idOf(keys.at(1)), -1);
        // The picture of width 42 was id 2 and is now id 1; the one with 270 degrees went from 3
        // to 2.
        QCOMPARE(model.displayPicture(1).width(), 42);
        QCOMPARE(model.angle(2), 270);

        // With three pictures left, 3 is the first id past the end, though it was valid before the
        // removal. A refused call must not emit the signal either.
        QVERIFY(!model.remove(3));
        QVERIFY(!model.remove(-1));
        QCOMPARE(removed.count(), 1);
        // A new picture never takes an old key.
        QVERIFY(!keys.contains(model.add(picture(8, 8, Qt::blue), 0)));
    }

    void anglesAndOutOfRangeIds()
    {
        GalleryModel model;
        model.add(picture(40, 30, Qt::red), 90);
        QSignalSpy turned(&model, &GalleryModel::angleChanged);
        model.setAngle(0, 180);
        model.setAngle(5, 90); // ignored
        // Two calls but one signal: the one for id 5 had no picture to turn.
        QCOMPARE(turned.count(), 1);
        QCOMPARE(model.angle(0), 180);
        QCOMPARE(model.initialAngle(0), 90);
        model.resetAngle(0);
        // Resetting goes back to the angle given to add(), not to zero.
        QCOMPARE(model.angle(0), 90);
        // Getters answer an id out of range with a neutral value: angle 0, a null image, key 0.
        QCOMPARE(model.angle(3), 0);
        QVERIFY(model.displayPicture(3).isNull());
        QVERIFY(model.fullPicture(-1).isNull());
        QCOMPARE(model.keyAt(7), quint64(0));
    }

    // Written off the GUI thread; afterwards only the small copies stay in memory and
    // the full picture comes back from its file unchanged.
    void picturesLeaveMemoryOnceWritten()
    {
        QTemporaryDir root;
        PictureStore store(root.path());
        GalleryModel model;
        model.setStore(&store);
        // The limits are set before the picture is added, so that its small copies are made to
        // these sizes.
        model.setDisplayLimit(QSize(320, 180));
        model.setThumbnailLimit(QSize(64, 64));
        const QImage original = picture(640, 480, QColor(10, 120, 200));
        model.add(original, 90);
        QVERIFY(!model.fullPicture(0).isNull()); // held in memory until written
        QVERIFY(waitUntilWritten(model));

        // Copies keep the proportions and fit inside the limit: height decides here, 640 x 180 /
        // 480 = 240. The thumbnail is bound by its width, 480 x 64 / 640 = 48. The angle of 90
        // swaps neither size, so both copies are held unturned.
        QCOMPARE(model.displayPicture(0).size(), QSize(240, 180));
        QCOMPARE(model.thumbnail(0).size(), QSize(64, 48));
        QVERIFY(model.fileOf(0).startsWith(store.sessionFolder() + "/"));
        QCOMPARE(QImageReader(model.fileOf(0)).format(), QByteArray("png"));
        // The PNG reader may choose another pixel format, so the picture is converted first; after
        // that each pixel has to match, the two marked corners included.
        QCOMPARE(model.fullPicture(0).convertToFormat(QImage::Format_RGB32), original);

        // Deleting a picture removes its file.
        const QString file = model.fileOf(0);
        // The path was fetched beforehand, because id 0 no longer names a picture once this
        // returns.
        model.remove(0);
        QVERIFY(!QFileInfo::exists(file));
    }

    // A doubled screen's display copy is kept packed and still shows at its size.
    void largeDisplayCopiesArePacked()
    {
        QTemporaryDir root;
        PictureStore store(root.path());
        GalleryModel model;
        model.setStore(&store);
        model.setDisplayLimit(QSize(1900, 1500));
        model.add(picture(2000, 1600, QColor(90, 160, 60)), 0);
        QVERIFY(waitUntilWritten(model));
        const QImage shown = model.displayPicture(0);
        // The height is the tighter limit: 1500 / 1600 = 0.9375, and 2000 x 0.9375 = 1875.
        QCOMPARE(shown.size(), QSize(1875, 1500));
        // The few steps of tolerance leave room for packing that isn't lossless. The pixel lies
        // well away from the two odd corners.
        QVERIFY(qAbs(QColor(shown.pixel(900, 700)).green() - 160) <= 3);
        QVERIFY(!model.thumbnail(0).isNull());
    }

    // The level reaches the encoder: a plain picture packs far smaller at level 6
    // than stored at level 0, and both read back the same.
    void pngLevelIsApplied()
    {
        QTemporaryDir dir;
        // An even colour compresses extremely well, so a factor of ten between the files leaves a
        // wide margin.
        const QImage plain = picture(256, 256, QColor(200, 200, 190));
        QVERIFY(PictureStore::writePng(plain, dir.filePath("0.png"), 0));
        QVERIFY(PictureStore::writePng(plain, dir.filePath("6.png"), 6));
        QVERIFY(QFileInfo(dir.filePath("6.png")).size() * 10 < QFileInfo(dir.filePath("0.png")).size());
        QCOMPARE(QImage(dir.filePath("0.png")).convertToFormat(QImage::Format_RGB32), plain);
        QCOMPARE(QImage(dir.filePath("6.png")).convertToFormat(QImage::Format_RGB32), plain);
        // A null image is refused, and no empty file may be left behind.
        QVERIFY(!PictureStore::writePng(QImage(), dir.filePath("null.png"), 1));
        QVERIFY(!QFileInfo::exists(dir.filePath("null.png")));
    }

    void aNormalEndRemovesTheSession()
    {
        QTemporaryDir root;
        QString folder;
        {
            PictureStore store(root.path());
            GalleryModel model;
            model.setStore(&store);
            model.add(picture(64, 48, Qt::red), 0);
            QVERIFY(waitUntilWritten(model));
            // The path is kept outside the block, because the store that knows it is destroyed at
            // the block's end; that destruction plays the normal end of the program.
            folder = store.sessionFolder();
            QVERIFY(QFileInfo::exists(folder));
            // A living session is nobody's to recover.
            QVERIFY(PictureStore::abandonedSessions(root.path()).isEmpty());
        }
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(PictureStore::abandonedSessions(root.path()).isEmpty());
    }

    // The program dies with three pictures (one deleted before, one turned); the next
    // start finds them in their order with their angles, and taking them over leaves
    // no trace of the old session.
    void anAbandonedSessionComesBackInOrder()
    {
        QTemporaryDir root;
        QString oldFolder;
        {
            PictureStore store(root.path(), nullptr, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
            store.keepOnExit(); // stands in for a crash: nothing is cleaned up
            GalleryModel model;
            model.setStore(&store);
            model.add(picture(40, 30, Qt::red), 0);
            model.add(picture(41, 30, Qt::green), 90);
            model.add(picture(42, 30, Qt::blue), 0);
            model.add(picture(43, 30, Qt::yellow), 180);
            // Leaves widths 41, 42 and 43 as ids 0, 1 and 2. The calls below therefore turn the
            // picture of width 43, which began at 180, and mark the one of width 41 as exported.
            model.remove(0);
            model.setAngle(2, 270);
            model.markExported(model.keyAt(0));
            // Without this wait the block could end before the pictures are on disk, and the test
            // would be about lost pictures instead of a left session.
            QVERIFY(waitUntilWritten(model));
            oldFolder = store.sessionFolder();
        }
        const QStringList abandoned = PictureStore::abandonedSessions(root.path());
        QCOMPARE(abandoned, QStringList{oldFolder});
        // One of the three reached the teacher's folder: two are really unsaved.
        QCOMPARE(PictureStore::countUnsavedPictures(abandoned), 2);

        PictureStore store(root.path());
        GalleryModel model;
        model.setStore(&store);
        QCOMPARE(model.restoreSessions(abandoned), 3);
        // Taking over empties the old session: the pictures now lie in the new session's folder,
        // as the loop below checks, and the old folder is gone.
        QVERIFY(!QFileInfo::exists(oldFolder));

        QCOMPARE(model.count(), 3);
        const QList<int> widths{41, 42, 43};
        for (int id = 0; id < 3; ++id) {
            QCOMPARE(model.fullPicture(id).width(), widths.at(id));
            QVERIFY(model.fileOf(id).startsWith(store.sessionFolder() + "/"));
        }
        QCOMPARE(model.angle(0), 90);
        QCOMPARE(model.angle(2), 270);
        // The angle from the first add() survives beside the later turn to 270, so resetting still
        // works after a restart.
        QCOMPARE(model.initialAngle(2), 180);
        QVERIFY(model.isExported(0));
        QCOMPARE(model.unexportedCount(), 2);
        // Retried because the thumbnail needn't be ready when restoreSessions() returns.
        QTRY_VERIFY(!model.thumbnail(2).isNull());
    }

    // A session folder left before its first picture, or whose list names files
    // outside it, offers nothing.
    void brokenSessionsOfferNothing()
    {
        QTemporaryDir root;
        const QString empty = root.path() + "/20240101-080000-000";
        QVERIFY(QDir().mkpath(empty));
        const QString hostile = root.path() + "/20240101-090000-000";
        QVERIFY(QDir().mkpath(hostile));
        QFile list(hostile + "/pictures.json");
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Three entries that must not count: a path climbing out of the folder, a file that
        // doesn't exist, and a name that is a number instead of a string.
        list.write(R"({"pictures":[{"file":"../../etc/passwd"},{"file":"missing.png"},{"file":7}]})");
        list.close();
        const QStringList abandoned = PictureStore::abandonedSessions(root.path());
        // Both folders are still reported as abandoned. Being in this list doesn't mean that a
        // session holds pictures; the count tells that.
        QCOMPARE(abandoned.size(), 2);
        QCOMPARE(PictureStore::countUnsavedPictures(abandoned), 0);
    }

    // The program writes on three photos and the live page, deletes one photo and
    // dies; the next start brings back each remaining photo with its newest ink in
    // its own terms, and the live page's ink, and the old session goes.
    void notesComeBackWithTheirPictures()
    {
        QTemporaryDir root;
        QString oldFolder;
        // Five drawings that differ in place and colour, so ink given to the wrong picture, or an
        // outdated version, is noticed.
        const StrokePaths first = inkOf(0.1, Qt::red), newest = inkOf(0.15, Qt::darkRed),
                          deleted = inkOf(0.2, Qt::green), third = inkOf(0.3, Qt::blue),
                          live = inkOf(0.4, Qt::black);
        {
            PictureStore store(root.path(), nullptr, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
            store.keepOnExit();
            GalleryModel model;
            model.setStore(&store);
            const quint64 a = model.add(picture(40, 30, Qt::red), 90);
            const quint64 b = model.add(picture(41, 30, Qt::green), 0);
            const quint64 c = model.add(picture(42, 30, Qt::blue), 180);
            model.keepInk(a, first);
            model.keepInk(b, deleted);
            model.keepInk(c, third);
            model.keepInk(PictureStore::kLivePage, live);
            // The second ink for the same key replaces the first; only this one may come back.
            model.keepInk(a, newest);
            // Ink goes by key and removal by id, so the id is looked up at the moment of removal.
            // Afterwards the third photo is id 1.
            model.remove(model.idOf(b));
            model.keepInk(b, deleted); // a picture gone keeps no ink
            QVERIFY(waitUntilWritten(model));
            // The wait above asks about pictures only; ink files need this one before the folder
            // can be examined.
            store.waitForWrites();
            oldFolder = store.sessionFolder();
            // An ink file is named after its picture's key. The deleted photo must have none,
            // neither from before the removal nor from the late call after it.
            QVERIFY(!exists(oldFolder + QString("/%1.ink").arg(b)));
        }
        const QStringList abandoned = PictureStore::abandonedSessions(root.path());
        PictureStore store(root.path());
        GalleryModel model;
        model.setStore(&store);
        // The spies must be in place before the restore, since the signals are counted right after
        // it without waiting.
        QSignalSpy inks(&model, &GalleryModel::inkRestored);
        QSignalSpy liveInk(&model, &GalleryModel::liveInkRestored);
        QCOMPARE(model.restoreSessions(abandoned), 2);
        QVERIFY(!exists(oldFolder));

        QCOMPARE(inks.count(), 2);
        // The signal names the picture by its key in the new model, so a receiver can attach the
        // ink without knowing the old session's keys.
        QCOMPARE(inks.at(0).at(0).value<quint64>(), model.keyAt(0));
        QVERIFY(sameInk(inks.at(0).at(1).value<StrokePaths>(), newest));
        QCOMPARE(inks.at(1).at(0).value<quint64>(), model.keyAt(1));
        QVERIFY(sameInk(inks.at(1).at(1).value<StrokePaths>(), third));
        QCOMPARE(liveInk.count(), 1);
        QVERIFY(sameInk(liveInk.at(0).at(0).value<StrokePaths>(), live));
        QCOMPARE(model.fullPicture(0).convertToFormat(QImage::Format_RGB32), picture(40, 30, Qt::red));
        QCOMPARE(model.angle(1), 180);
        // The notes moved with their pictures: a second crash would bring them again.
        for (quint64 key : {model.keyAt(0), model.keyAt(1), PictureStore::kLivePage})
            QVERIFY(PrivateFiles::isPlainFile(store.inkFileFor(key)));
    }

    // This start cannot make its own session folder: the old session keeps every
    // file, and its pictures and notes still come back, read from where they are.
    void anUnmadeSessionNeverCostsTheOldOne()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("sessions");
        QString oldFolder;
        {
            PictureStore store(root);
            store.keepOnExit();
            GalleryModel model;
            model.setStore(&store);
            // add() returns the key, which goes straight to keepInk(); the second picture gets no
            // ink, hence the single signal expected below.
            model.keepInk(model.add(picture(40, 30, Qt::red), 0), inkOf(0.1, Qt::red));
            model.add(picture(41, 30, Qt::green), 90);
            QVERIFY(waitUntilWritten(model));
            oldFolder = store.sessionFolder();
        }
        const QStringList before = QDir(oldFolder).entryList(QDir::Files);
        // This file stands where the new store's parent folder would have to be, so its session
        // folder cannot be created.
        writeFile(dir.filePath("blocked"), "a file where a folder would go");
        PictureStore store(dir.filePath("blocked/sessions"));
        GalleryModel model;
        model.setStore(&store);
        QSignalSpy inks(&model, &GalleryModel::inkRestored);
        QCOMPARE(model.restoreSessions(PictureStore::abandonedSessions(root)), 2);
        // Same names as before: nothing was moved out or deleted. entryList() sorts by name, so
        // the two lists can be compared directly.
        QCOMPARE(QDir(oldFolder).entryList(QDir::Files), before);
        QCOMPARE(model.fullPicture(1).convertToFormat(QImage::Format_RGB32), picture(41, 30, Qt::green));
        QCOMPARE(inks.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!model.thumbnail(1).isNull(), 20000);
        // The old session is still on offer, so a later start can bring its pictures back again.
        QCOMPARE(PictureStore::abandonedSessions(root), QStringList{oldFolder});
    }

    // A photo that cannot reach the disk stays in memory and the teacher is told,
    // once, that a crash would take it.
    void aPhotoNotOnDiskIsToldOnce_data()
    {
        // Two ways to fail: the folder can't be made at all, or it vanishes after one photo was
        // written successfully.
        QTest::addColumn<bool>("folderGoneLater");
        QTest::newRow("no folder") << false;
        QTest::newRow("folder gone after the first photo") << true;
    }
    void aPhotoNotOnDiskIsToldOnce()
    {
        QFETCH(bool, folderGoneLater);
        QTemporaryDir dir;
        writeFile(dir.filePath("blocked"), "x");
        PictureStore store(folderGoneLater ? dir.filePath("sessions") : dir.filePath("blocked/sessions"));
        GalleryModel model;
        model.setStore(&store);
        QSignalSpy told(&model, &GalleryModel::notCrashSafe);
        QSignalSpy failed(&store, &PictureStore::writeFailed);
        if (folderGoneLater) {
            model.add(picture(40, 30, Qt::red), 0);
            QVERIFY(waitUntilWritten(model));
            // Removed behind the store's back, once the first photo is on disk, so that only the
            // three later writes fail.
            QVERIFY(QDir(store.sessionFolder()).removeRecursively());
        }
        for (int i = 0; i < 3; ++i)
            model.add(picture(40 + i, 30, Qt::blue), 0);
        // Each of the three photos fails by itself in both rows, yet the message for the teacher
        // comes once.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 3, 20000);
        QCOMPARE(told.count(), 1);
        // The last photo has id 2 in the first row and id 3 in the second. No format conversion is
        // needed here, because the picture comes from memory and not from a file.
        QCOMPARE(model.fullPicture(model.count() - 1), picture(42, 30, Qt::blue));
    }

    // What a start reads, offers and removes of a cache with planted or damaged
    // entries beside one sound session holding one photo.
    void hostileCache_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("kept"); // below the test folder, never to be touched
        // True when the sound session's folder must be gone after the restore, false when
        // something inside it forces the folder to stay.
        QTest::addColumn<bool>("soundFolderGoes");
        const QStringList plans{"Documents/lesson-plans/plan.txt", "Documents/lesson-plans/1.png",
                                "Documents/lesson-plans/pictures.json", "Documents/lesson-plans/session.lock",
                                "cache/20200101-000001-000"};
        // The link lies beside the sound session, not in it, so that session can still be cleared
        // away, while the link and everything behind it stay.
        QTest::newRow("link to a folder with files") << "folder link" << plans << true;
        // Here one link lies inside the sound session as 2.png, so the folder has to stay with it.
        QTest::newRow("link to a file") << "file link"
                                        << QStringList{"Documents/notes.txt", "Documents/photo.png",
                                                       "cache/20200101-000002-000", "cache/20240101-080000-000/2.png"}
                                        << false;
        QTest::newRow("foreign file") << "foreign" << QStringList{"cache/20240101-080000-000/lesson.docx"} << false;
        // In these rows the second entry is unfit in itself. It must not come back as a picture,
        // nor keep the folder from being removed.
        for (const char *kind : {"truncated", "random", "empty", "jpeg named png", "16000x16000 header",
                                 "lock listed as photo", "angle 45", "angle 2147483647"})
            QTest::newRow(kind) << kind << QStringList() << true;
    }
    void hostileCache()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, kept);
        QFETCH(bool, soundFolderGoes);
        QTemporaryDir dir;
        const QString root = dir.filePath("cache");
        const QString documents = dir.filePath("Documents");
        QVERIFY(QDir().mkpath(documents + "/lesson-plans"));
        const QImage photo = picture(40, 30, Qt::red);
        const QByteArray png = encoded(photo, "PNG");
        // Starts with one good photo, which each case must still bring back; the branches below
        // add the bad entry beside it.
        QJsonArray pictures{listed("1.png")};
        QMap<QString, QByteArray> files{{"1.png", png}};
        const QString sound = root + "/20240101-080000-000";
        if (kind == "folder link") {
            // Together with the list below, the linked folder looks just like a session, with
            // photo, list and lock. Only its being a link tells it apart.
            for (const QString &name : {"plan.txt", "1.png", "session.lock"})
                writeFile(documents + "/lesson-plans/" + name, png);
            writeFile(documents + "/lesson-plans/pictures.json",
                      QJsonDocument(QJsonObject{{"pictures", QJsonArray{listed("1.png")}}}).toJson());
            QVERIFY(QDir().mkpath(root));
            QVERIFY(QFile::link(documents + "/lesson-plans", root + "/20200101-000001-000"));
        } else if (kind == "file link") {
            writeFile(documents + "/notes.txt", "notes");
            writeFile(documents + "/photo.png", png);
            QVERIFY(QDir().mkpath(sound));
            QVERIFY(QFile::link(documents + "/notes.txt", root + "/20200101-000002-000"));
            // The target is a sound PNG and the entry is listed properly, so the link is the only
            // reason to pass it over.
            QVERIFY(QFile::link(documents + "/photo.png", sound + "/2.png"));
            pictures.append(listed("2.png"));
        } else if (kind == "foreign") {
            // Not added to the list: a file the session knows nothing about is enough to keep the
            // folder.
            files.insert("lesson.docx", "a teacher's file");
        } else if (kind == "lock listed as photo") {
            // The lock does exist in the folder, so checking that a listed file is there wouldn't
            // be enough to reject it.
            pictures.append(listed("session.lock"));
        } else if (kind.startsWith("angle")) {
            // The picture is sound, so only the angle can rule the entry out. mid(6) skips "angle
            // ", turning "angle 45" into 45.
            files.insert("2.png", png);
            pictures.append(listed("2.png", kind.mid(6).toLongLong()));
        } else {
            // Stays empty for the kind "empty", which has no branch of its own.
            QByteArray bad;
            // Cuts off the closing chunk, 12 bytes long, and the 8 bytes before it; the header
            // stays intact, so the damage shows only when the file is read to its end.
            if (kind == "truncated")
                bad = png.left(png.size() - 20);
            else if (kind == "random")
                for (int i = 0; i < 4096; ++i)
                    bad.append(char(QRandomGenerator::global()->bounded(256)));
            else if (kind == "jpeg named png")
                bad = encoded(photo, "JPG");
            else if (kind == "16000x16000 header")
                bad = oversizedPngHeader();
            files.insert("2.png", bad);
            pictures.append(listed("2.png"));
        }
        leaveSession(sound, pictures, files);

        const QStringList abandoned = PictureStore::abandonedSessions(root);
        QCOMPARE(abandoned, QStringList{sound});
        // Only 1.png counts: the unfit entry is left out here already, before anything is
        // restored, so the number offered matches the number that comes back.
        QCOMPARE(PictureStore::countUnsavedPictures(abandoned), 1);
        // The new session lives outside the cache under test, so what remains there is the old
        // session's doing alone.
        PictureStore store(dir.filePath("new/sessions"));
        GalleryModel model;
        model.setStore(&store);
        QCOMPARE(model.restoreSessions(abandoned), 1);
        QCOMPARE(model.fullPicture(0).convertToFormat(QImage::Format_RGB32), photo);
        QTRY_VERIFY_WITH_TIMEOUT(!model.thumbnail(0).isNull(), 20000);
        // Counted again after the wait, in case the number of pictures changed while events were
        // processed.
        QCOMPARE(model.count(), 1);
        for (const QString &path : kept)
            QVERIFY2(exists(dir.filePath(path)), qPrintable(path));
        QCOMPARE(!exists(sound), soundFolderGoes);
        // Whatever stays is left alone at the next start too.
        PictureStore::removeSessions(PictureStore::abandonedSessions(root));
        for (const QString &path : kept)
            QVERIFY2(exists(dir.filePath(path)), qPrintable(path));
    }

    // Nobody else on the machine reads a lesson's photos and notes.
    void sessionFilesAreTheUsersAlone()
    {
        // With 022, files planted here get 0644 and folders 0755, so the strict modes below can't
        // come from the environment. The umask belongs to the whole process and is put back later
        // for that reason.
        const mode_t umaskBefore = ::umask(022);
        QTemporaryDir dir;
        const QString root = dir.filePath("sessions");
        const QString old = root + "/20240101-080000-000";
        // This also creates the root folder with the wider mode, so the store has to tighten a
        // folder that already exists.
        leaveSession(old, QJsonArray{listed("1.png")}, {{"1.png", encoded(picture(40, 30, Qt::red), "PNG")}});
        PictureStore store(root);
        GalleryModel model;
        model.setStore(&store);
        // The restored photo becomes id 0 and the one added next is id 1; the table below relies
        // on this order.
        model.restoreSessions({old});
        const quint64 key = model.add(picture(41, 30, Qt::blue), 0);
        model.keepInk(key, inkOf(0.1, Qt::red));
        model.keepInk(PictureStore::kLivePage, inkOf(0.2, Qt::red));
        QVERIFY(waitUntilWritten(model));
        // Both waits come before the umask is put back, so that files written in the background
        // are still created under 022.
        store.waitForWrites();
        ::umask(umaskBefore);
        const QString folder = store.sessionFolder();
        // Modes are octal: 0700 lets only the owner enter a folder, 0600 lets only the owner read
        // and write a file.
        const QList<QPair<QString, int>> expected{{root, 0700},
                                                  {folder, 0700},
                                                  {model.fileOf(0), 0600}, // taken over from a 0644 file
                                                  {model.fileOf(1), 0600},
                                                  {store.inkFileFor(key), 0600},
                                                  {store.inkFileFor(PictureStore::kLivePage), 0600},
                                                  {folder + "/pictures.json", 0600},
                                                  {folder + "/session.lock", 0600}};
        for (const auto &entry : expected)
            QVERIFY2(modeOf(entry.first) == entry.second,
                     qPrintable(QString("%1: %2").arg(entry.first).arg(modeOf(entry.first), 0, 8)));
    }
};

// Unlike the guiless variant, this creates the GUI application object when the test is built with
// Qt's GUI module, so a platform plugin has to be available.
QTEST_MAIN(TestGalleryModel)
#include "tst_gallerymodel.moc"
