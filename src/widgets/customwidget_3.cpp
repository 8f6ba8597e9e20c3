/*
 * Plays a looping animation in a label that spacers keep centred at whatever size the owner gives
 * the cover. show() starts the timer and hide() stops it, while each tick loads one frame and
 * advances the number.
 */
#include "widgets/customwidget_3.h"

#include "app/publicfunction.h"
#include "widgets/busyframes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

CustomWidget_3::CustomWidget_3(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    resizeWidget();
}

static QSpacerItem *coverSpacer()
{
    // A new item per call, because each layout takes ownership of the spacer it is given.
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void CustomWidget_3::initWidget()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Created without a parent; addLayout() below hands it to the column.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_animationLabel = new QLabel(this);
    m_animationLabel->setScaledContents(true);
    row->addSpacerItem(coverSpacer());
    row->addWidget(m_animationLabel);
    row->addSpacerItem(coverSpacer());
    column->addSpacerItem(coverSpacer());
    column->addLayout(row);
    column->addSpacerItem(coverSpacer());
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CustomWidget_3::onTimerTimeOut);
}

void CustomWidget_3::resizeWidget()
{
    m_animationLabel->setFixedSize(S(100), S(100));
    QFont f = m_animationLabel->font();
    f.setPixelSize(S(16));
    m_animationLabel->setFont(f);
}

void CustomWidget_3::show()
{
    QWidget::show();
    m_timer->start(BusyFrames::kFrameIntervalMs);
}

void CustomWidget_3::hide()
{
    QWidget::hide();
    m_timer->stop();
}

void CustomWidget_3::onTimerTimeOut()
{
    // The wrap is tested before use: after frame 49 the counter rests at 50 until the next tick,
    // so frameNumber() can return 50.
    if (m_frame == BusyFrames::kCoverFrameCount)
        m_frame = 0;
    m_lastFramePath = BusyFrames::coverFramePath(m_frame);
    m_animationLabel->setPixmap(QPixmap(m_lastFramePath));
    ++m_frame;
}

void CustomWidget_3::paintEvent(QPaintEvent *)
{
    // Transparent over whatever lies beneath: the page under the cover stays visible.
    QPainter painter(this);
    // In the painter's default composition mode a transparent fill changes no pixels.
    painter.fillRect(rect(), Qt::transparent);
}
