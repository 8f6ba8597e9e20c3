#include "canvas/scene.h"

#include "app/globals.h"
#include "app/logging.h"
#include "app/publicfunction.h"
#include "canvas/erasergeometry.h"
#include "canvas/pathitem.h"
#include "canvas/strokegeometry.h"

#include <QGraphicsItemGroup>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QPen>
#include <QPixmapCache>
#include <QSet>

#include <algorithm>

namespace {

QPen strokePen(int width)
{
    return QPen(QBrush(e_PenColor, Qt::SolidPattern), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath polylinePath(const QPolygonF &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// Stand-in for the eraser picture while the artwork is missing: the footprint
// must keep its size, or the eraser would erase nothing.
QPixmap fallbackEraserPicture(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(180, 180, 180), 2));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 8, 8);
    return picture;
}

} // namespace

Scene::Scene(QObject *parent)
    : QGraphicsScene(parent)
{
    setBackgroundBrush(QBrush(QColor(Qt::transparent), Qt::SolidPattern));
    QPixmapCache::setCacheLimit(204800);
}

Scene::~Scene()
{
    // Stroke items belong to their shared owners, not to the base class, which
    // would otherwise delete them with their groups.
    m_undo.clear();
    m_redo.clear();
    dropStrokeInput();
    removeStrokeItems();
}

void Scene::setUse(Scene::Use use)
{
    m_use = use;
}

// ---------------------------------------------------------------- ownership

Scene::ItemPtr Scene::adopt(PathItem *item)
{
    return ItemPtr(item);
}

Scene::ItemPtr Scene::shared(PathItem *item)
{
    const auto it = m_inScene.constFind(item);
    if (it != m_inScene.constEnd())
        return it.value();
    // A stroke item added to the scene from outside: the scene shares it from now on.
    ItemPtr adopted = adopt(item);
    m_inScene.insert(item, adopted);
    return adopted;
}

void Scene::putInScene(const ItemPtr &item)
{
    if (item->scene() == this) {
        if (QGraphicsItemGroup *group = item->group())
            group->removeFromGroup(item.get());
    } else {
        if (item->parentItem())
            item->setParentItem(nullptr);
        addItem(item.get());
    }
    registerInScene(item);
}

void Scene::registerInScene(const ItemPtr &item)
{
    item->setSceneSequence(m_nextSequence++);
    m_inScene.insert(item.get(), item);
}

void Scene::takeOutOfScene(PathItem *item)
{
    // Leaving the group by re-parenting alone keeps this bounded: the group's
    // own removal would measure all of the stroke's other items each time. The
    // group paints nothing, so its bounds may stay as they were.
    if (item->parentItem())
        item->setParentItem(nullptr);
    if (item->scene() == this)
        removeItem(item);
    // Last, as this may free the item.
    m_inScene.remove(item);
}

QList<PathItem *> Scene::strokeItems() const
{
    QList<PathItem *> strokes;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == PathItem::Type)
            strokes << static_cast<PathItem *>(item);
    }
    return strokes;
}

void Scene::removeStrokeItems()
{
    const HistoryStep strokes = inSceneOrder(snapshot());
    for (const HistoryEntry &entry : strokes)
        takeOutOfScene(entry.item.get());
    m_inScene.clear();
}

// Items leave the scene best in the order they entered it: the scene's index
// looks for an item among those it has not sorted in yet from the oldest on.
HistoryStep Scene::inSceneOrder(HistoryStep step)
{
    std::sort(step.begin(), step.end(), [](const HistoryEntry &a, const HistoryEntry &b) {
        return a.item->sceneSequence() < b.item->sceneSequence();
    });
    return step;
}

// ---------------------------------------------------------------- pen input

void Scene::drawStart(int id, QPoint p)
{
    m_points.clear();
    m_points.insert(id, QList<QPointF>{QPointF(p)});
    m_historyArmed = true;
}

void Scene::drawPressed(int id, QPoint p)
{
    for (const QList<QPointF> &points : qAsConst(m_points)) {
        if (!points.isEmpty())
            return;
    }
    m_points.insert(id, QList<QPointF>{QPointF(p)});
}

void Scene::drawMove(int id, QPoint p)
{
    const auto it = m_points.find(id);
    if (it == m_points.end() || it->isEmpty() || it->last() == QPointF(p))
        return;
    it->append(QPointF(p));
    drawPath(id);
}

