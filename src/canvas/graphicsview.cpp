#include "canvas/graphicsview.h"

#include <cstdlib>

#include "app/globals.h"
#include "camera/displaypicturemaker.h"
#include "canvas/livepictureitem.h"
#include "canvas/scene.h"
#include "canvas/viewgeometry.h"
#include "widgets/palette.h"

#include <QGestureEvent>
#include <QGraphicsPixmapItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTouchEvent>
#include <QWheelEvent>

#include <utility>

GraphicsView::GraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QGraphicsView { background-color: transparent; border: none;}"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setDragMode(QGraphicsView::NoDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    grabGesture(Qt::PinchGesture);
    m_scene = new Scene(nullptr);
    setScene(m_scene);
    setUseType(ViewTool::Move);
}

GraphicsView::~GraphicsView()
{
    setScene(nullptr);
    delete m_scene;
}

void GraphicsView::setUseType(int type)
{
    switch (type) {
    case ViewTool::Move:
        setDragMode(QGraphicsView::ScrollHandDrag);
        m_scene->setUse(Scene::Move);
        break;
    case ViewTool::Pen:
        setDragMode(QGraphicsView::NoDrag);
        m_scene->setUse(Scene::Pen);
        m_holding = isVideoShown();
        break;
    case ViewTool::Eraser:
        setDragMode(QGraphicsView::NoDrag);
        m_scene->setUse(Scene::Eraser);
        m_holding = isVideoShown();
        break;
    default:
        setDragMode(QGraphicsView::NoDrag);
        break;
    }
}

// ---------------------------------------------------------------- pictures

QGraphicsPixmapItem *GraphicsView::createPixmapItem(const QPixmap &pixmap)
{
    return createPixmapItem(pixmap, 0);
}

// The picture is fitted as it will be seen: a view turned a quarter (the document
// camera is mounted at 90 degrees) shows the picture's width upright, so fitting
// it unturned would push its top and bottom off the screen.
void GraphicsView::placeFitted(QGraphicsItem *item, const QSizeF &pictureSize, int turnStillToCome)
{
    const QSizeF area = ViewGeometry::seenArea(viewport()->size(), getRotationAngle() + turnStillToCome);
    const ViewGeometry::Fit fit = ViewGeometry::fitPicture(pictureSize, area);
    item->setScale(fit.scale);
    item->setPos(fit.pos);
}

QGraphicsPixmapItem *GraphicsView::createPixmapItem(const QPixmap &pixmap, int turnStillToCome)
{
    auto *item = new QGraphicsPixmapItem(pixmap);
    item->setTransformationMode(Qt::SmoothTransformation);
    placeFitted(item, pixmap.size(), turnStillToCome);
    return item;
}

void GraphicsView::loadVideoImage(const QPixmap &pixmap)
{
    loadLiveFrame(LiveFrame::fromFullPicture(pixmap.toImage()));
}

void GraphicsView::loadLiveFrame(const LiveFrame &frame)
{
    // A hidden picture (a status picture over it) is not being looked at and may change.
    if (frame.isNull() || holdsPicture())
        return;
    m_videoPixmap = QPixmap();
    if (!m_videoItem) {
        showFirstVideoItem(frame);
        return;
    }
    const bool returning = !m_videoItem->isVisible();
    if (m_videoItem->frame().frameSize() == frame.frameSize())
        m_videoItem->setFrame(frame);
    else
        replaceVideoItem(frame);
    if (returning) {
        // Back from a status picture: the camera may be another one now, mounted
        // at another angle; the turn is set, never added to the one the view has.
        m_videoItem->setVisible(true);
        setViewAngle(m_defaultRotation);
        return;
    }
    askForMatchingFrames(frame);
}

// What the last paint saw is what the next frames should be made for; a frame
// that does not fit it (the first ones, those made before a zoom or turn) asks
// again, so the request also recovers after whole frames were asked for.
void GraphicsView::askForMatchingFrames(const LiveFrame &frame)
{
    const LivePictureItem::Seen seen = m_videoItem->seen();
    if (!seen.size.isValid() || seen.size.isEmpty())
        return;
    const QSize wanted = DisplayPictureMaker::pictureSize(frame.frameSize(), seen.size);
    const QSize made = frame.angle() % 180 ? frame.picture().size().transposed() : frame.picture().size();
    if (frame.angle() == seen.angle && qAbs(made.width() - wanted.width()) <= 1
        && qAbs(made.height() - wanted.height()) <= 1)
        return;
    emit displayRequestChanged(seen.size, seen.angle);
}

