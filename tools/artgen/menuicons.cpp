// Left toolbar, main menu, side switch, the pane buttons over the picture and the
// close crosses of the dialogs.
#include "artcanvas.h"
#include "artwork.h"
#include "widgets/palette.h"

using namespace Art;

namespace {

void drawMenu(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 2));
    // The bars are 6 apart around y = 15, the middle of the 30-unit picture.
    for (qreal y : {9.0, 15.0, 21.0})
        p.drawLine(QPointF(7, y), QPointF(23, y));
}

void drawMinimise(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 2));
    // Uses the same pen and the same middle as the bars of drawMenu(), so the two buttons match in
    // weight.
    p.drawLine(QPointF(8, 15), QPointF(22, 15));
}

// A webcam on a small foot: the list of attached cameras.
void drawDevice(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 13), 8.5, 8.5);
    p.drawEllipse(QPointF(16, 13), 3.2, 3.2);
    // The stem starts at 21.5, the bottom of the outer ring (13 + 8.5), and ends just above the
    // foot.
    p.drawLine(QPointF(16, 21.5), QPointF(16, 25));
    p.drawLine(QPointF(10, 25.5), QPointF(22, 25.5));
}

// A frame with arrows out of two corners: the frame size.
void drawResolution(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(6, 8, 20, 16), 2));
    p.drawLine(QPointF(11, 13), QPointF(21, 19));
    // The diagonal runs 10 right and 6 down, which is about 31 degrees in arrowHead()'s clockwise
    // measure. The opposite head needs 31 + 180 = 211. If the end points move, both angles must be
    // worked out again.
    arrowHead(p, QPointF(21, 19), 31, 4, c, 1.8);
    arrowHead(p, QPointF(11, 13), 211, 4, c, 1.8);
}

void drawAbout(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.drawLine(QPointF(16, 14.5), QPointF(16, 21.5));
    // The dot is filled without a pen, as the 1.8 pen would enlarge its radius from 1.3 to 2.2.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(16, 10.5), 1.3, 1.3);
}

// Three sliders with their knobs: the camera's picture settings.
void drawCameraSettings(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    // Knob positions and rows belong together by index: the first slider lies at y = 9 with its
    // knob at x = 11.
    const qreal knobs[] = {11, 20, 14};
    const qreal rows[] = {9, 16, 23};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, rows[i]), QPointF(26, rows[i]));
        // The white fill hides the track behind the knob, so the track has to be drawn first. For
        // the knob at 11 it is covered from 8.4 to 13.6.
        p.setBrush(kWhite);
        p.drawEllipse(QPointF(knobs[i], rows[i]), 2.6, 2.6);
    }
}

void drawExit(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    // The door frame is open on the right between y = 10 and 22. The arrow at y = 16 passes
    // through that gap and ends at 26, beyond the frame's edge at 18.
    p.drawPolyline(QPolygonF({QPointF(18, 10), QPointF(18, 7), QPointF(7, 7), QPointF(7, 25),
                              QPointF(18, 25), QPointF(18, 22)}));
    p.drawLine(QPointF(13, 16), QPointF(26, 16));
    arrowHead(p, QPointF(26, 16), 0, 4.5, c, 1.8);
}

// Two opposed arrows: the toolbars change sides. `rightFirst` puts the upper arrow
// pointing right (the button that stands on the left).
void drawSwitchSides(QPainter &p, bool rightFirst)
{
    const qreal w = 1.5;
    // The ends 2.5 and 14.5 mirror each other in the 17-unit width. The lower arrow uses the same
    // two ends the other way round, so with `rightFirst` the upper head sits at 14.5 pointing
    // right and the lower one at 2.5 pointing left.
    const qreal upperFrom = rightFirst ? 2.5 : 14.5, upperTo = rightFirst ? 14.5 : 2.5;
    p.setPen(linePen(kText, w));
    p.drawLine(QPointF(upperFrom, 5.5), QPointF(upperTo, 5.5));
    p.drawLine(QPointF(upperTo, 12.5), QPointF(upperFrom, 12.5));
    arrowHead(p, QPointF(upperTo, 5.5), rightFirst ? 0 : 180, 3.5, kText, w);
    arrowHead(p, QPointF(upperFrom, 12.5), rightFirst ? 180 : 0, 3.5, kText, w);
}

// Round dark button laid over a picture, with a white glyph.
void overlayDisc(QPainter &p, qreal size)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The 4-unit margin leaves a disc of 48 in a 56-unit picture, centred on 28. The pen stays off
    // afterwards, so a caller that draws lines must set its own.
    p.drawEllipse(QRectF(4, 4, size - 8, size - 8));
}

void drawPaneClose(QPainter &p)
{
    overlayDisc(p, 56);
    cross(p, QPointF(28, 28), 7.5, kWhite, 2.4);
}

