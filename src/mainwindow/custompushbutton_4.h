#pragma once
// One pane of the comparison grid: paints a picture (or a prompt picture) on black
// with the pane's own zoom step, rotation and panning offset. Selecting the pane
// shows its two small buttons. The strokes written on the picture are painted with
// it (turned, zoomed and mirrored alike); the pane only shows them.
#include <QPixmap>
#include <QPointF>
#include <QPushButton>
#include <QRect>

#include "canvas/strokepaths.h"

class CustomPushButton_4 : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_4(QWidget *parent = nullptr);
    ~CustomPushButton_4() override;

    void mSetPixmap(const QPixmap &pixmap);
    QPixmap mGetPixmap() const { return m_pixmap; }
    void mSetTipPixmap(const QPixmap &pixmap);
    // The picture's strokes in its own terms (units of its width, unturned).
    void setInk(const StrokePaths &ink);
    const StrokePaths &ink() const { return m_ink; }
    void setRotateAngle(int angle);
    int getRotateAngle() const;
    // Left-right mirror and top-bottom flip of the picture as it is seen.
    void setMirror(bool mirror, bool flip);
    bool isMirrored() const { return m_mirror; }
    bool isFlipped() const { return m_flip; }
    void zoomIn();
    void zoomOut();
    void zoomRestore();
    void resize();

    // State readers for the window and its tests.
    int getZoomStep() const { return m_zoomStep; }
    QRect getDisplayRect() const { return m_displayRect; }
    // The window enlarges a pane to the whole comparison area and back; the picture
    // area goes with it (panning offset included) and comes back as it was.
    void setDisplayRect(const QRect &rect)
    {
        m_displayRect = rect;
        update();
    }
    bool isScaled() const { return m_scaled; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QPushButton *scaleButton() const { return m_scaleBtn; }
    // Where the picture is drawn at the current state (empty without a picture).
    QRect pictureTargetRect();
    // Mounting angle (camera pane only) plus the pane's own angle.
    int drawingAngle() const;

signals:
    void toScale(bool scaled);
    void toClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onToggled(bool checked);
    void onScaleBtnClicked();
    void onCloseBtnClicked();

private:
    void initWidget();
    void ensureDisplayRect();
    void drawPicture(QPainter &painter);

    QPixmap m_pixmap;
    StrokePaths m_ink;
    QRect m_displayRect;
    QPixmap m_tipPixmap;
    QPushButton *m_closeBtn = nullptr;
    QPushButton *m_scaleBtn = nullptr;
    bool m_scaled = false;
    QPointF m_lastPos;
    int m_rotateAngle = 0;
    int m_zoomStep = 0;
    bool m_dragging = false;
    bool m_mirror = false;
    bool m_flip = false;
};

// The role name that new code uses (the numbered name is the one the forms know).
using ComparisonPane = CustomPushButton_4;
