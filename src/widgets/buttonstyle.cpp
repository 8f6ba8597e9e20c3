/*
 * Turns colours into style sheet text and button states into a fill or an icon change, from the
 * arguments alone.
 */
#include "widgets/buttonstyle.h"

namespace ButtonStyle {

static QString rgbaArgs(const QString &pattern, const QColor &c)
{
    return pattern.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString labelColorSheet(const QColor &color)
{
    return rgbaArgs(QStringLiteral("QLabel{color: rgba(%1, %2, %3, %4);}"), color);
}

QString plainColorSheet(const QColor &color)
{
    return rgbaArgs(QStringLiteral("color: rgba(%1, %2, %3, %4);"), color);
}

ToolbarButtonLook toolbarButtonLook(const ToolbarButtonState &s)
{
    ToolbarButtonLook look;
    if (s.checked) {
        look.fill = s.checkedBackground;
    } else if (s.hovered) {
        // A valid hover colour wins over a hover icon; when the icon is used, the fill stays
        // invalid and no background is painted.
        if (s.hoverBackground.isValid())
            look.fill = s.hoverBackground;
        else if (s.hasHoverIcon)
            look.icon = IconChange::ShowHover;
        else
            look.fill = s.normalBackground;
    } else if (s.hasHoverIcon && s.hasNormalIcon) {
        // Puts the normal icon back after a hover; here too the fill stays invalid.
        look.icon = IconChange::ShowNormal;
    } else {
        look.fill = s.normalBackground;
    }
    return look;
}

QColor menuButtonFill(bool checked, bool hovered, const QColor &normal, const QColor &hover,
                      const QColor &checkedColor)
{
    if (checked)
        return checkedColor;
    // Without a valid hover colour the row keeps its normal fill.
    if (hovered && hover.isValid())
        return hover;
    return normal;
}

} // namespace ButtonStyle
