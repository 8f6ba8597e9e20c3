// Backgrounds, logos, the empty camera stand, the eraser footprint and its handle.
#include "artcanvas.h"
#include "artwork.h"
#include "widgets/palette.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>

using namespace Art;

namespace {

// Dark end of the gradients in the logo mark, the splash background and the update header.
const QColor kDeepBlue(8, 92, 204);

// White outline of a document camera inside a box of 100 × 100 design units.
void drawStandGlyph(QPainter &p, const QColor &c, qreal width)
{
    p.setPen(linePen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(18, 78, 64, 9), 4.5));
    p.drawLine(QPointF(34, 78), QPointF(34, 26));
    p.drawLine(QPointF(34, 26), QPointF(60, 18));
    p.setBrush(c);
    p.drawPath(roundedRect(QRectF(54, 13, 26, 13), 4));
    p.setPen(Qt::NoPen);
    // The beam takes only the hue of `c` and sets its own alpha of 90, even where the caller
    // passes a translucent colour. It widens from 14 units under the head to 34 just above the
    // foot.
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 90));
    QPainterPath beam;
    beam.moveTo(60, 28);
    beam.lineTo(74, 28);
    beam.lineTo(80, 72);
    beam.lineTo(46, 72);
    beam.closeSubpath();
    // The painter is left without a pen and with the beam's brush, so callers wrap the glyph in
    // save() and restore().
    p.drawPath(beam);
}

void drawLogoMark(QPainter &p, const QRectF &box)
{
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(64, 160, 255));
    fill.setColorAt(1, kDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(roundedRect(box, box.width() * 0.22));
    p.save();
    // Moving first and scaling second puts the glyph's (0, 0) on the box's top left corner and
    // (100, 100) on its bottom right. In the other order the offset would be scaled too. The pen
    // shrinks along: width 6 becomes 1.92 in a 32-unit box.
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    drawStandGlyph(p, kWhite, 6);
    p.restore();
}

// The empty stand shown on the dark status picture when no camera picture exists.
void drawEmptyStand(QPainter &p)
{
    const QColor c(102, 102, 102);
    p.setPen(linePen(c, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(6, 70, 56, 8), 4));
    p.drawLine(QPointF(20, 70), QPointF(20, 18));
    p.drawLine(QPointF(20, 18), QPointF(42, 10));
    p.setBrush(c);
    p.drawPath(roundedRect(QRectF(36, 5, 24, 11), 3.5));
    // linePen() gives solid lines only, so the dashed sheet outline needs a pen of its own.
    p.setPen(QPen(Palette::withAlpha(Palette::kText, 160), 1.6, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(30, 42, 28, 24), 2));
}

void drawEraserFootprint(QPainter &p)
{
    // The outline's 2-unit pen reaches 1 beyond this rectangle, which still fits the 108 × 144
    // picture.
    const QRectF r(2, 2, 104, 140);
    p.setPen(QPen(QColor(170, 170, 170), 2));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(roundedRect(r, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::withAlpha(Palette::kAccent, 40));
    // The tinted band runs from 104 to 142, the lower edge of the footprint. Intersecting it with
    // the footprint's shape keeps the tint within the rounded corners.
    p.drawPath(roundedRect(QRectF(2, 104, 104, 38), 12).intersected(roundedRect(r, 12)));
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.drawLine(QPointF(12, 104), QPointF(96, 104));
}

void drawEraserHandle(QPainter &p)
{
    // Opaque corners in the track's colour: a button drawn with a border image may be
    // treated as covering its whole rectangle, so transparent corners would show
    // whatever lies behind the window.
    p.fillRect(QRectF(0, 0, 88, 38), kLight);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(roundedRect(QRectF(0, 0, 88, 38), 6));
    p.setPen(linePen(kWhite, 2.2));
    p.setBrush(Qt::NoBrush);
    // Two chevrons 8 apart, both pointing right.
    for (qreal x : {38.0, 46.0})
        p.drawPolyline(QPolygonF({QPointF(x, 13), QPointF(x + 5, 19), QPointF(x, 25)}));
}

// The radii follow the area's height alone, so the shapes stay circles in wide areas. In the 584 ×
// 408 splash the first has radius 183.6 around (537.3, 49) and runs past the top and right edges.
// The function sets no clip; the canvas edge or the caller's clip cuts the circles.
void decorateWithCircles(QPainter &p, const QRectF &area, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(area.right() - area.width() * 0.08, area.top() + area.height() * 0.12),
                  area.height() * 0.45, area.height() * 0.45);
    p.drawEllipse(QPointF(area.right() - area.width() * 0.28, area.bottom() - area.height() * 0.05),
                  area.height() * 0.3, area.height() * 0.3);
}

