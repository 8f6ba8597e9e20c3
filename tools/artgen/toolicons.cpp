// Icons of the drawing toolbar, the picture control toolbar and its pop-up menu:
// 50 × 50 design pixels, a line glyph of about 28 pixels in the middle.
#include "artcanvas.h"
#include "artwork.h"

using namespace Art;

namespace {

// Centre of the 50 × 50 canvas, used as the origin for glyphs laid out around zero.
const QPointF kMid(25, 25);
const qreal kLine = 2.2;

// The shafts run from 11 to 39 on both axes, which gives the 28-unit glyph. Each head sits on a
// shaft end and its angle points outwards; y grows downwards, so the top end takes -90 and the
// bottom end 90.
void drawMove(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, kLine));
    p.drawLine(QPointF(25, 11), QPointF(25, 39));
    p.drawLine(QPointF(11, 25), QPointF(39, 25));
    arrowHead(p, QPointF(25, 11), -90, 5.5, c, kLine);
    arrowHead(p, QPointF(25, 39), 90, 5.5, c, kLine);
    arrowHead(p, QPointF(11, 25), 180, 5.5, c, kLine);
    arrowHead(p, QPointF(39, 25), 0, 5.5, c, kLine);
}

void drawPen(QPainter &p, const QColor &c)
{
    p.save();
    // The pencil is laid out along the x axis around the origin, so the move to the centre has to
    // come before the turn. In the other order the offset itself would be rotated about the canvas
    // corner.
    p.translate(kMid);
    p.rotate(45);
    // A pencil lying from bottom-left (tip) to top-right.
    QPainterPath body;
    body.moveTo(-16, 0);
    body.lineTo(-9, -4.5);
    body.lineTo(13, -4.5);
    body.quadTo(16, -4.5, 16, -1.5);
    body.lineTo(16, 1.5);
    body.quadTo(16, 4.5, 13, 4.5);
    body.lineTo(-9, 4.5);
    body.closeSubpath();
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.drawLine(QPointF(-9, -4.5), QPointF(-9, 4.5));
    p.drawLine(QPointF(9, -4.5), QPointF(9, 4.5));
    // The filled lead follows the sharpened end: the body's edge climbs from 0 to 4.5 between x =
    // -16 and x = -9, so halfway, at -12.5, it is 2.25 high and the 2.2 used here stays on it.
    p.setBrush(c);
    QPainterPath tip;
    tip.moveTo(-16, 0);
    tip.lineTo(-12.5, -2.2);
    tip.lineTo(-12.5, 2.2);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void drawEraser(QPainter &p, const QColor &c)
{
    p.save();
    p.translate(25, 23);
    p.rotate(-40);
    const QRectF body(-13, -7, 26, 14);
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(body, 3));
    // Intersecting with a plain rectangle over x = -13 to -2 fills 11 of the body's 26 units. The
    // filled part keeps the body's rounded outer corners and gets a straight inner edge.
    QPainterPath tipHalf = roundedRect(body, 3).intersected(roundedRect(QRectF(-13, -7, 11, 14), 0));
    p.setBrush(c);
    p.drawPath(tipHalf);
    p.restore();
    // restore() has dropped both the tilt and the pen set after save(), so the pen is set again
    // and this line under the eraser comes out level.
    p.setPen(linePen(c, kLine));
    p.drawLine(QPointF(17, 38), QPointF(39, 38));
}

// Draws one arrow for both directions; the mirrored form is the same path flipped left to right.
void drawUndo(QPainter &p, const QColor &c, bool mirrored)
{
    p.save();
    if (mirrored) {
        // Translate then scale maps x to 50 - x, so the arrow tip at 12 lands on 38 and the glyph
        // stays inside the canvas. Scaling alone would send it to negative x.
        p.translate(50, 0);
        p.scale(-1, 1);
    }
    QPainterPath path(QPointF(14, 20));
    path.lineTo(29, 20);
    // Both control points sit at x = 42, but the curve only reaches 38.75 at its middle (a quarter
    // of 29 plus three quarters of 42), which keeps the bend within the glyph area.
    path.cubicTo(QPointF(42, 20), QPointF(42, 37), QPointF(29, 37));
    path.lineTo(19, 37);
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    arrowHead(p, QPointF(12, 20), 180, 6.5, c, kLine);
    p.restore();
}

void drawTextRecognition(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    // Scan corners.
    const qreal a = 11, b = 39, l = 7;
    // Each corner is one polyline of arm, corner, arm, so the two strokes join cleanly. Arms of 7
    // on a side of 28 leave a gap of 14 between neighbouring corners.
    p.drawPolyline(QPolygonF({QPointF(a, a + l), QPointF(a, a), QPointF(a + l, a)}));
    p.drawPolyline(QPolygonF({QPointF(b - l, a), QPointF(b, a), QPointF(b, a + l)}));
    p.drawPolyline(QPolygonF({QPointF(a, b - l), QPointF(a, b), QPointF(a + l, b)}));
    p.drawPolyline(QPolygonF({QPointF(b - l, b), QPointF(b, b), QPointF(b, b - l)}));
    // A "T" standing for text.
    p.drawLine(QPointF(18, 18.5), QPointF(32, 18.5));
    p.drawLine(QPointF(25, 18.5), QPointF(25, 32));
}

