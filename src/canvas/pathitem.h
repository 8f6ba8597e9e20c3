#pragma once
// One stroke (or one piece of a stroke) of the annotation. Every pass over the
// scene's items tells strokes from pictures, groups and eraser items by type().
#include <QGraphicsPathItem>

class PathItem : public QGraphicsPathItem
{
public:
    enum { Type = QGraphicsItem::UserType + 99 };

    explicit PathItem(QGraphicsItem *parent = nullptr);
    ~PathItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    int type() const override { return Type; }

    // Order in which the item entered its scene; among strokes of equal z the
    // later one lies on top, and restoring from history keeps that order.
    quint64 sceneSequence() const { return m_sceneSequence; }
    void setSceneSequence(quint64 sequence) { m_sceneSequence = sequence; }

    // Number of stroke items alive in the process; lets tests and the leak checks
    // of long sessions see that every item is freed once nothing names it.
    static int instanceCount();

private:
    quint64 m_sceneSequence = 0;
    static int s_instances;
};
