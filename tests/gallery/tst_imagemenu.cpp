/*
 * Drives an ImageMenu through its own buttons, rows and signals, and checks what it keeps and what
 * it reports. Pictures come in either as pixmaps through addItem or as files through
 * addPictureFiles and the add button; later tests then click rows in gallery, comparison and save
 * mode. Signals of different kinds go into one log, so their relative order is part of what is
 * compared. The order of calls matters: a log is attached only after the set-up whose signals
 * should not count, and the mode is switched before the clicks it governs.
 */
#include "app/globals.h"
#include "gallery/custompushbutton_2.h"
#include "gallery/custompushbutton_5.h"
#include "gallery/exportfilewidget.h"
#include "gallery/gallerymodel.h"
#include "gallery/picturestore.h"
#include "gallery/imagemenu.h"
#include "ui_imagemenu.h"
#include "widgets/customwidget_3.h"
#include "widgets/messagebox_tip.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QImageReader>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Solid picture for tests that look at size and never at content. The usual 40x30 is not square,
// so a quarter turn shows up as 30x40.
QPixmap filled(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

// Puts one 64x48 page on disk in four formats, next to three files that have a picture's name but
// no complete picture. The pages have to be saved first, because the cut-off file is made from the
// finished page.png.
void writeSampleFiles(const QString &dir)
{
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::darkCyan);
    for (const char *name : {"page.png", "page.jpg", "page.jpeg", "page.bmp"})
        page.save(dir + QLatin1Char('/') + QLatin1String(name));
    // The file object closes when the lambda returns, so the bytes are on disk before a test opens
    // the file by name.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    write("notes.png", "Lesson notes, not a picture.\n");
    write("empty.jpg", QByteArray());
    QFile png(dir + QStringLiteral("/page.png"));
    png.open(QIODevice::ReadOnly);
    // A PNG's signature and header chunk fill the first 33 bytes, so 60 bytes still announce a
    // 64x48 picture while the pixel data is incomplete. Reading only the header would not reveal
    // the damage.
    write("cut.png", png.read(60));
}

// Records the panel's signals in the order they arrive.
struct SignalLog
{
    // One list for all the signals, so an expected value such as {"delete 1", "num"} also fixes
    // which came first. The lambdas capture the log's address, so it must stay where it is while
    // the menu emits.
    QStringList entries;
    explicit SignalLog(ImageMenu *menu)
    {
        // The flag is written as a number: "checked 1 2" means picture 2 was ticked, "checked 0 2"
        // that it was unticked.
        QObject::connect(menu, &ImageMenu::itemChecked, [this](bool c, int id) {
            entries << QString("checked %1 %2").arg(c).arg(id);
        });
        QObject::connect(menu, &ImageMenu::itemDelete, [this](int id) { entries << QString("delete %1").arg(id); });
        QObject::connect(menu, &ImageMenu::itemNumChanged, [this] { entries << "num"; });
        QObject::connect(menu, &ImageMenu::cameraChecked, [this](bool c, int i) {
            entries << QString("camera %1 %2").arg(c).arg(i);
        });
    }
};
} // namespace

class TestImageMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // Runs before each test and each data row. One test turns this global off, and resetting it
    // here keeps that from reaching the next test even when a failed check ends the test early.
    void init() { e_Checkable = true; }

    // Files are judged by what they hold: a text file named like a picture, an empty
    // or cut-off file adds nothing and says so; good pictures beside it still come in.
    void addedFilesThatAreNotPictures_data()
    {
        // Each row gives the file names offered and how many should become items. A row with fewer
        // added than offered also expects the warning tip.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("added");
        QTest::newRow("three pictures") << QStringList{"page.png", "page.jpg", "page.bmp"} << 3;
        QTest::newRow("text named png") << QStringList{"notes.png"} << 0;
        QTest::newRow("empty file") << QStringList{"empty.jpg"} << 0;
        QTest::newRow("cut-off png") << QStringList{"cut.png"} << 0;
        QTest::newRow("missing") << QStringList{"gone.png"} << 0;
        // The bad file sits between two good ones: the loop reads ids 0 and 1, so the refused file
        // must leave no gap in the numbering.
        QTest::newRow("mixed") << QStringList{"page.png", "notes.png", "page.jpeg"} << 2;
    }
    void addedFilesThatAreNotPictures()
    {
        QFETCH(QStringList, files);
        QFETCH(int, added);
        QTemporaryDir dir;
        writeSampleFiles(dir.path());
        QWidget window;
        window.resize(1000, 800);
        // Declared after its parent window, so it is destroyed first and detaches itself. The
        // other way round the window would try to delete an object that lives on the stack.
        ImageMenu menu(&window);
        menu.resize();
        window.show();
        QStringList paths;
        for (const QString &name : files)
            paths << dir.filePath(name);
        QCOMPARE(menu.addPictureFiles(paths), added);
        QCOMPARE(menu.getItemSize(), added);
        // Only the size is compared, since JPEG does not keep exact pixels. The null pixmap and
        // the -1 make sure that the answer comes from the call.
        for (int i = 0; i < added; ++i) {
            QPixmap picture;
            int angle = -1;
            menu.getPixmap(i, &picture, &angle);
            QCOMPARE(picture.size(), QSize(64, 48));
        }
        // One refused file is enough: the mixed row adds 2 of 3 and must still show the tip. With
        // nothing refused there may be no tip object at all, so the pointer is tested before its
        // visibility.
        const bool refused = added < files.size();
        QCOMPARE(menu.tip() && menu.tip()->isVisible(), refused);
        if (refused) {
            QCOMPARE(menu.tip()->textLabel()->text(), QStringLiteral("无法打开图片"));
            QVERIFY(window.rect().contains(menu.tip()->geometry()));
        }
    }

    // A photo that cannot reach the disk: the teacher is told, once, long enough to read it.
    void aPhotoNotOnDiskIsTold()
    {
        QTemporaryDir dir;
        // A plain file takes the place of the parent folder, so "blocked/sessions" cannot be
        // created under it. This makes saving fail without depending on disk space or on the
        // user's permissions.
        QFile blocker(dir.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Store and model are declared before the menu that uses them, and so outlive it.
        PictureStore store(dir.filePath("blocked/sessions"));
        GalleryModel model;
        model.setStore(&store);
        QWidget window;
        window.resize(1000, 800);
        ImageMenu menu(&window, &model);
        menu.resize();
        window.show();
        menu.addItem(filled(40, 30), 0);
        // Waits for the tip instead of expecting it as soon as addItem returns.
        QTRY_VERIFY(menu.tip() && menu.tip()->isVisible());
        QCOMPARE(menu.tip()->textLabel()->text(), QStringLiteral("照片无法保存到磁盘，崩溃后将无法恢复，请及时导出"));
        QVERIFY(window.rect().contains(menu.tip()->geometry()));
        QVERIFY(menu.tip()->timer()->interval() >= ImageMenu::kWarningTipMs);
    }

    // The add button's dialog: pictures first, several files at once.
    void addButtonTakesSeveralFiles()
    {
        QTemporaryDir dir;
        writeSampleFiles(dir.path());
        QWidget window;
        window.resize(1000, 800);
        ImageMenu menu(&window);
        menu.resize();
        window.show();
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // The click further down returns only once the dialog has closed, so whatever operates the
        // dialog has to be scheduled beforehand. The timer fires inside the dialog's own event
        // loop.
        auto *timer = new QTimer(&menu);
        connect(timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            // Too early: the dialog or its name field is not there yet, so leave the timer running
            // and look again 50 ms later.
            if (!edit)
                return;
            // Stopped before the dialog is accepted, so that a further tick cannot fill it in
            // twice.
            timer->stop();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            // The folder is set before the names, which are relative to it. Several names are
            // entered in quotes, separated by spaces.
            dialog->setDirectory(dir.path());
            edit->setText(QStringLiteral("\"page.png\" \"notes.png\" \"page.jpg\""));
            // QFileDialog declares accept() as protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        timer->start(50);
        menu.form()->pAddPicture->click();
        // An empty list here would mean that the timer never reached the dialog. Of the three
        // names entered, the text file is refused, which leaves two items and a visible tip.
        QVERIFY(!filters.isEmpty());
        QCOMPARE(filters.first(), QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QCOMPARE(menu.getItemSize(), 2);
        QVERIFY(menu.tip() && menu.tip()->isVisible());
    }

    // Deletes first an unchecked and then a checked picture. Both change the number of pictures,
    // but only the second is announced with itemDelete, and that comes before itemNumChanged.
    void deletingReportsOnlyCheckedPicturesAndRenumbers()
    {
        ImageMenu menu;
        menu.resize();
        for (int i = 0; i < 3; ++i)
            menu.addItem(filled(40, 30), 0);
        // Attached after the pictures are added, so that only the deletions are logged.
        SignalLog log(&menu);
        emit menu.item(0)->deleteSignal();
        QCOMPARE(log.entries, QStringList({"num"}));
        QCOMPARE(menu.getItemSize(), 2);
        QCOMPARE(menu.form()->listWidget_image->count(), 2);
        // Labels count from 1 while ids count from 0: after the first of three goes, ids 0 and 1
        // must read "1" and "2".
        QCOMPARE(menu.item(0)->labelText(), QString("1"));
        QCOMPARE(menu.item(1)->labelText(), QString("2"));

        menu.item(1)->click();
        log.entries.clear();
        emit menu.item(1)->deleteSignal();
        QCOMPARE(log.entries, QStringList({"delete 1", "num"}));
        // -1 means that no picture is checked; the selection does not pass to the neighbour of the
        // deleted one.
        QCOMPARE(menu.getCheckedIndex(), -1);
    }

    void clickingTheDeleteIconInTheListRemovesIt()
    {
        ImageMenu menu;
        menu.resize();
        menu.addItem(filled(40, 30), 0);
        menu.addItem(filled(40, 30), 0);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // A QPointer becomes null when the button is destroyed. The item count drops during the
        // click, but the button itself may go a little later, so its end is waited for separately.
        QPointer<CustomPushButton_2> first = menu.item(0);
        // The click is aimed at the centre of this rectangle, which may still be null just after
        // the window appears.
        QTRY_VERIFY(!first->deleteRect().isNull());
        QSignalSpy num(&menu, &ImageMenu::itemNumChanged);
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->deleteRect().center());
        QCOMPARE(num.count(), 1);
        QCOMPARE(menu.getItemSize(), 1);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(menu.item(0)->labelText(), QString("1"));
    }

    void galleryModeIsASingleSelection()
    {
        ImageMenu menu;
        for (int i = 0; i < 3; ++i)
            menu.addItem(filled(40, 30), 0);
        SignalLog log(&menu);
        menu.item(0)->click();
        menu.item(2)->click();
        // Moving from picture 0 to picture 2 reports the old one as unchecked before the new one
        // as checked. A receiver that handles the signals in order therefore ends on picture 2.
        QCOMPARE(log.entries, QStringList({"checked 1 0", "checked 0 0", "checked 1 2"}));
        QVERIFY(!menu.item(0)->isChecked());
        QCOMPARE(menu.getCheckedNum(), 1);
        log.entries.clear();
        menu.item(2)->click();
        QCOMPARE(log.entries, QStringList({"checked 0 2"}));
    }

    void restoredCheckThenClickUnchecks()
    {
        ImageMenu menu;
        for (int i = 0; i < 2; ++i)
            menu.addItem(filled(40, 30), 0);
        SignalLog log(&menu);
        // Checking from code emits nothing, unlike a click. The click that follows must untick the
        // picture, which shows that the check was really set.
        menu.setItemChecked(1);
        menu.setItemChecked(7); // out of range: ignored
        QVERIFY(log.entries.isEmpty());
        menu.item(1)->click();
        QCOMPARE(log.entries, QStringList({"checked 0 1"}));
    }

    // After a comparison the last ticked picture is unchecked silently; clicking it
    // again must leave it checked and reported as shown.
    void silentlyUncheckedPictureCanBeCheckedAgain()
    {
        ImageMenu menu;
        for (int i = 0; i < 2; ++i)
            menu.addItem(filled(40, 30), 0);
        menu.setContastModel(true);
        menu.item(1)->click();
        menu.clearChecked();
        menu.setContastModel(false);
        // Attached only now, so the tick made in comparison mode is not logged. If the menu still
        // remembered picture 1 as the current one, this click would be taken for an untick.
        SignalLog log(&menu);
        menu.item(1)->click();
        QVERIFY(menu.item(1)->isChecked());
        QCOMPARE(log.entries, QStringList({"checked 1 1"}));
    }

    void comparisonRefusesAFifthPaneSilently()
    {
        ImageMenu menu;
        menu.addItem(filled(40, 30), 0);
        menu.addItem(filled(40, 30), 0);
        menu.addCameraItem("cam A");
        menu.setContastModel(true);
        menu.item(0)->click();
        // With this flag off no further tick is accepted. Picture 0 was ticked while it was still
        // on, so there is one tick left to remove at the end.
        e_Checkable = false;
        SignalLog log(&menu);
        menu.item(1)->click();
        menu.cameraItem(0)->click();
        QVERIFY(!menu.item(1)->isChecked());
        QVERIFY(!menu.cameraItem(0)->isChecked());
        QVERIFY(log.entries.isEmpty());
        menu.item(0)->click(); // unticking is always allowed
        QCOMPARE(log.entries, QStringList({"checked 0 0"}));
        QCOMPARE(menu.getAllCheckedNum(), 0);
    }

    void cameraRowsAreASingleSelection()
    {
        ImageMenu menu;
        menu.resize();
        menu.addCameraItem("cam A");
        menu.addCameraItem("cam B");
        menu.showCover(); // camera page hidden: wanted but not shown
        QVERIFY(menu.isCoverWanted());
        QVERIFY(menu.cover()->isHidden());
        // Takes the wish for the cover back, so that the next check proves that a click on a
        // camera row sets it again.
        menu.hideCover();
        SignalLog log(&menu);
        menu.cameraItem(0)->click();
        QVERIFY(menu.isCoverWanted());
        menu.cameraItem(1)->click();
        QVERIFY(!menu.cameraItem(0)->isChecked());
        menu.cameraItem(1)->click();
        // Changing from row 0 to row 1 logs only the new row. Pictures in gallery mode differ
        // here: they also report the one that lost its check.
        QCOMPARE(log.entries, QStringList({"camera 1 0", "camera 1 1", "camera 0 1"}));
        // Checking a camera row from code is counted but not signalled, so the log stays at three
        // entries.
        menu.setCameraItemChecked(0, true);
        QCOMPARE(menu.getAllCheckedNum(), 1);
        QCOMPARE(log.entries.size(), 3);
        menu.clearCameraItem();
        QCOMPARE(menu.cameraItemCount(), 0);
        QCOMPARE(menu.form()->listWidget_camera->count(), 0);
    }

    void saveModeSelectAllAndSaveText()
    {
        ImageMenu menu;
        for (int i = 0; i < 3; ++i)
            menu.addItem(filled(40, 30), 0);
        // Save mode takes both calls: the save widget is shown, then the multiple selection is
        // switched on. Without the second, each click would replace the previous tick.
        menu.showSaveWidget(true, 0);
        menu.setContastModel(true);
        Ui::ImageMenu *ui = menu.form();
        QVERIFY(!ui->pSave->isEnabled());
        for (int i = 0; i < 3; ++i)
            menu.item(i)->click();
        // The select-all box follows the single ticks: on at 3 of 3, off again as soon as one is
        // removed. The save button carries the count and is disabled at 0.
        QVERIFY(ui->checkBox->isChecked());
        menu.item(1)->click();
        QVERIFY(!ui->checkBox->isChecked());
        QCOMPARE(ui->pSave->text(), QString("保存本地（2）"));
        QVERIFY(ui->pSave->isEnabled());
        menu.item(0)->click();
        menu.item(2)->click();
        QVERIFY(!ui->pSave->isEnabled());
        ui->checkBox->click();
        QCOMPARE(menu.getCheckedNum(), 3);
        QCOMPARE(ui->pSave->text(), QString("保存本地（3）"));
        ui->checkBox->click();
        QCOMPARE(menu.getCheckedNum(), 0);
        QVERIFY(!ui->pSave->isEnabled());
    }

    void outOfRangeIdsAreAnsweredHarmlessly()
    {
        ImageMenu menu;
        menu.addItem(filled(40, 30), 90);
        // Filled with a real picture and an angle of 5, so the test notices if an unknown id
        // leaves the caller's old values in place instead of a null picture and 0.
        QPixmap pixmap = filled(2, 2);
        int angle = 5;
        menu.getPixmap(3, &pixmap, &angle);
        QVERIFY(pixmap.isNull());
        QCOMPARE(angle, 0);
        menu.rotateItem(-1, 90);
        // The angle is replaced, not added: a picture that came in at 90 reads 180 afterwards, not
        // 270. The initial angle is kept separately and stays 90.
        menu.rotateItem(0, 180);
        menu.getPixmap(0, &pixmap, &angle);
        QCOMPARE(pixmap.size(), QSize(40, 30));
        QCOMPARE(angle, 180);
        QCOMPARE(menu.getInitRotationAngleWithId(0), 90);
        QCOMPARE(menu.getInitRotationAngleWithId(1), 0);
    }

    // The save button exports the checked pictures as they are displayed.
    void saveExportsTheCheckedPicturesTurned()
    {
        QWidget window;
        window.resize(1280, 900);
        auto *menu = new ImageMenu(&window);
        menu->resize();
        menu->addItem(filled(40, 30), 90);
        menu->addItem(filled(40, 30), 0);
        menu->addItem(filled(40, 30), 0);
        menu->showSaveWidget(true, 0);
        menu->setContastModel(true);
        menu->item(0)->click();
        menu->item(2)->click();
        menu->form()->pSave->click();
        // Pictures 0 and 2 are ticked and picture 1 is not, so the angles are 90 and 0. The files
        // are numbered by their place in the export, giving pages 1 and 2 without a gap.
        QCOMPARE(menu->exportList().size(), 2);
        QCOMPARE(menu->exportAngles(), QList<int>({90, 0}));
        QPointer<ExportFileWidget> dialog = menu->exportDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->geometry(), window.rect());
        const QString folder = dialog->folderPath();
        QVERIFY(folder.startsWith(QCoreApplication::applicationDirPath() + "/Export/Pictures/Nuvik展台图片导出-"));
        // The files are written in the background, so they can be read only after the export has
        // ended. Page 1 was turned by 90 degrees, and its 40x30 is stored as 30x40.
        QTRY_VERIFY(!dialog->isExportRunning());
        QCOMPARE(QImageReader(folder + "/第1页.png").size(), QSize(30, 40));
        QCOMPARE(QImageReader(folder + "/第2页.png").size(), QSize(40, 30));
        dialog->closeWindow();
        QTRY_VERIFY(dialog.isNull());
        // This folder lies beside the test program and not in a temporary directory, so the test
        // has to remove it itself.
        QVERIFY(QDir(folder).removeRecursively());
    }

    // Closing the program during an export: the writer thread is joined before
    // the picture list it reads is freed.
    void destroyingTheWindowDuringAnExportIsSafe()
    {
        auto *window = new QWidget;
        window->resize(800, 600);
        auto *menu = new ImageMenu(window);
        // Large pictures take longer to encode, which makes it likely that the export is still
        // running when the window is deleted.
        for (int i = 0; i < 4; ++i)
            menu->addItem(filled(1600, 1200), 0);
        menu->showSaveWidget(true, 0);
        menu->setContastModel(true);
        menu->form()->checkBox->click();
        menu->form()->pSave->click();
        QPointer<ExportFileWidget> dialog = menu->exportDialog();
        QVERIFY(dialog);
        // Read while the dialog exists, since it is needed for cleaning up after the dialog is
        // gone.
        const QString folder = dialog->folderPath();
        delete window;
        QVERIFY(dialog.isNull());
        QDir(folder).removeRecursively();
    }
};

QTEST_MAIN(TestImageMenu)
#include "tst_imagemenu.moc"
