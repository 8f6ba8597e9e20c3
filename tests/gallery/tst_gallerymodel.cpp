// The gallery's pictures without any widget: ids and keys across deletions, the
// session folder the pictures are written to, and a session offered back after the
// program did not end normally.
#include "gallery/gallerymodel.h"
#include "gallery/picturestore.h"

#include <QDir>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // A few distinct pixels, so that a lossless copy can be told from a near one.
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(w - 1, h - 1, qRgb(250, 251, 252));
    return image;
}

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

class TestGalleryModel : public QObject
{
    Q_OBJECT
private slots:
    void deletingRenumbersButKeepsKeys()
    {
        GalleryModel model;
        QList<quint64> keys;
        for (int i = 0; i < 4; ++i)
            keys << model.add(picture(40 + i, 30, Qt::red), i * 90);
        QSignalSpy removed(&model, &GalleryModel::pictureRemoved);

        QVERIFY(model.remove(1));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 1);
        QCOMPARE(removed.at(0).at(1).value<quint64>(), keys.at(1));
        QCOMPARE(model.count(), 3);
        // Later pictures move down one id and keep their keys, sizes and angles.
        QCOMPARE(model.keyAt(1), keys.at(2));
        QCOMPARE(model.idOf(keys.at(3)), 2);
        QCOMPARE(model.idOf(keys.at(1)), -1);
        QCOMPARE(model.displayPicture(1).width(), 42);
        QCOMPARE(model.angle(2), 270);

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
        QCOMPARE(turned.count(), 1);
        QCOMPARE(model.angle(0), 180);
        QCOMPARE(model.initialAngle(0), 90);
        model.resetAngle(0);
        QCOMPARE(model.angle(0), 90);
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
        model.setDisplayLimit(QSize(320, 180));
        model.setThumbnailLimit(QSize(64, 64));
        const QImage original = picture(640, 480, QColor(10, 120, 200));
        model.add(original, 90);
        QVERIFY(!model.fullPicture(0).isNull()); // held in memory until written
        QVERIFY(waitUntilWritten(model));

        QCOMPARE(model.displayPicture(0).size(), QSize(240, 180));
        QCOMPARE(model.thumbnail(0).size(), QSize(64, 48));
        QVERIFY(model.fileOf(0).startsWith(store.sessionFolder() + "/"));
        QCOMPARE(QImageReader(model.fileOf(0)).format(), QByteArray("png"));
        QCOMPARE(model.fullPicture(0).convertToFormat(QImage::Format_RGB32), original);

        // Deleting a picture removes its file.
        const QString file = model.fileOf(0);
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
        QCOMPARE(shown.size(), QSize(1875, 1500));
        QVERIFY(qAbs(QColor(shown.pixel(900, 700)).green() - 160) <= 3);
        QVERIFY(!model.thumbnail(0).isNull());
    }

    // The level reaches the encoder: a plain picture packs far smaller at level 6
    // than stored at level 0, and both read back the same.
    void pngLevelIsApplied()
    {
        QTemporaryDir dir;
        const QImage plain = picture(256, 256, QColor(200, 200, 190));
        QVERIFY(PictureStore::writePng(plain, dir.filePath("0.png"), 0));
        QVERIFY(PictureStore::writePng(plain, dir.filePath("6.png"), 6));
        QVERIFY(QFileInfo(dir.filePath("6.png")).size() * 10 < QFileInfo(dir.filePath("0.png")).size());
        QCOMPARE(QImage(dir.filePath("0.png")).convertToFormat(QImage::Format_RGB32), plain);
        QCOMPARE(QImage(dir.filePath("6.png")).convertToFormat(QImage::Format_RGB32), plain);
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
            model.remove(0);
            model.setAngle(2, 270);
            model.markExported(model.keyAt(0));
            QVERIFY(waitUntilWritten(model));
            oldFolder = store.sessionFolder();
        }
        const QStringList abandoned = PictureStore::abandonedSessions(root.path());
        QCOMPARE(abandoned, QStringList{oldFolder});
        QCOMPARE(PictureStore::countPictures(abandoned), 3);

        PictureStore store(root.path());
        GalleryModel model;
        model.setStore(&store);
        QCOMPARE(model.restoreSessions(abandoned), 3);
        QVERIFY(!QFileInfo::exists(oldFolder));

        QCOMPARE(model.count(), 3);
        const QList<int> widths{41, 42, 43};
        for (int id = 0; id < 3; ++id) {
            QCOMPARE(model.fullPicture(id).width(), widths.at(id));
            QVERIFY(model.fileOf(id).startsWith(store.sessionFolder() + "/"));
        }
        QCOMPARE(model.angle(0), 90);
        QCOMPARE(model.angle(2), 270);
        QCOMPARE(model.initialAngle(2), 180);
        QVERIFY(model.isExported(0));
        QCOMPARE(model.unexportedCount(), 2);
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
        list.write(R"({"pictures":[{"file":"../../etc/passwd"},{"file":"missing.png"},{"file":7}]})");
        list.close();
        const QStringList abandoned = PictureStore::abandonedSessions(root.path());
        QCOMPARE(abandoned.size(), 2);
        QCOMPARE(PictureStore::countPictures(abandoned), 0);
    }
};

QTEST_MAIN(TestGalleryModel)
#include "tst_gallerymodel.moc"