void Scene::drawRelease(int id)
{
    const bool drawing = m_points.contains(id);
    m_points.remove(id);
    m_segments.remove(id);
    m_bodyItems.remove(id);
    m_groups.remove(id);
    m_tailItems.remove(id);
    if (drawing)
        emit strokesChanged();
}

void Scene::drawEnd()
{
    const bool drawing = !m_points.isEmpty();
    dropStrokeInput();
    if (drawing)
        emit strokesChanged();
}

void Scene::dropStrokeInput()
{
    m_historyArmed = false;
    m_points.clear();
    m_segments.clear();
    m_bodyItems.clear();
    m_groups.clear();
    m_tailItems.clear();
}

QPainterPath Scene::mergePath(const QPainterPath &a, const QPainterPath &b)
{
    return StrokeGeometry::mergePath(a, b);
}

QPainterPath Scene::cubToLine(const QPainterPath &p)
{
    return StrokeGeometry::cubToLine(p);
}

void Scene::drawPath(int id)
{
    const QList<QPointF> &points = m_points.value(id);
    if (points.size() < 2)
        return;
    QList<QPainterPath> &segments = m_segments[id];
    segments.append(StrokeGeometry::newestSegment(points, segments.isEmpty() ? QPainterPath()
                                                                             : segments.last()));
    const double scaling = PublicFunction::getScaling();
    const int width = StrokeGeometry::strokeWidth(e_PenSize, scaling);

    const int overflowCount = segments.size() - StrokeGeometry::kTailSegments;
    if (overflowCount > 0) {
        QPainterPath overflow;
        for (int i = 0; i < overflowCount; ++i)
            overflow = StrokeGeometry::mergePath(overflow, segments.at(i));
        extendBody(id, overflow, width);
        segments = segments.mid(overflowCount);
    }

    QPainterPath tail;
    for (const QPainterPath &segment : qAsConst(segments))
        tail = StrokeGeometry::mergePath(tail, segment);
    const QList<QPainterPath> pieces = StrokeGeometry::taperPieces(tail, width, scaling);
    if (pieces.isEmpty())
        return;
    QList<ItemPtr> newTail;
    newTail.reserve(pieces.size());
    for (int j = 0; j < pieces.size(); ++j)
        newTail << shared(addPathToScene(0, StrokeGeometry::taperPieceWidth(width, j), pieces.at(j)));
    replaceTail(newTail);
}

void Scene::extendBody(int id, const QPainterPath &overflow, int width)
{
    const ItemPtr body = m_bodyItems.value(id);
    if (body) {
        const QPainterPath candidate = StrokeGeometry::mergePath(body->path(), overflow);
        if (candidate.length() > StrokeGeometry::kBodyMaxLength)
            m_bodyItems.insert(id, shared(addPathToScene(0, width, overflow)));
        else
            body->setPath(candidate);
        return;
    }
    m_bodyItems.insert(id, shared(addPathToScene(0, width, overflow)));
}

void Scene::replaceTail(const QList<ItemPtr> &newTail)
{
    const QList<ItemPtr> oldTail = m_tailItems.value(0);
    for (const ItemPtr &item : oldTail)
        takeOutOfScene(item.get());
    // The old tip is freed here unless a history step still names it.
    m_tailItems.insert(0, newTail);
}

PathItem *Scene::addPathToScene(int groupKey, int width, const QPainterPath &path)
{
    recordHistory();
    QGraphicsItemGroup *group = m_groups.value(groupKey);
    if (!group) {
        group = createItemGroup(QList<QGraphicsItem *>());
        group->setZValue(m_zCounter);
        m_zCounter += 1.0;
        m_groups.insert(groupKey, group);
    }
    const ItemPtr item = adopt(new PathItem());
    item->setEnabled(true);
    item->setPen(strokePen(width));
    item->setPath(path);
    item->setZValue(group->zValue());
    group->addToGroup(item.get());
    registerInScene(item);
    return item.get();
}

// ---------------------------------------------------------------- history

