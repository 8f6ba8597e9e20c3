#pragma once
// The rounded outline and the shadowed white panel that every floating toolbar,
// menu and custom button paints. One implementation; the per-widget differences
// are parameters.
#include <QPainterPath>
#include <QRectF>
#include <QSize>

class QPaintDevice;
class QPainter;

namespace PanelPainter {

// The outline of a rect with corner radius r (k = 1.5 r / 12 when r > 5, else 0).
QPainterPath panelPath(const QRectF &rect, qreal radius);
// The same outline with the corner curves' inset k given explicitly.
QPainterPath panelPath(const QRectF &rect, qreal radius, qreal k);

// Radius in pixels for a design radius: times S, or the design radius itself on
// screens narrower than 1920 pixels.
int scaledRadius(int designRadius);

struct ShadowOptions
{
    int border = 3;                 // BORDER in pixels (3S)
    int radius = 4;                 // corner radius in pixels
    bool skipRingsBeyondThird = false; // the middle toolbars and the right toolbar
    int ringOffsetY = 0;            // rings moved down (drawing toolbar)
};

// Fills the widget with transparency, then draws the white panel inset by
// `border` with its soft grey rings.
void paintShadowedPanel(QPainter &painter, const QSize &widgetSize, const ShadowOptions &options);

// Which of the soft grey rings around a panel are drawn.
enum class Rings { All, FirstThree };

// The paintEvent of a floating toolbar or menu: the shadowed white panel over the
// whole widget (or any paint device), `border` pixels in, with corners of `radius` pixels.
void paintPanel(QPaintDevice *widget, int border, int radius, Rings rings = Rings::All);

// The pop-up pages of the drawing toolbar are top-level translucent windows, so
// the whole widget is cleared to transparency before the white panel with its
// faint outline goes on. Antialiasing stays on for whatever the caller draws next.
void paintOutlinedPopup(QPainter &painter, const QSize &widgetSize, int radius);

} // namespace PanelPainter
