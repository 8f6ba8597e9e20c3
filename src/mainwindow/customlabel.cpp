/*
 * Passes the window's calls on to one annotation view that fills the label, and paints the status
 * picture on the label itself. Live frames drop the status picture before they reach the view.
 * Calls that need the view do nothing, or return an empty value, when there is none.
 */
#include "mainwindow/customlabel.h"

#include "canvas/graphicsview.h"

#include <QHBoxLayout>
#include <QPainter>

CustomLabel::CustomLabel(QWidget *parent)
    : QLabel(parent)
{
    // The layout without margins keeps the view as large as the label.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new GraphicsView(this);
    layout->addWidget(m_view);
}

void CustomLabel::mSetTipPixmap(const QPixmap &p)
{
    m_tipPixmap = p;
    update();
}

void CustomLabel::hideVideoImage()
{
    if (m_view)
        m_view->hideVideoImage();
}

bool CustomLabel::showsVideo() const
{
    return m_view && m_view->isVideoShown();
}

void CustomLabel::loadVideoImage(const QPixmap &p)
{
    // Takes the same path as a camera frame, so the status picture is dropped here too.
    loadLiveFrame(LiveFrame::fromFullPicture(p.toImage()));
}

void CustomLabel::loadLiveFrame(const LiveFrame &frame)
{
    // Only the first frame after a status picture repaints the label; later ones go straight to
    // the view.
    if (!m_tipPixmap.isNull()) {
        m_tipPixmap = QPixmap();
        update();
    }
    if (m_view)
        m_view->loadLiveFrame(frame);
}

void CustomLabel::loadStaticImage(const QPixmap &p)
{
    // Unlike a live frame, a static image leaves the status picture set.
    if (m_view)
        m_view->loadStaticImage(p);
}

void CustomLabel::clearAll()
{
    if (m_view)
        m_view->reinit();
}

void CustomLabel::setDefaultRotation(int angle)
{
    if (m_view)
        m_view->setDefaultRotation(angle);
}

QPixmap CustomLabel::getPixmap() const
{
    return m_view ? m_view->getImage() : QPixmap();
}

void CustomLabel::setRotateAngle(int angle)
{
    // Adds to the present turn, whereas setViewAngle sets it outright.
    if (m_view)
        m_view->turnBy(angle);
}

void CustomLabel::setViewAngle(int angle)
{
    if (m_view)
        m_view->setViewAngle(angle);
}

int CustomLabel::getRotateAngle() const
{
    return m_view ? m_view->getRotationAngle() : 0;
}

void CustomLabel::resetRotation()
{
    if (m_view)
        m_view->resetRotation();
}

void CustomLabel::zoomIn()
{
    if (m_view)
        m_view->zoomIn();
}

void CustomLabel::zoomOut()
{
    if (m_view)
        m_view->zoomOut();
}

void CustomLabel::zoomRestore()
{
    if (m_view)
        m_view->restoreFit();
}

void CustomLabel::setViewTool(int tool)
{
    if (m_view)
        m_view->setUseType(tool);
}

void CustomLabel::undo()
{
    if (m_view)
        m_view->undo();
}

void CustomLabel::redo()
{
    if (m_view)
        m_view->redo();
}

void CustomLabel::clearScene()
{
    if (m_view)
        m_view->clearPathItem();
}

void CustomLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces the pixels with transparent ones; blending a transparent colour over
    // them would change nothing. SourceOver must be back before the status picture is drawn, so
    // that its own transparency blends.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_tipPixmap.isNull())
        painter.drawPixmap(rect(), m_tipPixmap);
}
