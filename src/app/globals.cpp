/*
 * Defines the shared interface variables with their start values; zoom steps run from -5 to 22.
 */
#include "app/globals.h"

double e_ZoomFactor = 0.06;
int e_MaxZoomOutNum = -5;
int e_MaxZoomInNum = 22;
bool e_Checkable = true;
QColor e_PenColor;
int e_PenSize = 0;
QList<int> e_penSizeList = {4, 8, 12, 16};
bool e_EmbeddedToWhiteBoard = false;
bool e_FreezeFrame = false;
int e_defaultAngle = 0;
int e_rotation = 0;
