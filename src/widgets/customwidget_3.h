#pragma once
// Transparent busy cover with a centred animation and no text; its owner sizes it.
#include <QWidget>

class QLabel;
class QTimer;

class CustomWidget_3 : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWidget_3(QWidget *parent = nullptr);

    // Hide QWidget's own: the animation runs only between these two.
    void show();
    void hide();

    int frameNumber() const { return m_frame; }
    QLabel *animationLabel() const { return m_animationLabel; }
    QTimer *timer() const { return m_timer; }
    // The picture name looked up at the last tick.
    QString lastFramePath() const { return m_lastFramePath; }

private slots:
    void onTimerTimeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();
    void resizeWidget();

    QLabel *m_animationLabel = nullptr;
    QTimer *m_timer = nullptr;
    QString m_lastFramePath;
    int m_frame = 0;
};

// The role name that new code uses (the numbered name is the one the forms know).
using BusyCover = CustomWidget_3;
