#include "gallery/custompushbutton_5.h"

#include "app/publicfunction.h"
#include "widgets/palette.h"

#include <QPainter>

CustomPushButton_5::CustomPushButton_5(const QString &text, QWidget *parent)
    : QPushButton(parent), m_text(text)
{
}

void CustomPushButton_5::setIndex(int index)
{
    m_index = index;
    update();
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
    const double half = border / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);

    const QRect inner = rect().adjusted(border, border, -border, -border);
    const int numberWidth = inner.width() / 5;
    QFont font = painter.font();
    font.setPixelSize(S(16));
    painter.setFont(font);
    painter.setPen(Palette::kText);
    const QRect numberRect(inner.x(), inner.y(), numberWidth, inner.height());
    painter.drawText(numberRect, Qt::AlignCenter, QString("%1").arg(m_index + 1));

    const QSize iconSize(S(34), S(41));
    const QRect iconRect(numberRect.right() + 1, inner.y() + (inner.height() - iconSize.height()) / 2,
                         iconSize.width(), iconSize.height());
    painter.drawPixmap(iconRect, QPixmap(isChecked() ? "://images/shexiangtou2@2x.png"
                                                     : "://images/shexiangtou@2x.png"));

    const QRect textRect(iconRect.right() + 1, inner.y(), inner.right() - iconRect.right(), inner.height());
    painter.drawText(textRect, Qt::AlignCenter, m_text);
}