// Steps hold their items in no particular order (a pass over the scene's own
// stacking order would sort every item at each eraser gesture); restore puts
// them back from the bottom up so that they keep their stacking.
HistoryStep Scene::snapshot()
{
    HistoryStep step;
    step.reserve(m_inScene.size());
    for (auto it = m_inScene.cbegin(); it != m_inScene.cend(); ++it)
        step.append(HistoryEntry{it.value(), it.key()->path()});
    return step;
}

// Shows the scene of a step in place of the current one. Strokes that both hold
// stay in the scene (only leaving their group, as restored strokes stand alone),
// so that a step costs in proportion to what it changes.
void Scene::restore(const HistoryStep &current, const HistoryStep &step)
{
    QSet<PathItem *> wanted;
    wanted.reserve(step.size());
    for (const HistoryEntry &entry : step)
        wanted.insert(entry.item.get());
    for (const HistoryEntry &entry : inSceneOrder(current)) {
        if (!wanted.contains(entry.item.get()))
            takeOutOfScene(entry.item.get());
    }
    m_zCounter = 1.0;

    HistoryStep bottomUp = step;
    std::sort(bottomUp.begin(), bottomUp.end(), [](const HistoryEntry &a, const HistoryEntry &b) {
        if (a.item->zValue() != b.item->zValue())
            return a.item->zValue() < b.item->zValue();
        return a.item->sceneSequence() < b.item->sceneSequence();
    });
    double highestZ = 0.0;
    for (const HistoryEntry &entry : qAsConst(bottomUp)) {
        entry.item->setPath(entry.path);
        if (m_inScene.contains(entry.item.get())) {
            if (entry.item->parentItem())
                entry.item->setParentItem(nullptr);
        } else {
            putInScene(entry.item);
        }
        highestZ = qMax(highestZ, entry.item->zValue());
    }
    // New strokes go above the restored ones, as they would have before.
    m_zCounter = qMax(m_zCounter, highestZ + 1.0);
}

void Scene::recordHistory()
{
    if (!m_historyArmed)
        return;
    m_redo.clear();
    m_undo.append(snapshot());
    while (m_undo.size() > kHistoryLimit)
        m_undo.removeFirst();
    m_historyArmed = false;
}

// A partial step, always the last change made, is completed from the scene as it
// is now: the strokes it does not name are unchanged since.
HistoryStep Scene::wholeScene(const HistoryStep &step, const HistoryStep &current) const
{
    if (!step.partial)
        return step;
    QSet<PathItem *> named;
    named.reserve(step.size() + step.added.size());
    for (const HistoryEntry &entry : step)
        named.insert(entry.item.get());
    for (const ItemPtr &item : step.added)
        named.insert(item.get());
    HistoryStep whole;
    whole.reserve(current.size() + step.size());
    for (const HistoryEntry &entry : current) {
        if (!named.contains(entry.item.get()))
            whole.append(entry);
    }
    for (const HistoryEntry &entry : step)
        whole.append(entry);
    return whole;
}

// Before the scene changes without a step of its own, the last step must stop
// relying on the scene being as that step left it.
void Scene::completeLastStep()
{
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    if (!m_undo.isEmpty() && m_undo.last().partial)
        m_undo.last() = wholeScene(m_undo.last(), snapshot());
}

void Scene::undo()
{
    if (m_undo.isEmpty())
        return;
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    const HistoryStep current = snapshot();
    const HistoryStep step = wholeScene(m_undo.takeLast(), current);
    m_redo.append(current);
    restore(current, step);
    emit strokesChanged();
}

void Scene::redo()
{
    if (m_redo.isEmpty())
        return;
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    const HistoryStep step = m_redo.takeLast();
    const HistoryStep current = snapshot();
    m_undo.append(current);
    restore(current, step);
    emit strokesChanged();
}

void Scene::clearHistory()
{
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    m_undo.clear();
    m_redo.clear();
}

void Scene::clearAllPathItem(bool record)
{
    completeLastStep();
    const HistoryStep cleared = inSceneOrder(snapshot());
    for (const HistoryEntry &entry : cleared)
        takeOutOfScene(entry.item.get());
    if (record && !cleared.isEmpty())
        m_redo.append(cleared);
    m_zCounter = 1.0;
    if (!cleared.isEmpty())
        emit strokesChanged();
}

void Scene::clearScene()
{
    completeLastStep();
    dropStrokeInput();
    deleteEraserItems();
    m_eraserTouchId = -1;
    removeStrokeItems();
    clear();
    m_zCounter = 1.0;
}

