#include "update/updateprogress.h"

namespace UpdateProgress {

bool isComplete(qlonglong received, qlonglong total)
{
    return received == total;
}

QString percentText(qlonglong received, qlonglong total)
{
    if (total <= 0)
        return QString();
    const int percent = int(double(received) / double(total) * 100.0);
    return QStringLiteral("%1%").arg(percent);
}

double nextFillWidth(double current, qlonglong received, qlonglong total, int width)
{
    if (total <= 0)
        return current;
    const double x = double(received) / double(total) * width;
    if (x > 0 && x > current && x <= width)
        return x;
    return current;
}

QPainterPath barPath(const QRectF &rect, qreal r, qreal k)
{
    const qreal L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(L + k, T + r);
    path.cubicTo(QPointF(L + k, T + r), QPointF(L, T), QPointF(L + r, T + k));
    path.lineTo(R - r, T + k);
    path.cubicTo(QPointF(R - r, T + k), QPointF(R, T), QPointF(R - k, T + r));
    path.lineTo(R - k, B - r);
    path.cubicTo(QPointF(R - k, B - r), QPointF(R, B), QPointF(R - r, B - k));
    path.lineTo(L + r, B - k);
    path.cubicTo(QPointF(L + r, B - k), QPointF(L, B), QPointF(L + k, B - r));
    path.closeSubpath();
    return path;
}

} // namespace UpdateProgress