void drawCamera(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(12, 19);
    body.lineTo(18, 19);
    body.lineTo(20.5, 15);
    body.lineTo(29.5, 15);
    body.lineTo(32, 19);
    body.lineTo(38, 19);
    body.quadTo(40, 19, 40, 21);
    body.lineTo(40, 35);
    body.quadTo(40, 37, 38, 37);
    body.lineTo(12, 37);
    body.quadTo(10, 37, 10, 35);
    body.lineTo(10, 21);
    body.quadTo(10, 19, 12, 19);
    p.drawPath(body);
    p.drawEllipse(QPointF(25, 27.5), 5.5, 5.5);
    p.setBrush(c);
    // The dot is filled without an outline, because a 2.2 stroke would add 1.1 to its radius of
    // 1.2. It comes last since it replaces the pen and brush used for the body and lens.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(35, 23), 1.2, 1.2);
}

void drawPictureControl(QPainter &p, const QColor &c)
{
    // Three sliders: the picture's adjustments.
    p.setPen(linePen(c, kLine));
    const qreal ys[] = {15, 25, 35};
    const qreal knobs[] = {31, 19, 28};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(Qt::NoBrush);
        // The rail is drawn in two pieces that stop at the knob's edge, otherwise it would show
        // through the hollow circle. For the first row, with the knob at 31, they run from 11 to
        // 27.8 and from 34.2 to 39.
        p.drawLine(QPointF(11, ys[i]), QPointF(knobs[i] - 3.2, ys[i]));
        p.drawLine(QPointF(knobs[i] + 3.2, ys[i]), QPointF(39, ys[i]));
        p.drawEllipse(QPointF(knobs[i], ys[i]), 3.2, 3.2);
    }
}

void drawScreenshot(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    // Crop marks.
    p.drawPolyline(QPolygonF({QPointF(17, 10), QPointF(17, 33), QPointF(40, 33)}));
    // The two angles cross at (17, 17) and (33, 33), enclosing a 16-unit square with ends that
    // stick out by 7.
    p.drawPolyline(QPolygonF({QPointF(10, 17), QPointF(33, 17), QPointF(33, 40)}));
}

void drawRotate(QPainter &p, const QColor &c, bool clockwise)
{
    p.save();
    // The same flip as in drawUndo reverses the turning direction. The picture frame spans 20.5 to
    // 29.5, symmetric about x = 25, so it looks the same either way.
    if (clockwise) {
        p.translate(50, 0);
        p.scale(-1, 1);
    }
    // Counter-clockwise arrow around a small picture frame.
    arcArrow(p, QPointF(25, 25), 12, -60, 260, c, kLine);
    p.setPen(linePen(c, kLine * 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(20.5, 21, 9, 8), 1.2));
    p.restore();
}

void drawZoom(QPainter &p, const QColor &c, bool in)
{
    p.setPen(linePen(c, kLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(22.5, 22.5), 10, 10);
    // The handle starts about 10.6 units from the lens centre, just outside the radius of 10, so
    // it touches the ring without entering it.
    p.drawLine(QPointF(30, 30), QPointF(38.5, 38.5));
    // The horizontal bar belongs to both forms; zooming in adds the vertical one to turn the minus
    // into a plus.
    p.drawLine(QPointF(17.5, 22.5), QPointF(27.5, 22.5));
    if (in)
        p.drawLine(QPointF(22.5, 17.5), QPointF(22.5, 27.5));
}

Picture icon50(const QString &name, std::function<void(QPainter &)> draw)
{
    return {name, QSizeF(50, 50), 2, std::move(draw)};
}

} // namespace

// Nothing is painted here: each entry stores a function that draws when it is called. The lambdas
// capture nothing, so the list stays usable after this returns. Move, pen and eraser come in both
// kText and kAccent, the rest in kText only.
std::vector<Picture> toolIcons()
{
    return {
        icon50("yidong@2x.png", [](QPainter &p) { drawMove(p, kText); }),
        icon50("yidong2@2x.png", [](QPainter &p) { drawMove(p, kAccent); }),
        icon50("bichu_1@2x.png", [](QPainter &p) { drawPen(p, kText); }),
        icon50("bichu_2@2x.png", [](QPainter &p) { drawPen(p, kAccent); }),
        icon50("cachu_1@2x.png", [](QPainter &p) { drawEraser(p, kText); }),
        icon50("cachu_2@2x.png", [](QPainter &p) { drawEraser(p, kAccent); }),
        icon50("chexiao_1@2x.png", [](QPainter &p) { drawUndo(p, kText, false); }),
        icon50("huifu_1@2x.png", [](QPainter &p) { drawUndo(p, kText, true); }),
        icon50("wenzishibie@2x.png", [](QPainter &p) { drawTextRecognition(p, kText); }),
        icon50("paizhao@2x.png", [](QPainter &p) { drawCamera(p, kText); }),
        icon50("gengduo_1@2x.png", [](QPainter &p) { drawPictureControl(p, kText); }),
        icon50("jietu@2x.png", [](QPainter &p) { drawScreenshot(p, kText); }),
        icon50("xuanzhuan@2x.png", [](QPainter &p) { drawRotate(p, kText, false); }),
        icon50("xuanzhuan2@2x.png", [](QPainter &p) { drawRotate(p, kText, true); }),
        icon50("suofang@2x.png", [](QPainter &p) { drawZoom(p, kText, false); }),
        icon50("suofang2@2x.png", [](QPainter &p) { drawZoom(p, kText, true); }),
    };
}
