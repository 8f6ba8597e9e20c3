/*
 * Covers a window with a child overlay and places one message panel inside it. showOver() creates
 * both, sizes the panel once and ties the overlay's lifetime to the panel's closed signal. Later
 * resizes of the overlay only recentre the panel in the free area.
 */
#include "widgets/aboutus.h"

#include "app/publicfunction.h"
#include "widgets/msgwidget.h"

#include <QHBoxLayout>

AboutUs::AboutUs(QWidget *parent)
    : QWidget(parent)
{
}

void AboutUs::setMsgWidget(MsgWidget *panel)
{
    m_msgWidget = panel;
}

MsgWidget *AboutUs::msgWidget() const
{
    // A panel built as the overlay's child without setMsgWidget() is found anyway.
    if (m_msgWidget)
        return m_msgWidget;
    return findChild<MsgWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

QPoint AboutUs::centredPosition(const QSize &overlay, const QSize &panel)
{
    // An 800x600 overlay and a 400x300 panel give (200, 150); a larger panel gives negative
    // offsets.
    return QPoint((overlay.width() - panel.width()) / 2, (overlay.height() - panel.height()) / 2);
}

void AboutUs::setFreeArea(const QRect &area)
{
    m_freeArea = area;
}

QRect AboutUs::freeArea() const
{
    return m_freeArea.isNull() ? rect() : m_freeArea.intersected(rect());
}

void AboutUs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (MsgWidget *panel = msgWidget()) {
        const QRect area = freeArea();
        // The centred position is relative to the area, so its corner is added.
        panel->move(area.topLeft() + centredPosition(area.size(), panel->size()));
    }
}

AboutUs *AboutUs::showOver(QWidget *window, const QString &background, const QRect &freeArea)
{
    auto *overlay = new AboutUs(window);
    auto *layout = new QHBoxLayout(overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel = new MsgWidget(overlay);
    overlay->setMsgWidget(panel);
    panel->initWidget();
    const QRect area = freeArea.isNull() && window ? window->rect() : freeArea;
    panel->resize(MsgWidget::factorToFit(DB_ApplicationScale::getScaling(), area.size()));
    // Must precede setGeometry(), whose resize event centres the panel in this area.
    overlay->setFreeArea(freeArea);
    panel->setBackground(background);
    panel->update();
    // Deferred deletion lets the panel finish emitting before its parent destroys it.
    connect(panel, &MsgWidget::closed, overlay, &QObject::deleteLater);
    overlay->setGeometry(window ? window->rect() : QRect());
    overlay->raise();
    overlay->show();
    overlay->raise();
    return overlay;
}
