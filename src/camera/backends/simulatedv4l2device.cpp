/*
 * Answers V4L2 format, size and control queries from a camera description, with no device node
 * behind it. Calls follow the ioctl convention: 0 on success, -1 with the reason in errno.
 * Enumerations end with EINVAL, and nothing succeeds before open() has accepted the device name.
 * Control values live in SimulatedControls under that name, where the simulated frame source reads
 * them too, so a value set here can change the picture.
 */
#include "camera/backends/simulatedv4l2device.h"

#include "camera/backends/simulatedcontrols.h"

#include <cerrno>
#include <cstring>

SimulatedV4l2Device::SimulatedV4l2Device(const SimulatedCamera &camera)
    : m_camera(camera)
{
}

bool SimulatedV4l2Device::open(const QString &deviceName)
{
    // Opening with another name also closes a device that was open.
    m_open = deviceName == m_camera.deviceName;
    return m_open;
}

void SimulatedV4l2Device::close()
{
    m_open = false;
}

int SimulatedV4l2Device::enumFormat(v4l2_fmtdesc &fmtdesc)
{
    // There is one format, at index 0, so asking for index 1 ends the enumeration.
    if (!m_open || m_camera.behaviour == SimulatedCamera::Behaviour::NoFormats || fmtdesc.index != 0
        || fmtdesc.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        errno = EINVAL;
        return -1;
    }
    fmtdesc.flags = V4L2_FMT_FLAG_COMPRESSED;
    fmtdesc.pixelformat = V4L2_PIX_FMT_MJPEG;
    std::strncpy(reinterpret_cast<char *>(fmtdesc.description), "Motion-JPEG", sizeof(fmtdesc.description) - 1);
    return 0;
}

int SimulatedV4l2Device::enumFrameSizes(v4l2_frmsizeenum &frmsizeenum)
{
    // With three sizes, indexes 0 to 2 succeed and 3 ends the list; a camera without sizes fails
    // at once.
    if (!m_open || frmsizeenum.pixel_format != V4L2_PIX_FMT_MJPEG
        || frmsizeenum.index >= unsigned(m_camera.frameSizes.size())) {
        errno = EINVAL;
        return -1;
    }
    const QSize size = m_camera.frameSizes.at(int(frmsizeenum.index));
    frmsizeenum.type = V4L2_FRMSIZE_TYPE_DISCRETE;
    frmsizeenum.discrete.width = unsigned(size.width());
    frmsizeenum.discrete.height = unsigned(size.height());
    return 0;
}

namespace {
int fail(int error)
{
    errno = error;
    return -1;
}

__u32 v4l2Type(CameraControl::Kind kind)
{
    switch (kind) {
    case CameraControl::Kind::Boolean:
        return V4L2_CTRL_TYPE_BOOLEAN;
    case CameraControl::Kind::Menu:
        return V4L2_CTRL_TYPE_MENU;
    default:
        return V4L2_CTRL_TYPE_INTEGER;
    }
}
} // namespace

int SimulatedV4l2Device::queryControl(v4l2_queryctrl &queryctrl)
{
    if (!m_open)
        return fail(EBADF);
    const bool next = queryctrl.id & V4L2_CTRL_FLAG_NEXT_CTRL;
    const quint32 id = queryctrl.id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
    for (const CameraControl &c : SimulatedControls::controls(m_camera.deviceName)) {
        // With the next flag, the first control above the given id wins, so a full walk needs the
        // list in ascending id order. For ids 10 and 20, asking from 0 gives 10, from 10 gives 20,
        // and from 20 EINVAL.
        if (next ? c.id <= id : c.id != id)
            continue;
        // The request's id was saved above, as this wipes it along with its flags. The zeroed name
        // also keeps its last byte as terminator after the bounded copy.
        queryctrl = v4l2_queryctrl{};
        queryctrl.id = c.id;
        queryctrl.type = v4l2Type(c.kind);
        std::strncpy(reinterpret_cast<char *>(queryctrl.name), c.name.toLatin1().constData(),
                     sizeof(queryctrl.name) - 1);
        queryctrl.minimum = c.minimum;
        queryctrl.maximum = c.maximum;
        queryctrl.step = c.step;
        queryctrl.default_value = c.defaultValue;
        queryctrl.flags = c.inactive ? V4L2_CTRL_FLAG_INACTIVE : 0;
        return 0;
    }
    return fail(EINVAL);
}

int SimulatedV4l2Device::queryMenu(v4l2_querymenu &querymenu)
{
    if (!m_open)
        return fail(EBADF);
    for (const CameraControl &c : SimulatedControls::controls(m_camera.deviceName)) {
        if (c.id != querymenu.id)
            continue;
        for (const CameraControl::MenuEntry &e : c.menu) {
            // Entries match by their own index, not their position, so a menu may have gaps; a gap
            // gives EINVAL without meaning the end.
            if (quint32(e.index) == querymenu.index) {
                std::memset(querymenu.name, 0, sizeof(querymenu.name));
                std::strncpy(reinterpret_cast<char *>(querymenu.name), e.name.toLatin1().constData(),
                             sizeof(querymenu.name) - 1);
                return 0;
            }
        }
    }
    return fail(EINVAL);
}

int SimulatedV4l2Device::getControl(v4l2_control &control)
{
    if (!m_open)
        return fail(EBADF);
    // Read into a local first, so a failed call leaves the caller's value alone.
    qint32 value = 0;
    if (const int error = SimulatedControls::get(m_camera.deviceName, control.id, &value))
        return fail(error);
    control.value = value;
    return 0;
}

int SimulatedV4l2Device::setControl(v4l2_control &control)
{
    if (!m_open)
        return fail(EBADF);
    // A nonzero result is itself the errno value to report.
    if (const int error = SimulatedControls::set(m_camera.deviceName, control.id, control.value))
        return fail(error);
    return 0;
}
