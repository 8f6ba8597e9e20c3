// Saving writes each picture with the notes written on it, where they were written
// on the paper, at the picture's own resolution, turned as it is shown; with
// "包含批注" unticked the pictures are written clean. Comparison panes show the notes
// with their pictures. The simulated page's red block
// marks the same spot of the paper on screen and in the file.
#include "mainwindowtesthelpers.h"

#include "gallery/custompushbutton_2.h"
#include "mainwindow/custompushbutton_4.h"
#include "widgets/panetags.h"
#include "gallery/exportfilewidget.h"
#include "gallery/gallerymodel.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "canvas/scene.h"
#include "ui_exportfilewidget.h"
#include "ui_imagemenu.h"
#include "ui_maintoolbar_right.h"

#include <QCheckBox>
#include <QDir>

using namespace MainWindowTest;

namespace {
const QString kWebcam = camera(11, "Integrated Webcam", "046d0825", "1280x720");
// Mounted a quarter turn: its photos enter the gallery turned by 90.
const QString kDocCamera = camera(10, "USB Camera: Doc Stand", "1bcf2289", "1920x1080");
// Magenta keeps strokes and the red block apart: isPen needs blue above 180, while redBlockBounds
// needs blue below 15, so no pixel counts as both.
const QColor kPen(255, 0, 255);

bool isPen(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) > 180;
}

// Counts pen pixels in a square of side 2 * radius + 1, so radius 4 looks at 81 pixels. The square
// may reach past the picture: valid() is tested before pixel() is read, and such points add 0.
int penPixelsAround(const QImage &picture, QPoint centre, int radius)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            count += rgb.valid(x, y) && isPen(rgb.pixel(x, y));
    return count;
}

// Where the pure-red block lies, leaving out a margin along the edges (a chosen
// pane's red frame).
QRect redBlockBounds(const QImage &picture, int margin)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. If no red is found,
    // or the margin leaves no area to scan, the result stays empty, which callers have to check.
    QRect bounds;
    for (int y = margin; y < rgb.height() - margin; ++y)
        for (int x = margin; x < rgb.width() - margin; ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (qRed(p) > 240 && qGreen(p) < 15 && qBlue(p) < 15)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// A short pen stroke across the red block as the view shows it.
void writeOverTheRedBlock(GraphicsView *view)
{
    const QImage seen = view->viewport()->grab().toImage();
    // grab() returns device pixels while mapToScene() takes the view's logical ones. With a ratio
    // of 2, a block centre at (600, 400) in the image is (300, 200) in the viewport.
    const QPointF red = redBlockCentre(seen) / seen.devicePixelRatio();
    QVERIFY2(red.x() >= 0, "the red block is on screen");
    Scene *scene = view->scene();
    // Offsets are taken in viewport pixels and then mapped, so the stroke runs 24 pixels level on
    // screen, from -12 to 12, however the view is scaled or turned.
    auto at = [&](int dx) { return view->mapToScene(red.toPoint() + QPoint(dx, 0)).toPoint(); };
    scene->drawStart(0, at(-12));
    scene->drawPressed(0, at(-12));
    for (int dx = -9; dx <= 12; dx += 3)
        scene->drawMove(0, at(dx));
    scene->drawRelease(0);
    scene->drawEnd();
}
} // namespace

