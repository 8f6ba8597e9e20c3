#pragma once
// The eraser panel: a handle to slide to the right end of a track, which clears all
// strokes. Let go earlier, the handle slides back and nothing is cleared. A pop-up
// built at each opening; it deletes itself when closed.
#include "canvas/toolbar/slidetoclear.h"

#include <QVariant>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;

class EarsePage : public QWidget
{
    Q_OBJECT
public:
    explicit EarsePage(QWidget *parent = nullptr);

    void resize();

    QPushButton *handle() const { return m_handle; }
    QPropertyAnimation *slideBackAnimation() const { return m_animation; }
    // Left and right ends of the handle's travel.
    int trackLeft() const { return m_slide.left(); }
    int trackRight() const { return m_slide.right(); }

signals:
    void clear();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onAmimationValueChanged(QVariant value);

private:
    void onHandleReleased();

    QPushButton *m_handle = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    SlideToClear m_slide;
};
