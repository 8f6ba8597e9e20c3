/*
 * Shows a short text on a dark translucent pill and hides it again when a timer runs out or the
 * pill is pressed. setText() fits the pill's width to the text, show() and showFor() start the
 * countdown, and both the timeout and a press end in onTimeOut(). The constructor sets the label's
 * font and the height, and setText() relies on both when it measures.
 */
#include "widgets/messagebox_tip.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

MessageBox_Tip::MessageBox_Tip(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    resizeWidget();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &MessageBox_Tip::onTimeOut);
}

void MessageBox_Tip::initWidget()
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    layout->addWidget(m_label);
}

void MessageBox_Tip::resizeWidget()
{
    setFixedHeight(S(50));
    QFont font = m_label->font();
    font.setPixelSize(S(18));
    m_label->setFont(font);
    layout()->setContentsMargins(S(25), 0, S(25), 0);
}

int MessageBox_Tip::widthForText(int textWidth, int scale)
{
    return textWidth + 2 * int(25 * scale);
}

void MessageBox_Tip::setText(const QString &text)
{
    m_label->setText(text);
    m_label->adjustSize();
    m_label->setFixedHeight(height());
    setFixedWidth(widthForText(m_label->width(), int(PublicFunction::getScaling())));
}

void MessageBox_Tip::show()
{
    QWidget::show();
    m_timer->start(kVisibleMs);
}

void MessageBox_Tip::showFor(int ms)
{
    QWidget::show();
    raise();
    m_timer->start(ms);
}

void MessageBox_Tip::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that the press does not travel on to the parent. Hiding comes before clicked(),
    // so a slot that shows the tip again is not undone.
    event->accept();
    onTimeOut();
    emit clicked();
}

void MessageBox_Tip::onTimeOut()
{
    // A QTimer repeats unless told otherwise, so it is stopped here.
    m_timer->stop();
    hide();
}

void MessageBox_Tip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int r = height() / 2;
    painter.fillPath(PanelPainter::panelPath(QRectF(0, 0, width(), height()), r), QColor(0, 0, 0, 200));
}
