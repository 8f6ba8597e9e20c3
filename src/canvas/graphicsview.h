#pragma once
// The annotation view laid over a picture area: one picture (a live frame or a
// still picture) fitted into the viewport, the strokes of its scene above it, and
// mouse, touch, wheel and pinch input turned into drawing, erasing and zooming.
#include <QGraphicsView>
#include <QPixmap>
#include <QPolygonF>
#include <QTouchEvent>
#include <QTransform>

#include "camera/liveframe.h"
#include "canvas/strokelayer.h"
#include "canvas/strokepaths.h"
#include "canvas/viewtool.h"

class QGestureEvent;
class QGraphicsPixmapItem;
class LivePictureItem;
class Scene;

class GraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit GraphicsView(QWidget *parent = nullptr);
    ~GraphicsView() override;

    // A ViewTool::Tool; any other number leaves the view without a tool.
    void setUseType(int type);
    void loadVideoImage(const QPixmap &pixmap);
    // A frame of the live camera: its display picture is painted pixel for pixel
    // when it was made for the way the view shows it.
    void loadLiveFrame(const LiveFrame &frame);
    void loadStaticImage(const QPixmap &pixmap);
    QGraphicsPixmapItem *createPixmapItem(const QPixmap &pixmap);
    // Fitted for a view that will still be turned by turnStillToCome degrees.
    QGraphicsPixmapItem *createPixmapItem(const QPixmap &pixmap, int turnStillToCome);
    void removeVideoImage();
    // Hides the live picture so that whatever lies under the view (a status picture)
    // shows, keeping the strokes, the history and the turn. The next frame shows the
    // picture again, turned to the default rotation.
    void hideVideoImage();
    bool isVideoShown() const;
    // With the pen or eraser chosen the camera picture on screen holds still: from
    // the moment the tool is chosen over it, or from the first touch when the
    // picture came (back) after the tool was chosen, so that what is held is the
    // newest frame then, never the first one the camera sent.
    bool holdsPicture() const;
    // A stroke or erase in progress ends where it is: the picture under it is
    // going away, and the rest of the gesture would land on another one.
    void endInput();
    // The whole live frame while it is shown (converted on the first request for
    // the frame), else a null pixmap.
    QPixmap getImage();
    void reinit();
    void setDefaultRotation(int degrees);
    // The box a camera's first frame is fitted into when the view turns it by
    // degrees (in the frame's orientation): known before the frame comes.
    QSize firstFrameBox(int degrees) const;
    void zoomIn();
    void zoomOut();
    void resetScale();
    // Zoom back to the whole fitted picture, centred again after any panning.
    void restoreFit();
    void resetRotation();
    // Turns by degrees on top of the current turn, or to an absolute angle, keeping
    // the zoom; either way the picture is fitted whole as it is now seen.
    void turnBy(int degrees);
    void setViewAngle(int degrees);
    int getRotationAngle();
    void undo();
    void redo();
    void clearPathItem();

    // The ink of the shown picture in the picture's own terms (units of its width,
    // from its top-left corner, unturned), so that it lands on the same part of the
    // paper however the picture is shown next. Taking leaves the view without ink.
    StrokeLayer takeLayer();
    // Lays ink over the picture; without a picture yet (the camera's first frame is
    // still to come) it waits for one.
    void showLayer(const StrokeLayer &layer);
    // Copies of the shown ink's strokes, in the same terms as takeLayer().
    StrokePaths layerStrokes() const;
    // A still picture shown prepared (turned and fitted into the view's size): how
    // the picture's own pixels land on the prepared one, and the picture's width.
    void setStillPictureMapping(const QTransform &pictureToPrepared, double pictureWidth);
    bool hasPendingLayer() const { return m_layerPending; }

    Scene *scene() const { return m_scene; }
    // The zoom: the transform's scale relative to the fit of the picture at the
    // current angle (limits 0.4 and 8 apply to it). 1 is the whole fitted picture.
    double currentScale() const;
    // The view scale that fits the picture at the current angle (1 without one).
    double fitFactor() const { return m_fit; }
    // Where the shown picture lies in the viewport; an empty rectangle without one.
    QRect shownPictureRect() const;
    // Scan mode's outline of the page over the live picture, in the camera frame's
    // pixels; an empty polygon removes it.
    void setPageOutline(const QPolygonF &frameCorners);
    QPolygonF pageOutline() const { return m_pageOutline; }

signals:
    // The size (before turning) and clockwise angle at which the live frame is
    // seen, when the frames coming in are not made for that.
    void displayRequestChanged(QSize size, int angle);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    bool viewportEvent(QEvent *event) override;

private:
    bool gestureEvent(QGestureEvent *event);
    bool touchEvent(QEvent *event);
    void penTouchUpdate(const QList<QTouchEvent::TouchPoint> &points);
    void eraserTouchUpdate(const QList<QTouchEvent::TouchPoint> &points);
    QPoint scenePoint(const QPointF &viewportPos) const;
    void forgetPictures();
    QGraphicsPixmapItem *fittedPicture() const;
    void refit();
    void placeFitted(QGraphicsItem *item, const QSizeF &pictureSize, int turnStillToCome);
    void replaceVideoItem(const LiveFrame &frame);
    void showFirstVideoItem(const LiveFrame &frame);
    void askForMatchingFrames(const LiveFrame &frame);
    bool layerToScene(QTransform *transform) const;

    Scene *m_scene = nullptr;
    LivePictureItem *m_videoItem = nullptr;
    QPixmap m_videoPixmap; // getImage()'s conversion of the shown frame
    QGraphicsPixmapItem *m_staticItem = nullptr;
    int m_defaultRotation = 0;
    double m_fit = 1.0;
    StrokeLayer m_pendingLayer;
    bool m_layerPending = false;
    bool m_holding = false;
    QTransform m_stillToPrepared;
    double m_stillPictureWidth = 0.0;
    QPolygonF m_pageOutline;
};
