#pragma once
// The live camera picture in the annotation view. In scene terms it is the whole
// camera frame (so the fit, the strokes over it, zoom and pan are those of the
// frame), but what it paints is the frame's display picture, made by the capture
// thread already scaled and turned the way the view shows it: when the view's
// transform matches the picture, it is copied to the screen pixel for pixel with no
// scaling or turning on the GUI thread. Otherwise (the first frames, a frame made
// before a zoom or turn took effect) it is drawn transformed, as any picture.
//
// Each paint works out the size and angle at which the frame is seen; the view
// passes that on to the capture side as the request for the next display picture.
#include "camera/liveframe.h"

#include <QGraphicsPixmapItem>
#include <QSize>
#include <QTransform>

class LivePictureItem : public QGraphicsPixmapItem
{
public:
    struct Seen
    {
        QSize size; // the whole frame on screen, before turning, in device pixels
        int angle = 0;
        bool operator==(const Seen &o) const { return size == o.size && angle == o.angle; }
        bool operator!=(const Seen &o) const { return !(*this == o); }
    };

    explicit LivePictureItem(const LiveFrame &frame);

    void setFrame(const LiveFrame &frame);
    const LiveFrame &frame() const { return m_frame; }
    // The size and angle of the last paint; an invalid size before the first one.
    Seen seen() const { return m_seen; }
    // True when the frame's picture is what the last paint needed pixel for pixel.
    bool pictureMatches(const Seen &seen) const;

    // How a frame of the given size is seen through a world transform; an invalid
    // size when the transform is no quarter turn with an even scale.
    static Seen seenThrough(const QTransform &world, const QSizeF &frameSize);
    // Maps the picture's pixels onto the frame's rectangle, for a picture turned
    // clockwise by angle.
    static QTransform pictureToFrame(const QSize &pictureSize, int angle, const QSizeF &frameSize);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF &point) const override;
    QPainterPath opaqueArea() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    LiveFrame m_frame;
    Seen m_seen;
};
