#pragma once
// The program's colours, written once: for painting as QColor constants and for
// style sheets as text that joins string literals ("background:" ZOVOZ_CSS_ACCENT).
// The picture generator under tools/ draws with the same constants.
#include <QColor>

// Each colour's red, green and blue, the one place its numbers stand.
#define ZOVOZ_RGB_ACCENT 20, 134, 250
#define ZOVOZ_RGB_TEXT 102, 102, 102
#define ZOVOZ_RGB_DARK_TEXT 68, 68, 68
#define ZOVOZ_RGB_SECONDARY 136, 136, 136
#define ZOVOZ_RGB_BORDER 224, 224, 224
#define ZOVOZ_RGB_LIGHT 238, 238, 238

#define ZOVOZ_CSS_RGB_(r, g, b) "rgb(" #r "," #g "," #b ")"
#define ZOVOZ_CSS_RGB(colour) ZOVOZ_CSS_RGB_(colour)
#define ZOVOZ_CSS_ACCENT ZOVOZ_CSS_RGB(ZOVOZ_RGB_ACCENT)
#define ZOVOZ_CSS_TEXT ZOVOZ_CSS_RGB(ZOVOZ_RGB_TEXT)
#define ZOVOZ_CSS_DARK_TEXT ZOVOZ_CSS_RGB(ZOVOZ_RGB_DARK_TEXT)
#define ZOVOZ_CSS_SECONDARY ZOVOZ_CSS_RGB(ZOVOZ_RGB_SECONDARY)
#define ZOVOZ_CSS_BORDER ZOVOZ_CSS_RGB(ZOVOZ_RGB_BORDER)
#define ZOVOZ_CSS_LIGHT ZOVOZ_CSS_RGB(ZOVOZ_RGB_LIGHT)

namespace Palette {

inline constexpr QColor kAccent(ZOVOZ_RGB_ACCENT);       // checked states and primary actions
inline constexpr QColor kText(ZOVOZ_RGB_TEXT);           // icons and normal text
inline constexpr QColor kDarkText(ZOVOZ_RGB_DARK_TEXT);  // menu lines and captions
inline constexpr QColor kSecondary(ZOVOZ_RGB_SECONDARY); // disabled and secondary text
inline constexpr QColor kBorder(ZOVOZ_RGB_BORDER);       // hair lines
inline constexpr QColor kLight(ZOVOZ_RGB_LIGHT);         // hover and track backgrounds
inline constexpr QColor kWhite(255, 255, 255);
inline constexpr QColor kStatusBackground(20, 20, 22);   // behind the status picture and prompts

inline QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace Palette
