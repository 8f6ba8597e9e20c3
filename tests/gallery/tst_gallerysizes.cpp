// Sizes on a doubled (3840-pixel) screen: every design size is applied twice over.
#include "mainwindow/custompushbutton_4.h"
#include "gallery/exportfilewidget.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_refore.h"
#include "gallery/maintoolbar_right.h"
#include "ui_exportfilewidget.h"
#include "gallery/exporttextchecks.h"

#include <QTemporaryDir>
#include <QScreen>
#include <QtTest>

class TestGallerySizes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 3840);
    }

    void toolbarsAndPopUpScale()
    {
        QWidget window;
        auto *bar = new MainToolBar_right(&window);
        QCOMPARE(bar->size(), QSize(2 * 277 + 2 * 6, 2 * 48 + 2 * 6));
        QCOMPARE(bar->getBorder(), 6);
        QCOMPARE(bar->imageMenu()->size(), QSize(2 * 305 + 2 * 6, 2 * 804 + 2 * 6));
        MainToolBar_Refore refore;
        QCOMPARE(refore.size(), QSize(2 * 24 + 12, 2 * 48 + 12));
    }

    void paneButtonsScale()
    {
        CustomPushButton_4 pane;
        pane.setFixedSize(1920, 1080);
        pane.mSetPixmap(QPixmap(4, 3));
        pane.setChecked(true);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCOMPARE(pane.scaleButton()->geometry(), QRect(20, 1080 - 112 - 20, 112, 112));
        QCOMPARE(pane.closeButton()->pos(), QPoint(20 + 112, 1080 - 112 - 20));
    }

    // The panel keeps its doubled width and grows below its doubled height only as
    // far as its rows need (at the doubled scale they need a little more than 552).
    void exportPanelScales()
    {
        ExportPicture picture;
        picture.image = QImage(4, 4, QImage::Format_RGB32);
        ExportFileWidget dialog(QList<ExportPicture>{picture}, "/nonexistent");
        QCOMPARE(dialog.form()->frame->width(), 992);
        QVERIFY(dialog.form()->frame->height() >= 552);
        QVERIFY(dialog.form()->frame->height() <= 552 + 40);
        QCOMPARE(dialog.form()->horizontalSlider->size(), QSize(648, 28));
    }

    // Both end lines (and where the files are) are readable at the doubled scale.
    void exportEndTextIsNotClipped()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("第2页.png")); // a folder where the file should go
        ExportPicture picture;
        picture.image = QImage(8, 8, QImage::Format_RGB32);
        picture.image.fill(Qt::white);
        ExportFileWidget dialog(QList<ExportPicture>{picture, picture}, dir.path());
        dialog.setGeometry(0, 0, 3840, 2160);
        dialog.show();
        QTRY_COMPARE(dialog.form()->pCancel->text(), QString("关闭"));
        ExportTextChecks::verifyEndTextVisible(&dialog);
    }
};

QTEST_MAIN(TestGallerySizes)
#include "tst_gallerysizes.moc"
