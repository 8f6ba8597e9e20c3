#pragma once
// Process-wide run-time state shared by the window parts. Read and written on the
// GUI thread only; worker threads report through signals instead.
#include <QColor>
#include <QList>

extern double e_ZoomFactor;      // scale change per zoom step of a comparison pane
extern int e_MaxZoomOutNum;      // lowest zoom step of a comparison pane
extern int e_MaxZoomInNum;       // highest zoom step of a comparison pane
extern bool e_Checkable;         // one more picture may be ticked for comparison
extern QColor e_PenColor;        // colour of new strokes
extern int e_PenSize;            // width of new strokes, one of e_penSizeList
extern QList<int> e_penSizeList; // the pen widths offered, in order
extern bool e_EmbeddedToWhiteBoard; // running as the whiteboard host's plug-in
extern bool e_FreezeFrame;       // live picture frozen: new frames are dropped
extern int e_defaultAngle;       // mounting rotation of the current camera
extern int e_rotation;           // user's rotation of the live picture, degrees
