#pragma once
// The scene behind an annotation view: the picture items the view adds, the
// strokes drawn with the pen, the eraser that cuts them, and the undo and redo
// history of whole-scene snapshots of the strokes.
#include "canvas/strokehistory.h"
#include "canvas/strokelayer.h"

#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QSet>

#include <memory>

class PathItem;
class QGraphicsItemGroup;
class QGraphicsPathItem;
class QGraphicsPixmapItem;

class Scene : public QGraphicsScene
{
    Q_OBJECT
public:
    enum Use { Move = 0, Pen = 1, Eraser = 2 };

    static constexpr int kHistoryLimit = 20;

    explicit Scene(QObject *parent = nullptr);
    ~Scene() override;

    void setUse(Scene::Use use);
    Scene::Use use() const { return m_use; }

    // Pen input, per touch id (0 for the mouse), in integer scene points.
    void drawStart(int id, QPoint p);
    void drawPressed(int id, QPoint p);
    void drawMove(int id, QPoint p);
    void drawRelease(int id);
    void drawEnd();

    PathItem *addPathToScene(int groupKey, int width, const QPainterPath &path);
    void drawPath(int id);
    static QPainterPath mergePath(const QPainterPath &a, const QPainterPath &b);
    static QPainterPath cubToLine(const QPainterPath &p);

    // Eraser input, per touch id (0 for the mouse).
    void earsePressed(int id, QPoint p);
    void earseMove(int id, QPoint p);
    void earseRelease(int id);
    static QPainterPath mergeRectF(const QRectF &from, const QRectF &to);
    void erase(const QPainterPath &area);

    void recordHistory();
    void undo();
    void redo();
    void clearHistory();
    void clearAllPathItem(bool record);
    void clearScene();

    // The strokes and their history leave the scene as a layer of their own (the
    // picture items stay), and a layer taken before comes back in their place.
    StrokeLayer takeLayer();
    void putLayer(const StrokeLayer &layer);

    // Read-only views for the view and for checks of the history.
    int eraserTouchId() const { return m_eraserTouchId; }
    QGraphicsPixmapItem *eraserCursor() const { return m_eraserCursor; }
    double zCounter() const { return m_zCounter; }
    const QList<HistoryStep> &undoSteps() const { return m_undo; }
    const QList<HistoryStep> &redoSteps() const { return m_redo; }
    // Stroke items of the scene in its item order (descending stacking order).
    QList<PathItem *> strokeItems() const;
    // Number of stroke items the scene holds.
    int strokeCount() const { return m_inScene.size(); }

signals:
    // A pen stroke or an eraser gesture ended, or undo, redo or clearing changed the
    // strokes: the moment the ink is worth keeping. Never sent while a layer is
    // taken or put.
    void strokesChanged();

private:
    using ItemPtr = std::shared_ptr<PathItem>;

    ItemPtr adopt(PathItem *item);
    ItemPtr shared(PathItem *item);
    void putInScene(const ItemPtr &item);
    void registerInScene(const ItemPtr &item);
    void takeOutOfScene(PathItem *item);
    HistoryStep snapshot();
    static HistoryStep inSceneOrder(HistoryStep step);
    HistoryStep wholeScene(const HistoryStep &step, const HistoryStep &current) const;
    void noteErased(PathItem *stroke);
    void notePiece(const ItemPtr &piece);
    void completeLastStep();
    void restore(const HistoryStep &current, const HistoryStep &step);
    void replaceTail(const QList<ItemPtr> &newTail);
    void extendBody(int id, const QPainterPath &overflow, int width);
    void removeStrokeItems();
    void deleteEraserItems();
    void dropStrokeInput();
    QPixmap eraserPicture() const;
    void placeEraserCursor(QPoint p);
    enum class StrokeContact { None, Crossing, Inside };
    StrokeContact touchOf(PathItem *stroke, const QPolygonF &area, bool convex) const;
    void cutStroke(PathItem *item, const QPolygonF &area);

    Use m_use = Move;
    double m_zCounter = 1.0;
    bool m_historyArmed = false;
    // The eraser gesture in progress has its (partial) step at the end of the undo
    // list; these are the strokes it already names.
    bool m_eraserStepOpen = false;
    QSet<PathItem *> m_eraserStepItems;

    QMap<int, QList<QPointF>> m_points;
    QMap<int, QList<QPainterPath>> m_segments;
    QMap<int, ItemPtr> m_bodyItems;
    QMap<int, QGraphicsItemGroup *> m_groups;
    QMap<int, QList<ItemPtr>> m_tailItems;

    QList<HistoryStep> m_undo;
    QList<HistoryStep> m_redo;

    // The scene's share of the stroke items it holds: an item is here exactly
    // while it is in the scene.
    QHash<PathItem *, ItemPtr> m_inScene;
    quint64 m_nextSequence = 0;

    int m_eraserTouchId = -1;
    QGraphicsPixmapItem *m_eraserCursor = nullptr;
    QGraphicsPathItem *m_eraserTrail = nullptr;
};
