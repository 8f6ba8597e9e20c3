/*
 * Paints the track and, over it, a fill whose width in pixels is worked out by UpdateProgress from
 * the bytes received.
 */
#include "update/c_slider.h"

#include "update/updateprogress.h"
#include "widgets/palette.h"

#include <QPainter>

C_Slider::C_Slider(QWidget *parent, Qt::WindowFlags f) : QLabel(parent, f) {}

void C_Slider::mSizeChanged(qlonglong received, qlonglong total)
{
    const double next = UpdateProgress::nextFillWidth(m_filledWidth, received, total, width());
    if (next == m_filledWidth)
        return;
    m_filledWidth = next;
    update();
}

void C_Slider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const int r = height() / 2;
    // A height of 14 gives a radius of 7 and 0.875 here; up to a height of 11 it is 0.
    const qreal roundK = r > 5 ? r / 8.0 : 0.0;
    painter.fillPath(UpdateProgress::barPath(QRectF(0, 0, width(), height()), r, roundK),
                     QColor(199, 226, 254));
    if (m_filledWidth <= 0)
        return;
    const int filled = int(m_filledWidth);
    // Whole pixels decide: a fill of 423.9 in a width of 424 counts as 423 and gets 0.
    const qreal fillK = filled == width() ? roundK : 0.0;
    painter.fillPath(UpdateProgress::barPath(QRectF(0, 0, filled, height()), r, fillK),
                     Palette::kAccent);
}