void drawAboutBackground(QPainter &p)
{
    const QRectF panel(0, 0, 1645, 963);
    const QPainterPath outline = roundedRect(panel, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(outline);
    p.save();
    // The clip keeps the band and the circles inside the panel's rounded corners, and restore()
    // lifts it again.
    p.setClipPath(outline);
    QLinearGradient band(QPointF(960, 0), QPointF(1645, 963));
    band.setColorAt(0, QColor(236, 245, 255));
    band.setColorAt(1, QColor(208, 230, 255));
    p.setBrush(band);
    QPainterPath wave(QPointF(1000, 0));
    // The band's left edge is an S-curve from x = 1000 at the top to 940 at the bottom. The lines
    // after it follow the panel's right side.
    wave.cubicTo(QPointF(820, 300), QPointF(1180, 620), QPointF(940, 963));
    wave.lineTo(1645, 963);
    wave.lineTo(1645, 0);
    wave.closeSubpath();
    p.drawPath(wave);
    decorateWithCircles(p, QRectF(1000, 0, 645, 963), QColor(255, 255, 255, 90));
    p.translate(1120, 330);
    p.scale(3.6, 3.6);
    drawStandGlyph(p, Palette::withAlpha(Palette::kAccent, 150), 3);
    p.restore();
}

void drawWordmark(QPainter &p, const QRectF &box, const QColor &c)
{
    // Looked up each time the picture is drawn, so the same drawing gives the English name once
    // main() has installed the catalogue.
    const QString name = QCoreApplication::translate("Artwork", "Nuvik展台");
    QFont font("Noto Sans CJK SC");
    font.setBold(true);
    // A longer name in another language shrinks until it fits the box.
    for (int pixels = qRound(box.height() * 0.62); pixels > 8; --pixels) {
        // The size must be set before measuring. For a box 76 high the search starts at 47 pixels
        // and goes down by one; 9 is the smallest size tried and stays in use if even that is too
        // wide.
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(name) <= box.width())
            break;
    }
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, name);
}

void drawNuvikLogo(QPainter &p)
{
    drawLogoMark(p, QRectF(2, 2, 72, 72));
    // The text starts 18 units right of the mark and its box ends at 463, the full width of the
    // picture.
    drawWordmark(p, QRectF(92, 0, 371, 76), QColor(34, 34, 34));
}

void drawSplashBackground(QPainter &p)
{
    const QRectF r(0, 0, 584, 408);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, QColor(52, 156, 255));
    fill.setColorAt(1, kDeepBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(r);
    decorateWithCircles(p, r, QColor(255, 255, 255, 22));
    p.save();
    // At scale 1.6 the glyph is 160 wide, which leaves 212 on either side of it in the 584-unit
    // width.
    p.translate(212, 90);
    p.scale(1.6, 1.6);
    drawStandGlyph(p, kWhite, 3.5);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(20, 352), QPointF(564, 352));
}

void drawUpdateBackground(QPainter &p)
{
    const QRectF r(0, 0, 584, 473);
    const QPainterPath outline = roundedRect(r, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(outline);
    p.save();
    p.setClipPath(outline);
    QLinearGradient fill(QPointF(0, 0), QPointF(584, 230));
    fill.setColorAt(0, QColor(52, 156, 255));
    fill.setColorAt(1, kDeepBlue);
    p.setBrush(fill);
    QPainterPath header(QPointF(0, 0));
    header.lineTo(584, 0);
    // Deep enough for the logo row and the version title (white texts) above the curve.
    header.lineTo(584, 215);
    // The control point at 250 pulls the curve only half way, so the header is deepest in the
    // middle at 232.5.
    header.quadTo(292, 250, 0, 215);
    header.closeSubpath();
    p.drawPath(header);
    // The second circle reaches below the header, but white over the white panel doesn't show
    // there.
    decorateWithCircles(p, QRectF(0, 0, 584, 230), QColor(255, 255, 255, 25));
    p.translate(430, 40);
    p.scale(1.2, 1.2);
    drawStandGlyph(p, QColor(255, 255, 255, 200), 3.5);
    p.restore();
}

} // namespace

QImage applicationIcon(int pixels)
{
    // Dividing by 100.0 keeps the fraction: 256 pixels give a ratio of 2.56, where whole numbers
    // would give 2 and a picture of 200.
    ArtCanvas canvas(QSizeF(100, 100), pixels / 100.0);
    drawLogoMark(canvas.painter(), QRectF(4, 4, 92, 92));
    return canvas.take();
}

// Only the logo with the wordmark sets the last value, so it alone of these is drawn again for the
// English set.
std::vector<Picture> panelPictures()
{
    return {
        {"kongtai@2x.png", QSizeF(68, 82), 2, drawEmptyStand},
        {"cachuzhuangtai@2x.png", QSizeF(108, 144), 2, drawEraserFootprint},
        {"earse_handle.png", QSizeF(88, 38), 1, drawEraserHandle},
        {"beijing.png", QSizeF(1645, 963), 1, drawAboutBackground},
        {"nuvikLogo.png", QSizeF(463, 76), 1, drawNuvikLogo, true},
        {"icon@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawLogoMark(p, QRectF(0, 0, 32, 32)); }},
        {"bg@2x.png", QSizeF(584, 408), 2, drawSplashBackground},
        {"bf@2x.png", QSizeF(584, 473), 2, drawUpdateBackground},
    };
}