StrokeLayer Scene::takeLayer()
{
    completeLastStep();
    dropStrokeInput();
    deleteEraserItems();
    m_eraserTouchId = -1;
    StrokeLayer layer;
    layer.strokes = inSceneOrder(snapshot());
    // A stroke dragged with the move tool lies where its item (or its group) was
    // moved to: the layer keeps it there in the path itself.
    QList<HistoryEntry *> moved;
    for (HistoryEntry &entry : layer.strokes) {
        const QTransform toScene = entry.item->sceneTransform();
        if (!toScene.isIdentity()) {
            entry.path = toScene.map(entry.path);
            moved << &entry;
        }
    }
    layer.undo = m_undo;
    layer.redo = m_redo;
    m_undo.clear();
    m_redo.clear();
    removeStrokeItems();
    for (HistoryEntry *entry : qAsConst(moved)) {
        entry->item->setPos(0, 0);
        entry->item->setTransform(QTransform());
        entry->item->setPath(entry->path);
    }
    // Groups of strokes drawn here are empty now; they paint nothing but would pile up.
    for (QGraphicsItem *item : items()) {
        if (item->type() == QGraphicsItemGroup::Type && item->childItems().isEmpty()) {
            removeItem(item);
            delete item;
        }
    }
    m_zCounter = 1.0;
    return layer;
}

void Scene::putLayer(const StrokeLayer &layer)
{
    removeStrokeItems();
    double highestZ = 0.0;
    for (const HistoryEntry &entry : layer.strokes) {
        entry.item->setPath(entry.path);
        putInScene(entry.item);
        highestZ = qMax(highestZ, entry.item->zValue());
    }
    m_undo = layer.undo;
    m_redo = layer.redo;
    m_zCounter = highestZ + 1.0;
}

// ---------------------------------------------------------------- eraser

QPixmap Scene::eraserPicture() const
{
    const double s = PublicFunction::getScaling();
    const QSize size(int(108 * s), int(144 * s));
    const QPixmap picture(QStringLiteral(":/images/cachuzhuangtai@2x.png"));
    if (picture.isNull())
        return fallbackEraserPicture(size);
    QPixmap footprint = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A "@2x" picture loads with a pixel ratio of 2, which would halve the
    // footprint in scene units.
    footprint.setDevicePixelRatio(1.0);
    return footprint;
}

void Scene::placeEraserCursor(QPoint p)
{
    const QRectF r = m_eraserCursor->boundingRect();
    m_eraserCursor->setPos(p.x() - r.width() / 2, p.y() - r.height() / 2);
}

