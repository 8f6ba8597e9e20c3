/*
 * Drives a real GraphicsView with synthetic mouse, wheel and touch events and checks its
 * transform, its scene and the pixels it paints. A fresh view of fixed size is made for each test
 * row, because the expected positions and scales are worked out from 1920 x 1080. The pen and
 * angle globals are set again before that, so one row cannot influence the next. Tests choose a
 * tool, feed pictures or input through the viewport, and then read strokes, undo steps and scale
 * back from the view and its scene. After each row the view is destroyed and no stroke item may be
 * left alive.
 */
#include "app/globals.h"
#include "camera/displaypicturemaker.h"
#include "camera/frameconverter.h"
#include "canvas/graphicsview.h"
#include "canvas/viewgeometry.h"
#include "canvastesthelpers.h"

#include <QGraphicsPixmapItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <opencv2/core.hpp>

using namespace CanvasTest;

// Helpers take scene points and turn them into viewport pixels at the moment of sending, so a test
// may zoom or turn the view first and keep using the same scene coordinates.
class TestGraphicsView : public QObject
{
    Q_OBJECT
private:
    // Replaced before each row and released after it, so pointers to its scene or items must not
    // be kept between tests.
    std::unique_ptr<GraphicsView> m_view;
    // One touch device is registered for the whole run and shared by the touch tests.
    QTouchDevice *m_touch = nullptr;

    QWidget *viewport() const { return m_view->viewport(); }
    Scene *scene() const { return m_view->scene(); }
    // The result is rounded to whole pixels and depends on the current zoom and turn, so it must
    // not be worked out before the transform is changed.
    QPoint at(QPointF scenePoint) const { return m_view->mapFromScene(scenePoint); }

