// The gallery as the window uses it: ids that stay right after an older picture is
// deleted (turning, restoring, comparing and exporting act on the picture shown).
#include "mainwindowtesthelpers.h"

#include "gallery/custompushbutton_2.h"
#include "mainwindow/custompushbutton_4.h"
#include "gallery/exportfilewidget.h"
#include "gallery/gallerymodel.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "gallery/picturestore.h"
#include "app/terminationsignals.h"
#include "ui_exportfilewidget.h"
#include "ui_imagemenu.h"
#include "ui_maintoolbar_right.h"

#include <QImageReader>
#include <QMessageBox>
#include <QSessionManager>
#include <csignal>
#include <QTimer>

using namespace MainWindowTest;

namespace {
QPixmap picture(QSize size, QColor colour)
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}

// Answers the next question box by clicking the button with the given text, and
// keeps what it asked and offered.
struct PromptAnswerer
{
    QString asked;
    QStringList offered;
    QTimer timer;
    explicit PromptAnswerer(const QString &answer)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer.stop();
            asked = box->text();
            for (QAbstractButton *button : box->buttons())
                offered << button->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        timer.start();
    }
};

// Leaves a session behind as a program killed with two photos would.
QString abandonSessionWithTwoPhotos()
{
    PictureStore store(PictureStore::defaultSessionsRoot(), nullptr, QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    store.keepOnExit();
    GalleryModel model;
    model.setStore(&store);
    model.add(picture(QSize(400, 300), Qt::red).toImage(), 90);
    model.add(picture(QSize(410, 300), Qt::blue).toImage(), 0);
    store.waitForWrites();
    return store.sessionFolder();
}
} // namespace

