/*
 * Paints a button as a rounded swatch of the colour given to setColor(), with an accent outline
 * while it is checked. setColor() only stores the colour and schedules a repaint; paintEvent()
 * reads it together with the checked state.
 */
#include "canvas/toolbar/custompushbutton_7.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QPainter>

CustomPushButton_7::CustomPushButton_7(QWidget *parent)
    : CustomPushButton(parent)
{
}

void CustomPushButton_7::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CustomPushButton_7::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), Qt::transparent);
    const int radius = PanelPainter::scaledRadius(6);

    if (isChecked()) {
        painter.setPen(QPen(Palette::kAccent, S(2), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(PanelPainter::panelPath(QRectF(0, 0, width(), height()), radius));
    }

    // Leaves about S(5) free on each side so that the swatch does not cover the ring. If S(10) is
    // 10, a button 40 wide gets a swatch of 30 starting at 5.
    const int innerWidth = width() - S(10);
    const int innerHeight = height() - S(10);
    const QRectF inner((width() - innerWidth) / 2, (height() - innerHeight) / 2, innerWidth, innerHeight);
    // A white swatch on the white panel needs a visible edge.
    const QColor edge = m_color == QColor(Qt::white) ? QColor("#dddddd") : m_color;
    painter.setPen(QPen(edge, S(1)));
    painter.setBrush(m_color);
    painter.drawPath(PanelPainter::panelPath(inner, radius));
}
