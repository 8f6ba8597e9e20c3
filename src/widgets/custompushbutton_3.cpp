/*
 * Centres an icon and a text label in a row and paints the background itself, without the base
 * class painting. Check state and the hover flag kept by the event filter feed currentFill(),
 * which leaves the choice to ButtonStyle::menuButtonFill(). Toggling changes icon and text colour
 * through onBtnToggled(), while mSetEnabled() applies the disabled look to the same labels. A null
 * picture or an invalid colour leaves the label as it was.
 */
#include "widgets/custompushbutton_3.h"

#include "widgets/buttonstyle.h"
#include "widgets/panelpainter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

CustomPushButton_3::CustomPushButton_3(QWidget *parent)
    : CustomPushButton(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setScaledContents(true);
    m_textLabel = new QLabel(this);
    // Expanding spacers at both ends share the spare width, which keeps icon and text in the
    // middle.
    layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_iconLabel);
    layout->addWidget(new QLabel(this));
    layout->addWidget(m_textLabel);
    layout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    connect(this, &QPushButton::toggled, this, &CustomPushButton_3::onBtnToggled);
}

void CustomPushButton_3::mSetText(const QString &text, const QColor &normal, const QColor &checked)
{
    m_textLabel->setText(text);
    // The colours are only stored here; they reach the label at the next toggle or mSetEnabled()
    // call.
    m_normalTextColor = normal;
    m_checkedTextColor = checked;
}

void CustomPushButton_3::mSetColor(const QColor &normal, QColor hover, const QColor &checked)
{
    m_normalBackground = normal;
    m_hoverBackground = hover;
    m_checkedBackground = checked;
    update();
}

void CustomPushButton_3::mSetIcon(const QPixmap &normal, const QPixmap &checked)
{
    m_normalIcon = normal;
    m_checkedIcon = checked;
    showIcon(m_normalIcon);
}

void CustomPushButton_3::mSetIconSize(QSize size)
{
    m_iconLabel->setFixedSize(size);
}

void CustomPushButton_3::mSetTextSize(QSize size)
{
    m_textLabel->setFixedSize(size);
}

void CustomPushButton_3::mSetFont(const QFont &font)
{
    m_textLabel->setFont(font);
}

void CustomPushButton_3::mSetRadius(int radius)
{
    m_radius = radius;
    update();
}

void CustomPushButton_3::mSetEnabled(bool enabled, const QPixmap &disabledIcon,
                                     const QColor &disabledTextColour)
{
    if (enabled) {
        showIcon(m_normalIcon);
        setTextColour(m_normalTextColor);
    } else {
        // Unchecking must come first: it emits toggled, and onBtnToggled() then sets the normal
        // icon and colour, which would otherwise overwrite the disabled look set below.
        if (isChecked())
            setChecked(false);
        showIcon(disabledIcon);
        setTextColour(disabledTextColour);
    }
    setEnabled(enabled);
}

void CustomPushButton_3::onBtnToggled(bool checked)
{
    showIcon(checked ? m_checkedIcon : m_normalIcon);
    setTextColour(checked ? m_checkedTextColor : m_normalTextColor);
}

void CustomPushButton_3::showIcon(const QPixmap &pixmap)
{
    if (!pixmap.isNull())
        m_iconLabel->setPixmap(pixmap);
}

void CustomPushButton_3::setTextColour(const QColor &colour)
{
    if (colour.isValid())
        m_textLabel->setStyleSheet(ButtonStyle::plainColorSheet(colour));
}

QColor CustomPushButton_3::currentFill() const
{
    // Checked wins over hover: a row that is both gets the checked background.
    return ButtonStyle::menuButtonFill(isChecked(), m_hovered, m_normalBackground, m_hoverBackground,
                                       m_checkedBackground);
}

bool CustomPushButton_3::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a disabled button does not start the hover fill; the base filter below still
    // handles the cursor.
    if (watched == this && isEnabled()) {
        if (event->type() == QEvent::Enter) {
            m_hovered = true;
            update();
        } else if (event->type() == QEvent::Leave) {
            m_hovered = false;
            update();
        }
    }
    return CustomPushButton::eventFilter(watched, event);
}

void CustomPushButton_3::paintEvent(QPaintEvent *)
{
    const QColor fill = currentFill();
    // With an invalid fill nothing is drawn, so only the child labels show over whatever lies
    // beneath.
    if (!fill.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(PanelPainter::panelPath(QRectF(0, 0, width(), height()), m_radius), fill);
}