class TestMainWidgetGallery : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;
    std::unique_ptr<TerminationSignals> m_termination;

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
        m_termination = std::make_unique<TerminationSignals>();
        QVERIFY(m_termination->isInstalled());
    }
    void init() { resetGlobals(); }
    void cleanupTestCase()
    {
        m_termination.reset();
        m_cameras.reset();
    }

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
        QTRY_COMPARE(dialog->form()->pCancel->text(), QString("关闭"));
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

    void photosOfAKilledProgramAreOfferedBack_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("pictures");
        QTest::newRow("restore") << "恢复" << 2;
        QTest::newRow("give up") << "放弃" << 0;
    }
    void photosOfAKilledProgramAreOfferedBack()
    {
        QFETCH(QString, answer);
        QFETCH(int, pictures);
        const QString oldSession = abandonSessionWithTwoPhotos();
        QVERIFY(QFileInfo::exists(oldSession));
        PromptAnswerer prompt(answer);
        MainWidget window(nullptr);
        window.show();
        QTRY_COMPARE(prompt.asked, QString("上次有2张照片未保存，是否恢复？"));
        QCOMPARE(prompt.offered, QStringList({"恢复", "放弃"}));
        GalleryModel *model = rightToolbar(&window)->model();
        QTRY_VERIFY(!QFileInfo::exists(oldSession));
        QCOMPARE(model->count(), pictures);
        QCOMPARE(rightToolbar(&window)->imageMenu()->getItemSize(), pictures);
        if (pictures == 2) {
            QCOMPARE(model->fullPicture(0).size(), QSize(400, 300));
            QCOMPARE(model->angle(0), 90);
            QCOMPARE(model->fullPicture(1).size(), QSize(410, 300));
        }
    }

    // Every way out: the teacher's own ways ask while photos were never exported and
    // lose them only on "退出"; a session end (SIGTERM, logout) never asks and keeps
    // them for the next start. What stays on disk is read after the window is gone.
    void everyWayOutKeepsUnsavedPhotosUnlessTheTeacherSaysSo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("answer"); // empty: no question may come
        QTest::addColumn<bool>("quits");
        QTest::addColumn<int>("keptPhotos");
        for (const char *way : {"menu", "window close"}) {
            QTest::addRow("%s, no photos", way) << way << 0 << "" << true << 0;
            QTest::addRow("%s, unsaved, keep", way) << way << 1 << "取消" << false << 1;
            QTest::addRow("%s, unsaved, quit", way) << way << 1 << "退出" << true << 0;
        }
        for (const char *way : {"SIGTERM", "SIGHUP", "session end"}) {
            QTest::addRow("%s, no photos", way) << way << 0 << "" << true << 0;
            QTest::addRow("%s, unsaved", way) << way << 2 << "" << true << 2;
        }
    }
    void everyWayOutKeepsUnsavedPhotosUnlessTheTeacherSaysSo()
    {
        QFETCH(QString, way);
        QFETCH(int, photos);
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        QFETCH(int, keptPhotos);
        const QString root = PictureStore::defaultSessionsRoot();
        {
            MainWidget window(nullptr);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            MainToolBar_right *bar = rightToolbar(&window);
            for (int i = 0; i < photos; ++i)
                bar->addItem(picture(QSize(64, 48), Qt::red), 0);
            QTRY_COMPARE(PictureStore::readEntries(bar->store()->sessionFolder()).size(), photos);
            // As the program's main() does.
            connect(m_termination.get(), &TerminationSignals::received, &window, &MainWidget::endForSessionEnd);
            QSignalSpy quit(&window, &MainWidget::quitRequested);
            PromptAnswerer prompt(answer.isEmpty() ? QStringLiteral("取消") : answer);
            if (way == "menu")
                QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "menuMain"), "exitApplication"));
            else if (way == "window close")
                window.close();
            else if (way == "SIGTERM")
                ::raise(SIGTERM);
            else if (way == "SIGHUP")
                ::raise(SIGHUP);
            else
                emit qApp->commitDataRequest(*qApp->findChild<QSessionManager *>());
            if (quits) {
                QTRY_COMPARE(quit.count(), 1);
                QVERIFY(!window.isVisible());
            } else {
                QTRY_VERIFY(!prompt.asked.isEmpty());
                QVERIFY(window.isVisible());
                QCOMPARE(quit.count(), 0);
            }
            QCOMPARE(prompt.asked.isEmpty(), answer.isEmpty());
        }
        const QStringList left = PictureStore::abandonedSessions(root);
        QCOMPARE(PictureStore::countUnsavedPictures(left), keptPhotos);
        QCOMPARE(left.size(), keptPhotos ? 1 : 0);
    }

    // Quitting asks while photos were never exported; leaving the camera view of
    // the whiteboard host (which only hides the window) does not.
    void quittingWithUnsavedPhotosAsks()
    {
        MainWidget window(nullptr);
        window.show();
        MainToolBar_right *bar = rightToolbar(&window);
        bar->addItem(picture(QSize(64, 48), Qt::red), 0);
        auto *menu = child<QObject>(&window, "menuMain");
        {
            PromptAnswerer prompt("取消");
            QVERIFY(QMetaObject::invokeMethod(menu, "exitApplication"));
            QCOMPARE(prompt.asked, QString("有1张照片尚未保存，确定退出？"));
            QCOMPARE(prompt.offered, QStringList({"退出", "取消"}));
        }
        {
            e_EmbeddedToWhiteBoard = true;
            QSignalSpy hidden(&window, &MainWidget::hideWidget);
            PromptAnswerer prompt("取消");
            QVERIFY(QMetaObject::invokeMethod(menu, "exitApplication"));
            QCOMPARE(hidden.count(), 1);
            QVERIFY(prompt.asked.isEmpty());
            e_EmbeddedToWhiteBoard = false;
        }
        bar->model()->markExported(bar->model()->keyAt(0));
        PromptAnswerer prompt("取消");
        QVERIFY(bar->confirmQuit(&window));
        QVERIFY(prompt.asked.isEmpty());
    }
};

QTEST_MAIN(TestMainWidgetGallery)
#include "tst_mainwidget_gallery.moc"
