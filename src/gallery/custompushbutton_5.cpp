/*
 * Draws a camera row as three columns: number, icon and description. The column rectangles derive
 * from innerRect, and the text column begins where the icon ends, so a change to the icon's size
 * or place moves the text too. Measuring and painting share textFont, which makes the shortened
 * text fit the width it is drawn in.
 */
#include "gallery/custompushbutton_5.h"

#include "app/publicfunction.h"
#include "widgets/palette.h"

#include <QPainter>

#include <algorithm>

CustomPushButton_5::CustomPushButton_5(const QString &text, QWidget *parent)
    : QPushButton(parent), m_text(text)
{
    setToolTip(text);
}

void CustomPushButton_5::setIndex(int index)
{
    m_index = index;
    update();
}

QRect CustomPushButton_5::innerRect() const
{
    const int border = S(3);
    return rect().adjusted(border, border, -border, -border);
}

QRect CustomPushButton_5::iconRect() const
{
    const QRect inner = innerRect();
    const QSize iconSize(S(34), S(41));
    // The first fifth of the inner width belongs to the number; paintEvent uses the same division
    // for its column.
    return QRect(inner.x() + inner.width() / 5, inner.y() + (inner.height() - iconSize.height()) / 2,
                 iconSize.width(), iconSize.height());
}

QRect CustomPushButton_5::textRect() const
{
    // A margin on both sides, so a long name never touches the icon or the edge.
    const QRect inner = innerRect();
    const int gap = S(8);
    // QRect::right() is the last column inside the rectangle, hence the + 1 here and in the width
    // below. At a scale of 1 a row 300 wide has its icon at 61 to 94 and its text at 103 to 288,
    // 186 wide. A row too narrow gets width 0 rather than a negative one.
    const int left = iconRect().right() + 1 + gap;
    return QRect(left, inner.y(), std::max(0, inner.right() - gap - left + 1), inner.height());
}

QFont CustomPushButton_5::textFont() const
{
    QFont f = font();
    f.setPixelSize(S(16));
    return f;
}

QString CustomPushButton_5::shownText() const
{
    const QFontMetrics metrics(textFont());
    const int room = textRect().width();
    return metrics.horizontalAdvance(m_text) <= room ? m_text : metrics.elidedText(m_text, Qt::ElideRight, room);
}

void CustomPushButton_5::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int radius = S(5);
    const int border = S(3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), radius, radius);

    QPen pen(isChecked() ? Palette::kAccent : Palette::kBorder, border, Qt::SolidLine,
             Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half its width keeps the frame inside the
    // widget: 1.5 for a border of 3.
    const double half = border / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);

    const QRect inner = innerRect();
    painter.setFont(textFont());
    painter.setPen(Palette::kText);
    const QRect numberRect(inner.x(), inner.y(), inner.width() / 5, inner.height());
    painter.drawText(numberRect, Qt::AlignCenter, QString("%1").arg(m_index + 1));
    painter.drawPixmap(iconRect(), QPixmap(isChecked() ? "://images/shexiangtou2@2x.png"
                                                       : "://images/shexiangtou@2x.png"));
    painter.drawText(textRect(), Qt::AlignCenter, shownText());
}
