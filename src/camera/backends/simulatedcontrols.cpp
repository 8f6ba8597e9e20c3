/*
 * Stands in for the control layer of a V4L2 driver. A constant table gives the range, step and
 * default of each control, and a mutex-guarded store holds just the values that were set, per
 * device node. set checks and rounds a value into the store; controls, get and values read it
 * back, falling back on the table's default. apply works on a Values snapshot and a frame without
 * touching the store, so it needs no lock.
 */
#include "camera/backends/simulatedcontrols.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

struct Definition
{
    quint32 id;
    CameraControl::Kind kind;
    const char *name;
    qint32 minimum;
    qint32 maximum;
    qint32 step;
    qint32 defaultValue;
    // Filled only for the Menu kind; set accepts just the indices listed here.
    QVector<CameraControl::MenuEntry> menu;
};

// In the order of their ids, as VIDIOC_QUERYCTRL with V4L2_CTRL_FLAG_NEXT_CTRL
// walks them.
const QVector<Definition> &definitions()
{
    using K = CameraControl::Kind;
    static const QVector<Definition> table = {
        {V4L2_CID_BRIGHTNESS, K::Integer, "Brightness", -64, 64, 1, 0, {}},
        {V4L2_CID_CONTRAST, K::Integer, "Contrast", 0, 100, 1, 50, {}},
        {V4L2_CID_AUTO_WHITE_BALANCE, K::Boolean, "White Balance, Automatic", 0, 1, 1, 1, {}},
        {V4L2_CID_POWER_LINE_FREQUENCY, K::Menu, "Power Line Frequency", 0, 2, 1, 1,
         {{0, QStringLiteral("Disabled")}, {1, QStringLiteral("50 Hz")}, {2, QStringLiteral("60 Hz")}}},
        {V4L2_CID_WHITE_BALANCE_TEMPERATURE, K::Integer, "White Balance Temperature", 2800, 6500, 10, 4600, {}},
        // Menu indices 0 and 2 are skipped, as on many UVC cameras.
        {V4L2_CID_EXPOSURE_AUTO, K::Menu, "Auto Exposure", 0, 3, 1, V4L2_EXPOSURE_APERTURE_PRIORITY,
         {{V4L2_EXPOSURE_MANUAL, QStringLiteral("Manual Mode")},
          {V4L2_EXPOSURE_APERTURE_PRIORITY, QStringLiteral("Aperture Priority Mode")}}},
        {V4L2_CID_EXPOSURE_ABSOLUTE, K::Integer, "Exposure Time, Absolute", 3, 2047, 1, 250, {}},
        {V4L2_CID_FOCUS_ABSOLUTE, K::Integer, "Focus, Absolute", 0, 250, 5, 0, {}},
        {V4L2_CID_FOCUS_AUTO, K::Boolean, "Focus, Automatic Continuous", 0, 1, 1, 1, {}},
    };
    return table;
}

// The pointer leads into the static table, so it stays valid after the call and needs no lock.
const Definition *definition(quint32 id)
{
    for (const Definition &d : definitions()) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

// Not recursive: a function that holds it must not call another that locks it. This is why
// controls uses valueLocked and not get.
QMutex storeMutex;
QHash<QString, QHash<quint32, qint32>> store; // changed values per device node

qint32 valueLocked(const QString &deviceName, const Definition &d)
{
    // value() does not insert, so reading a node nobody has changed adds nothing to the store. The
    // caller must hold storeMutex.
    return store.value(deviceName).value(d.id, d.defaultValue);
}

// The automatic control that must be off before this manual one may be set.
bool blockedByAutomatic(const QString &deviceName, quint32 id)
{
    const auto on = [&](quint32 autoId) {
        const Definition *d = definition(autoId);
        // Automatic exposure is a menu whose "off" is V4L2_EXPOSURE_MANUAL, while the other two
        // are booleans with 0 as "off". The pointer is not checked, so an id added to the switch
        // below needs a row in the table.
        return valueLocked(deviceName, *d) != (autoId == V4L2_CID_EXPOSURE_AUTO ? V4L2_EXPOSURE_MANUAL : 0);
    };
    switch (id) {
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        return on(V4L2_CID_AUTO_WHITE_BALANCE);
    case V4L2_CID_EXPOSURE_ABSOLUTE:
        return on(V4L2_CID_EXPOSURE_AUTO);
    case V4L2_CID_FOCUS_ABSOLUTE:
        return on(V4L2_CID_FOCUS_AUTO);
    default:
        return false;
    }
}

bool isMenuEntry(const Definition &d, qint32 value)
{
    return std::any_of(d.menu.begin(), d.menu.end(), [value](const auto &e) { return e.index == value; });
}

} // namespace

bool SimulatedControls::Values::neutral() const
{
    // Temperature, exposure and focus are left out because apply ignores each of them while its
    // automatic companion is on.
    return brightness == 0 && contrast == 50 && autoWhiteBalance && autoExposure && autoFocus;
}

CameraControlList SimulatedControls::controls(const QString &deviceName)
{
    QMutexLocker locker(&storeMutex);
    CameraControlList list;
    for (const Definition &d : definitions()) {
        CameraControl c;
        c.id = d.id;
        c.kind = d.kind;
        c.name = QString::fromLatin1(d.name);
        c.minimum = d.minimum;
        c.maximum = d.maximum;
        c.step = d.step;
        c.defaultValue = d.defaultValue;
        c.value = valueLocked(deviceName, d);
        c.inactive = blockedByAutomatic(deviceName, d.id);
        c.menu = d.menu;
        list.append(c);
    }
    return list;
}

