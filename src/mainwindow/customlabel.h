#pragma once
// The live view: an annotation view over the whole label, with a status picture
// painted under it that shows wherever the view has no picture.
#include <QLabel>
#include <QPixmap>

class GraphicsView;
class LiveFrame;

class CustomLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CustomLabel(QWidget *parent = nullptr);

    void mSetTipPixmap(const QPixmap &p);
    // Hides the last camera frame so that a status picture is not hidden behind a
    // picture of a camera that is no longer delivering; strokes and turn stay.
    void hideVideoImage();
    // A live camera picture is on screen (not hidden behind a status picture).
    bool showsVideo() const;
    QPixmap tipPixmap() const { return m_tipPixmap; }
    void loadVideoImage(const QPixmap &p);
    void loadLiveFrame(const LiveFrame &frame);
    void loadStaticImage(const QPixmap &p);
    void clearAll();
    void setDefaultRotation(int angle);
    QPixmap getPixmap() const;
    void setRotateAngle(int angle);
    // Turns the view to this angle (not on top of its turn).
    void setViewAngle(int angle);
    int getRotateAngle() const;
    void resetRotation();
    void zoomIn();
    void zoomOut();
    void zoomRestore();
    void setViewTool(int tool);
    void undo();
    void redo();
    void clearScene();
    GraphicsView *view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_tipPixmap;
    GraphicsView *m_view = nullptr;
};
