/*
 * Maps frame numbers to resource paths; the card sequence starts at 1 and wraps from 121 back to
 * 1.
 */
#include "widgets/busyframes.h"

namespace BusyFrames {

QString cardFramePath(int frame)
{
    return QStringLiteral(":/images/loading/%1.png").arg(frame);
}

int nextCardFrame(int frame)
{
    return frame >= kCardFrameCount ? 1 : frame + 1;
}

QString coverFramePath(int frame)
{
    return QStringLiteral(":/images/loading_1/loading_000%1.png").arg(frame);
}

} // namespace BusyFrames
