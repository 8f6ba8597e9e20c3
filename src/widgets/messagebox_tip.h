#pragma once
// A dark pill with one line of white text that hides itself one second after the
// last show(). Its owner places it.
#include <QWidget>

class QLabel;
class QTimer;

class MessageBox_Tip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kVisibleMs = 1000;

    explicit MessageBox_Tip(QWidget *parent = nullptr);

    void setText(const QString &text);
    // Hides QWidget::show(): each call keeps the tip up for another second.
    void show();
    // Keeps the tip up for the given time instead (a tip that offers an action).
    void showFor(int ms);

signals:
    // The tip was tapped; it hides itself.
    void clicked();

public:
    QLabel *textLabel() const { return m_label; }
    QTimer *timer() const { return m_timer; }

    // Whole width of a tip whose text is textWidth pixels wide, for scale factor s.
    static int widthForText(int textWidth, int scale);

private slots:
    void onTimeOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void initWidget();
    void resizeWidget();

    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
};