    static QPixmap picture(int w, int h, QColor colour)
    {
        QPixmap p(w, h);
        p.fill(colour);
        return p;
    }
    // Sends the event straight to the viewport and returns once it has been handled. `button` is
    // the one that changed, so it is NoButton for a move; `buttons` are those held afterwards, so
    // a release of the only button passes NoButton there.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    // Presses at the first point, moves through the others and releases at the last. The list must
    // not be empty, and a single point gives a click without a move.
    void mouseDrag(const QList<QPointF> &scenePoints)
    {
        mouse(QEvent::MouseButtonPress, at(scenePoints.first()), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i < scenePoints.size(); ++i)
            mouse(QEvent::MouseMove, at(scenePoints.at(i)), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at(scenePoints.last()), Qt::LeftButton, Qt::NoButton);
    }
    // The delta is the vertical angle in eighths of a degree, where 120 is one usual notch. The
    // pixel delta stays empty, as with a plain mouse wheel.
    void wheel(int delta)
    {
        const QPoint centre = viewport()->rect().center();
        QWheelEvent event(centre, viewport()->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }

private slots:
    void initTestCase()
    {
        // Qt needs this call when resources are linked in from a static library, where they may
        // not register themselves.
        Q_INIT_RESOURCE(images);
        m_touch = QTest::createTouchDevice();
    }
    // The globals come first, so the view is built with known values even after a test that
    // changed the default angle. Waiting for exposure matters because later checks rely on the
    // shown size and on painted pixels. If the wait fails, the row is not run.
    void init()
    {
        e_PenSize = 8;
        e_PenColor = Qt::red;
        e_defaultAngle = 0;
        m_view = std::make_unique<GraphicsView>();
        m_view->resize(1920, 1080);
        m_view->show();
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // The view has to go first: its scene and undo steps may still hold stroke items. Any item
    // counted after that has outlived its owner.
    void cleanup()
    {
        m_view.reset();
        QCOMPARE(PathItem::instanceCount(), 0);
    }

    // Touch is accepted on the view and also on its viewport, since the viewport of a scroll area
    // is the widget that receives the input. The drag mode and the scene's use must agree from the
    // start.
    void startsAsATransparentMoveView()
    {
        QCOMPARE(m_view->styleSheet(), QStringLiteral("QGraphicsView { background-color: transparent; border: none;}"));
        QCOMPARE(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(m_view->testAttribute(Qt::WA_AcceptTouchEvents));
        QVERIFY(viewport()->testAttribute(Qt::WA_AcceptTouchEvents));
        QCOMPARE(m_view->dragMode(), QGraphicsView::ScrollHandDrag);
        QCOMPARE(scene()->use(), Scene::Move);
        QVERIFY(m_view->renderHints() & QPainter::SmoothPixmapTransform);
        QCOMPARE(m_view->transform(), QTransform());
    }

    // The numbers 2 and 7 both select the pen. The step from 3 back to 1 checks that hand dragging
    // returns after a drawing tool has switched it off.
    void toolTypes()
    {
        m_view->setUseType(2);
        QCOMPARE(m_view->dragMode(), QGraphicsView::NoDrag);
        QCOMPARE(scene()->use(), Scene::Pen);
        m_view->setUseType(7);
        QCOMPARE(scene()->use(), Scene::Pen);
        m_view->setUseType(3);
        QCOMPARE(scene()->use(), Scene::Eraser);
        m_view->setUseType(1);
        QCOMPARE(m_view->dragMode(), QGraphicsView::ScrollHandDrag);
        QCOMPARE(scene()->use(), Scene::Move);
    }

    // Five times 1920 x 1080 is 9600 x 5400, and half of that on each side of the origin gives the
    // corner (-4800, -2700). The origin therefore falls on the middle of the viewport.
    void sceneRectSpansFiveViewSizesAroundTheCentredPicture()
    {
        QCOMPARE(m_view->sceneRect(), QRectF(-4800, -2700, 9600, 5400));
        QCOMPARE(viewport()->size(), QSize(1920, 1080));
        QCOMPARE(at(QPointF(0, 0)), QPoint(960, 540));
    }

    void fitsPictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("pos");
        // The smaller of the two ratios wins: 1920 / 640 = 3 and 1080 / 480 = 2.25. The picture
        // becomes 1440 x 1080, and half of that is the offset.
        QTest::newRow("4:3") << QSize(640, 480) << 2.25 << QPointF(-720, -540);
        QTest::newRow("wide") << QSize(4000, 1000) << 0.48 << QPointF(-960, -240);
        // Half of 1001 is 500.5, and the expected position drops the fraction.
        QTest::newRow("odd") << QSize(1001, 1080) << 1.0 << QPointF(-500, -540);
    }
    void fitsPictures()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(QPointF, pos);
        // The new item is in no scene yet, so the test has to own and delete it.
        std::unique_ptr<QGraphicsPixmapItem> item(m_view->createPixmapItem(picture(size.width(), size.height(), Qt::gray)));
        QVERIFY(!item->scene());
        QCOMPARE(item->scale(), scale);
        QCOMPARE(item->pos(), pos);
        QCOMPARE(item->transformationMode(), Qt::SmoothTransformation);
    }

    // The document camera's quarter turn: the whole turned picture stays on screen.
    void quarterTurnedCameraIsFittedAsSeen_data()
    {
        QTest::addColumn<int>("turn");
        QTest::addColumn<double>("scale");
        // Turned by 90 degrees, the picture's 1920 units stand upright and must fit in 1080
        // pixels: 1080 / 1920 = 0.5625. A half turn leaves the sides as they were, so the scale
        // stays 1.
        QTest::newRow("90") << 90 << 0.5625;
        QTest::newRow("-90") << -90 << 0.5625;
        QTest::newRow("180") << 180 << 1.0;
        QTest::newRow("0") << 0 << 1.0;
    }
    void quarterTurnedCameraIsFittedAsSeen()
    {
        QFETCH(int, turn);
        QFETCH(double, scale);
        // The default rotation is set before the picture, so the first frame already arrives
        // turned and is fitted that way.
        m_view->setDefaultRotation(turn);
        m_view->loadVideoImage(picture(1920, 1080, Qt::gray));
        QCOMPARE(m_view->getRotationAngle(), turn == 180 ? 180 : turn);
        const QGraphicsPixmapItem *item = nullptr;
        // The cast gives null for other items, so `item` is null after the loop if there is no
        // picture.
        for (QGraphicsItem *candidate : m_view->scene()->items())
            if ((item = qgraphicsitem_cast<QGraphicsPixmapItem *>(candidate)))
                break;
        QVERIFY(item);
        QCOMPARE(item->scale(), scale);
        const QRect seen = m_view->mapFromScene(item->sceneBoundingRect()).boundingRect();
        // One pixel of room on each side allows for rounding when the turned rectangle is mapped.
        QVERIFY2(QRect(-1, -1, 1922, 1082).contains(seen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                     .arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height())));
    }

