#include "gallery/exportfilewidget.h"
#include "gallery/exportfileworker.h"
#include "gallery/exporttextchecks.h"
#include "gallery/folderopener.h"
#include "ui_exportfilewidget.h"

#include <unistd.h>

#include <QHash>
#include <QImageReader>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QPixmap solid(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::darkMagenta);
    return pixmap;
}

// Noise compresses badly, so each file takes long enough to cancel in between.
QPixmap noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    return QPixmap::fromImage(image);
}

QSize sizeOf(const QString &file) { return QImageReader(file).size(); }

// The pictures as the image menu hands them to the export: files of the gallery,
// each read when its turn comes. A picture used more than once is written once.
class GalleryFiles
{
public:
    QList<ExportPicture> of(const QList<QPixmap> &pictures)
    {
        QList<ExportPicture> list;
        for (const QPixmap &pixmap : pictures) {
            QString &file = m_files[pixmap.cacheKey()];
            if (file.isEmpty()) {
                file = m_dir.filePath(QStringLiteral("%1.png").arg(m_files.size()));
                if (!pixmap.save(file, "PNG", 100)) // stored, not compressed
                    QTest::qFail(qPrintable("not written: " + file), __FILE__, __LINE__);
            }
            ExportPicture picture;
            picture.file = file;
            list << picture;
        }
        return list;
    }

private:
    QTemporaryDir m_dir;
    QHash<qint64, QString> m_files;
};

// A file system of a given size (a tmpfs), for running out of disk on purpose.
// Mounting needs root; elsewhere the tests that use it are skipped.
struct SmallDisk
{
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(int kib)
    {
        if (::geteuid() != 0 || !dir.isValid())
            return;
        mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kib), "tmpfs",
                                              dir.path()}) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute("umount", {"-l", dir.path()});
    }
};

// Every picture file under its final name is whole: it decodes to the full size.
void verifyOnlyWholeFiles(const QString &folder, QSize size, int expectedFiles)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), expectedFiles);
    for (const QString &name : files) {
        QVERIFY2(name.endsWith(".png"), qPrintable("left behind: " + name));
        QImageReader reader(folder + "/" + name);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(name + ": " + reader.errorString()));
        QCOMPARE(image.size(), size);
    }
}

