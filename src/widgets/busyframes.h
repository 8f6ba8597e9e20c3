#pragma once
// Frame sequences of the two busy animations.
#include <QString>

namespace BusyFrames {

// The recognition box: ":/images/loading/1.png" to "121.png".
constexpr int kCardFrameCount = 121;
QString cardFramePath(int frame);
int nextCardFrame(int frame);

// The gallery cover: frames 0 to 49. The number is appended to the fixed start
// "loading_000" without padding, so frame 12 is "loading_00012.png".
constexpr int kCoverFrameCount = 50;
QString coverFramePath(int frame);

constexpr int kFrameIntervalMs = 50;

} // namespace BusyFrames
