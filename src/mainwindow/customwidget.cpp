/*
 * Paints a flat grey page with optional centred text; setting or clearing that text only stores
 * state and schedules a repaint.
 */
#include "mainwindow/customwidget.h"

#include <QPainter>

CustomWidget::CustomWidget(QWidget *parent)
    : QWidget(parent)
{
}

void CustomWidget::showText(const QString &text, const QFont &font, const QColor &color)
{
    m_text = text;
    m_font = font;
    m_color = color;
    update();
}

void CustomWidget::clearText()
{
    m_text.clear();
    update();
}

void CustomWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(80, 80, 80));
    // With empty text only the grey fill remains, so clearText() can leave the old font and colour
    // in place.
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
