/*
 * Paints a running clock beside a dot on a translucent pill. setSeconds() turns the time into text
 * through clockText() and asks for a repaint, and paintEvent() draws the stored text.
 */
#include "recording/recordingindicator.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"

#include <QPainter>

namespace {
const QColor kDotColour(235, 40, 40);
const QColor kPillColour(0, 0, 0, 170);
} // namespace

RecordingIndicator::RecordingIndicator(QWidget *parent)
    : QWidget(parent)
    , m_text(clockText(0))
{
    // Clicks on the pill go through to the widget below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize();
}

QString RecordingIndicator::clockText(int seconds)
{
    // Negative times show as 00:00; 4503 seconds give 75 and 3, so "75:03".
    seconds = qMax(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void RecordingIndicator::setSeconds(int seconds)
{
    const QString text = clockText(seconds);
    // Several calls within the same second cost no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void RecordingIndicator::resize()
{
    QFont font = this->font();
    font.setPixelSize(S(18));
    setFont(font);
    setFixedSize(S(112), S(36));
}

void RecordingIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(PanelPainter::panelPath(QRectF(rect()), height() / 2), kPillColour);
    const int dot = S(14);
    const int left = S(14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDotColour);
    painter.drawEllipse(QRect(left, (height() - dot) / 2, dot, dot));
    painter.setPen(Qt::white);
    painter.drawText(QRect(left + dot + S(8), 0, width() - left - dot - S(8), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
