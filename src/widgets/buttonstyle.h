#pragma once
// Decisions shared by the custom-painted buttons, kept free of widgets so that
// they can be checked directly.
#include <QColor>
#include <QString>

namespace ButtonStyle {

// "QLabel{color: rgba(r, g, b, a);}" for the text label of a toolbar button.
QString labelColorSheet(const QColor &color);
// "color: rgba(r, g, b, a);" as used when a button's state changes.
QString plainColorSheet(const QColor &color);

enum class IconChange { None, ShowHover, ShowNormal };

struct ToolbarButtonLook
{
    QColor fill;                  // invalid: nothing is painted
    IconChange icon = IconChange::None;
};

struct ToolbarButtonState
{
    bool checked = false;
    bool hovered = false;
    QColor hoverBackground;
    QColor normalBackground;
    QColor checkedBackground;
    bool hasHoverIcon = false;
    bool hasNormalIcon = false;
};

// Background and icon of a toolbar button (icon above text) for its state.
ToolbarButtonLook toolbarButtonLook(const ToolbarButtonState &state);

// Background of a menu row button (icon beside text).
QColor menuButtonFill(bool checked, bool hovered, const QColor &normal, const QColor &hover,
                      const QColor &checkedColor);

} // namespace ButtonStyle