void Scene::earsePressed(int id, QPoint p)
{
    m_historyArmed = true;
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    m_eraserTouchId = id;
    if (!m_eraserCursor) {
        m_eraserCursor = new QGraphicsPixmapItem(eraserPicture());
        m_eraserCursor->setZValue(10000 + m_zCounter);
        addItem(m_eraserCursor);
    }
    placeEraserCursor(p);
    if (!m_eraserTrail) {
        m_eraserTrail = new QGraphicsPathItem();
        m_eraserTrail->setPen(QPen(QBrush(Qt::white), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        m_eraserTrail->setVisible(false);
        addItem(m_eraserTrail);
    }
}

void Scene::earseMove(int id, QPoint p)
{
    qCDebug(lcCanvas) << "-----------earse move";
    if (id != m_eraserTouchId || !m_eraserCursor)
        return;
    const QRectF from(m_eraserCursor->pos(), m_eraserCursor->boundingRect().size());
    placeEraserCursor(p);
    const QRectF to(m_eraserCursor->pos(), m_eraserCursor->boundingRect().size());
    erase(mergeRectF(from, to));
}

void Scene::earseRelease(int id)
{
    qCDebug(lcCanvas) << "-----------earse release";
    if (id != m_eraserTouchId)
        return;
    m_historyArmed = false;
    m_eraserStepOpen = false;
    m_eraserStepItems.clear();
    deleteEraserItems();
    m_eraserTouchId = -1;
    emit strokesChanged();
}

void Scene::deleteEraserItems()
{
    delete m_eraserCursor;
    m_eraserCursor = nullptr;
    delete m_eraserTrail;
    m_eraserTrail = nullptr;
}

QPainterPath Scene::mergeRectF(const QRectF &from, const QRectF &to)
{
    return EraserGeometry::mergeRectF(from, to);
}

void Scene::erase(const QPainterPath &area)
{
    if (!m_eraserTrail)
        return;
    m_eraserTrail->setPath(area);
    m_eraserTrail->setVisible(true);
    m_eraserTrail->update();
    const QPolygonF areaPolygon = area.toFillPolygon(QTransform());
    const bool convex = EraserGeometry::isConvex(areaPolygon);
    const QList<QGraphicsItem *> nearby =
        items(m_eraserTrail->sceneBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem *candidate : nearby) {
        if (candidate->type() != PathItem::Type)
            continue;
        auto *stroke = static_cast<PathItem *>(candidate);
        const StrokeContact contact = touchOf(stroke, areaPolygon, convex);
        if (contact == StrokeContact::None)
            continue;
        noteErased(stroke);
        if (contact == StrokeContact::Inside)
            takeOutOfScene(stroke);
        else
            cutStroke(stroke, areaPolygon);
    }
    m_eraserTrail->setVisible(false);
}

// The gesture's step names a stroke with its path from before the gesture, the
// first time the gesture touches it.
void Scene::noteErased(PathItem *stroke)
{
    if (m_historyArmed) {
        m_redo.clear();
        HistoryStep step;
        step.partial = true;
        m_undo.append(step);
        while (m_undo.size() > kHistoryLimit)
            m_undo.removeFirst();
        m_historyArmed = false;
        m_eraserStepOpen = true;
        m_eraserStepItems.clear();
    }
    if (!m_eraserStepOpen || m_eraserStepItems.contains(stroke))
        return;
    m_eraserStepItems.insert(stroke);
    m_undo.last().append(HistoryEntry{shared(stroke), stroke->path()});
}

void Scene::notePiece(const ItemPtr &piece)
{
    if (!m_eraserStepOpen)
        return;
    m_eraserStepItems.insert(piece.get());
    m_undo.last().added.append(piece);
}

// How a stroke's inked shape (its lines widened by half the pen on each side)
// meets the trail's shape (the swept area widened by half the trail's pen).
// Polylines against the always convex swept area are measured directly; the
// general shape test stays for anything else.
Scene::StrokeContact Scene::touchOf(PathItem *stroke, const QPolygonF &area, bool convex) const
{
    QVector<QLineF> lines;
    if (convex && EraserGeometry::lineSegments(stroke->sceneTransform().map(stroke->path()), &lines)) {
        const double halfPen = stroke->pen().widthF() / 2.0;
        const double halfTrail = m_eraserTrail->pen().widthF() / 2.0;
        if (!EraserGeometry::linesTouchConvexArea(lines, area, halfPen + halfTrail))
            return StrokeContact::None;
        return EraserGeometry::linesInsideConvexArea(lines, area, halfPen - halfTrail) ? StrokeContact::Inside
                                                                                      : StrokeContact::Crossing;
    }
    if (!stroke->collidesWithItem(m_eraserTrail, Qt::IntersectsItemShape))
        return StrokeContact::None;
    return stroke->collidesWithItem(m_eraserTrail, Qt::ContainsItemShape) ? StrokeContact::Inside
                                                                         : StrokeContact::Crossing;
}

void Scene::cutStroke(PathItem *item, const QPolygonF &area)
{
    // The area is in scene coordinates; a stroke dragged with the move tool
    // carries an offset, so cut its polyline where it is seen.
    const QTransform toScene = item->sceneTransform();
    const QPolygonF polyline = toScene.map(StrokeGeometry::openFillPolygon(item->path()));
    const QList<QPolygonF> kept = EraserGeometry::cutPolyline(polyline, area);
    if (kept.isEmpty()) {
        takeOutOfScene(item);
        return;
    }
    const QPen pen = item->pen();
    const double z = int(item->zValue());
    item->setPath(polylinePath(toScene.inverted().map(kept.first())));
    for (int i = 1; i < kept.size(); ++i) {
        const ItemPtr piece = adopt(new PathItem());
        piece->setPen(pen);
        piece->setPath(polylinePath(kept.at(i)));
        piece->setZValue(z);
        putInScene(piece);
        notePiece(piece);
    }
}