void drawFullScreen(QPainter &p)
{
    overlayDisc(p, 56);
    p.setPen(linePen(kWhite, 2.4));
    p.setBrush(Qt::NoBrush);
    // Four corner brackets on the square from 17 to 39, with their elbows at the outer corners and
    // arms 7 long.
    p.drawPolyline(QPolygonF({QPointF(17, 24), QPointF(17, 17), QPointF(24, 17)}));
    p.drawPolyline(QPolygonF({QPointF(32, 17), QPointF(39, 17), QPointF(39, 24)}));
    p.drawPolyline(QPolygonF({QPointF(17, 32), QPointF(17, 39), QPointF(24, 39)}));
    p.drawPolyline(QPolygonF({QPointF(32, 39), QPointF(39, 39), QPointF(39, 32)}));
}

void drawCollapse(QPainter &p)
{
    overlayDisc(p, 56);
    p.setPen(linePen(kWhite, 2.4));
    p.setBrush(Qt::NoBrush);
    // Each bracket keeps the end points it has in drawFullScreen(), but its elbow moves to the
    // inside: the first goes from (17, 17) to (24, 24). Change the two drawings together so the
    // buttons still match.
    p.drawPolyline(QPolygonF({QPointF(17, 24), QPointF(24, 24), QPointF(24, 17)}));
    p.drawPolyline(QPolygonF({QPointF(32, 17), QPointF(32, 24), QPointF(39, 24)}));
    p.drawPolyline(QPolygonF({QPointF(17, 32), QPointF(24, 32), QPointF(24, 39)}));
    p.drawPolyline(QPolygonF({QPointF(32, 39), QPointF(32, 32), QPointF(39, 32)}));
}

void drawCircledClose(QPainter &p, qreal size, const QColor &ring, const QColor &glyph)
{
    // All measures are shares of `size`, so the button keeps its look at 42 and 40. At 42 the
    // margin is 3.36, the ring 1.5 wide and the cross 6.72 to each side. `size` has to equal the
    // picture's design size or the button is off centre.
    const qreal m = size * 0.08;
    p.setPen(QPen(ring, size / 28.0));
    p.setBrush(kWhite);
    p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
    cross(p, QPointF(size / 2, size / 2), size * 0.16, glyph, size / 18.0);
}

void drawPlainClose(QPainter &p, const QColor &c)
{
    // The centre is fixed at 9, so this suits 18-unit pictures only; the cross spans 3.5 to 14.5.
    cross(p, QPointF(9, 9), 5.5, c, 1.6);
}

} // namespace

// The third value decides how many pixels are stored: the 56-unit pane buttons at ratio 1 give 56
// pixels, the 18-unit crosses at 2 give 36. In this table ratio 2 goes with the names that carry
// "@2x". A name may hold a folder such as "mbox/", which writeImage() creates when needed.
std::vector<Picture> menuIcons()
{
    return {
        {"caidan_1@2x.png", QSizeF(30, 30), 2, [](QPainter &p) { drawMenu(p, kText); }},
        {"caidan_2@2x.png", QSizeF(30, 30), 2, [](QPainter &p) { drawMenu(p, kWhite); }},
        {"zuixiaohua_1@2x.png", QSizeF(30, 30), 2, [](QPainter &p) { drawMinimise(p, kText); }},
        {"shebei@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawDevice(p, Palette::kDarkText); }},
        {"shebei2@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawDevice(p, kWhite); }},
        {"fenbianlv@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawResolution(p, Palette::kDarkText); }},
        {"fenbianlv2@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawResolution(p, kWhite); }},
        {"guanyu@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawAbout(p, Palette::kDarkText); }},
        {"shezhi@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawCameraSettings(p, Palette::kDarkText); }},
        {"tuichu@2x.png", QSizeF(32, 32), 2, [](QPainter &p) { drawExit(p, Palette::kDarkText); }},
        {"qiehuan_1@2x.png", QSizeF(17, 18), 2, [](QPainter &p) { drawSwitchSides(p, true); }},
        {"qiehuan2_1@2x.png", QSizeF(17, 18), 2, [](QPainter &p) { drawSwitchSides(p, false); }},
        {"guanbi.png", QSizeF(56, 56), 1, drawPaneClose},
        {"quanping.png", QSizeF(56, 56), 1, drawFullScreen},
        {"shouqi.png", QSizeF(56, 56), 1, drawCollapse},
        {"guanbi2.png", QSizeF(42, 42), 1, [](QPainter &p) { drawCircledClose(p, 42, kBorder, kText); }},
        {"guanbi3@2x.png", QSizeF(40, 40), 2, [](QPainter &p) { drawCircledClose(p, 40, kBorder, kText); }},
        {"guanbi@2x.png", QSizeF(18, 18), 2, [](QPainter &p) { drawPlainClose(p, kText); }},
        {"mbox/guanbi@2x.png", QSizeF(18, 18), 2, [](QPainter &p) { drawPlainClose(p, kSecondary); }},
        {"mbox/guanbi2@2x.png", QSizeF(18, 18), 2, [](QPainter &p) { drawPlainClose(p, kAccent); }},
    };
}
