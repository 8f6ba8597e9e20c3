/*
 * Applies control values to a camera and reports what it then holds. open() sets the remembered
 * values and lists the controls; after that, service() takes the queued requests, sets each one,
 * reads it back and lists everything again. The mutex guards the remembered values and the queue,
 * while device calls are made outside it, so a slow camera does not hold up requestValue().
 */
#include "camera/cameracontrolsession.h"

#include "app/logging.h"

#include <QMutexLocker>

#include <cstring>

namespace {
// The driver's text sits in a fixed array that need not end in a NUL, so the array size bounds the
// length.
QString fixedText(const __u8 *text, std::size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(text), int(strnlen(reinterpret_cast<const char *>(text), size)));
}

// Returns false and leaves *out untouched for a type other than integer, boolean or menu, or when
// the current value cannot be read; listControls() then leaves the control out.
bool readOne(V4l2Device &device, const v4l2_queryctrl &query, CameraControl *out)
{
    CameraControl c;
    c.id = query.id;
    c.name = fixedText(query.name, sizeof(query.name));
    c.minimum = query.minimum;
    c.maximum = query.maximum;
    c.step = std::max<qint32>(1, query.step);
    c.defaultValue = query.default_value;
    // A grabbed control is temporarily locked by the driver and is reported like an inactive one.
    c.inactive = query.flags & (V4L2_CTRL_FLAG_INACTIVE | V4L2_CTRL_FLAG_GRABBED);
    switch (query.type) {
    case V4L2_CTRL_TYPE_INTEGER:
        c.kind = CameraControl::Kind::Integer;
        break;
    case V4L2_CTRL_TYPE_BOOLEAN:
        c.kind = CameraControl::Kind::Boolean;
        break;
    case V4L2_CTRL_TYPE_MENU:
        c.kind = CameraControl::Kind::Menu;
        // Menus may have gaps: with a range of 0 to 3 and index 2 refused, the entries are 0, 1
        // and 3, so each keeps its own index. The limit of 64 bounds the queries when the reported
        // maximum is huge.
        for (qint32 i = std::max(0, query.minimum); i <= query.maximum && i < 64; ++i) {
            v4l2_querymenu menu{};
            menu.id = query.id;
            menu.index = quint32(i);
            if (device.queryMenu(menu) == 0)
                c.menu.append({i, fixedText(menu.name, sizeof(menu.name))});
        }
        break;
    default:
        return false;
    }
    v4l2_control control{};
    control.id = query.id;
    if (device.getControl(control) != 0)
        return false;
    c.value = control.value;
    *out = c;
    return true;
}
} // namespace

const QVector<quint32> &CameraControlSession::offeredIds()
{
    static const QVector<quint32> ids = {
        V4L2_CID_BRIGHTNESS,     V4L2_CID_CONTRAST,          V4L2_CID_SATURATION,
        V4L2_CID_SHARPNESS,      V4L2_CID_AUTO_WHITE_BALANCE, V4L2_CID_WHITE_BALANCE_TEMPERATURE,
        V4L2_CID_EXPOSURE_AUTO,  V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_FOCUS_AUTO,
        V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_POWER_LINE_FREQUENCY,
    };
    return ids;
}

CameraControlSession::CameraControlSession(QObject *parent)
    : QObject(parent)
    , m_factory(&V4l2Device::createForDevice)
{
    qRegisterMetaType<CameraControlList>("CameraControlList");
}

CameraControlSession::~CameraControlSession() = default;

void CameraControlSession::setDeviceFactory(V4l2Device::Factory factory)
{
    m_factory = factory ? std::move(factory) : V4l2Device::Factory(&V4l2Device::createForDevice);
}

void CameraControlSession::setInitialValues(const QMap<quint32, qint32> &values)
{
    QMutexLocker locker(&m_mutex);
    m_initial = values;
}

