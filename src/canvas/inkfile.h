#pragma once
// A picture's ink as a file of its own, kept beside the picture in the session
// folder so that the notes come back with their photo after a crash. The strokes are
// in the picture's own terms (units of its width, from its top-left corner,
// unturned), so nothing about how the picture was shown is in the file.
//
// Layout (QDataStream, big-endian, doubles as 64-bit IEEE):
//   quint32 magic "ZINK" (0x5A494E4B), quint16 version (1), quint32 stroke count,
//   then for each stroke, the bottom one first:
//     quint32 pen colour (#AARRGGBB), double pen width,
//     quint32 element count, then for each element of the path:
//       quint8 kind (0 move to, 1 line to, 2 curve to, 3 curve data), double x, double y.
// A curve to is followed by its two curve data elements; a path starts with a move
// to. Pens are round-capped and round-joined, as every stroke is drawn.
//
// The file may come from anywhere (the cache is writable by the user's other
// programs): reading checks every count against the bytes there are and refuses
// anything a stroke cannot be.
#include "canvas/strokepaths.h"

#include <QByteArray>

namespace InkFile {
// More is refused: a page has hundreds of strokes, not millions.
constexpr quint32 kMostStrokes = 200000;
constexpr quint32 kMostElements = 1000000;
// Coordinates are in picture widths: a stroke lies on or near the picture.
constexpr double kFarthest = 1000.0;

QByteArray encode(const StrokePaths &ink);
// False (and ink left empty) for anything that is not a whole, sound ink file.
bool decode(const QByteArray &bytes, StrokePaths *ink);
} // namespace InkFile
