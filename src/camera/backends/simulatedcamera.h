#pragma once
// One line of the simulated camera file: a camera that this machine does not have,
// with the answers the real camera would give to the watcher, the frame-size
// enumeration and the capture.
#include <QList>
#include <QSize>
#include <QString>

struct SimulatedCamera
{
    enum class Behaviour {
        Ok,        // opens and delivers frames
        FailOpen,  // the capture cannot open it
        NoFormats, // the pixel-format query fails
        DropAfter, // delivers dropAfterFrames frames, then every read fails
        Mjpeg,     // delivers JPEG frames, as MJPEG cameras do
    };

    QString deviceName;
    QString description;
    QString usbId;
    QList<QSize> frameSizes; // in the order the driver reports them, repeats kept
    Behaviour behaviour = Behaviour::Ok;
    int dropAfterFrames = 0;
};
