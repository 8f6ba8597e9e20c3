#pragma once
// The controls of the simulated cameras, as their driver would keep them: one set
// of values per device node, shared by everything that opens that node (the
// control device and the capture), guarded by a mutex. A fresh capture open
// powers the camera up with its defaults, as a camera plugged in again would.
//
// Offered: brightness, contrast, automatic white balance with a colour
// temperature, automatic exposure (manual or aperture priority) with an absolute
// exposure, automatic focus with an absolute focus, and the power-line frequency.
// A manual value is refused with EBUSY while its automatic companion is on; a
// value outside the range with ERANGE; an unknown control with EINVAL.
#include "camera/cameracontrol.h"

#include <QString>

namespace cv {
class Mat;
}

namespace SimulatedControls {

// The picture-relevant values of one camera.
struct Values
{
    int brightness = 0;
    int contrast = 50;
    bool autoWhiteBalance = true;
    int temperature = 4600;
    bool autoExposure = true;
    int exposure = 250;
    bool autoFocus = true;
    int focus = 0;

    bool neutral() const;
};

// Where the manual focus brings the page into focus.
constexpr int kSharpFocus = 120;

// The table with the values of the given camera filled in.
CameraControlList controls(const QString &deviceName);
// 0, or the errno of a refusal.
int set(const QString &deviceName, quint32 id, qint32 value);
// 0 and the value, or EINVAL.
int get(const QString &deviceName, quint32 id, qint32 *value);
Values values(const QString &deviceName);
void powerOn(const QString &deviceName);

// Turns the page as the camera would see it with these values. Returns the frame
// itself when the values change nothing, else `work` (reused between calls).
cv::Mat apply(const cv::Mat &frame, const Values &values, cv::Mat &work);

} // namespace SimulatedControls