// A frame of another size takes the old picture's place in the scene, so that the
// strokes stay on the same part of the page.
void GraphicsView::replaceVideoItem(const LiveFrame &frame)
{
    const QSizeF oldSize = m_videoItem->boundingRect().size() * m_videoItem->scale();
    auto *item = new LivePictureItem(frame);
    const ViewGeometry::Fit fit = ViewGeometry::fitPicture(frame.frameSize(), oldSize);
    item->setScale(fit.scale);
    item->setPos(fit.pos);
    item->setVisible(m_videoItem->isVisible());
    m_scene->removeItem(m_videoItem);
    delete m_videoItem;
    m_scene->addItem(item);
    m_videoItem = item;
    refit();
}

void GraphicsView::showFirstVideoItem(const LiveFrame &frame)
{
    auto *item = new LivePictureItem(frame);
    placeFitted(item, frame.frameSize(), m_defaultRotation - getRotationAngle());
    m_scene->clearHistory();
    m_scene->clearScene();
    forgetPictures();
    m_scene->addItem(item);
    m_videoItem = item;
    setViewAngle(m_defaultRotation);
    if (m_layerPending) {
        m_layerPending = false;
        showLayer(std::exchange(m_pendingLayer, StrokeLayer()));
    }
}

void GraphicsView::loadStaticImage(const QPixmap &pixmap)
{
    reinit();
    m_stillToPrepared = QTransform();
    m_stillPictureWidth = 0.0;
    m_staticItem = createPixmapItem(pixmap);
    m_scene->addItem(m_staticItem);
    refit();
}

void GraphicsView::removeVideoImage()
{
    m_holding = false;
    if (!m_videoItem)
        return;
    m_scene->removeItem(m_videoItem);
    delete m_videoItem;
    m_videoItem = nullptr;
    m_videoPixmap = QPixmap();
}

void GraphicsView::hideVideoImage()
{
    m_holding = false;
    if (m_videoItem)
        m_videoItem->setVisible(false);
}

bool GraphicsView::isVideoShown() const
{
    return m_videoItem && m_videoItem->isVisible();
}

bool GraphicsView::holdsPicture() const
{
    return m_scene->use() != Scene::Move && m_holding && isVideoShown();
}

void GraphicsView::endInput()
{
    m_scene->drawEnd();
    if (m_scene->eraserTouchId() >= 0)
        m_scene->earseRelease(m_scene->eraserTouchId());
}

QPixmap GraphicsView::getImage()
{
    if (!isVideoShown())
        return QPixmap();
    if (m_videoPixmap.isNull())
        m_videoPixmap = QPixmap::fromImage(m_videoItem->frame().fullPicture());
    return m_videoPixmap;
}

QRect GraphicsView::shownPictureRect() const
{
    const QGraphicsPixmapItem *item = isVideoShown() ? m_videoItem : m_staticItem;
    if (!item)
        return QRect();
    return mapFromScene(item->sceneBoundingRect()).boundingRect();
}

void GraphicsView::reinit()
{
    m_scene->clearScene();
    m_scene->clearHistory();
    resetTransform();
    m_defaultRotation = 0;
    m_fit = 1.0;
    forgetPictures();
}

void GraphicsView::forgetPictures()
{
    m_videoItem = nullptr;
    m_videoPixmap = QPixmap();
    m_staticItem = nullptr;
}

void GraphicsView::setDefaultRotation(int degrees)
{
    m_defaultRotation = degrees;
}

QSize GraphicsView::firstFrameBox(int degrees) const
{
    return ViewGeometry::seenArea(viewport()->size(), degrees).toSize();
}

// ---------------------------------------------------------------- ink layers

void GraphicsView::setStillPictureMapping(const QTransform &pictureToPrepared, double pictureWidth)
{
    m_stillToPrepared = pictureToPrepared;
    m_stillPictureWidth = pictureWidth;
}

bool GraphicsView::layerToScene(QTransform *transform) const
{
    if (m_videoItem) {
        // In scene terms the live item is the whole camera frame, whatever it paints.
        const double width = m_videoItem->boundingRect().width();
        if (width <= 0)
            return false;
        *transform = QTransform::fromScale(width, width) * m_videoItem->sceneTransform();
        return true;
    }
    if (m_staticItem) {
        const bool mapped = m_stillPictureWidth > 0;
        const double width = mapped ? m_stillPictureWidth : m_staticItem->pixmap().width();
        if (width <= 0)
            return false;
        const QTransform toPrepared = mapped ? m_stillToPrepared : QTransform();
        *transform = QTransform::fromScale(width, width) * toPrepared * m_staticItem->sceneTransform();
        return true;
    }
    return false;
}

