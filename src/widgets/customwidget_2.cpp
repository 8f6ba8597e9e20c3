/*
 * Draws a fixed-size card with a tip and runs a timed frame animation in a child label. show()
 * starts the timer, each tick loads one picture and advances the frame number, and hide() stops
 * it. The close button only emits cancelSignal(); hiding the box is left to the receiver.
 */
#include "widgets/customwidget_2.h"

#include "app/publicfunction.h"
#include "widgets/busyframes.h"
#include "widgets/custompushbutton.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

CustomWidget_2::CustomWidget_2(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    resizeWidget();
}

void CustomWidget_2::initWidget()
{
    m_animationLabel = new QLabel(this);
    m_animationLabel->setScaledContents(true);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CustomWidget_2::onTimerTimeOut);
    m_closeButton = new CustomPushButton(this);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none; background:transparent; border-image: url(':/images/guanbi3@2x.png');}"));
    connect(m_closeButton, &QPushButton::clicked, this, &CustomWidget_2::cancelSignal);
}

void CustomWidget_2::resizeWidget()
{
    setFixedSize(S(196), S(176));
    m_closeButton->setFixedSize(S(40), S(40));
    m_animationLabel->setGeometry(S(33), S(11), S(130), S(80));
    QFont f = font();
    f.setPixelSize(S(16));
    setFont(f);
    // With S(n) equal to n the button lands at (78, 136) and ends at 176, so it straddles the
    // card's edge at 156.
    m_closeButton->move((width() - m_closeButton->width()) / 2, height() - m_closeButton->height());
}

void CustomWidget_2::setTip(const QString &tip)
{
    m_tip = tip;
    update();
}

void CustomWidget_2::show()
{
    // QWidget::show() is not virtual, so a call through a QWidget pointer would not start the
    // animation.
    QWidget::show();
    mStartMovie();
}

void CustomWidget_2::hide()
{
    QWidget::hide();
    mStopMovie();
}

void CustomWidget_2::mStartMovie()
{
    // The first picture comes one interval later; the frame number survives hide(), so the
    // animation resumes.
    m_timer->start(BusyFrames::kFrameIntervalMs);
}

void CustomWidget_2::mStopMovie()
{
    m_timer->stop();
}

void CustomWidget_2::onTimerTimeOut()
{
    m_animationLabel->setPixmap(QPixmap(BusyFrames::cardFramePath(m_frame)));
    m_frame = BusyFrames::nextCardFrame(m_frame);
}

void CustomWidget_2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, true);
    const int textHeight = S(20);
    const QRectF card(0, 0, width(), height() - textHeight);
    painter.fillPath(PanelPainter::panelPath(card, S(16)), Qt::white);
    painter.setPen(Palette::kDarkText);
    // The tip sits directly below the animation: unscaled, from 11 + 80 = 91 down to 111.
    const QRect textRect(0, m_animationLabel->y() + m_animationLabel->height(), width(), textHeight);
    painter.drawText(textRect, Qt::AlignCenter, m_tip);
}
