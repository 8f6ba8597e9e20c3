/*
 * Runs a slide-to-clear pop-up. The page filters its handle's mouse events and feeds them to
 * m_slide, which answers with handle positions and, on release, with whether to slide back or
 * clear. Sliding back runs through the animation, whose values move the handle; clearing emits
 * clear() and closes the page. resize() has to run before the page is shown, because it sets the
 * sizes and the track.
 */
#include "canvas/toolbar/earsepage.h"

#include "app/publicfunction.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

EarsePage::EarsePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EarsePage"));
    setWindowTitle(tr("Nuvik展台"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_handle = new QPushButton(this);
    m_handle->setStyleSheet(QStringLiteral("border: nont; border-image: url(':/images/earse_handle.png');"));
    m_handle->installEventFilter(this);
    // A dynamic property that exists only for the animation to drive. Changing it moves nothing by
    // itself; onAmimationValueChanged() does that.
    m_handle->setProperty("value", 0);

    m_animation = new QPropertyAnimation(m_handle, "value", this);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QPropertyAnimation::valueChanged, this, &EarsePage::onAmimationValueChanged);
}

void EarsePage::resize()
{
    // Hides QWidget::resize() and takes no size.
    setFixedSize(S(250), S(72));
    m_handle->setFixedSize(S(88), S(38));
    m_handle->move(S(17), (height() - m_handle->height()) / 2);
    // The ends are positions of the handle's left edge, so its width comes off the right one. If
    // S() returned its argument, the travel would be 17 to 250 - 88 - 17 = 145.
    m_slide.setTrack(S(17), width() - m_handle->width() - S(17));
}

void EarsePage::onAmimationValueChanged(QVariant value)
{
    m_handle->move(value.toInt(), m_handle->y());
    // The whole page is repainted because the strip that covers the text depends on the handle's
    // position.
    update();
}

bool EarsePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_slide.press(qRound(mouse->localPos().x()), m_animation->state() == QAbstractAnimation::Running);
        break;
    }
    case QEvent::MouseMove: {
        if (!m_slide.isDragging())
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_handle->move(m_slide.move(qRound(mouse->localPos().x()), m_handle->x()), m_handle->y());
        update();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            onHandleReleased();
        break;
    default:
        break;
    }
    // The events are only watched: the base class returns false, so the button still receives
    // them.
    return QWidget::eventFilter(watched, event);
}

void EarsePage::onHandleReleased()
{
    const int releasedAt = m_handle->x();
    const SlideToClear::Release release = m_slide.release(releasedAt);
    if (release.slideBack) {
        m_animation->setStartValue(releasedAt);
        m_animation->setEndValue(m_slide.left());
        m_animation->start();
    }
    if (release.clear) {
        emit clear();
        close();
    }
}

void EarsePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PanelPainter::paintOutlinedPopup(painter, size(), PanelPainter::scaledRadius(12));

    const QColor trackColour("#EEEEEE");
    const int trackWidth = S(226), trackHeight = S(48);
    // The track starts S(5) or so left of the handle's resting place, leaving a margin around it.
    const QRect track(width() / 2 - trackWidth / 2, height() / 2 - trackHeight / 2, trackWidth, trackHeight);
    painter.fillPath(PanelPainter::panelPath(track, PanelPainter::scaledRadius(6)), trackColour);

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(S(14));
    painter.setFont(font);
    painter.setPen(Palette::kSecondary);
    painter.drawText(track.adjusted(0, 0, -S(33), 0), Qt::AlignRight | Qt::AlignVCenter, tr(">>>   滑动清屏"));

    // Hide the part of the text the handle has passed.
    painter.fillRect(QRect(S(17), m_handle->y(), m_handle->x() - S(17), m_handle->height()), trackColour);
}

void EarsePage::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Deletion waits for the event loop, which matters because close() can be called from within
    // eventFilter(), with code of this page still to run. Nobody may keep a pointer to the page
    // past its closing.
    deleteLater();
}
