// What the teacher sees is what is kept: a photo is the picture on screen while
// the camera picture stands still (frozen, or held by the pen), the newest frame
// otherwise (the simulated page stamps a frame counter, so frames differ); each
// picture keeps its own ink and history.
#include "mainwindowtesthelpers.h"

#include "camera/getcameraframeworker.h"
#include "canvas/toolbar/maintoolbar_midleft.h"
#include "widgets/custompushbutton_1.h"
#include "canvas/pathitem.h"
#include "canvas/scene.h"
#include "gallery/gallerymodel.h"
#include "gallery/maintoolbar_right.h"
#include "gallery/picturestore.h"

#include <QMessageBox>
#include <QTimer>

using namespace MainWindowTest;

namespace {
const QString kWebcam = camera(11, "Integrated Webcam", "046d0825", "1280x720");
// Mounted a quarter turn: its photos enter the gallery turned by 90.
const QString kDocCamera = camera(10, "USB Camera: Doc Stand", "1bcf2289", "1920x1080");

bool near(const QRect &a, const QRect &b, int slack)
{
    return qAbs(a.left() - b.left()) <= slack && qAbs(a.top() - b.top()) <= slack
        && qAbs(a.right() - b.right()) <= slack && qAbs(a.bottom() - b.bottom()) <= slack;
}

QString text(const QRect &r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A pen stroke straight from `from` in `count` steps, in scene points.
void drawLine(GraphicsView *view, QPoint from, QPoint step, int count)
{
    Scene *scene = view->scene();
    scene->drawStart(0, from);
    scene->drawPressed(0, from);
    for (int i = 1; i <= count; ++i)
        scene->drawMove(0, from + step * i);
    scene->drawRelease(0);
    scene->drawEnd();
}

void eraseAlong(GraphicsView *view, const QList<QPoint> &points)
{
    Scene *scene = view->scene();
    scene->earsePressed(0, points.first());
    for (int i = 1; i < points.size(); ++i)
        scene->earseMove(0, points.at(i));
    scene->earseRelease(0);
}

// Where the strokes lie in the viewport.
QRect strokesOnScreen(GraphicsView *view)
{
    QRectF bounds;
    for (PathItem *item : view->scene()->strokeItems())
        bounds |= item->sceneBoundingRect();
    return view->mapFromScene(bounds).boundingRect();
}

GalleryModel *model(MainWidget *window)
{
    return child<MainToolBar_right>(window, "toolbarRight")->model();
}

// The same strokes, allowing for the rounding of a trip through the screen's terms.
bool sameStrokes(const StrokePaths &a, const StrokePaths &b)
{
    if (a.strokes.size() != b.strokes.size() || a.isEmpty())
        return false;
    for (int i = 0; i < a.strokes.size(); ++i) {
        const QRectF x = a.strokes.at(i).path.boundingRect(), y = b.strokes.at(i).path.boundingRect();
        const double slack = 1e-6;
        if (a.strokes.at(i).pen.color() != b.strokes.at(i).pen.color()
            || qAbs(a.strokes.at(i).pen.widthF() - b.strokes.at(i).pen.widthF()) > slack
            || a.strokes.at(i).path.elementCount() != b.strokes.at(i).path.elementCount()
            || qAbs(x.left() - y.left()) > slack || qAbs(x.top() - y.top()) > slack
            || qAbs(x.right() - y.right()) > slack || qAbs(x.bottom() - y.bottom()) > slack)
            return false;
    }
    return true;
}

// The picture as an export with notes would make it.
QImage inked(QImage picture, const StrokePaths &ink)
{
    picture = picture.convertToFormat(QImage::Format_RGB32);
    ink.drawOnto(&picture);
    return picture;
}

// Answers the restore question with 恢复 as soon as it shows.
void answerRestoreWhenAsked(QTimer *timer, QString *asked)
{
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        *asked = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("恢复"))
                button->click();
    });
    timer->start();
}
} // namespace

