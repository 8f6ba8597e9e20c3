/*
 * Stacks an icon label above a text label inside a borderless button. The setters write straight
 * to these labels, so there is no state to keep in step and no custom painting; the cursor change
 * comes from the base class.
 */
#include "widgets/custompushbutton_6.h"

#include <QLabel>
#include <QVBoxLayout>

CustomPushButton_6::CustomPushButton_6(QWidget *parent)
    : CustomPushButton(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_iconLabel = new QLabel(this);
    // Scaling makes the label's size decide the drawn size, so icon and size may be set in either
    // order.
    m_iconLabel->setScaledContents(true);
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_iconLabel);
    layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_textLabel);
    setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
}

void CustomPushButton_6::mSetIcon(const QPixmap &pixmap)
{
    m_iconLabel->setPixmap(pixmap);
}

void CustomPushButton_6::mSetIconSize(const QSize &size)
{
    m_iconLabel->setFixedSize(size);
}

void CustomPushButton_6::mSetText(const QString &text)
{
    m_textLabel->setText(text);
}

void CustomPushButton_6::mSetTextColor(const QColor &color)
{
    // Alpha is dropped: a colour of (10, 20, 30, 128) becomes "color:rgb(10,20,30);".
    m_textLabel->setStyleSheet(QStringLiteral("color:rgb(%1,%2,%3);")
                                   .arg(color.red())
                                   .arg(color.green())
                                   .arg(color.blue()));
}
