/*
 * Shows an icon and an optional text in child labels over a background it paints itself. The
 * colour setters and the event filter store state and request a repaint; paintEvent() then lets
 * ButtonStyle::toolbarButtonLook() choose the fill and any hover icon. Toggling takes another
 * path, onBtnToggled(), which changes icon and text colour at once. Both paths end in showIcon().
 * The text label exists only after mSetText() got a non-empty text, so mSetFont() has no effect
 * before that.
 */
#include "widgets/custompushbutton_1.h"

#include "widgets/buttonstyle.h"
#include "widgets/panelpainter.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

CustomPushButton_1::CustomPushButton_1(QWidget *parent)
    : CustomPushButton(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_iconLabel = new QLabel(this);
    // The pixmap is stretched to the label, so mSetIconSize() decides the drawn size whatever the
    // picture's resolution.
    m_iconLabel->setScaledContents(true);
    m_layout->addWidget(m_iconLabel, 0, Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QPushButton{border: none;}"));
    connect(this, &QPushButton::toggled, this, &CustomPushButton_1::onBtnToggled);
}

void CustomPushButton_1::mSetIcon(const QPixmap &normal, const QPixmap &checked, const QPixmap &hover)
{
    m_normalIcon = normal;
    m_checkedIcon = checked;
    m_hoverIcon = hover;
    showIcon(isChecked() ? m_checkedIcon : m_normalIcon);
}

void CustomPushButton_1::mSetColor(const QColor &hover, const QColor &normal, const QColor &checked)
{
    m_hoverBackground = hover;
    m_normalBackground = normal;
    m_checkedBackground = checked;
    update();
}

void CustomPushButton_1::mSetText(const QString &text, const QColor &normal, const QColor &checked)
{
    // Later calls change only the words; the two colours stay those given when the label was
    // created.
    if (m_textLabel) {
        m_textLabel->setText(text);
        return;
    }
    // An icon-only button gets neither label nor spacer, so other methods must test m_textLabel
    // for null.
    if (text.isEmpty())
        return;
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    m_layout->addWidget(m_textLabel, 0, Qt::AlignCenter);
    m_textLabel->setText(text);
    m_textLabel->adjustSize();
    m_normalTextColor = normal;
    m_checkedTextColor = checked;
    const QColor &current = isChecked() ? m_checkedTextColor : m_normalTextColor;
    if (current.isValid())
        m_textLabel->setStyleSheet(ButtonStyle::labelColorSheet(current));
}

void CustomPushButton_1::mSetFont(const QFont &font)
{
    if (m_textLabel)
        m_textLabel->setFont(font);
}

void CustomPushButton_1::mSetIconSize(const QSize &size)
{
    m_iconLabel->setFixedSize(size);
}

void CustomPushButton_1::mSetRadius(int radius)
{
    m_radius = radius;
    update();
}

void CustomPushButton_1::mSetEnabled(bool enabled, const QColor &disabledTextColour)
{
    const QColor &colour = enabled ? m_normalTextColor : disabledTextColour;
    // An invalid colour leaves the present style sheet in place.
    if (m_textLabel && colour.isValid())
        m_textLabel->setStyleSheet(ButtonStyle::plainColorSheet(colour));
    setEnabled(enabled);
}

void CustomPushButton_1::onBtnToggled(bool checked)
{
    const QColor &colour = checked ? m_checkedTextColor : m_normalTextColor;
    if (m_textLabel && colour.isValid())
        m_textLabel->setStyleSheet(ButtonStyle::labelColorSheet(colour));
    // Without a checked icon the pixmap is null and showIcon() keeps the present picture.
    showIcon(checked ? m_checkedIcon : m_normalIcon);
}

void CustomPushButton_1::showIcon(const QPixmap &pixmap)
{
    // Setting the same picture again would repaint the label and, through its
    // transparent background, this button: called from paintEvent, that never ends.
    if (pixmap.isNull() || pixmap.cacheKey() == m_shownIconKey)
        return;
    // Copies of one pixmap share a cache key, so the stored icons can be compared without looking
    // at their pixels.
    m_shownIconKey = pixmap.cacheKey();
    m_iconLabel->setPixmap(pixmap);
}

bool CustomPushButton_1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::Enter:
            m_hovered = true;
            update();
            break;
        case QEvent::Leave:
            m_hovered = false;
            update();
            break;
        // The filter runs before the button's own press handling and the event is passed on, so
        // the signal comes in addition to the usual click.
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The check state is read before the press toggles anything.
            if (mouse->button() == Qt::LeftButton && rect().contains(mouse->localPos().toPoint())
                && isChecked())
                emit checkedClicked();
            break;
        }
        default:
            break;
        }
    }
    return CustomPushButton::eventFilter(watched, event);
}

void CustomPushButton_1::paintEvent(QPaintEvent *event)
{
    // The base class paints first so that the custom fill covers it; the child labels are painted
    // afterwards and stay on top.
    QPushButton::paintEvent(event);

    ButtonStyle::ToolbarButtonState state;
    state.checked = isChecked();
    state.hovered = m_hovered;
    state.hoverBackground = m_hoverBackground;
    state.normalBackground = m_normalBackground;
    state.checkedBackground = m_checkedBackground;
    // With both icons set and no hover colour, painting alone switches between them: hovered gives
    // ShowHover, not hovered gives ShowNormal.
    state.hasHoverIcon = !m_hoverIcon.isNull();
    state.hasNormalIcon = !m_normalIcon.isNull();
    const ButtonStyle::ToolbarButtonLook look = ButtonStyle::toolbarButtonLook(state);
    if (look.icon == ButtonStyle::IconChange::ShowHover)
        showIcon(m_hoverIcon);
    else if (look.icon == ButtonStyle::IconChange::ShowNormal)
        showIcon(m_normalIcon);
    // A default QColor is invalid, so a button that never got colours paints no background of its
    // own.
    if (!look.fill.isValid())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(PanelPainter::panelPath(QRectF(0, 0, width(), height()), m_radius), look.fill);
}
