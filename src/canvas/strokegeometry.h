#pragma once
// Widget-free arithmetic of a pen stroke: the smoothed segments, the joining and
// flattening of paths, and the tapered tip cut into pieces of falling width.
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

namespace StrokeGeometry {

// Longest run of strokes collected into one body item, in scene units.
constexpr double kBodyMaxLength = 800.0;
// Newest segments kept out of the body and redrawn as the tapered tip.
constexpr int kTailSegments = 8;
// Width lost by each piece of the tip.
constexpr double kTaperStep = 0.4;

// a followed by straight lines to every element of b after its first one.
QPainterPath mergePath(const QPainterPath &a, const QPainterPath &b);
// The curve flattened to a polyline (empty with fewer than 2 polygon points).
QPainterPath cubToLine(const QPainterPath &c);
// Closed fill polygon of a path with its closing point dropped.
QPolygonF openFillPolygon(const QPainterPath &path);

// The segment added by the newest of the points (points.size() >= 2):
// a line to the first midpoint, or a flattened quadratic curve from the end of
// the previous segment through the second newest point to the newest midpoint.
QPainterPath newestSegment(const QList<QPointF> &points, const QPainterPath &previousSegment);

// Width of the stroke in progress for a pen size and scale factor.
int strokeWidth(int penSize, double scaling);
// Width at the pointed end of the tip.
int taperThreshold(double scaling);
// Number of tip pieces of full length for a stroke width.
double taperPieceCount(int width, int threshold);
// Width of tip piece j (from 0).
int taperPieceWidth(int width, int pieceIndex);

// Cuts the tip polyline into pieces of the given length. Each piece is a path of
// separate line sub-paths; the last piece may be shorter.
QList<QPainterPath> cutIntoPieces(QPolygonF tailPoints, double pieceLength);

// The tip pieces of a tail path for a stroke width and scale factor.
QList<QPainterPath> taperPieces(const QPainterPath &tail, int width, double scaling);

} // namespace StrokeGeometry
