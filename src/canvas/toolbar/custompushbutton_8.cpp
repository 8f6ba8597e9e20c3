/*
 * Paints a button as a centred grey dot with an accent ring while checked. The diameter from
 * setSize() is drawn as given, whereas the line widths go through S().
 */
#include "canvas/toolbar/custompushbutton_8.h"

#include "app/publicfunction.h"
#include "widgets/palette.h"

#include <QPainter>

CustomPushButton_8::CustomPushButton_8(QWidget *parent)
    : CustomPushButton(parent)
{
}

void CustomPushButton_8::setSize(int diameter)
{
    m_size = diameter;
    update();
}

void CustomPushButton_8::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::transparent);

    const QColor grey("#888888");
    // Centres on whole pixels: in a width of 41, a dot of 7 starts at 20 - 3 = 17.
    const int left = (width() - 1) / 2 - (m_size - 1) / 2;
    const int top = (height() - 1) / 2 - (m_size - 1) / 2;
    painter.setPen(QPen(grey, S(1)));
    painter.setBrush(grey);
    painter.drawEllipse(QRect(left, top, m_size, m_size));

    if (isChecked()) {
        // The pen reaches s to either side of its line, so an inset of s keeps the ring inside the
        // widget.
        const int s = S(1);
        painter.setPen(QPen(Palette::kAccent, 2 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(s, s, width() - 2 * s, height() - 2 * s));
    }
}
