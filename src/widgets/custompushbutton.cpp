/*
 * Swaps the cursor when the mouse enters and restores the saved one when it leaves, through a
 * filter the button installs on itself.
 */
#include "widgets/custompushbutton.h"

#include <QEvent>

CustomPushButton::CustomPushButton(QWidget *parent)
    : QPushButton(parent)
{
    installEventFilter(this);
}

bool CustomPushButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Enter) {
            m_savedCursor = cursor();
            setCursor(m_enterCursor);
        } else if (event->type() == QEvent::Leave) {
            setCursor(m_savedCursor);
        }
    }
    return QPushButton::eventFilter(watched, event);
}
