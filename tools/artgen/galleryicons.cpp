// Right toolbar, gallery items, picture export and text recognition pictures.
#include "artcanvas.h"
#include "artwork.h"
#include "widgets/palette.h"

using namespace Art;

namespace {

// Chevron: up while the gallery is closed (it opens above), down while it is open.
void drawChevron(QPainter &p, const QColor &c, bool up)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    // y grows downward, so a tip at 7 between ends at 13 points up. Swapping the two values
    // mirrors the chevron about 10, the middle of the 20-unit picture.
    const qreal tipY = up ? 7 : 13, sideY = up ? 13 : 7;
    p.drawPolyline(QPolygonF({QPointF(4.5, sideY), QPointF(10, tipY), QPointF(15.5, sideY)}));
}

// A framed picture cut by a divider that sticks out above and below the frame, with the right half
// tinted.
void drawCompare(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(4, 7, 22, 16), 2));
    p.drawLine(QPointF(15, 4.5), QPointF(15, 25.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 70));
    // The tint keeps 0.9, half the pen width, away from the divider at 15 and from the frame edges
    // at 7, 23 and 26. Translucent colour lying over the strokes would darken them.
    p.drawRect(QRectF(15.9, 7.9, 9.2, 14.2));
}

void drawSave(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(15, 5), QPointF(15, 18));
    // The tip lies just past the shaft's end at 18, and the head's strokes run back up from it.
    // The tray below is left open at the top so the arrow can drop into it.
    arrowHead(p, QPointF(15, 18.5), 90, 5, c, 1.8);
    p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 25), QPointF(25, 25), QPointF(25, 17)}));
}

void drawCheckBox(QPainter &p, bool checked)
{
    const QRectF box(1.5, 1.5, 17, 17);
    // The empty box is the only one with an outline. Its 1.2 pen adds 0.6 on each side, so it
    // comes out 18.2 wide against 17 for the ticked box.
    if (!checked) {
        p.setPen(QPen(QColor(187, 187, 187), 1.2));
        p.setBrush(kWhite);
        p.drawPath(roundedRect(box, 3));
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(roundedRect(box, 3));
    // The tick is drawn last, in white, because the accent fill would cover it.
    p.setPen(linePen(kWhite, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5.5, 10.2), QPointF(8.7, 13.3), QPointF(14.5, 7)}));
}

void drawDelete(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2.5, 4.5), QPointF(14.5, 4.5));
    p.drawPolyline(QPolygonF({QPointF(6.5, 4.5), QPointF(6.5, 2.5), QPointF(10.5, 2.5), QPointF(10.5, 4.5)}));
    // The bin narrows from 9 units under the lid to 7 at the bottom. It stays open at the top,
    // where the lid line at 4.5 closes it.
    p.drawPolyline(QPolygonF({QPointF(4, 4.5), QPointF(5, 15), QPointF(12, 15), QPointF(13, 4.5)}));
    p.drawLine(QPointF(7.3, 7.5), QPointF(7.3, 12.3));
    p.drawLine(QPointF(9.7, 7.5), QPointF(9.7, 12.3));
}

// A document camera seen from the side: foot, arm and head with its lens.
void drawStandCamera(QPainter &p, const QColor &c)
{
    p.setPen(linePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(4, 34, 26, 4.5), 2));
    p.drawLine(QPointF(10, 34), QPointF(10, 9));
    p.drawLine(QPointF(10, 9), QPointF(22, 6));
    // The brush is set for the head alone, so the head is solid while the foot keeps its outline.
    p.setBrush(c);
    p.drawPath(roundedRect(QRectF(18, 5, 12, 6.5), 2));
    p.setBrush(Qt::NoBrush);
    // The lens starts at 11.5, the lower edge of the head (5 + 6.5).
    p.drawLine(QPointF(24, 11.5), QPointF(24, 14));
}

void drawExport(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 243, 255));
    p.drawEllipse(QRectF(0, 0, 58, 58));
    // Painted from back to front: pale disc, accent sheet, then the white arrow and base line on
    // the sheet.
    p.setBrush(kAccent);
    p.drawPath(roundedRect(QRectF(16, 13, 26, 32), 3));
    p.setPen(linePen(kWhite, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(29, 19), QPointF(29, 33));
    // arrowHead() restores the painter, so the base line after it still uses the white 2.2 pen.
    arrowHead(p, QPointF(29, 34), 90, 5.5, kWhite, 2.2);
    p.drawLine(QPointF(22, 39), QPointF(36, 39));
}

