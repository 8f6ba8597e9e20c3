#pragma once
// Quarter turns of the live camera picture and of gallery pictures and panes.
// The camera's rotation stays strictly between -360 and 360; picture angles may
// reach -360 and 360 (the gallery records them like that).
class RotationRules
{
public:
    static int cameraLeft(int rotation) { return rotation - 90 <= -360 ? rotation + 270 : rotation - 90; }
    static int cameraRight(int rotation) { return rotation + 90 >= 360 ? rotation - 270 : rotation + 90; }
    static int pictureLeft(int angle) { return angle - 90 < -360 ? angle + 270 : angle - 90; }
    static int pictureRight(int angle) { return angle + 90 > 360 ? angle - 270 : angle + 90; }
};