void CameraControlSession::requestValue(quint32 id, qint32 value)
{
    QMutexLocker locker(&m_mutex);
    // Replacing the value in place keeps the queue position: A=1, B=5, A=2 leaves A=2, B=5.
    for (auto &request : m_pending) {
        if (request.first == id) {
            request.second = value;
            return;
        }
    }
    m_pending.append({id, value});
}

CameraControlList CameraControlSession::listControls(V4l2Device &device)
{
    CameraControlList found;
    for (const quint32 id : offeredIds()) {
        v4l2_queryctrl query{};
        query.id = id;
        CameraControl control;
        if (device.queryControl(query) == 0 && !(query.flags & V4L2_CTRL_FLAG_DISABLED) && query.id == id
            && readOne(device, query, &control))
            found.append(control);
    }
    return found;
}

void CameraControlSession::open(const QString &deviceName)
{
    close();
    auto device = m_factory(deviceName);
    // On failure m_device stays null, so service() does nothing, and the empty list tells the
    // listeners there is nothing to show.
    if (!device || !device->open(deviceName)) {
        qCDebug(lcCamera) << "controls: cannot open" << deviceName;
        emit controlsListed({});
        return;
    }
    m_device = std::move(device);
    m_deviceName = deviceName;
    QMap<quint32, qint32> initial;
    {
        // The values are copied so that the lock is released before the camera is asked anything;
        // requests queued before this point are dropped.
        QMutexLocker locker(&m_mutex);
        initial = m_initial;
        m_pending.clear();
    }
    // Automatic switches first (lower ids within a class come first, but a
    // remembered manual focus must follow its automatic switch being off).
    const CameraControlList before = listControls(*m_device);
    for (const CameraControl &c : before) {
        // Exposure's automatic switch is a menu and the other two are booleans, so going by kind
        // puts all three ahead of the integer values.
        if (initial.contains(c.id) && (c.kind != CameraControl::Kind::Integer)) {
            qint32 actual = 0;
            applyOne(c.id, initial.value(c.id), &actual);
        }
    }
    for (const CameraControl &c : before) {
        if (initial.contains(c.id) && c.kind == CameraControl::Kind::Integer) {
            qint32 actual = 0;
            if (const int error = applyOne(c.id, initial.value(c.id), &actual))
                qCDebug(lcCamera) << "controls: remembered value refused" << c.name << error;
        }
    }
    // Listed afresh, because setting a switch can change other controls' values and inactive
    // flags.
    emit controlsListed(listControls(*m_device));
}

int CameraControlSession::applyOne(quint32 id, qint32 value, qint32 *actual)
{
    v4l2_control control{};
    control.id = id;
    control.value = value;
    // errno is taken before the read-back can overwrite it; EIO stands in when it is 0, so a
    // failure never looks like success.
    const int error = m_device->setControl(control) == 0 ? 0 : (errno ? errno : EIO);
    // A camera may accept a value yet round it, so the value is read back; if that fails, the
    // requested one is assumed.
    v4l2_control now{};
    now.id = id;
    *actual = m_device->getControl(now) == 0 ? now.value : value;
    return error;
}

void CameraControlSession::service()
{
    if (!m_device)
        return;
    QVector<std::pair<quint32, qint32>> requests;
    {
        QMutexLocker locker(&m_mutex);
        // The swap empties the queue in one step; requests arriving while this batch is applied
        // wait for the next service().
        requests.swap(m_pending);
    }
    if (requests.isEmpty())
        return;
    for (const auto &[id, value] : requests) {
        qint32 actual = 0;
        const int error = applyOne(id, value, &actual);
        if (error)
            qCDebug(lcCamera) << "controls: camera refused" << Qt::hex << id << Qt::dec << value << "errno" << error;
        emit controlApplied(id, value, actual, error);
    }
    // An automatic switch makes its manual companion active or inactive.
    emit controlsListed(listControls(*m_device));
}

void CameraControlSession::close()
{
    if (m_device)
        m_device->close();
    m_device.reset();
    m_deviceName.clear();
    QMutexLocker locker(&m_mutex);
    m_pending.clear();
}