    // A step multiplies by 1.1 or 0.9 and the limits are tested before the step, not after it.
    // From 7.9 one step still lands on 8.69, beyond 8, and from 0.41 one lands on 0.369, below
    // 0.4. Only the sign of the delta counts, and zero counts as outwards.
    void wheelZoomsOneStepWithinLimits_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("after");
        QTest::newRow("in at 7.9") << 7.9 << 120 << 8.69;
        QTest::newRow("out at 0.41") << 0.41 << -120 << 0.369;
        QTest::newRow("zero delta zooms out") << 1.0 << 0 << 0.9;
        QTest::newRow("a big turn is one step") << 1.0 << 960 << 1.1;
    }
    void wheelZoomsOneStepWithinLimits()
    {
        QFETCH(double, start);
        QFETCH(int, delta);
        QFETCH(double, after);
        m_view->setTransform(QTransform::fromScale(start, start));
        wheel(delta);
        QCOMPARE(m_view->currentScale(), after);
        // Once past a limit, a second step the same way must change nothing.
        if (after > 8 || after < 0.4) {
            wheel(delta);
            QCOMPARE(m_view->currentScale(), after);
        }
    }

    // At a quarter turn the matrix entry m11 is 0, so the scale cannot be read from it alone.
    // Zooming in and out does not return to 1 either: 1.1 * 0.9 = 0.99.
    void zoomButtonsWorkOnATurnedView()
    {
        m_view->rotate(90);
        m_view->zoomIn();
        QCOMPARE(m_view->currentScale(), 1.1);
        m_view->zoomOut();
        QCOMPARE(m_view->currentScale(), 1.1 * 0.9);
        QCOMPARE(m_view->getRotationAngle(), 90);
    }

    // Unlike the wheel, a pinch stops exactly at a limit. From 7.5 a factor of 1.2 would give 9,
    // so it is reduced to 8 / 7.5. A view the wheel has taken to 8.69 is brought back to 8, even
    // by a pinch that spreads.
    void pinchStep_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("landsOn");
        QTest::newRow("inside") << 1.0 << 1.5 << 1.5;
        QTest::newRow("past 8 lands on 8") << 7.5 << 1.2 << 8.0;
        QTest::newRow("from 8.69 back to 8") << 8.69 << 1.01 << 8.0;
        QTest::newRow("past 0.4 lands on 0.4") << 0.5 << 0.5 << 0.4;
        QTest::newRow("just above 0.4") << 0.5 << 0.81 << 0.405;
        QTest::newRow("no change") << 3.0 << 1.0 << 3.0;
    }
    void pinchStep()
    {
        QFETCH(double, scale);
        QFETCH(double, f);
        QFETCH(double, landsOn);
        // The factor is checked by arithmetic first and then through the view, so a failure shows
        // whether the formula or the view's scale is at fault.
        QCOMPARE(scale * ViewGeometry::pinchStepFactor(scale, f), landsOn);
        m_view->setTransform(QTransform::fromScale(scale, scale));
        const double factor = ViewGeometry::pinchStepFactor(m_view->currentScale(), f);
        m_view->scale(factor, factor);
        QCOMPARE(m_view->currentScale(), landsOn);
    }

    // Qt's own recogniser turns two spreading fingers into pinch steps; with the
    // move tool they zoom, with the pen they draw instead.
    void pinchZoomsOnlyWithTheMoveTool_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("move") << 1;
        QTest::newRow("pen") << 2;
    }
    void pinchZoomsOnlyWithTheMoveTool()
    {
        QFETCH(int, tool);
        m_view->setUseType(tool);
        const QPoint c = viewport()->rect().center();
        // The chained calls form one touch event, sent when the temporary object is destroyed at
        // the end of the statement. Both fingers therefore arrive together.
        QTest::touchEvent(viewport(), m_touch).press(0, c - QPoint(50, 0), viewport()).press(1, c + QPoint(50, 0), viewport());
        // The fingers go from 100 to 500 pixels apart in ten steps, so the recogniser sees a
        // gradual movement.
        for (int i = 1; i <= 10; ++i)
            QTest::touchEvent(viewport(), m_touch)
                .move(0, c - QPoint(50 + 20 * i, 0), viewport())
                .move(1, c + QPoint(50 + 20 * i, 0), viewport());
        QTest::touchEvent(viewport(), m_touch).release(0, c - QPoint(250, 0), viewport()).release(1, c + QPoint(250, 0), viewport());
        QApplication::processEvents();
        if (tool == 1) {
            // The fingers end five times as far apart, but the check asks only for more than 1.5,
            // as the recogniser may use up some of the movement before its pinch starts.
            QVERIFY2(m_view->currentScale() > 1.5, qPrintable(QString::number(m_view->currentScale())));
            QVERIFY(scene()->strokeItems().isEmpty());
        } else {
            QCOMPARE(m_view->currentScale(), 1.0);
            QVERIFY(!scene()->strokeItems().isEmpty());
        }
    }

    // Two quarter turns add up to 180, and resetting the scale must take away only the 1.1.
    void resetScaleKeepsRotation()
    {
        m_view->rotate(90);
        m_view->rotate(90);
        m_view->zoomIn();
        m_view->resetScale();
        QCOMPARE(m_view->getRotationAngle(), 180);
        QCOMPARE(m_view->currentScale(), 1.0);
    }

    void resetRotationKeepsScale_data()
    {
        QTest::addColumn<int>("defaultAngle");
        QTest::newRow("0") << 0;
        QTest::newRow("90") << 90;
    }
    void resetRotationKeepsScale()
    {
        QFETCH(int, defaultAngle);
        // Set after the view was built, so the reset has to go by the current value. With 90 the
        // view turns back from 180 to 90, not to 0.
        e_defaultAngle = defaultAngle;
        m_view->rotate(90);
        m_view->rotate(90);
        m_view->zoomIn();
        m_view->resetRotation();
        QCOMPARE(m_view->getRotationAngle(), defaultAngle);
        QCOMPARE(m_view->currentScale(), 1.1);
    }

    void rotationAngle_data()
    {
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("angle");
        QTest::newRow("-90") << -90 << -90;
        QTest::newRow("90") << 90 << 90;
        // Angles past a half turn are given as the shorter turn the other way: 270 becomes -90.
        QTest::newRow("270") << 270 << -90;
        QTest::newRow("three quarter turns") << 0 << 0;
    }
    void rotationAngle()
    {
        QFETCH(int, turn);
        QFETCH(int, angle);
        // A turn of 0 stands for four separate quarter turns, which add up to 360 and must read as
        // 0.
        if (turn == 0) {
            for (int i = 0; i < 4; ++i)
                m_view->rotate(90);
        } else {
            m_view->rotate(turn);
        }
        QCOMPARE(m_view->getRotationAngle(), angle);
    }

    // While the pen or the eraser is chosen, new frames are ignored, so the picture under the
    // drawing stays still. This holds for a frame of another size as well. With the move tool, the
    // next frame is shown again.
    void framesHeldWhileThePenIsChosen()
    {
        m_view->loadVideoImage(picture(640, 480, Qt::red));
        QCOMPARE(m_view->getImage().toImage().pixelColor(0, 0), QColor(Qt::red));
        m_view->setUseType(2);
        m_view->loadVideoImage(picture(640, 480, Qt::blue));
        QCOMPARE(m_view->getImage().toImage().pixelColor(0, 0), QColor(Qt::red));
        m_view->setUseType(3);
        m_view->loadVideoImage(picture(800, 600, Qt::blue));
        QCOMPARE(m_view->getImage().size(), QSize(640, 480));
        m_view->setUseType(1);
        m_view->loadVideoImage(picture(640, 480, Qt::blue));
        QCOMPARE(m_view->getImage().toImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // A change of frame size replaces the picture but keeps the strokes, the single undo step and
    // the turn. Only reinit starts over.
    void framesOfAnotherSizeKeepStrokesUntilReinit()
    {
        m_view->setDefaultRotation(90);
        m_view->loadVideoImage(picture(640, 480, Qt::red));
        QCOMPARE(m_view->getRotationAngle(), 90);
        drawLine(*scene(), QPoint(0, 0), QPoint(10, 3), 10);
        const Paths drawn = pathsOf(*scene());

        m_view->loadVideoImage(picture(640, 480, Qt::green));
        m_view->loadVideoImage(picture(1280, 720, Qt::blue));
        QCOMPARE(pathsOf(*scene()), drawn);
        QCOMPARE(scene()->undoSteps().size(), 1);
        QCOMPARE(m_view->getRotationAngle(), 90);
        QCOMPARE(m_view->getImage().size(), QSize(1280, 720));
        QCOMPARE(scene()->items().size(), drawn.size() + 2); // the picture and the stroke's group

        m_view->reinit();
        QVERIFY(scene()->items().isEmpty());
        QVERIFY(m_view->getImage().isNull());
        QCOMPARE(m_view->transform(), QTransform());
        // Drawn while no picture is present. The first frame after reinit clears such strokes and
        // their undo step, and it no longer brings the default rotation of 90.
        drawLine(*scene(), QPoint(0, 0), QPoint(10, 3), 10);
        m_view->loadVideoImage(picture(640, 480, Qt::red));
        QVERIFY(scene()->strokeItems().isEmpty());
        QVERIFY(scene()->undoSteps().isEmpty());
        QCOMPARE(m_view->getRotationAngle(), 0);
    }

    // Loading a still picture drops the strokes, the live picture and the turn. getImage gives
    // nothing for it, and removing the live picture must leave it in place.
    void stillPictureStartsAfresh()
    {
        m_view->loadVideoImage(picture(640, 480, Qt::red));
        drawLine(*scene(), QPoint(0, 0), QPoint(10, 3), 10);
        m_view->rotate(90);
        m_view->loadStaticImage(picture(400, 400, Qt::green));
        QCOMPARE(scene()->items().size(), 1);
        QVERIFY(m_view->getImage().isNull());
        QCOMPARE(m_view->transform(), QTransform());
        m_view->removeVideoImage();
        QCOMPARE(scene()->items().size(), 1);

        // The next live frame clears the still picture away.
        m_view->loadVideoImage(picture(640, 480, Qt::red));
        QCOMPARE(scene()->items().size(), 1);
        m_view->removeVideoImage();
        QVERIFY(scene()->items().isEmpty());
    }

    void mouseDrawsErasesAndUndoes()
    {
        m_view->loadVideoImage(picture(640, 480, Qt::darkGray));
        m_view->setUseType(2);
        QList<QPointF> line;
        // Points 15 units apart, from -300 to 300, give 41 positions in a single drag, so one undo
        // step is expected for the whole stroke.
        for (int x = -300; x <= 300; x += 15)
            line << QPointF(x, 0);
        mouseDrag(line);
        const Paths drawn = pathsOf(*scene());
        QVERIFY(drawn.size() > 10);
        QCOMPARE(scene()->undoSteps().size(), 1);
        // The stroke shows over the picture.
        const QPoint onStroke = at(QPointF(0, 0));
        // Grabs the view again until the colour matches or the time runs out. The second point
        // lies 40 pixels lower, clear of the pen's width of 8 but still on the picture, which is
        // fitted to 1440 x 1080.
        QTRY_COMPARE(m_view->grab().toImage().pixelColor(onStroke), QColor(Qt::red));
        QCOMPARE(m_view->grab().toImage().pixelColor(onStroke + QPoint(0, 40)), QColor(Qt::darkGray));

        // Moves without a pressed button draw nothing.
        mouse(QEvent::MouseMove, at(QPointF(0, 100)), Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseMove, at(QPointF(50, 100)), Qt::NoButton, Qt::NoButton);
        QCOMPARE(pathsOf(*scene()), drawn);

        m_view->setUseType(3);
        // A single move jumps from one side of the stroke to the other, so it is erased only if
        // the whole path between the two positions counts.
        mouseDrag({QPointF(0, -200), QPointF(0, 200)});
        QVERIFY(pathsOf(*scene()) != drawn);
        QVERIFY(!scene()->eraserCursor());
        QCOMPARE(scene()->undoSteps().size(), 2);

        m_view->undo();
        QCOMPARE(pathsOf(*scene()), drawn);
        m_view->redo();
        QVERIFY(pathsOf(*scene()) != drawn);
        // Clearing must leave something to redo, as the redo that follows brings strokes back.
        m_view->clearPathItem();
        QVERIFY(scene()->strokeItems().isEmpty());
        m_view->redo();
        QVERIFY(!scene()->strokeItems().isEmpty());
    }

    // A pen or eraser press belongs to the drawing: no stroke under it is dragged
    // along, and the press travels on to the window, which closes its menus.
    void drawingPressDragsNoStrokeAndTravelsOn_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("pen") << 2;
        QTest::newRow("eraser") << 3;
    }
    void drawingPressDragsNoStrokeAndTravelsOn()
    {
        QFETCH(int, tool);
        QWidget window;
        window.resize(800, 600);
        auto *view = new GraphicsView(&window);
        view->setGeometry(window.rect());
        int pressesReachingTheWindow = 0;
        // Watches the window without changing anything: returning false lets the event continue.
        // The parent sees a press only if the view and its viewport leave it unaccepted.
        struct Counter : QObject
        {
            int *count;
            explicit Counter(int *c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::MouseButtonPress)
                    ++*count;
                return false;
            }
        } counter(&pressesReachingTheWindow);
        window.installEventFilter(&counter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        drawLine(*view->scene(), QPoint(-200, 0), QPoint(20, 0), 20);
        // Positions are noted before the tool is chosen, because the pen may add items afterwards.
        QList<QPointF> before;
        for (PathItem *item : view->scene()->strokeItems())
            before << item->scenePos();
        view->setUseType(tool);
        QWidget *port = view->viewport();
        const QPoint start = view->mapFromScene(QPointF(-100, 0));
        // Does the same as mouse(), but for the viewport of the view inside this window.
        const auto send = [port](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, port->mapToGlobal(pos), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(port, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The press is on the stroke and the move goes 80 pixels down, which would carry the item
        // along if the press had grabbed it.
        send(QEvent::MouseMove, start + QPoint(0, 80), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(0, 80), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(pressesReachingTheWindow, 1);
        if (tool == 2) {
            QList<QPointF> after;
            const QList<PathItem *> items = view->scene()->strokeItems();
            // The old strokes are read from the end of the list, after any pieces the pen has just
            // added. With 20 before and 23 now, reading starts at index 3. The eraser is left out
            // because it may cut the stroke itself.
            for (int i = items.size() - before.size(); i < items.size(); ++i)
                after << items.at(i)->scenePos();
            QCOMPARE(after, before);
        }
    }

    void mouseInTheMoveToolDrawsNothing()
    {
        mouseDrag({QPointF(0, 0), QPointF(50, 0), QPointF(100, 0)});
        QVERIFY(scene()->strokeItems().isEmpty());
    }

    // Two steps give a scale of 1.21, so 100 scene units cover 121 pixels, and the stroke must
    // still be measured in scene units. Its right end is expected at 150, halfway between the last
    // two points, and 4 is half the pen's width.
    void strokeIsDrawnInSceneUnitsOnAZoomedView()
    {
        m_view->setUseType(2);
        m_view->zoomIn();
        m_view->zoomIn();
        mouseDrag({QPointF(0, 0), QPointF(100, 0), QPointF(200, 0)});
        const QRectF bounds = scene()->strokeItems().first()->group()->childrenBoundingRect();
        QVERIFY(qAbs(bounds.left()) <= 4 && qAbs(bounds.right() - 150) <= 4);
    }

    // The second finger stays near y = 200 and the first near y = 0, so a piece reaching below 100
    // would show that the wrong finger had drawn.
    void touchPenFollowsTheFirstFingerOnly()
    {
        m_view->setUseType(2);
        QTest::touchEvent(viewport(), m_touch).press(4, at(QPointF(0, 0)), viewport());
        QTest::touchEvent(viewport(), m_touch).move(4, at(QPointF(30, 0)), viewport());
        QTest::touchEvent(viewport(), m_touch).move(4, at(QPointF(60, 0)), viewport());
        // The resting finger is listed too, so the event says that it is still down.
        QTest::touchEvent(viewport(), m_touch).stationary(4).press(5, at(QPointF(0, 200)), viewport());
        const Paths firstFinger = pathsOf(*scene());
        QVERIFY(!firstFinger.isEmpty());
        QTest::touchEvent(viewport(), m_touch).stationary(4).move(5, at(QPointF(40, 200)), viewport());
        QTest::touchEvent(viewport(), m_touch).stationary(4).move(5, at(QPointF(80, 200)), viewport());
        QCOMPARE(pathsOf(*scene()), firstFinger);
        // Both move: only the first listed finger advances.
        QTest::touchEvent(viewport(), m_touch)
            .move(4, at(QPointF(90, 0)), viewport())
            .move(5, at(QPointF(120, 200)), viewport());
        for (PathItem *item : scene()->strokeItems())
            QVERIFY(item->path().boundingRect().bottom() < 100);
        // Lifting the first finger must not hand the stroke to the second one, which is still down
        // and moves on. One undo step remains for the whole gesture.
        QTest::touchEvent(viewport(), m_touch).release(4, at(QPointF(90, 0)), viewport()).stationary(5);
        QTest::touchEvent(viewport(), m_touch).move(5, at(QPointF(160, 200)), viewport());
        QTest::touchEvent(viewport(), m_touch).release(5, at(QPointF(160, 200)), viewport());
        for (PathItem *item : scene()->strokeItems())
            QVERIFY(item->path().boundingRect().bottom() < 100);
        QCOMPARE(scene()->undoSteps().size(), 1);
    }

    // The first finger down owns the eraser. The second crosses the height of the stroke without
    // effect; only when the owner crosses it does the drawing change.
    void touchEraserFollowsItsOwnFinger()
    {
        drawLine(*scene(), QPoint(-300, 0), QPoint(20, 0), 30);
        const Paths drawn = pathsOf(*scene());
        m_view->setUseType(3);
        QTest::touchEvent(viewport(), m_touch).press(9, at(QPointF(-100, -300)), viewport());
        // The id is compared only with -1, which means that no finger holds the eraser, and not
        // with the 9 used for sending.
        const int eraserFinger = scene()->eraserTouchId();
        QVERIFY(eraserFinger != -1);
        QTest::touchEvent(viewport(), m_touch).stationary(9).press(2, at(QPointF(200, -300)), viewport());
        QTest::touchEvent(viewport(), m_touch).stationary(9).move(2, at(QPointF(200, 300)), viewport());
        QCOMPARE(pathsOf(*scene()), drawn);
        QTest::touchEvent(viewport(), m_touch).move(9, at(QPointF(-100, 300)), viewport()).stationary(2);
        QVERIFY(pathsOf(*scene()) != drawn);
        QTest::touchEvent(viewport(), m_touch).release(9, at(QPointF(-100, 300)), viewport()).release(2, at(QPointF(200, 300)), viewport());
        QCOMPARE(scene()->eraserTouchId(), -1);
        QVERIFY(!scene()->eraserCursor());
        QCOMPARE(scene()->undoSteps().size(), 2);
    }

    // The live frame's display picture, made for the way the view shows the frame
    // and painted pixel for pixel, shows what the whole frame painted by the view
    // shows: same place, same turn, at every zoom.
    void displayPictureShowsWhatTheWholeFrameShows_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("zoomSteps");
        QTest::addColumn<QSize>("seen");
        // The frame is 1600 x 1200, so the upright fit is 0.9, giving 1440 x 1080.
        QTest::newRow("upright") << 0 << 0 << QSize(1440, 1080);
        // The size is measured along the frame's own sides, before the turn: 1080 / 1600 = 0.675
        // gives 1080 x 810.
        QTest::newRow("document camera") << 90 << 0 << QSize(1080, 810);
        QTest::newRow("upside down") << 180 << 0 << QSize(1440, 1080);
        // Three wheel steps multiply the turned size by 1.331, giving 1437 x 1078. Five steps
        // multiply it by 1.61051, giving 1739 x 1304, which is more than the frame itself holds.
        QTest::newRow("turned, zoomed in") << -90 << 3 << QSize(1437, 1078);
        QTest::newRow("turned, zoomed beyond the frame") << 90 << 5 << QSize(1739, 1304);
    }
    void displayPictureShowsWhatTheWholeFrameShows()
    {
        QFETCH(int, angle);
        QFETCH(int, zoomSteps);
        QFETCH(QSize, seen);
        // OpenCV keeps the channels as blue, green, red, so the top left quarter is red and the
        // bottom right one blue. With two different corners on grey, a wrong turn cannot look
        // right by chance.
        cv::Mat frame(1200, 1600, CV_8UC3, cv::Scalar(128, 128, 128));
        frame(cv::Rect(0, 0, 800, 600)).setTo(cv::Scalar(0, 0, 255));
        frame(cv::Rect(800, 600, 800, 600)).setTo(cv::Scalar(255, 0, 0));
        FrameConverter converter;
        const LiveFrame whole = LiveFrame::fromFullPicture(converter.convert(frame).copy());

        // The spy has to exist before the first frame, or an early request would go uncounted.
        QSignalSpy requests(m_view.get(), &GraphicsView::displayRequestChanged);
        m_view->setDefaultRotation(angle);
        m_view->loadLiveFrame(whole);
        for (int i = 0; i < zoomSteps; ++i)
            wheel(120);
        // The whole frame, scaled and turned by the view itself, is the picture to compare with.
        // It is taken after zooming, so both grabs use the same transform.
        const QImage reference = viewport()->grab().toImage();
        m_view->loadLiveFrame(whole);
        // Loading, zooming and loading again lead to a single request, and the size in it already
        // includes the zoom.
        QCOMPARE(requests.size(), 1);
        const QSize size = requests.last().at(0).toSize();
        const int requestAngle = requests.last().at(1).toInt();
        QVERIFY2(qAbs(size.width() - seen.width()) <= 1 && qAbs(size.height() - seen.height()) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QCOMPARE(requestAngle, DisplayPictureMaker::quarterTurns(angle));

        DisplayPictureMaker maker;
        // Carries the small picture together with the frame it was made from and the full size, so
        // the view can paint one and still answer for the other.
        const LiveFrame display(maker.make(frame, {size, requestAngle}).copy(), requestAngle, frame,
                                QSize(1600, 1200));
        m_view->loadLiveFrame(display);
        const QImage shown = viewport()->grab().toImage();
        m_view->loadLiveFrame(display);
        QCOMPARE(requests.size(), 1); // made as asked: nothing more to ask for
        // getImage must give the full frame size, not that of the smaller picture on screen.
        QCOMPARE(m_view->getImage().size(), QSize(1600, 1200));

        QCOMPARE(shown.size(), reference.size());
        qint64 differing = 0;
        // Every fourth pixel both ways is enough and keeps the loop short: 480 x 270 samples for a
        // full viewport.
        for (int y = 0; y < shown.height(); y += 4) {
            for (int x = 0; x < shown.width(); x += 4) {
                const QColor a = shown.pixelColor(x, y);
                const QColor b = reference.pixelColor(x, y);
                // The comparison counts as 0 or 1. Red against grey differs by 127 + 128 = 255,
                // far above 60, while small scaling differences stay below it.
                differing += qAbs(a.red() - b.red()) + qAbs(a.blue() - b.blue()) > 60;
            }
        }
        // Only the edges between the quarters and of the picture may differ.
        QVERIFY2(differing < shown.width() * shown.height() / 16 / 100, qPrintable(QString::number(differing)));
        // The bottom item is the picture. The point (300, 300) lies in the red quarter whether the
        // item counts in frame units, 800 x 600, or in those of the smallest display picture, 540
        // x 405.
        const QPoint redCorner = m_view->mapFromScene(m_view->scene()->items(Qt::AscendingOrder).first()->mapToScene(
            QPointF(300, 300)));
        // A zoomed picture can push the point off screen, where the grab has no pixel to read.
        if (viewport()->rect().contains(redCorner))
            QCOMPARE(shown.pixelColor(redCorner), QColor(Qt::red));
    }
};

// Widgets and painting need a full QApplication, which this macro creates.
QTEST_MAIN(TestGraphicsView)
#include "tst_graphicsview.moc"
