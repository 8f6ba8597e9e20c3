/*
 * Shows one pane holding either a picture with ink or a status picture, and lets the user select,
 * drag, zoom, turn and mirror it. Setters store their value and ask for a repaint; paintEvent then
 * derives the target from the drag rectangle, zoom step and angle. Mouse input comes through an
 * event filter the pane installs on itself. Checking the pane brings up its scale and close
 * buttons, whose clicks are passed on as signals.
 */
#include "mainwindow/custompushbutton_4.h"

#include "app/globals.h"
#include "app/publicfunction.h"
#include "gallery/panegeometry.h"
#include "widgets/custompushbutton.h"
#include "widgets/panetags.h"

#include <QMouseEvent>
#include <QPainter>

CustomPushButton_4::CustomPushButton_4(QWidget *parent) : QPushButton(parent)
{
    initWidget();
    // Filtering its own events lets the pane handle a press before QPushButton does.
    installEventFilter(this);
    setStyleSheet("QPushButton{border: none;}");
    connect(this, &QPushButton::toggled, this, &CustomPushButton_4::onToggled);
}

CustomPushButton_4::~CustomPushButton_4() = default;

void CustomPushButton_4::initWidget()
{
    m_scaleBtn = new CustomPushButton(this);
    m_closeBtn = new CustomPushButton(this);
    m_scaleBtn->hide();
    m_closeBtn->hide();
    m_closeBtn->setStyleSheet("QPushButton{border-image: url(':/images/guanbi.png');}");
    connect(m_scaleBtn, &QPushButton::clicked, this, &CustomPushButton_4::onScaleBtnClicked);
    connect(m_closeBtn, &QPushButton::clicked, this, &CustomPushButton_4::onCloseBtnClicked);
}

void CustomPushButton_4::mSetPixmap(const QPixmap &pixmap)
{
    setCheckable(true);
    // Ink set earlier stays and is drawn over the new picture until setInk replaces it or a status
    // picture clears it.
    m_pixmap = pixmap;
    m_tipPixmap = QPixmap();
    update();
}

void CustomPushButton_4::mSetTipPixmap(const QPixmap &pixmap)
{
    // The ink belongs to the picture being dropped. A pane that is not checkable also ignores the
    // setChecked of a press, so it cannot be selected while it shows a status picture.
    m_ink = StrokePaths();
    setCheckable(false);
    m_tipPixmap = pixmap;
    m_pixmap = QPixmap();
    update();
}

void CustomPushButton_4::setRotateAngle(int angle)
{
    m_rotateAngle = angle;
    update();
}

int CustomPushButton_4::getRotateAngle() const { return m_rotateAngle; }

void CustomPushButton_4::zoomIn()
{
    // The member counts zoom steps, not a factor; pictureTargetRect turns it into a scale when the
    // picture is placed.
    m_zoomStep = PaneGeometry::steppedZoom(m_zoomStep, +1, e_MaxZoomOutNum, e_MaxZoomInNum);
    update();
}

void CustomPushButton_4::zoomOut()
{
    m_zoomStep = PaneGeometry::steppedZoom(m_zoomStep, -1, e_MaxZoomOutNum, e_MaxZoomInNum);
    update();
}

void CustomPushButton_4::zoomRestore()
{
    // Only the zoom goes back: the offset from dragging stays in m_displayRect.
    m_zoomStep = 0;
    update();
}

void CustomPushButton_4::resize()
{
    // The buttons hang from the bottom edge, so their place depends on the pane's height. If S
    // left numbers unchanged, a pane 400 high would put the scale button at y 264 when scaled and
    // at 334 otherwise.
    const int side = S(56);
    m_scaleBtn->setFixedSize(side, side);
    m_closeBtn->setFixedSize(side, side);
    if (m_scaled) {
        m_closeBtn->hide();
        m_scaleBtn->setStyleSheet("QPushButton{ border-image: url(':/images/shouqi.png');}");
        m_scaleBtn->move(S(40), height() - side - S(80));
        return;
    }
    m_scaleBtn->setStyleSheet("QPushButton{ border-image: url(':/images/quanping.png');}");
    m_scaleBtn->move(S(10), height() - side - S(10));
    m_closeBtn->move(m_scaleBtn->x() + m_scaleBtn->width(), m_scaleBtn->y());
}

void CustomPushButton_4::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    resize();
}

void CustomPushButton_4::onToggled(bool checked)
{
    m_scaleBtn->setVisible(checked);
    m_closeBtn->setVisible(checked);
}

void CustomPushButton_4::onScaleBtnClicked()
{
    // Only the state flips here; the button's image and place follow when resize() next runs.
    m_scaled = !m_scaled;
    emit toScale(m_scaled);
}

void CustomPushButton_4::onCloseBtnClicked() { emit toClosed(); }