// Both tests write in magenta over the red block and then look for magenta near that block in the
// result. This needs no fixed coordinates, so the same checks hold for turned and scaled pictures.
class TestMainWidgetInkExport : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    // Qt Test runs this before each data row too, so a row does not begin with the globals left by
    // the one before.
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void savedWithOrWithoutNotes_data()
    {
        QTest::addColumn<QString>("cameraLine");
        QTest::addColumn<bool>("onThePhoto"); // else on the live page before the photo
        QTest::addColumn<bool>("turnAfterwards");
        QTest::addColumn<bool>("withNotes");
        QTest::newRow("live page, upright, with notes") << kWebcam << false << false << true;
        QTest::newRow("live page, upright, clean") << kWebcam << false << false << false;
        QTest::newRow("live page, camera turned, with notes") << kDocCamera << false << false << true;
        QTest::newRow("photo, camera turned, with notes") << kDocCamera << true << false << true;
        QTest::newRow("photo turned after writing, with notes") << kWebcam << true << true << true;
        // Both rows that turn the picture also write on the photo, so the photo is already shown
        // when the turn key is sent.
        QTest::newRow("photo turned after writing, clean") << kWebcam << true << true << false;
    }
    void savedWithOrWithoutNotes()
    {
        QFETCH(QString, cameraLine);
        QFETCH(bool, onThePhoto);
        QFETCH(bool, turnAfterwards);
        QFETCH(bool, withNotes);
        m_cameras->set({cameraLine});
        MainWidget window(nullptr);
        window.show();
        CustomLabel *live = liveView(&window);
        // The stroke is placed by finding the red block on screen, so a camera frame must have
        // arrived first.
        QTRY_VERIFY(!live->getPixmap().isNull());
        e_PenColor = kPen;
        e_PenSize = 8;
        GraphicsView *view = live->view();
        auto *bar = child<MainToolBar_right>(&window, "toolbarRight");
        ImageMenu *menu = bar->imageMenu();

        // Live notes have to be written before the photo is taken, because the photo receives its
        // copy of the live strokes at that moment.
        if (!onThePhoto)
            writeOverTheRedBlock(view);
        QTest::keyClick(view->viewport(), Qt::Key_F);
        QCOMPARE(bar->pictureCount(), 1);
        if (onThePhoto) {
            QVERIFY(bar->showPicture(0));
            writeOverTheRedBlock(view);
        }
        if (turnAfterwards)
            QTest::keyClick(view->viewport(), Qt::Key_Right);

        bar->form()->pSave->click();
        QCOMPARE(menu->form()->checkInk->text(), QString("包含批注"));
        QVERIFY(menu->form()->checkInk->isChecked());
        QVERIFY(menu->form()->checkInk->width() >= menu->form()->checkInk->sizeHint().width());
        // The picture may be ticked already, and clicking it then could untick it.
        if (!menu->item(0)->isChecked())
            menu->item(0)->click();
        // The box was just checked to be ticked, so a single click turns the notes off.
        if (!withNotes)
            menu->form()->checkInk->click();
        menu->form()->pSave->click();
        QPointer<ExportFileWidget> dialog = menu->exportDialog();
        QVERIFY(dialog);
        const QString folder = dialog->folderPath();
        // The button text changes to 关闭 when the export has finished; reading the file earlier
        // could find it missing or half written.
        QTRY_COMPARE(dialog->form()->pCancel->text(), QString("关闭"));
        const QImage saved(folder + "/第1页.png");
        dialog->closeWindow();
        // The image is already in memory. Removing the folder before the checks below means that a
        // failing one does not leave it behind.
        QVERIFY(QDir(folder).removeRecursively());

        // At the picture's own resolution, turned as shown.
        const QImage clean = bar->model()->fullPicture(0);
        const int angle = bar->model()->angle(0);
        // An odd number of quarter turns swaps the sides: a 1920x1080 picture at 90 is expected as
        // 1080x1920, at 180 as 1920x1080.
        const QSize expected = angle % 180 ? clean.size().transposed() : clean.size();
        QVERIFY2(saved.size() == expected, qPrintable(QString("%1x%2 saved, %3x%4 expected, angle %5")
                                                          .arg(saved.width()).arg(saved.height())
                                                          .arg(expected.width()).arg(expected.height()).arg(angle)));
        // Either a turned camera or a later turn must give a non-zero angle. No row combines the
        // two, since turns that cancel out would fail here.
        QCOMPARE(angle % 360 != 0, cameraLine == kDocCamera || turnAfterwards);
        const QPoint red = redBlockCentre(saved).toPoint();
        QVERIFY(red.x() >= 0);
        // The stroke crosses the block's centre, so with notes at least 20 of these 81 pixels must
        // be pen coloured, and without them none.
        const int found = penPixelsAround(saved, red, 4);
        if (withNotes)
            QVERIFY2(found >= 20, qPrintable(QString::number(found)));
        else
            QCOMPARE(found, 0);
        // Nowhere else: the stroke is short and lies on the block.
        QCOMPARE(penPixelsAround(saved, QPoint(saved.width() / 2, saved.height() / 2), 40), 0);
    }

    // A comparison pane paints the picture's notes with it, turned with it.
    void paneShowsThePicturesNotes_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("turn");
        QTest::newRow("notes") << true << false;
        QTest::newRow("notes, turned") << true << true;
        // Turned as well, so the check for no pen pixels also covers a pane that has to rotate its
        // picture.
        QTest::newRow("no notes") << false << true;
    }
    void paneShowsThePicturesNotes()
    {
        QFETCH(bool, write);
        QFETCH(bool, turn);
        m_cameras->set({kWebcam});
        MainWidget window(nullptr);
        window.show();
        CustomLabel *live = liveView(&window);
        QTRY_VERIFY(!live->getPixmap().isNull());
        e_PenColor = kPen;
        e_PenSize = 8;
        GraphicsView *view = live->view();
        auto *bar = child<MainToolBar_right>(&window, "toolbarRight");
        QTest::keyClick(view->viewport(), Qt::Key_F);
        QVERIFY(bar->showPicture(0));
        if (write)
            writeOverTheRedBlock(view);
        if (turn)
            QTest::keyClick(view->viewport(), Qt::Key_Right);

        bar->form()->pContrast->click();
        QVERIFY(!window.displayPanes().isEmpty());
        CustomPushButton_4 *pane = window.displayPanes().first();
        QCOMPARE(PaneTags::pictureId(pane), 0);
        // A pane that is not laid out yet has no area to grab.
        QTRY_VERIFY(pane->isVisible() && pane->width() > 0);
        const QImage seen = pane->grab().toImage();
        // The margin grows with the interface scaling, as a frame counted as red would stretch the
        // bounds to the whole pane. Pen pixels inside the block do not shrink the bounds while red
        // remains around them.
        const QRect block = redBlockBounds(seen, int(10 * PublicFunction::getScaling()));
        QVERIFY(!block.isEmpty());
        // With the longer side as radius, the square covers the whole pane from its centre; the
        // excess is skipped.
        const int all = penPixelsAround(seen, seen.rect().center(), qMax(seen.width(), seen.height()));
        // Half the block's longer side plus 6 pixels: a 40x30 block gives radius 26. The extra
        // leaves room for stroke ends that reach past the block.
        const int onBlock = penPixelsAround(seen, block.center(), qMax(block.width(), block.height()) / 2 + 6);
        if (write) {
            QVERIFY2(onBlock >= 5, qPrintable(QString::number(onBlock)));
            // Equal counts mean that no pen pixel lies outside the square around the block.
            QCOMPARE(all, onBlock);
        } else {
            QCOMPARE(all, 0);
        }
    }
};

QTEST_MAIN(TestMainWidgetInkExport)
#include "tst_mainwidget_inkexport.moc"
