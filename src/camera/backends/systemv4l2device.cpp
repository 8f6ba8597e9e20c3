/*
 * Turns each V4L2 request into one ioctl on the descriptor that open() obtains, and hands back its
 * result: -1 means failure, with the reason in errno.
 */
#include "camera/backends/systemv4l2device.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
int ioctlRetryingOnSignal(int fd, unsigned long request, void *argument)
{
    // Callers read errno after -1, so a request on a closed device has to leave a reason there
    // too.
    if (fd == -1) {
        errno = EBADF;
        return -1;
    }
    int result;
    // A signal can interrupt the ioctl, which is then repeated rather than reported as a refusal.
    do {
        result = ::ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}
} // namespace

SystemV4l2Device::~SystemV4l2Device()
{
    close();
}

bool SystemV4l2Device::open(const QString &deviceName)
{
    close();
    fd = ::open(QFile::encodeName(deviceName).constData(), O_RDWR | O_CLOEXEC);
    return fd != -1;
}

void SystemV4l2Device::close()
{
    if (fd != -1) {
        ::close(fd);
        // Back to -1 so that a second close(), such as the destructor's, cannot close a number the
        // process has since reused.
        fd = -1;
    }
}

int SystemV4l2Device::enumFormat(v4l2_fmtdesc &fmtdesc)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_ENUM_FMT, &fmtdesc);
}

int SystemV4l2Device::enumFrameSizes(v4l2_frmsizeenum &frmsizeenum)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_ENUM_FRAMESIZES, &frmsizeenum);
}

int SystemV4l2Device::queryControl(v4l2_queryctrl &queryctrl)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_QUERYCTRL, &queryctrl);
}

int SystemV4l2Device::queryMenu(v4l2_querymenu &querymenu)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_QUERYMENU, &querymenu);
}

int SystemV4l2Device::getControl(v4l2_control &control)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_G_CTRL, &control);
}

int SystemV4l2Device::setControl(v4l2_control &control)
{
    return ioctlRetryingOnSignal(fd, VIDIOC_S_CTRL, &control);
}