int SimulatedControls::set(const QString &deviceName, quint32 id, qint32 value)
{
    const Definition *d = definition(id);
    if (!d)
        return EINVAL;
    if (value < d->minimum || value > d->maximum)
        return ERANGE;
    // The range alone is not enough: for Auto Exposure 0 and 2 lie within 0 to 3 but are no
    // entries of its menu.
    if (d->kind == CameraControl::Kind::Menu && !isMenuEntry(*d, value))
        return EINVAL;
    QMutexLocker locker(&storeMutex);
    // Checked under the same lock as the write, so that no other thread can switch the automatic
    // on in between.
    if (blockedByAutomatic(deviceName, id))
        return EBUSY;
    // The driver rounds to its step, as the V4L2 control framework does.
    const qint32 stepped = d->minimum + (value - d->minimum + d->step / 2) / d->step * d->step;
    // Focus has minimum 0 and step 5: 12 gives (12 + 2) / 5 * 5 = 10, and 13 gives 15. The minimum
    // taken here keeps a value rounded up from passing the end of the range.
    store[deviceName][id] = std::min(stepped, d->maximum);
    return 0;
}

int SimulatedControls::get(const QString &deviceName, quint32 id, qint32 *value)
{
    const Definition *d = definition(id);
    if (!d)
        return EINVAL;
    QMutexLocker locker(&storeMutex);
    *value = valueLocked(deviceName, *d);
    return 0;
}

SimulatedControls::Values SimulatedControls::values(const QString &deviceName)
{
    QMutexLocker locker(&storeMutex);
    // One lock spans all the reads, so the values belong to the same moment. Ids asked for here
    // must be in the table, as the result is dereferenced unchecked.
    const auto of = [&](quint32 id) { return valueLocked(deviceName, *definition(id)); };
    Values v;
    v.brightness = of(V4L2_CID_BRIGHTNESS);
    v.contrast = of(V4L2_CID_CONTRAST);
    v.autoWhiteBalance = of(V4L2_CID_AUTO_WHITE_BALANCE) != 0;
    v.temperature = of(V4L2_CID_WHITE_BALANCE_TEMPERATURE);
    v.autoExposure = of(V4L2_CID_EXPOSURE_AUTO) != V4L2_EXPOSURE_MANUAL;
    v.exposure = of(V4L2_CID_EXPOSURE_ABSOLUTE);
    v.autoFocus = of(V4L2_CID_FOCUS_AUTO) != 0;
    v.focus = of(V4L2_CID_FOCUS_ABSOLUTE);
    return v;
}

void SimulatedControls::powerOn(const QString &deviceName)
{
    QMutexLocker locker(&storeMutex);
    // Dropping the entry is enough, since a missing value reads as its default.
    store.remove(deviceName);
}

cv::Mat SimulatedControls::apply(const cv::Mat &frame, const Values &v, cv::Mat &work)
{
    // The table below has three 8-bit channels, so a frame of another type passes through
    // unchanged. The returned Mat shares its pixels with the caller's frame.
    if (v.neutral() || frame.type() != CV_8UC3)
        return frame;
    // One table per channel (BGR) folds exposure, contrast, brightness and white
    // balance into a single pass over the pixels.
    const double gain = v.autoExposure ? 1.0 : v.exposure / 250.0;
    // 50 is a factor of 1 and 100 doubles the distance from mid grey; 0 flattens each level to 128
    // before brightness is added.
    const double contrast = v.contrast / 50.0;
    const double warmth = v.autoWhiteBalance ? 1.0 : v.temperature / 4600.0;
    // A higher temperature strengthens red and weakens blue: 6500 gives a warmth of about 1.41, so
    // blue is scaled by about 0.71. Green stays as it is.
    const double channelGain[3] = {1.0 / warmth, 1.0, warmth};
    cv::Mat table(1, 256, CV_8UC3);
    for (int x = 0; x < 256; ++x) {
        for (int c = 0; c < 3; ++c) {
            double level = x * gain * channelGain[c];
            level = (level - 128.0) * contrast + 128.0 + 2.0 * v.brightness;
            // Level 100 with exposure 500, contrast 50, brightness 10 and automatic white balance
            // becomes 200, then 220. The cast clamps to 0 to 255, where a plain one could wrap
            // round.
            table.at<cv::Vec3b>(0, x)[c] = cv::saturate_cast<uchar>(level);
        }
    }
    if (work.u && work.u->refcount > 1)
        work = cv::Mat(); // someone still holds the last frame: never write under it
    cv::LUT(frame, table, work);
    if (!v.autoFocus) {
        // The division gives a sharp zone around 120: 115 and 125 yield 1, meaning no blur, while
        // 110 yields 3 and 0 yields 31. The size is odd by construction, which keeps the blur
        // centred on its pixel.
        const int blur = 1 + 2 * (std::abs(v.focus - kSharpFocus) / 8);
        if (blur > 1)
            cv::blur(work, work, cv::Size(blur, blur));
    }
    return work;
}
