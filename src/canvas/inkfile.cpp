/*
 * Turns a picture's strokes into bytes and back. Both directions run through a QDataStream with
 * the same settings, so the field order in encode() has to match decode() and readPath(), and a
 * change to one needs the other and a new kVersion. decode() gathers the strokes in a local
 * StrokePaths and hands it over after the last check, so the caller gets the whole ink or none.
 */
#include "canvas/inkfile.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace InkFile {
namespace {
constexpr quint32 kMagic = 0x5A494E4B;
constexpr quint16 kVersion = 1;
// kind + x + y
constexpr qint64 kElementBytes = 1 + 8 + 8;
// colour + width + element count
constexpr qint64 kStrokeHeaderBytes = 4 + 8 + 4;

// Both limits are included: 1000 and -1000 pass, while NaN and the infinities fail.
bool sound(double value)
{
    return std::isfinite(value) && std::abs(value) <= kFarthest;
}

bool readPath(QDataStream &in, qint64 bytesLeft, QPainterPath *path)
{
    quint32 count = 0;
    in >> count;
    // Checked before the loop, so a damaged count is refused at once: 3 elements need 51 bytes,
    // and with 50 left nothing is read.
    if (count == 0 || count > kMostElements || qint64(count) * kElementBytes > bytesLeft)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        quint8 kind = 0;
        double x = 0, y = 0;
        in >> kind >> x >> y;
        if (in.status() != QDataStream::Ok || !sound(x) || !sound(y))
            return false;
        if (i == 0 && kind != QPainterPath::MoveToElement)
            return false;
        switch (kind) {
        case QPainterPath::MoveToElement:
            path->moveTo(x, y);
            break;
        case QPainterPath::LineToElement:
            path->lineTo(x, y);
            break;
        case QPainterPath::CurveToElement: {
            // The curve needs this element and two more. With 4 elements and i at 1 exactly 3
            // remain; i then moves to 3 and the loop ends.
            if (count - i < 3)
                return false;
            double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
            quint8 kind2 = 0, kind3 = 0;
            in >> kind2 >> x2 >> y2 >> kind3 >> x3 >> y3;
            if (in.status() != QDataStream::Ok || kind2 != QPainterPath::CurveToDataElement
                || kind3 != QPainterPath::CurveToDataElement || !sound(x2) || !sound(y2) || !sound(x3) || !sound(y3))
                return false;
            path->cubicTo(x, y, x2, y2, x3, y3);
            i += 2;
            break;
        }
        // Curve data without its curve to ends up here too, since the case above consumes the data
        // elements that belong to a curve.
        default:
            return false;
        }
    }
    return true;
}
} // namespace

QByteArray encode(const StrokePaths &ink)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pinned, so that the bytes do not depend on the Qt version the program is built with.
    out.setVersion(QDataStream::Qt_5_15);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << kMagic << kVersion << quint32(ink.strokes.size());
    for (const StrokePaths::Stroke &stroke : ink.strokes) {
        const QPainterPath &path = stroke.path;
        out << quint32(stroke.pen.color().rgba()) << double(stroke.pen.widthF()) << quint32(path.elementCount());
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            out << quint8(e.type) << double(e.x) << double(e.y);
        }
    }
    return bytes;
}

bool decode(const QByteArray &bytes, StrokePaths *ink)
{
    ink->strokes.clear();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    quint32 magic = 0, count = 0;
    quint16 version = 0;
    in >> magic >> version >> count;
    const auto bytesLeft = [&in, &bytes] { return qint64(bytes.size()) - in.device()->pos(); };
    // Each stroke takes at least its 16 header bytes, so 10 strokes need 160. This also bounds the
    // reserve() below.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || count > kMostStrokes
        || qint64(count) * kStrokeHeaderBytes > bytesLeft())
        return false;
    StrokePaths read;
    read.strokes.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        quint32 rgba = 0;
        double width = 0;
        in >> rgba >> width;
        if (in.status() != QDataStream::Ok || !std::isfinite(width) || width < 0 || width > kFarthest)
            return false;
        StrokePaths::Stroke stroke;
        stroke.pen = QPen(QColor::fromRgba(rgba), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (!readPath(in, bytesLeft(), &stroke.path))
            return false;
        read.strokes.append(stroke);
    }
    // Bytes left over after the last stroke mean the counts and the contents disagree, so the file
    // is refused.
    if (!in.atEnd())
        return false;
    *ink = std::move(read);
    return true;
}
} // namespace InkFile