StrokeLayer GraphicsView::takeLayer()
{
    if (m_layerPending) {
        m_layerPending = false;
        m_scene->takeLayer(); // nothing can have been drawn without a picture to draw on
        return std::exchange(m_pendingLayer, StrokeLayer());
    }
    StrokeLayer layer = m_scene->takeLayer();
    QTransform toScene;
    if (!layerToScene(&toScene) || !toScene.isInvertible())
        return layer;
    return StrokeLayer::mapped(std::move(layer), toScene.inverted());
}

void GraphicsView::showLayer(const StrokeLayer &layer)
{
    QTransform toScene;
    if (!layerToScene(&toScene)) {
        m_pendingLayer = layer;
        m_layerPending = true;
        return;
    }
    m_scene->putLayer(StrokeLayer::mapped(layer, toScene));
}

StrokePaths GraphicsView::layerStrokes() const
{
    if (m_layerPending)
        return StrokePaths::of(m_pendingLayer.strokes);
    QTransform toScene;
    if (!layerToScene(&toScene) || !toScene.isInvertible())
        return StrokePaths();
    return StrokePaths::of(m_scene->strokeItems(), toScene.inverted());
}

// ---------------------------------------------------------------- zoom and rotation

double GraphicsView::currentScale() const
{
    return ViewGeometry::currentScale(transform()) / m_fit;
}

QGraphicsPixmapItem *GraphicsView::fittedPicture() const
{
    return m_videoItem ? m_videoItem : m_staticItem;
}

// The fit for the angle lives in the view's scale, not in the picture item, so the
// strokes keep their place on the picture whatever the angle.
void GraphicsView::refit()
{
    const QGraphicsPixmapItem *item = fittedPicture();
    const double zoom = currentScale();
    const QSizeF sceneSize = item ? item->boundingRect().size() * item->scale() : QSizeF();
    m_fit = ViewGeometry::fitFactor(sceneSize, viewport()->size(), getRotationAngle());
    setTransform(ViewGeometry::withScale(transform(), zoom * m_fit));
}

void GraphicsView::turnBy(int degrees)
{
    rotate(degrees);
    refit();
}

void GraphicsView::setViewAngle(int degrees)
{
    setTransform(ViewGeometry::withRotation(transform(), ViewGeometry::normalizedAngle(degrees)));
    refit();
}

void GraphicsView::zoomIn()
{
    if (currentScale() < ViewGeometry::kMaxScale)
        scale(ViewGeometry::kZoomInStep, ViewGeometry::kZoomInStep);
}

void GraphicsView::zoomOut()
{
    if (currentScale() > ViewGeometry::kMinScale)
        scale(ViewGeometry::kZoomOutStep, ViewGeometry::kZoomOutStep);
}

void GraphicsView::resetScale()
{
    setTransform(ViewGeometry::withScale(transform(), m_fit));
}

void GraphicsView::restoreFit()
{
    const QTransform t = ViewGeometry::withScale(transform(), m_fit);
    setTransform(QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0));
    // The picture is centred on the scene origin.
    centerOn(QPointF(0, 0));
}

void GraphicsView::resetRotation()
{
    setViewAngle(e_defaultAngle);
}

int GraphicsView::getRotationAngle()
{
    return ViewGeometry::rotationAngle(transform());
}

void GraphicsView::undo()
{
    m_scene->undo();
}

void GraphicsView::redo()
{
    m_scene->redo();
}

void GraphicsView::clearPathItem()
{
    m_scene->clearAllPathItem(true);
}

// ---------------------------------------------------------------- input

QPoint GraphicsView::scenePoint(const QPointF &viewportPos) const
{
    return mapToScene(viewportPos.toPoint()).toPoint();
}

bool GraphicsView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && m_scene->use() == Scene::Move)
        return gestureEvent(static_cast<QGestureEvent *>(event));
    return QGraphicsView::event(event);
}

bool GraphicsView::gestureEvent(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return false;
    event->accept(pinch);
    if (!(pinch->changeFlags() & QPinchGesture::ScaleFactorChanged))
        return true;
    const double factor = ViewGeometry::pinchStepFactor(currentScale(), pinch->scaleFactor());
    if (factor != 1.0)
        scale(factor, factor);
    return true;
}

void GraphicsView::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        zoomIn();
    else
        zoomOut();
}

// The rectangle is the scene's own: without one the scene would measure all of
// its items after every change to find its extent.
void GraphicsView::resizeEvent(QResizeEvent *)
{
    m_scene->setSceneRect(ViewGeometry::sceneRectForViewSize(width(), height()));
    if (fittedPicture())
        refit();
}