void drawCancelSelection(QPainter &p)
{
    p.setPen(linePen(kText, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(15, 15), 11, 11);
    // The cross reaches about 6.4 from the centre along its diagonals, well inside the ring of
    // radius 11.
    cross(p, QPointF(15, 15), 4.5, kText, 1.8);
}

void drawStartRecognition(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(15, 15), 12, 12);
    p.setPen(linePen(kWhite, 1.8));
    // The bar and stem form a letter T. Both are centred on x = 15 like the disc, and the stem
    // starts on the bar.
    p.drawLine(QPointF(10, 10.5), QPointF(20, 10.5));
    p.drawLine(QPointF(15, 10.5), QPointF(15, 20.5));
}

// An empty page under a magnifier: nothing was recognised.
void drawNoResult(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 243, 255));
    p.drawEllipse(QRectF(6, 20, 84, 84));
    p.setPen(QPen(QColor(180, 200, 225), 2));
    p.setBrush(kWhite);
    // The page covers part of the disc, and the lens later covers the page's lower right corner,
    // so the drawing order decides what hides what.
    p.drawPath(roundedRect(QRectF(24, 12, 44, 58), 4));
    p.setPen(linePen(QColor(205, 215, 228), 3));
    for (qreal y : {26.0, 36.0, 46.0})
        p.drawLine(QPointF(33, y), QPointF(59, y));
    p.setPen(linePen(kAccent, 4));
    // At alpha 200 the lens fades the page's edges behind it but doesn't remove them.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(58, 66), 14, 14);
    // The handle starts 10 right of and 10 below the lens centre, a distance of about 14.1, so it
    // meets the rim of radius 14 without entering the glass.
    p.drawLine(QPointF(68, 76), QPointF(80, 88));
    p.setPen(linePen(kSecondary, 2.2));
    p.drawLine(QPointF(53, 66), QPointF(63, 66));
}

} // namespace

// Drawings that take a colour or a state are wrapped in lambdas that fix it, so one function
// serves both looks of a button; the others are passed as they are. A drawing's coordinates must
// fit the size given beside it, since the canvas only scales and never fits: 34 × 41 at ratio 2
// gives 68 × 82 pixels.
std::vector<Picture> galleryIcons()
{
    return {
        {"zhankai_1@2x.png", QSizeF(20, 20), 2, [](QPainter &p) { drawChevron(p, kText, true); }},
        {"zhankai2_1@2x.png", QSizeF(20, 20), 2, [](QPainter &p) { drawChevron(p, kAccent, false); }},
        {"duibi@2x.png", QSizeF(30, 30), 2, [](QPainter &p) { drawCompare(p, Palette::kDarkText); }},
        {"baocun@2x.png", QSizeF(30, 30), 2, [](QPainter &p) { drawSave(p, Palette::kDarkText); }},
        {"xuanxiang1@2x.png", QSizeF(20, 20), 2, [](QPainter &p) { drawCheckBox(p, false); }},
        {"xuanxiang2@2x.png", QSizeF(20, 20), 2, [](QPainter &p) { drawCheckBox(p, true); }},
        {"shanchu@2x.png", QSizeF(17, 17), 2, [](QPainter &p) { drawDelete(p, kText); }},
        {"shexiangtou@2x.png", QSizeF(34, 41), 2, [](QPainter &p) { drawStandCamera(p, kText); }},
        {"shexiangtou2@2x.png", QSizeF(34, 41), 2, [](QPainter &p) { drawStandCamera(p, kAccent); }},
        {"daochu@2x.png", QSizeF(58, 58), 2, drawExport},
        {"yuansu1@2x.png", QSizeF(30, 30), 2, drawCancelSelection},
        {"yuansu2@2x.png", QSizeF(30, 30), 2, drawStartRecognition},
        {"wujieguo@2x.png", QSizeF(96, 110), 2, drawNoResult},
    };
}
