/*
 * Plays a V4L2 driver from a camera description. It offers one format, Motion-JPEG, and the listed
 * frame sizes under it. Both queries fail until open() has been given the camera's own name.
 */
#include "camera/simulatedv4l2device.h"

#include <cerrno>
#include <cstring>

SimulatedV4l2Device::SimulatedV4l2Device(const SimulatedCamera &camera)
    : m_camera(camera)
{
}

bool SimulatedV4l2Device::open(const QString &deviceName)
{
    // Opening with another name also closes a device that was open before.
    m_open = deviceName == m_camera.deviceName;
    return m_open;
}

void SimulatedV4l2Device::close()
{
    m_open = false;
}

int SimulatedV4l2Device::enumFormat(v4l2_fmtdesc &fmtdesc)
{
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
    // EINVAL past the end is how V4L2 ends an enumeration: with two sizes, indexes 0 and 1 succeed
    // and 2 stops the caller's loop.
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
