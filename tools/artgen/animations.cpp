// The two busy animations: 121 frames of a turning arc for the recognition box and
// 50 frames of a turning ring of dots for the camera cover.
#include "artcanvas.h"
#include "artwork.h"
#include "widgets/palette.h"

#include <QConicalGradient>
#include <QtMath>

using namespace Art;

namespace {

const int kArcFrames = 121;
const int kDotFrames = 50;

// Frame `index` (0-based) of the arc spinner, centred in a 130 × 80 label.
void drawArcFrame(QPainter &p, int index)
{
    const QPointF centre(65, 40);
    const qreal radius = 24;
    p.setPen(QPen(kLight, 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    // Clockwise turn: the head moves to smaller Qt angles frame by frame.
    const qreal head = 90.0 - 360.0 * index / kArcFrames;
    const qreal span = 110;
    QConicalGradient tail(centre, head);
    tail.setColorAt(0, kAccent);
    tail.setColorAt(span / 360.0, Palette::withAlpha(Palette::kAccent, 0));
    tail.setColorAt(1, kAccent);
    p.setPen(QPen(QBrush(tail), 5, Qt::SolidLine, Qt::RoundCap));
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(box, qRound(head * 16), qRound(span * 16));
}

// Frame `index` (0-based) of the dot ring, centred in a 100 × 100 label.
void drawDotFrame(QPainter &p, int index)
{
    const int dots = 10;
    const QPointF centre(50, 50);
    const qreal radius = 28;
    const qreal turn = 360.0 * index / kDotFrames;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < dots; ++i) {
        const qreal angle = qDegreesToRadians(turn - 36.0 * i - 90.0);
        const QPointF at(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        QColor c = kAccent;
        c.setAlphaF(1.0 - 0.085 * i);
        p.setBrush(c);
        p.drawEllipse(at, 5.5 - 0.3 * i, 5.5 - 0.3 * i);
    }
}

} // namespace

std::vector<Picture> animationFrames()
{
    std::vector<Picture> frames;
    for (int n = 1; n <= kArcFrames; ++n) {
        frames.push_back({QStringLiteral("loading/%1.png").arg(n), QSizeF(130, 80), 2,
                          [n](QPainter &p) { drawArcFrame(p, n - 1); }});
    }
    // The cover appends the frame number to "loading_000" without leading zeros.
    for (int n = 0; n < kDotFrames; ++n) {
        frames.push_back({QStringLiteral("loading_1/loading_000%1.png").arg(n), QSizeF(100, 100), 2,
                          [n](QPainter &p) { drawDotFrame(p, n); }});
    }
    return frames;
}
