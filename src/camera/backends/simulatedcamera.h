#pragma once
// One line of the simulated camera file: a camera that this machine does not have,
// with the answers the real camera would give to the watcher, the frame-size
// enumeration and the capture.
#include <QList>
#include <QSize>
#include <QString>

#include "camera/backends/simulateddesk.h"

struct SimulatedCamera
{
    enum class Behaviour {
        Ok,        // opens and delivers frames
        FailOpen,  // the capture cannot open it
        NoFormats, // the pixel-format query fails
        DropAfter, // delivers dropAfterFrames frames, then every read fails
        Mjpeg,     // delivers JPEG frames, as MJPEG cameras do
        // MJPEG frames with stray bytes before the end marker: decodable, with a
        // warning from the decoder, as many USB cameras send every frame.
        JpegWarnings,
        CorruptEvery, // MJPEG, every corruptEvery-th frame undecodable
        HangAfter,    // hangAfterFrames frames, then a read blocks until the camera leaves the file
        Desk,      // the page lies in perspective on a desk (SimulatedDesk)
    };

    bool sendsJpeg() const
    {
        return behaviour == Behaviour::Mjpeg || behaviour == Behaviour::JpegWarnings
            || behaviour == Behaviour::CorruptEvery;
    }
    // The same camera on the same node: a camera swapped for another is not.
    bool sameCameraAs(const SimulatedCamera &other) const
    {
        return deviceName == other.deviceName && description == other.description && usbId == other.usbId;
    }

    QString deviceName;
    QString description;
    QString usbId;
    QList<QSize> frameSizes; // in the order the driver reports them, repeats kept
    Behaviour behaviour = Behaviour::Ok;
    int dropAfterFrames = 0;
    int corruptEvery = 0;
    int hangAfterFrames = 0;
    SimulatedDesk::Motion deskMotion = SimulatedDesk::Motion::Still;
};
