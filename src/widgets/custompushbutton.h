#pragma once
// A push button that shows the pointing hand while the mouse is over it. The base
// of every custom-painted button; it watches its own events so that subclasses can
// extend the same filter.
#include <QCursor>
#include <QPushButton>

class CustomPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCursor m_enterCursor{Qt::PointingHandCursor};
    QCursor m_savedCursor;
};
