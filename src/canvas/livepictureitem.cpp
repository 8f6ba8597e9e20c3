/*
 * Paints a live frame as a scene item whose coordinates are the frame's pixels. Each paint()
 * derives from the painter's transform the quarter turn and size at which the frame is seen. A
 * display picture made for that view is copied to the screen unscaled; any other is mapped back
 * onto the frame and drawn through the transform.
 */
#include "canvas/livepictureitem.h"

#include <QPainter>

#include <cmath>

namespace {

bool nearZero(double v)
{
    return std::abs(v) < 1e-9;
}

// The picture may differ from the seen size by the rounding of either side.
bool closeSize(const QSize &a, const QSize &b)
{
    return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

QSize turned(const QSize &size, int angle)
{
    return angle % 180 ? size.transposed() : size;
}

} // namespace

LivePictureItem::LivePictureItem(const LiveFrame &frame)
    : m_frame(frame)
{
    setTransformationMode(Qt::SmoothTransformation);
}

void LivePictureItem::setFrame(const LiveFrame &frame)
{
    // Has to come before m_frame changes: boundingRect() reads the frame, and the scene must learn
    // of the change while the old rectangle still holds.
    if (frame.frameSize() != m_frame.frameSize())
        prepareGeometryChange();
    m_frame = frame;
    update();
}

QRectF LivePictureItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_frame.frameSize()));
}

QPainterPath LivePictureItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool LivePictureItem::contains(const QPointF &point) const
{
    return boundingRect().contains(point);
}

QPainterPath LivePictureItem::opaqueArea() const
{
    return shape();
}

// The signs of the matrix give the turn; tilted, mirrored or perspective views return early
// without a size. A 1920x1080 frame turned by 90 at scale 0.5 has m12 0.5 and m21 -0.5, covers
// 540x960 on screen, and yields angle 90 with the unturned size 960x540.
LivePictureItem::Seen LivePictureItem::seenThrough(const QTransform &world, const QSizeF &frameSize)
{
    Seen seen;
    if (world.isAffine() && nearZero(world.m12()) && nearZero(world.m21()) && world.m11() * world.m22() > 0)
        seen.angle = world.m11() > 0 ? 0 : 180;
    else if (world.isAffine() && nearZero(world.m11()) && nearZero(world.m22()) && world.m12() * world.m21() < 0)
        seen.angle = world.m12() > 0 ? 90 : 270;
    else
        return seen;
    const QRectF onScreen = world.mapRect(QRectF(QPointF(0, 0), frameSize));
    const QSize size(int(std::lround(onScreen.width())), int(std::lround(onScreen.height())));
    seen.size = turned(size, seen.angle);
    return seen;
}

// The picture is already turned, so it is stretched to the turned frame first and unturned second.
// Neither side of pictureSize may be zero.
QTransform LivePictureItem::pictureToFrame(const QSize &pictureSize, int angle, const QSizeF &frameSize)
{
    const double w = frameSize.width();
    const double h = frameSize.height();
    const QSizeF turnedFrame = angle % 180 ? QSizeF(h, w) : QSizeF(w, h);
    const QTransform toTurnedFrame = QTransform::fromScale(turnedFrame.width() / pictureSize.width(),
                                                           turnedFrame.height() / pictureSize.height());
    // A point (u, v) of the frame turned clockwise comes from this point of the frame.
    QTransform unturn;
    // At 90, (u, v) goes to (v, h - u): the picture's top-left corner is the frame's bottom-left
    // one.
    switch (angle) {
    case 90:
        unturn = QTransform(0, -1, 1, 0, 0, h);
        break;
    case 180:
        unturn = QTransform(-1, 0, 0, -1, w, h);
        break;
    case 270:
        unturn = QTransform(0, 1, -1, 0, w, 0);
        break;
    default:
        break;
    }
    return toTurnedFrame * unturn;
}

bool LivePictureItem::pictureMatches(const Seen &seen) const
{
    if (!seen.size.isValid() || m_frame.isNull())
        return false;
    // Brought back to the unturned orientation that seen.size uses: a 540x961 picture at angle 90
    // compares as 961x540.
    const QSize pictureSize = turned(m_frame.picture().size(), m_frame.angle());
    return m_frame.angle() == seen.angle && closeSize(pictureSize, seen.size);
}

void LivePictureItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_frame.isNull())
        return;
    const QTransform world = painter->worldTransform();
    m_seen = seenThrough(world, boundingRect().size());
    painter->save();
    if (pictureMatches(m_seen)) {
        const QRectF onScreen = world.mapRect(boundingRect());
        // With the transform cleared and the corner rounded to whole pixels, the picture is not
        // resampled.
        painter->setWorldTransform(QTransform());
        painter->drawImage(QPoint(int(std::lround(onScreen.left())), int(std::lround(onScreen.top()))),
                           m_frame.picture());
    } else {
        const QImage &picture = m_frame.picture();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, transformationMode() == Qt::SmoothTransformation);
        painter->setWorldTransform(pictureToFrame(picture.size(), m_frame.angle(), boundingRect().size()) * world);
        painter->drawImage(QPoint(0, 0), picture);
    }
    painter->restore();
}