// The rectangle starts as the pane's own and then only moves with drags; it is
// deliberately kept when the pane is resized.
void CustomPushButton_4::ensureDisplayRect()
{
    // A default QRect has left 0 and right -1, so the first call fills it in. A pane of zero width
    // gives such a rectangle again, and a later call retries.
    if (m_displayRect.right() < m_displayRect.left() || m_displayRect.bottom() < m_displayRect.top())
        m_displayRect = QRect(0, 0, width(), height());
}

// Camera frames arrive as the camera mounts them, so the camera pane adds the
// mounting angle. Gallery pictures already carry it in their recorded angle (a
// photo enters the gallery at rotation plus mounting angle); adding it again
// would show a document camera photo a quarter turn too far.
int CustomPushButton_4::drawingAngle() const
{
    const bool camera = PaneTags::usesCamera(this);
    // With a mounting angle of 90 and a rotation of 90, a camera pane draws at 180 and a gallery
    // pane at 90.
    return (camera ? e_defaultAngle : 0) + m_rotateAngle;
}

QRect CustomPushButton_4::pictureTargetRect()
{
    ensureDisplayRect();
    // The empty rectangle makes drawPicture return before it divides by the picture's size.
    if (m_pixmap.isNull())
        return QRect();
    const double scale = PaneGeometry::zoomScale(m_zoomStep, e_ZoomFactor);
    return PaneGeometry::pictureTarget(m_displayRect, m_pixmap.size(), drawingAngle(), scale);
}

// Draws through the painter's transform instead of turning the picture first: the
// same result without a full-size rotated copy for every camera frame.
void CustomPushButton_4::drawPicture(QPainter &painter)
{
    const QRect target = pictureTargetRect();
    const int angle = drawingAngle();
    const QSizeF turned = PaneGeometry::rotatedSize(QSizeF(m_pixmap.size()), angle);
    if (target.isEmpty() || turned.isEmpty())
        return;
    // One factor serves both sides, which keeps the proportions. If the turned picture is 1080
    // wide and the target 540, the factor 0.5 draws a 1920x1080 picture at 960x540 before the
    // turn.
    const double factor = target.width() / turned.width();
    const QSizeF drawn = QSizeF(m_pixmap.size()) * factor;
    painter.save();
    // With the origin at the target's centre, mirroring and turning leave the picture in place.
    painter.translate(QRectF(target).center());
    // Mirrored after turning, so that left and right are those of the screen.
    painter.scale(m_mirror ? -1 : 1, m_flip ? -1 : 1);
    painter.rotate(angle);
    painter.drawPixmap(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), m_pixmap,
                       QRectF(m_pixmap.rect()));
    // The ink shares the painter's turn and mirroring, so its own transform only maps picture
    // pixels to the drawn size and moves them by half of it. At factor 0.5, the corner (1920,
    // 1080) becomes (960, 540) and then (480, 270).
    m_ink.paint(&painter,
                QTransform::fromScale(factor, factor) * QTransform::fromTranslate(-drawn.width() / 2, -drawn.height() / 2),
                m_pixmap.width());
    painter.restore();
}

void CustomPushButton_4::setInk(const StrokePaths &ink)
{
    m_ink = ink;
    update();
}

void CustomPushButton_4::setMirror(bool mirror, bool flip)
{
    m_mirror = mirror;
    m_flip = flip;
    update();
}

void CustomPushButton_4::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);
    ensureDisplayRect();
    // A picture takes precedence; the status picture is stretched to the whole pane whatever its
    // proportions.
    if (!m_pixmap.isNull())
        drawPicture(painter);
    else if (!m_tipPixmap.isNull())
        painter.drawPixmap(rect(), m_tipPixmap);
    if (PaneTags::usesCamera(this))
        painter.drawPixmap(QRect(S(20), S(20), S(68), S(82)), QPixmap("://images/kongtai@2x.png"));
    if (isChecked()) {
        // The pen is centred on the pane's edge, so about half its width is cut off.
        QPen pen(Qt::red, S(8), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, width(), height()));
    }
}

bool CustomPushButton_4::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QPushButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_lastPos = mouse->localPos();
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Set rather than toggled, so pressing a selected pane keeps it selected. Returning true
        // below keeps the press from QPushButton, whose own click would toggle the state.
        setChecked(true);
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint step = PaneGeometry::dragStep(m_lastPos, mouse->localPos());
            // Moved on at each step, because translate adds to the rectangle; measuring from the
            // press point would count earlier movement again.
            m_lastPos = mouse->localPos();
            ensureDisplayRect();
            m_displayRect.translate(step);
            update();
        }
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        // The release of any button ends the drag, and false still lets the button see the event.
        m_dragging = false;
        return false;
    default:
        return false;
    }
}
