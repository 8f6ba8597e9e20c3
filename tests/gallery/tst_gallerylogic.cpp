/*
 * Checks the parts of exporting that work without a window: the texts shown, the folder the
 * pictures go to, and the turning and scaling done before saving. The checks call static functions
 * with fixed inputs, and the moment is passed in wherever a folder name is formed, so no result
 * depends on the clock. Tests that create folders do so below a QTemporaryDir, which cleans up
 * after each of them. A _data slot fills the table for the slot of the same name, which Qt Test
 * then runs once per row.
 */
#include "gallery/exportfolder.h"
#include "gallery/exportfileworker.h"
#include "gallery/gallerytexts.h"

#include <QTemporaryDir>
#include <QtTest>

class TestGalleryLogic : public QObject
{
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("save 3") << GalleryTexts::saveButtonText(3) << "保存本地（3）";
        QTest::newRow("selected 2") << GalleryTexts::selectedText(2) << "已选：2张";
        QTest::newRow("contrast 3") << GalleryTexts::contrastCountText(3) << "3 / 4";
        // The full path goes in, but only the part after the last slash may appear in the text.
        QTest::newRow("progress first of three")
            << GalleryTexts::exportingText(1, 3, "/a/b/第1页.png") << "正在导出1/3 : 第1页.png";
        QTest::newRow("finished") << GalleryTexts::exportFinishedText(3) << "导出完成，共计生成3张图片";
        QTest::newRow("33%") << GalleryTexts::percentText(1, 3) << "33%";
        QTest::newRow("0%") << GalleryTexts::percentText(0, 3) << "0%";
        // Zero of zero must not divide by zero; it counts as done.
        QTest::newRow("nothing to export is complete") << GalleryTexts::percentText(0, 0) << "100%";
        // The folder holds "%2", which a chained QString::arg() would take for a placeholder and
        // fill with the page number.
        QTest::newRow("file name keeps percent signs")
            << ExportFileWorker::fileNameFor("/x/%2y", 2) << "/x/%2y/第2页.png";
    }
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void folderNamedAfterTheMoment()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 25, 1));
        QCOMPARE(ExportFolder::folderBelow("/opt/app", moment),
                 QString("/opt/app/Export/Pictures/Nuvik展台图片导出-20240305-142501"));
    }

    void twoSavesInOneSecondShareTheFolder()
    {
        QTemporaryDir app;
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 25, 1));
        const QString first = ExportFolder::create(app.path(), QString(), moment);
        QVERIFY(!first.isEmpty());
        // The marker shows that the second call neither picks a new name nor empties the folder.
        QFile marker(first + "/第1页.png");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(ExportFolder::create(app.path(), QString(), moment), first);
        QVERIFY(QFile::exists(first + "/第1页.png"));
    }

    // An installed program's directory is not writable: the user's pictures folder
    // takes over with the same names.
    void fallsBackToThePicturesFolder()
    {
        QTemporaryDir root;
        // A plain file blocks mkpath for every user, while missing write permission would not stop
        // root.
        QFile blocker(root.path() + "/app");
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where a directory would be needed
        blocker.close();
        const QString pictures = root.path() + "/Pictures";
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 25, 1));
        QStringList failed;
        const QString folder = ExportFolder::create(blocker.fileName(), pictures, moment, &failed);
        QCOMPARE(folder, pictures + "/Export/Pictures/Nuvik展台图片导出-20240305-142501");
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(failed, QStringList{ExportFolder::folderBelow(blocker.fileName(), moment)});

        // Both fail: the warning names the folder below the program first, then the
        // fallback.
        const QString none = ExportFolder::create(blocker.fileName(), blocker.fileName() + "/p", moment, &failed);
        QVERIFY(none.isEmpty());
        // The list still held one entry from the first call, so exactly two here means that
        // create() starts it afresh.
        const QStringList expected{ExportFolder::folderBelow(blocker.fileName(), moment),
                                   ExportFolder::folderBelow(blocker.fileName() + "/p", moment)};
        QCOMPARE(failed, expected);
        QCOMPARE(GalleryTexts::folderFailedText(failed), "无法创建图片目录" + expected.join('\n'));
    }

    void turningHappensBeforeTheSizeRule()
    {
        QImage landscape(3840, 2880, QImage::Format_RGB32);
        landscape.fill(Qt::gray);
        const QImage upright = ExportFileWorker::turned(landscape, 90);
        QCOMPARE(upright.size(), QSize(2880, 3840));
        // Both sides grow by 16/15: 2880 becomes 3072 and 3840 becomes 4096.
        QCOMPARE(ExportFileWorker::preparedForSaving(upright).size(), QSize(3072, 4096));
        QCOMPARE(ExportFileWorker::turned(landscape, -360).size(), QSize(3840, 2880));
    }

    void cameraPicturesAreEnlargedForSaving_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("output");
        QTest::newRow("landscape 4K camera") << QSize(3840, 2880) << QSize(4096, 3072);
        QTest::newRow("portrait 4K camera") << QSize(2880, 3840) << QSize(3072, 4096);
        QTest::newRow("full HD unchanged") << QSize(1920, 1080) << QSize(1920, 1080);
        // One row more than the camera's size is enough to leave the picture as it is.
        QTest::newRow("near miss unchanged") << QSize(3840, 2881) << QSize(3840, 2881);
    }
    void cameraPicturesAreEnlargedForSaving()
    {
        QFETCH(QSize, input);
        QFETCH(QSize, output);
        QImage image(input, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QCOMPARE(ExportFileWorker::preparedForSaving(image).size(), output);
    }
};

// QImage needs no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestGalleryLogic)
#include "tst_gallerylogic.moc"
