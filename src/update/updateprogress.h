#pragma once
// Arithmetic of the download progress display, kept apart from the widgets.
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace UpdateProgress {

// A transfer that ended cleanly is whole when it brought every announced byte; one
// without an announced length (a chunked reply) is whole when the server ended it.
bool downloadComplete(qlonglong received, qlonglong announced, bool endedCleanly);
// "%1%" with the truncated percentage; empty when the total is not known (<= 0).
QString percentText(qlonglong received, qlonglong total);
// The bar's new filled width: it only grows, and never beyond the widget's width.
double nextFillWidth(double current, qlonglong received, qlonglong total, int width);
// The rounded outline of the bar with radius r and edge inset k.
QPainterPath barPath(const QRectF &rect, qreal r, qreal k);

} // namespace UpdateProgress
