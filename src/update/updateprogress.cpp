/*
 * Turns the byte counts of a download into a completeness verdict, a percentage and a bar width,
 * keeping no state between calls.
 */
#include "update/updateprogress.h"

#include "widgets/panelpainter.h"

namespace UpdateProgress {

bool downloadComplete(qlonglong received, qlonglong announced, bool endedCleanly)
{
    return endedCleanly && (announced < 0 || received == announced);
}

QString percentText(qlonglong received, qlonglong total)
{
    if (total <= 0)
        return QString();
    // Dividing as double keeps the fraction that integers would drop: 2 of 3 bytes show 66%.
    const int percent = int(double(received) / double(total) * 100.0);
    return QStringLiteral("%1%").arg(percent);
}

double nextFillWidth(double current, qlonglong received, qlonglong total, int width)
{
    if (total <= 0)
        return current;
    // At width 400, 50 of 200 bytes give 100; a bar already at 120 stays there.
    const double x = double(received) / double(total) * width;
    if (x > 0 && x > current && x <= width)
        return x;
    return current;
}

QPainterPath barPath(const QRectF &rect, qreal r, qreal k)
{
    return PanelPainter::panelPath(rect, r, k);
}

} // namespace UpdateProgress
