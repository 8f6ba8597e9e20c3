#pragma once
// Busy box of a recognition run: a white card with a loading animation, a line
// of text under it and a round close button on its lower edge.
#include <QWidget>

class QLabel;
class QTimer;
class CustomPushButton;

class CustomWidget_2 : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWidget_2(QWidget *parent = nullptr);

    void setTip(const QString &tip);
    QString tip() const { return m_tip; }
    // Hide QWidget's own: the animation runs only between these two.
    void show();
    void hide();

    int frameNumber() const { return m_frame; }
    QLabel *animationLabel() const { return m_animationLabel; }
    CustomPushButton *closeButton() const { return m_closeButton; }
    QTimer *timer() const { return m_timer; }

signals:
    void cancelSignal();

private slots:
    void onTimerTimeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();
    void resizeWidget();
    void mStartMovie();
    void mStopMovie();

    QLabel *m_animationLabel = nullptr;
    QTimer *m_timer = nullptr;
    CustomPushButton *m_closeButton = nullptr;
    QString m_tip;
    int m_frame = 1;
};

// The role name that new code uses (the numbered name is the one the forms know).
using RecognitionBusyCard = CustomWidget_2;