class TestMainWidgetInk : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

    std::unique_ptr<MainWidget> openLive(const QString &cameraLine = kWebcam)
    {
        m_cameras->set({cameraLine});
        auto window = std::make_unique<MainWidget>(nullptr);
        window->show();
        [&] { QTRY_VERIFY(!liveView(window.get())->getPixmap().isNull()); }();
        return window;
    }
    static QPixmap photo(MainWidget *window, int id)
    {
        QPixmap picture;
        int angle = 0;
        child<MainToolBar_right>(window, "toolbarRight")->getPixmap(id, &picture, &angle);
        return picture;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanup() { e_FreezeFrame = false; }
    void cleanupTestCase() { m_cameras.reset(); }

    void photoIsThePictureOnScreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("定格") << "freeze";
        QTest::newRow("pen holds the picture") << "pen";
    }
    void photoIsThePictureOnScreen()
    {
        QFETCH(QString, how);
        auto window = openLive();
        if (how == "freeze")
            e_FreezeFrame = true;
        else if (how == "pen")
            child<MainToolBar_MidLeft>(window.get(), "toolBarMidLeft")->penButton()->click();
        QTest::qWait(50); // frames already queued may still land
        const QImage shown = liveView(window.get())->getPixmap().toImage();
        GetCameraFrameWorker *worker = window->captureWorker();
        // The camera has moved on since: its newest frame is another one.
        QTRY_VERIFY(differingPixels(worker->getCurrentFrame().toImage(), shown) > 0);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidRight"), "action_tackphoto"));
        const QImage taken = photo(window.get(), 0).toImage();
        QVERIFY(!taken.isNull());
        QCOMPARE(differingPixels(taken, shown), 0);
    }

    // Strokes on the live page, a photo, its own strokes, back to the camera and to
    // the photo again: each page has exactly its own strokes and undo history, and
    // strokes stay on the paper: the photo's copy lies where the live strokes lay,
    // and turning the photo turns its strokes with it.
    void inkBelongsToItsPicture()
    {
        auto window = openLive(kDocCamera);
        GraphicsView *view = liveView(window.get())->view();
        drawLine(view, QPoint(-200, -100), QPoint(20, 4), 12);
        const int liveItems = view->scene()->strokeCount();
        const int liveSteps = view->scene()->undoSteps().size();
        const QRect onLivePage = strokesOnScreen(view);
        QVERIFY(liveItems > 0);
        QTest::keyClick(view->viewport(), Qt::Key_F);
        const quint64 photoKey = model(window.get())->keyAt(0);
        // The photo carries a copy; the live page keeps its own.
        QCOMPARE(view->scene()->strokeCount(), liveItems);
        QVERIFY(window->inkLayers().contains(photoKey));
        QCOMPARE(window->inkLayers().strokes(photoKey).size(), liveItems);

        window->hideMenu(nullptr);
        QTest::keyClick(view->viewport(), Qt::Key_PageDown);
        QCOMPARE(window->shownInkKey(), photoKey);
        QCOMPARE(view->scene()->strokeCount(), liveItems);
        QVERIFY(view->scene()->undoSteps().isEmpty());
        QVERIFY2(near(strokesOnScreen(view), onLivePage, 3),
                 qPrintable(text(strokesOnScreen(view)) + " vs " + text(onLivePage)));
        drawLine(view, QPoint(50, 80), QPoint(-10, 15), 10);
        const int photoItems = view->scene()->strokeCount();
        QVERIFY(photoItems > liveItems);
        const QRect upright = strokesOnScreen(view);
        QTest::keyClick(view->viewport(), Qt::Key_Right);
        const QRect turned = strokesOnScreen(view);
        // A quarter turn: the strokes' bounds turn with the picture.
        QVERIFY2(qAbs(double(turned.width()) / turned.height() - double(upright.height()) / upright.width()) < 0.1,
                 qPrintable(text(turned) + " vs " + text(upright)));

        QTest::keyClick(view->viewport(), Qt::Key_PageDown); // back to the camera
        QCOMPARE(window->shownInkKey(), InkLayers::kLivePage);
        QTRY_VERIFY(!liveView(window.get())->getPixmap().isNull());
        QCOMPARE(view->scene()->strokeCount(), liveItems);
        QCOMPARE(view->scene()->undoSteps().size(), liveSteps);
        QVERIFY2(near(strokesOnScreen(view), onLivePage, 3), qPrintable(text(strokesOnScreen(view))));

        // The photo again, at the angle the gallery now gives it.
        QTest::keyClick(view->viewport(), Qt::Key_PageDown);
        QCOMPARE(view->scene()->strokeCount(), photoItems);
        const QRect again = strokesOnScreen(view);
        QVERIFY2(near(again, upright, 3) || near(again, turned, 3), qPrintable(text(again)));
        // Its own history: the stroke drawn on it is undone, the copied ones stay.
        QTest::keyClick(view->viewport(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(view->scene()->strokeCount(), liveItems);

        // Slide-to-clear clears the shown layer only.
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(window.get(), "toolBarMidLeft"), "clearSignal"));
        QCOMPARE(view->scene()->strokeCount(), 0);
        QTest::keyClick(view->viewport(), Qt::Key_PageDown);
        QTRY_VERIFY(!liveView(window.get())->getPixmap().isNull());
        QCOMPARE(view->scene()->strokeCount(), liveItems);
    }

    // Killed after writing on a photo (turned, zoomed, or taken from a mirrored
    // camera) and on the live page: the next start gives the photo back with its
    // pixels and its notes on the same part of the paper, the live page its notes,
    // and each restored page an empty history.
    void notesSurviveACrash_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("turned") << "turned";
        QTest::newRow("zoomed") << "zoomed";
        QTest::newRow("mirrored") << "mirrored";
    }
    void notesSurviveACrash()
    {
        QFETCH(QString, how);
        QImage pictureBefore;
        StrokePaths inkBefore, liveBefore;
        int angleBefore = 0;
        {
            auto window = openLive(kDocCamera);
            GraphicsView *view = liveView(window.get())->view();
            if (how == "mirrored") {
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window.get()));
                QTest::keyClick(window.get(), Qt::Key_H);
                QVERIFY(window->cameraMirrored());
            }
            drawLine(view, QPoint(-150, -60), QPoint(15, 5), 10);
            QTest::keyClick(view->viewport(), Qt::Key_F);
            window->hideMenu(nullptr);
            QTest::keyClick(view->viewport(), Qt::Key_PageDown);
            if (how == "turned")
                QTest::keyClick(view->viewport(), Qt::Key_Right);
            if (how == "zoomed") {
                QTest::keyClick(view->viewport(), Qt::Key_Plus);
                QTest::keyClick(view->viewport(), Qt::Key_Plus);
            }
            drawLine(view, QPoint(40, 60), QPoint(-8, 12), 10);
            eraseAlong(view, {QPoint(-200, -40), QPoint(-120, -40)});
            GalleryModel *gallery = model(window.get());
            QTRY_VERIFY_WITH_TIMEOUT(gallery->isWritten(0), 20000);
            inkBefore = window->strokesOf(gallery->keyAt(0));
            liveBefore = window->strokesOf(InkLayers::kLivePage);
            pictureBefore = gallery->fullPicture(0).convertToFormat(QImage::Format_RGB32);
            angleBefore = gallery->angle(0);
            QVERIFY(!inkBefore.isEmpty() && !liveBefore.isEmpty());
            PictureStore *store = child<MainToolBar_right>(window.get(), "toolbarRight")->store();
            store->waitForWrites();
            store->keepOnExit(); // the kill: nothing is cleaned up
        }
        QTimer answer;
        QString asked;
        answerRestoreWhenAsked(&answer, &asked);
        auto window = openLive(kDocCamera);
        GalleryModel *gallery = model(window.get());
        QTRY_COMPARE(gallery->count(), 1);
        QCOMPARE(asked, QString("上次有1张照片未保存，是否恢复？"));
        const quint64 key = gallery->keyAt(0);
        QCOMPARE(gallery->fullPicture(0).convertToFormat(QImage::Format_RGB32), pictureBefore);
        QCOMPARE(gallery->angle(0), angleBefore);
        QVERIFY(sameStrokes(window->strokesOf(key), inkBefore));
        QCOMPARE(differingPixels(inked(gallery->fullPicture(0), window->strokesOf(key)),
                                 inked(pictureBefore, inkBefore)), 0);
        GraphicsView *view = liveView(window.get())->view();
        QTRY_VERIFY(sameStrokes(window->strokesOf(InkLayers::kLivePage), liveBefore));
        QVERIFY(view->scene()->undoSteps().isEmpty());
        if (how == "mirrored") { // the camera remembers its mirror: back for the tests after
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QVERIFY(window->cameraMirrored());
            QTest::keyClick(window.get(), Qt::Key_H);
            QVERIFY(!window->cameraMirrored());
        }
        // Shown again, the photo wears its notes, with nothing to undo.
        window->hideMenu(nullptr);
        QTest::keyClick(view->viewport(), Qt::Key_PageDown);
        QCOMPARE(window->shownInkKey(), key);
        QVERIFY(view->scene()->strokeCount() > 0);
        QVERIFY(sameStrokes(view->layerStrokes(), inkBefore));
        QVERIFY(view->scene()->undoSteps().isEmpty());
    }

    void deletingAPictureDeletesItsInk()
    {
        auto window = openLive();
        GraphicsView *view = liveView(window.get())->view();
        drawLine(view, QPoint(-100, 0), QPoint(20, 0), 8);
        QTest::keyClick(view->viewport(), Qt::Key_F);
        QTest::keyClick(view->viewport(), Qt::Key_F);
        const quint64 first = model(window.get())->keyAt(0);
        const quint64 second = model(window.get())->keyAt(1);
        QVERIFY(window->inkLayers().contains(first) && window->inkLayers().contains(second));
        QVERIFY(model(window.get())->remove(0));
        QVERIFY(!window->inkLayers().contains(first));
        QVERIFY(window->inkLayers().contains(second));
    }
};

QTEST_MAIN(TestMainWidgetInk)
#include "tst_mainwidget_ink.moc"
