// The gallery as the window uses it: ids that stay right after an older picture is
// deleted (turning, restoring, comparing and exporting act on the picture shown).
#include "mainwindowtesthelpers.h"

#include "gallery/custompushbutton_2.h"
#include "gallery/custompushbutton_4.h"
#include "gallery/exportfilewidget.h"
#include "gallery/gallerymodel.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "ui_exportfilewidget.h"
#include "ui_imagemenu.h"
#include "ui_maintoolbar_right.h"

#include <QImageReader>

using namespace MainWindowTest;

namespace {
QPixmap picture(QSize size, QColor colour)
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}
} // namespace

class TestMainWidgetGallery : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    static MainToolBar_right *rightToolbar(MainWidget *w) { return child<MainToolBar_right>(w, "toolbarRight"); }
    static void control(MainWidget *w, const char *signal)
    {
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(w, "toolBarMidRight"), signal));
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanupTestCase() { m_cameras.reset(); }

    void idsFollowTheShownPictureAfterAnOlderOneIsDeleted()
    {
        MainWidget window(nullptr);
        window.show();
        MainToolBar_right *bar = rightToolbar(&window);
        ImageMenu *menu = bar->imageMenu();
        GalleryModel *model = bar->model();
        // Widths tell the pictures apart: 400, 410, 420, 430.
        for (int i = 0; i < 4; ++i)
            bar->addItem(picture(QSize(400 + 10 * i, 300), QColor::fromHsv(i * 60, 255, 255)), 0);
        const quint64 shownKey = model->keyAt(2);
        menu->item(2)->click();
        QCOMPARE(liveView(&window)->property("BIND_PIXMAP_ID").toInt(), 2);

        emit menu->item(0)->deleteSignal();
        QCOMPARE(model->idOf(shownKey), 1);
        QCOMPARE(liveView(&window)->property("BIND_PIXMAP_ID").toInt(), 1);
        QCOMPARE(bar->getCameraDisplayBindId(), 1);
        QVERIFY(menu->item(1)->isChecked());

        // Turning records the angle on the picture shown, and on no other.
        control(&window, "rightRotate");
        QCOMPARE(model->angle(1), 90);
        QCOMPARE(model->angle(2), 0);
        control(&window, "restoreRotate");
        QCOMPARE(model->angle(1), 0);

        // Comparing starts from the picture shown, and ending it marks that picture.
        bar->form()->pContrast->click();
        QCOMPARE(window.displayPanes().first()->property("ID").toInt(), 1);
        bar->form()->pCancelContrast->click();
        QCOMPARE(menu->getCheckedNum(), 1);
        QVERIFY(menu->item(1)->isChecked());

        // Exporting everything while the shown picture is turned writes only that
        // picture turned.
        control(&window, "rightRotate");
        bar->form()->pSave->click();
        menu->form()->checkBox->click();
        menu->form()->pSave->click();
        QPointer<ExportFileWidget> dialog = menu->exportDialog();
        QVERIFY(dialog);
        const QString folder = dialog->folderPath();
        const int turn = model->angle(1);
        QVERIFY(turn % 360 != 0);
        QCOMPARE(menu->exportAngles(), QList<int>({0, turn, 0}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->form()->pCancel->text(), QString("关闭"), 30000);
        QCOMPARE(QImageReader(folder + "/第1页.png").size(), QSize(410, 300));
        QCOMPARE(QImageReader(folder + "/第2页.png").size(), turn % 180 ? QSize(300, 420) : QSize(420, 300));
        QCOMPARE(QImageReader(folder + "/第3页.png").size(), QSize(430, 300));
        dialog->closeWindow();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(QDir(folder).removeRecursively());
    }

    // Panes keep ids too: one that shows a later picture follows it down.
    void paneIdsAreLoweredWithTheGallery()
    {
        MainWidget window(nullptr);
        window.show();
        MainToolBar_right *bar = rightToolbar(&window);
        for (int i = 0; i < 3; ++i)
            bar->addItem(picture(QSize(400, 300), Qt::red), 0);
        bar->form()->pContrast->click();
        bar->imageMenu()->item(2)->click();
        QCOMPARE(window.displayPanes().size(), 2);
        // The gallery offers no delete icon while comparing; the model may still lose
        // a picture (the window must not care who deleted it).
        bar->model()->remove(0);
        QCOMPARE(window.displayPanes().at(0)->property("ID").toInt(), -1);
        QCOMPARE(window.displayPanes().at(1)->property("ID").toInt(), 1);
    }
};

QTEST_MAIN(TestMainWidgetGallery)
#include "tst_mainwidget_gallery.moc"
