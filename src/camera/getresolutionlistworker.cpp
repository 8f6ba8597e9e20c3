/*
 * Opens the named camera, asks for its first pixel format and walks that format's frame sizes,
 * gathering them as texts before the device is closed again. startWorker() is the whole run: the
 * enumeration works on the device opened there, and the finish signal follows only when the format
 * query succeeded. The device name has to be set before the run, and the list is read after it.
 */
#include "camera/getresolutionlistworker.h"

#include "camera/camerathreads.h"

#include "app/logging.h"

GetResolutionListWorker::GetResolutionListWorker(QObject *parent)
    : QObject(parent)
    , m_deviceFactory(&V4l2Device::createForDevice)
{
}

GetResolutionListWorker::~GetResolutionListWorker() = default;

void GetResolutionListWorker::setDeviceName(const QString &name)
{
    m_deviceName = name;
}

QVector<QString> GetResolutionListWorker::getResolutionList() const
{
    return m_resolutionList;
}

void GetResolutionListWorker::setDeviceFactory(V4l2Device::Factory factory)
{
    m_deviceFactory = factory ? std::move(factory) : V4l2Device::Factory(&V4l2Device::createForDevice);
}

void GetResolutionListWorker::startWorker()
{
    if (m_deviceName.isEmpty())
        return;
    m_device = m_deviceFactory(m_deviceName);
    if (!m_device || !m_device->open(m_deviceName)) {
        qCDebug(lcCamera) << "resolution list: cannot open" << m_deviceName;
        m_device.reset();
        return;
    }
    const int result = V4L2_GetResolutionList();
    CameraThreads::parkIfLeftBehind();
    // The device is already let go when listeners hear of the list.
    m_device->close();
    m_device.reset();
    if (result != -1)
        emit getResolutionListFinished();
}

int GetResolutionListWorker::V4L2_GetResolutionList()
{
    m_resolutionList.clear();
    // Recorded before the format query, so a failure there leaves an empty list under this
    // device's name.
    m_listedDeviceName = m_deviceName;
    if (!m_device)
        return -1;
    fmtdesc = v4l2_fmtdesc{};
    fmtdesc.index = 0;
    fmtdesc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (m_device->enumFormat(fmtdesc) == -1)
        return -1;

    // Only the first pixel format is examined.
    frmsizeenum = v4l2_frmsizeenum{};
    frmsizeenum.pixel_format = fmtdesc.pixelformat;
    // A driver that never reports the end must not hold the thread forever.
    for (unsigned index = 0; index < maxFrameSizeQueries; ++index) {
        frmsizeenum.index = index;
        // Running out of sizes is the normal end; a refusal at index 0 also counts as success,
        // with an empty list.
        if (m_device->enumFrameSizes(frmsizeenum) == -1)
            return 0;
        const QString size = QStringLiteral("%1x%2").arg(frmsizeenum.discrete.width).arg(frmsizeenum.discrete.height);
        if (!m_resolutionList.contains(size))
            m_resolutionList.append(size);
    }
    return 0;
}
