/*
 * Draws a gallery picture with its number strip and separates a click on the delete icon from a
 * click on the button. paintEvent computes the icon rectangles and eventFilter tests the mouse
 * against them, so the hot areas are those of the last paint. The first angle set is remembered,
 * and deselecting the button returns to it. The turned and shrunken picture is cached under the
 * pixmap's key, the angle and the target size.
 */
#include "gallery/custompushbutton_2.h"

#include "app/publicfunction.h"
#include "gallery/panegeometry.h"
#include "widgets/labelchip.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QTransform>
#include <QMouseEvent>
#include <QPainter>

CustomPushButton_2::CustomPushButton_2(const QPixmap &pixmap, int index, QWidget *parent)
    : QPushButton(parent), m_pixmap(pixmap), m_index(index)
{
    // The button filters its own events, so eventFilter sees a release before QPushButton does and
    // can swallow it.
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    // Without tracking, moves arrive only while a mouse button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    connect(this, &QPushButton::toggled, this, &CustomPushButton_2::onOwnToggled);
}

// Rotations made while the picture was displayed are forgotten when it is deselected.
void CustomPushButton_2::onOwnToggled(bool checked)
{
    // -1 stands for no angle set yet. With a first angle of 90 and a later one of 180, deselecting
    // goes back to 90.
    if (!checked && m_initRotateAngle != -1 && m_rotateAngle != m_initRotateAngle) {
        m_rotateAngle = m_initRotateAngle;
        update();
    }
}

void CustomPushButton_2::mSetIndex(int index)
{
    m_index = index;
    update();
}

void CustomPushButton_2::setContrastModel(bool contrast)
{
    m_contrastModel = contrast;
    update();
}

void CustomPushButton_2::setRotateAngle(int angle)
{
    // Later calls leave the remembered angle alone; it is what onOwnToggled restores.
    if (m_initRotateAngle == -1)
        m_initRotateAngle = angle;
    m_rotateAngle = angle;
    update();
}

QPixmap CustomPushButton_2::mGetPixmap() const { return m_pixmap; }

void CustomPushButton_2::mGetPixmap(QPixmap *out) const
{
    if (out)
        *out = m_pixmap;
}

void CustomPushButton_2::mSetPixmap(const QPixmap &pixmap)
{
    // The cached picture needs no reset here, since displayedPicture compares the pixmap's cache
    // key.
    m_pixmap = pixmap;
    update();
}

QString CustomPushButton_2::labelText() const
{
    const QString number = m_scanMark ? tr("%1 扫描").arg(m_index + 1) : QString::number(m_index + 1);
    // The added hint says that another click returns to the camera, so it is left out in contrast
    // mode, where the button acts as a check box.
    if (isChecked() && !m_contrastModel)
        return tr("%1（再次点击返回摄像头）").arg(number);
    return number;
}

void CustomPushButton_2::setScanMark(bool scan)
{
    if (m_scanMark == scan)
        return;
    m_scanMark = scan;
    update();
}

QRect CustomPushButton_2::pictureArea() const
{
    // Room for the frame of S(3) and a gap as wide; an unchecked thumbnail uses its whole area.
    const int inset = S(3) + S(3);
    return isChecked() ? rect().adjusted(inset, inset, -inset, -inset) : rect();
}

QRect CustomPushButton_2::pictureRect() const
{
    if (m_pixmap.isNull())
        return QRect();
    const QRect area = pictureArea();
    // The fit uses the turned size: 400 x 300 at 90 degrees counts as 300 x 400 and fills 150 x
    // 200 of a 200 x 200 area, centred with 25 left on either side.
    const QSizeF turned = PaneGeometry::rotatedSize(QSizeF(m_pixmap.size()), m_rotateAngle);
    const QSize fitted = turned.scaled(QSizeF(area.size()), Qt::KeepAspectRatio).toSize();
    return QRect(area.x() + (area.width() - fitted.width()) / 2,
                 area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

QPixmap CustomPushButton_2::displayedPicture(const QSize &size)
{
    if (m_cachedPicture.isNull() || m_cachedKey != m_pixmap.cacheKey() || m_cachedAngle != m_rotateAngle
        || m_cachedSize != size) {
        QTransform matrix;
        matrix.rotate(m_rotateAngle);
        // Shrink before turning: the result is the same and far cheaper for 4K photos.
        const QSizeF turned = PaneGeometry::rotatedSize(QSizeF(m_pixmap.size()), m_rotateAngle);
        // Capped at 1, so a small picture is not enlarged here; drawPixmap stretches it to the
        // target. A 4000 x 3000 photo turned by 90 for a 150 x 200 target gets 0.05 and is shrunk
        // to 200 x 150 before turning.
        const double factor = qMin(1.0, qMin(size.width() / turned.width(), size.height() / turned.height()));
        // At least 1 x 1, because a very narrow picture could round to a side of 0 and give a null
        // pixmap.
        const QPixmap small = factor < 1.0
            ? m_pixmap.scaled((QSizeF(m_pixmap.size()) * factor).toSize().expandedTo(QSize(1, 1)),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : m_pixmap;
        m_cachedPicture = small.transformed(matrix, Qt::SmoothTransformation);
        m_cachedKey = m_pixmap.cacheKey();
        m_cachedAngle = m_rotateAngle;
        m_cachedSize = size;
    }
    return m_cachedPicture;
}

void CustomPushButton_2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int radius = S(5);
    const int border = S(3);
    const int strip = S(35);
    const QRectF whole(0, 0, width(), height());
    painter.fillPath(PanelPainter::panelPath(whole, radius), Palette::kStatusBackground);

    // Empty for a null pixmap, which also keeps displayedPicture from dividing by a zero size.
    const QRect target = pictureRect();
    if (!target.isEmpty())
        painter.drawPixmap(target, displayedPicture(target.size()));

    if (isChecked()) {
        QPen pen(Palette::kAccent, border, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(PanelPainter::panelPath(whole, radius));
    }

    const int stripTop = height() - strip;
    int textX = S(10);
    if (m_contrastModel) {
        const int box = S(20);
        // Kept for eventFilter. A paint refreshes just the rectangle of the current mode, so the
        // mode has to be checked before either one is used.
        m_checkBoxRect = QRect(S(10), stripTop + (strip - box) / 2, box, box);
        painter.drawPixmap(m_checkBoxRect, QPixmap(isChecked() ? ":/images/xuanxiang2@2x.png"
                                                               : ":/images/xuanxiang1@2x.png"));
        textX = S(10) + box + S(10);
    } else {
        const int icon = S(17);
        m_deleteRect = QRect(width() - S(10) - icon, stripTop + (strip - icon) / 2, icon, icon);
        painter.drawPixmap(m_deleteRect, QPixmap(":/images/shanchu@2x.png"));
    }

    QFont font = painter.font();
    font.setPixelSize(S(11));
    painter.setFont(font);
    // On a chip of its own: white text alone vanishes on a photographed white page.
    m_labelRect = LabelChip::paint(painter, QRect(textX, stripTop, width() - textX, strip),
                                   Qt::AlignLeft | Qt::AlignVCenter, labelText(), S(4));
}

bool CustomPushButton_2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QPushButton::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        const QRect &hot = m_contrastModel ? m_checkBoxRect : m_deleteRect;
        setCursor(hot.contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && !m_contrastModel && m_deleteRect.contains(mouse->pos())) {
            // The press has already put the button down, and the swallowed release will not raise
            // it. Returning true keeps QPushButton from reporting a click, so deleting does not
            // toggle the thumbnail.
            setDown(false);
            emit deleteSignal();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}