// A stand-in "xdg-open" that exits with the given status.
QString stubOpener(const QString &dir, int status)
{
    const QString path = dir + "/xdg-open";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QString("#!/bin/sh\nexit %1\n").arg(status).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

class TestExport : public QObject
{
    Q_OBJECT
    GalleryFiles m_gallery;

private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void startsAtZeroWithAnEmptyBar()
    {
        QList<QPixmap> pictures{solid(8, 8), solid(8, 8), solid(8, 8)};
        ExportFileWidget dialog(m_gallery.of(pictures), "/nonexistent/folder");
        QCOMPARE(dialog.form()->label_progress->text(), QString("0%"));
        QCOMPARE(dialog.form()->label_text->text(), QString("正在导出1/3 : 第1页.png"));
        QVERIFY(dialog.form()->horizontalSlider->styleSheet().contains("rgba(0,0,0,0)"));
        QVERIFY(dialog.form()->pOpenFileDir->isHidden());
        QCOMPARE(dialog.form()->pCancel->text(), QString("取消导出"));
    }

    void writesNumberedFilesAndEnlargesCameraPictures()
    {
        QTemporaryDir dir;
        QList<QPixmap> pictures{solid(1920, 1080), solid(3840, 2880), solid(2880, 3840)};
        // A stale file of the same name is overwritten.
        QFile stale(dir.path() + "/第1页.png");
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("old") == 3);
        stale.close();
        QWidget window;
        window.resize(1280, 800);
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), dir.path(), &window);
        dialog->setGeometry(window.rect());
        QSignalSpy progress(dialog->form()->horizontalSlider, &QSlider::valueChanged);
        window.show();
        dialog->show();
        QTRY_COMPARE(dialog->form()->pCancel->text(), QString("关闭"));
        // Encoded side by side, reported one finished picture at a time, in order.
        QCOMPARE(progress.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
        QCOMPARE(dialog->form()->label_text->text(), QString("导出完成，共计生成3张图片"));
        QCOMPARE(dialog->form()->label_progress->text(), QString("100%"));
        QVERIFY(dialog->form()->horizontalSlider->styleSheet().contains("rgba(20,134,250,255)"));
        QVERIFY(dialog->form()->pOpenFileDir->isVisible());
        QVERIFY(dialog->form()->pClose->isVisible());
        QCOMPARE(sizeOf(dir.path() + "/第1页.png"), QSize(1920, 1080));
        QCOMPARE(sizeOf(dir.path() + "/第2页.png"), QSize(4096, 3072));
        QCOMPARE(sizeOf(dir.path() + "/第3页.png"), QSize(3072, 4096));

        dialog->form()->pCancel->click(); // "关闭" now only closes
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    void unwritablePicturesAreReportedNotCounted()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("第2页.png")); // a folder where the file should go
        QList<QPixmap> pictures{solid(64, 48), solid(64, 48), solid(64, 48)};
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), dir.path());
        dialog->setGeometry(0, 0, 1920, 1080);
        dialog->show();
        QTRY_COMPARE(dialog->form()->pCancel->text(), QString("关闭"));
        QCOMPARE(dialog->form()->label_text->text(), QString("导出完成，共计生成2张图片\n另有1张图片无法写入"));
        QCOMPARE(dialog->form()->label_progress->text(), QString("100%"));
        // Both lines and the folder are on screen, not cut off by the panel.
        ExportTextChecks::verifyEndTextVisible(dialog);
        QCOMPARE(dialog->folderLabel()->toolTip(), dir.path());
        dialog->closeWindow();
        QTRY_VERIFY(dialog.isNull());
    }

    // A disk that fills up during the export: what could not be written whole is
    // reported and leaves no file under its final name (nor a temporary one).
    void aFullDiskLeavesNoCutShortFile()
    {
        SmallDisk disk(600);
        if (!disk.mounted)
            QSKIP("needs root to mount a small file system");
        // Noise does not compress: each file takes about 200 KB of the 600.
        QList<QPixmap> pictures;
        for (int i = 0; i < 5; ++i)
            pictures << noise(256, 256);
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), disk.dir.path());
        dialog->worker()->setMaxThreads(1); // fills the disk in page order
        dialog->setGeometry(0, 0, 1920, 1080);
        dialog->show();
        QTRY_COMPARE(dialog->form()->pCancel->text(), QString("关闭"));
        const int written = dialog->worker()->writtenCount();
        QVERIFY(written >= 1 && written < 5);
        QCOMPARE(dialog->worker()->failedCount(), 5 - written);
        QVERIFY(dialog->form()->label_text->text().endsWith(QString("另有%1张图片无法写入").arg(5 - written)));
        verifyOnlyWholeFiles(disk.dir.path(), QSize(256, 256), written);
        dialog->closeWindow();
        QTRY_VERIFY(dialog.isNull());
    }

    void cancelStopsAndRemovesTheFolder()
    {
        QTemporaryDir root;
        const QString folder = root.path() + "/Nuvik展台图片导出-20240305-142501";
        QVERIFY(QDir().mkpath(folder));
        const QPixmap heavy = noise(2400, 1800);
        QList<QPixmap> pictures;
        for (int i = 0; i < 12; ++i)
            pictures << heavy;
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), folder);
        dialog->show();
        QTRY_VERIFY(dialog->form()->horizontalSlider->value() >= 1);
        QVERIFY(dialog->form()->label_text->text().startsWith("正在导出"));
        dialog->form()->pCancel->click();
        QVERIFY(!QFileInfo::exists(folder));
        QTRY_VERIFY(dialog.isNull());
    }

    // A stop asked before the worker's thread reached startWorker(), or while its
    // first picture is written, ends the export with what was written so far.
    void stopAtTheStartIsHonoured_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::addColumn<int>("written");
        QTest::newRow("before the start") << true << 0;
        QTest::newRow("at the first picture") << false << 1;
    }
    void stopAtTheStartIsHonoured()
    {
        QFETCH(bool, beforeStart);
        QFETCH(int, written);
        QTemporaryDir folder;
        QList<ExportPicture> pictures;
        for (int i = 0; i < 6; ++i) {
            ExportPicture picture;
            picture.image = solid(64, 48).toImage();
            pictures << picture;
        }
        ExportFileWorker worker(folder.path(), pictures);
        worker.setMaxThreads(1);
        QSignalSpy finished(&worker, &ExportFileWorker::workFinished);
        if (beforeStart)
            worker.stop();
        else
            connect(&worker, &ExportFileWorker::progressChanged, &worker, &ExportFileWorker::stop,
                    Qt::DirectConnection);
        worker.startWorker();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(worker.writtenCount(), written);
        verifyOnlyWholeFiles(folder.path(), QSize(64, 48), written);
    }

    // The folder reaches the opener as one argument: nothing in it is run.
    void openFolderPassesThePathAsOneArgument()
    {
        const QString script = ExportFileWidget::openerScriptPath();
        QVERIFY2(!QFileInfo::exists(script), "the test's own opener must not replace a real one");
        QTemporaryDir dir;
        const QString record = dir.path() + "/opened.txt";
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("#!/bin/bash\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(record).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto removeScript = qScopeGuard([&script] { QFile::remove(script); });
        const QString folder = dir.path() + "/a b; $(touch " + dir.path() + "/pwned)";
        QVERIFY(QDir().mkpath(folder));
        QList<QPixmap> pictures{solid(8, 8)};
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), folder);
        dialog->show();
        QTRY_VERIFY(dialog->form()->pOpenFileDir->isVisible());
        dialog->form()->pOpenFileDir->click();
        QTRY_VERIFY(QFileInfo::exists(record));
        QFile result(record);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), folder);
        QVERIFY(!QFileInfo::exists(dir.path() + "/pwned"));
        QTRY_VERIFY(dialog.isNull());
    }

    // Without a file manager the teacher is told, and the folder stays named.
    void noFileManagerIsSaidOnTheDialog()
    {
        QVERIFY(!QFileInfo::exists(ExportFileWidget::openerScriptPath()));
        QTemporaryDir dir;
        QList<QPixmap> pictures{solid(8, 8)};
        QPointer<ExportFileWidget> dialog = new ExportFileWidget(m_gallery.of(pictures), dir.path());
        dialog->setGeometry(0, 0, 1920, 1080);
        dialog->show();
        QTRY_VERIFY(dialog->form()->pOpenFileDir->isVisible());
        dialog->form()->pOpenFileDir->click();
        QTRY_VERIFY(dialog->folderLabel()->text().contains(QString("未找到文件管理器")));
        QVERIFY(dialog);
        QVERIFY(dialog->folderLabel()->text().startsWith(QString("保存位置：")));
        QVERIFY(dialog->form()->pOpenFileDir->isEnabled());
        ExportTextChecks::verifyLabelFits(dialog->folderLabel(), dialog->form()->frame);
        dialog->closeWindow();
        QTRY_VERIFY(dialog.isNull());
    }

    // The opener script shipped with the program answers whether a file manager
    // started.
    void openerReportsWhetherTheFolderOpened_data()
    {
        QTest::addColumn<int>("xdgOpen"); // -1: none on the PATH, else its exit status
        QTest::addColumn<bool>("opened");
        QTest::newRow("no xdg-open") << -1 << false;
        QTest::newRow("xdg-open finds no file manager") << 3 << false;
        QTest::newRow("file manager started") << 0 << true;
    }
    void openerReportsWhetherTheFolderOpened()
    {
        QFETCH(int, xdgOpen);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        if (xdgOpen >= 0)
            QVERIFY(!stubOpener(bin.path(), xdgOpen).isEmpty());
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        const auto restorePath = qScopeGuard([&oldPath] { qputenv("PATH", oldPath); });
        FolderOpener opener(QString(ZOVOZ_SOURCE_DIR) + "/src/gallery/openXdgOpen.sh");
        QSignalSpy finished(&opener, &FolderOpener::finished);
        opener.open(bin.path());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toBool(), opened);
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