// Strokes are movable and selectable for the move tool; with the pen or the
// eraser the press belongs to the drawing alone, or a stroke under the pointer
// would be dragged along with the new line.
void GraphicsView::mousePressEvent(QMouseEvent *event)
{
    const Scene::Use use = m_scene->use();
    if (event->button() == Qt::LeftButton) {
        const QPoint p = scenePoint(event->localPos());
        if (use != Scene::Move)
            m_holding = true;
        if (use == Scene::Pen) {
            m_scene->drawStart(0, p);
            m_scene->drawPressed(0, p);
        } else if (use == Scene::Eraser) {
            m_scene->earsePressed(0, p);
        }
    }
    if (use == Scene::Move) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Drawn, but not taken: the press travels on to the window, which closes an
    // open menu as it does for any press on the page.
    event->ignore();
}

void GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    const Scene::Use use = m_scene->use();
    if (use == Scene::Pen)
        m_scene->drawMove(0, scenePoint(event->localPos()));
    else if (use == Scene::Eraser)
        m_scene->earseMove(0, scenePoint(event->localPos()));
    if (use == Scene::Move)
        QGraphicsView::mouseMoveEvent(event);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    const Scene::Use use = m_scene->use();
    if (event->button() == Qt::LeftButton) {
        if (use == Scene::Pen) {
            m_scene->drawRelease(0);
            m_scene->drawEnd();
        } else if (use == Scene::Eraser) {
            m_scene->earseRelease(0);
        }
    }
    if (use == Scene::Move)
        QGraphicsView::mouseReleaseEvent(event);
}

bool GraphicsView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return touchEvent(event);
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

bool GraphicsView::touchEvent(QEvent *event)
{
    const Scene::Use use = m_scene->use();
    if (use == Scene::Move)
        return false;
    const auto *touch = static_cast<QTouchEvent *>(event);
    const QList<QTouchEvent::TouchPoint> points = touch->touchPoints();
    switch (event->type()) {
    case QEvent::TouchBegin: {
        if (points.isEmpty())
            return QGraphicsView::viewportEvent(event);
        const QTouchEvent::TouchPoint &first = points.first();
        m_holding = true;
        if (use == Scene::Pen)
            m_scene->drawStart(first.id(), scenePoint(first.pos()));
        else
            m_scene->earsePressed(first.id(), scenePoint(first.pos()));
        return true;
    }
    case QEvent::TouchUpdate:
        if (use == Scene::Pen)
            penTouchUpdate(points);
        else
            eraserTouchUpdate(points);
        return true;
    default:
        if (use == Scene::Pen) {
            m_scene->drawEnd();
        } else {
            for (const QTouchEvent::TouchPoint &point : points) {
                if (point.id() == m_scene->eraserTouchId())
                    m_scene->earseRelease(point.id());
            }
        }
        return true;
    }
}

void GraphicsView::penTouchUpdate(const QList<QTouchEvent::TouchPoint> &points)
{
    for (const QTouchEvent::TouchPoint &point : points) {
        switch (point.state()) {
        case Qt::TouchPointStationary:
            continue;
        case Qt::TouchPointMoved:
            m_scene->drawMove(point.id(), scenePoint(point.pos()));
            break;
        case Qt::TouchPointReleased:
            m_scene->drawRelease(point.id());
            break;
        case Qt::TouchPointPressed:
            m_scene->drawPressed(point.id(), scenePoint(point.pos()));
            break;
        }
        return;
    }
}

void GraphicsView::eraserTouchUpdate(const QList<QTouchEvent::TouchPoint> &points)
{
    for (const QTouchEvent::TouchPoint &point : points) {
        if (point.state() == Qt::TouchPointStationary || point.id() != m_scene->eraserTouchId())
            continue;
        if (point.state() == Qt::TouchPointMoved)
            m_scene->earseMove(point.id(), scenePoint(point.pos()));
        else if (point.state() == Qt::TouchPointReleased)
            m_scene->earseRelease(point.id());
        return;
    }
}

void GraphicsView::setPageOutline(const QPolygonF &frameCorners)
{
    if (frameCorners == m_pageOutline)
        return;
    m_pageOutline = frameCorners;
    viewport()->update();
}

// The outline follows the live picture through zoom, turn and pan: it is drawn in
// the frame's terms through the picture's own place in the scene.
void GraphicsView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (m_pageOutline.size() != 4 || !isVideoShown())
        return;
    const QPolygonF outline = m_videoItem->mapToScene(m_pageOutline);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Palette::kAccent, 4);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    QColor veil = Palette::kAccent;
    veil.setAlpha(40);
    painter->setBrush(veil);
    painter->drawPolygon(outline);
    painter->restore();
}
