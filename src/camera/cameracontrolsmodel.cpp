/*
 * Holds the panel's copy of the controls and reconciles it with the camera's answers. setValue()
 * changes the copy at once, notes the value in m_inFlight and emits valueRequested();
 * onControlApplied() later removes the note and takes over what the camera really holds.
 * setControls() replaces the copy with a new listing but keeps values still in flight. m_touched
 * marks the controls counted as changed, from which changedValues() picks those that differ from
 * their defaults.
 */
#include "camera/cameracontrolsmodel.h"

#include <linux/videodev2.h>

#include <algorithm>

CameraControlsModel::CameraControlsModel(QObject *parent)
    : QObject(parent)
{
}

QString CameraControlsModel::labelFor(quint32 id)
{
    switch (id) {
    case V4L2_CID_BRIGHTNESS:
        return tr("亮度");
    case V4L2_CID_CONTRAST:
        return tr("对比度");
    case V4L2_CID_SATURATION:
        return tr("饱和度");
    case V4L2_CID_SHARPNESS:
        return tr("锐度");
    case V4L2_CID_AUTO_WHITE_BALANCE:
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        return tr("白平衡");
    case V4L2_CID_EXPOSURE_AUTO:
    case V4L2_CID_EXPOSURE_ABSOLUTE:
        return tr("曝光");
    case V4L2_CID_FOCUS_AUTO:
    case V4L2_CID_FOCUS_ABSOLUTE:
        return tr("对焦");
    case V4L2_CID_POWER_LINE_FREQUENCY:
        return tr("防闪烁");
    default:
        return QString();
    }
}

quint32 CameraControlsModel::automaticFor(quint32 manualId)
{
    switch (manualId) {
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        return V4L2_CID_AUTO_WHITE_BALANCE;
    case V4L2_CID_EXPOSURE_ABSOLUTE:
        return V4L2_CID_EXPOSURE_AUTO;
    case V4L2_CID_FOCUS_ABSOLUTE:
        return V4L2_CID_FOCUS_AUTO;
    default:
        return 0;
    }
}

bool CameraControlsModel::isAutomaticSwitch(quint32 id)
{
    return id == V4L2_CID_AUTO_WHITE_BALANCE || id == V4L2_CID_EXPOSURE_AUTO || id == V4L2_CID_FOCUS_AUTO;
}

// Power line frequency gets the panel's own words; other menus, and indexes not known here, keep
// the driver's text.
QString CameraControlsModel::menuEntryLabel(quint32 id, qint32 index, const QString &driverName)
{
    if (id == V4L2_CID_POWER_LINE_FREQUENCY) {
        switch (index) {
        case V4L2_CID_POWER_LINE_FREQUENCY_DISABLED:
            return tr("关闭");
        case V4L2_CID_POWER_LINE_FREQUENCY_50HZ:
            return QStringLiteral("50 Hz");
        case V4L2_CID_POWER_LINE_FREQUENCY_60HZ:
            return QStringLiteral("60 Hz");
        case V4L2_CID_POWER_LINE_FREQUENCY_AUTO:
            return tr("自动");
        default:
            break;
        }
    }
    return driverName;
}

void CameraControlsModel::setControls(const CameraControlList &controls)
{
    CameraControlList next = controls;
    // A value the teacher is still moving wins over a listing made before it
    // reached the camera.
    for (CameraControl &c : next) {
        if (m_inFlight.contains(c.id))
            c.value = m_inFlight.value(c.id);
    }
    // The comparison leaves out names and looks only at the number of menu entries. An equal
    // listing emits nothing, so one that follows a plain value change need not disturb the panel.
    if (next == m_controls)
        return;
    m_controls = next;
    emit controlsChanged();
}

void CameraControlsModel::clear()
{
    // The remembered ids stay: they belong to the camera, which may open again
    // (a new frame size), and the window sets them anew for another camera.
    m_inFlight.clear();
    if (m_controls.isEmpty())
        return;
    m_controls.clear();
    emit controlsChanged();
}

// The pointer leads into m_controls, so it must not be kept across setControls() or clear().
const CameraControl *CameraControlsModel::control(quint32 id) const
{
    for (const CameraControl &c : m_controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

CameraControl *CameraControlsModel::find(quint32 id)
{
    return const_cast<CameraControl *>(std::as_const(*this).control(id));
}

bool CameraControlsModel::automaticOn(quint32 autoId) const
{
    const CameraControl *c = control(autoId);
    if (!c)
        return false;
    // Exposure is a menu in which manual is 1, so the nonzero test used for the boolean switches
    // would take manual for automatic.
    if (autoId == V4L2_CID_EXPOSURE_AUTO)
        return c->value != V4L2_EXPOSURE_MANUAL;
    return c->value != 0;
}

bool CameraControlsModel::isAdjustable(quint32 id) const
{
    const CameraControl *c = control(id);
    if (!c)
        return false;
    // Where the camera lists the switch, its value in this copy decides, not the inactive flag, so
    // a slider is freed as soon as the switch is turned off, before the next listing arrives.
    const quint32 autoId = automaticFor(id);
    if (autoId && control(autoId))
        return !automaticOn(autoId);
    return !c->inactive;
}

qint32 CameraControlsModel::snapped(const CameraControl &c, qint32 value)
{
    if (c.kind != CameraControl::Kind::Integer)
        return value;
    // Clamps first, then rounds to the nearest step counted from the minimum. With a range of 0 to
    // 250 and step 100, 149 gives 100 and 160 gives 200, while 250 rounds up to 300 and is cut
    // back to 250. The 64-bit arithmetic keeps wide ranges from overflowing.
    const qint64 clamped = std::clamp<qint64>(value, c.minimum, c.maximum);
    const qint64 step = std::max(1, c.step);
    const qint64 steps = (clamped - c.minimum + step / 2) / step;
    return qint32(std::min<qint64>(c.minimum + steps * step, c.maximum));
}

void CameraControlsModel::setValue(quint32 id, qint32 value)
{
    CameraControl *c = find(id);
    if (!c)
        return;
    const qint32 wanted = snapped(*c, value);
    m_touched.insert(id);
    // Noted before any signal goes out, so that an answer delivered during the emit already finds
    // its request.
    m_inFlight[id] = wanted;
    if (c->value != wanted) {
        c->value = wanted;
        emit valueChanged(id, wanted);
    }
    emit valueRequested(id, wanted);
}

void CameraControlsModel::setAutomatic(quint32 autoId, bool on)
{
    const CameraControl *c = control(autoId);
    if (!c)
        return;
    qint32 value = on ? 1 : 0;
    if (autoId == V4L2_CID_EXPOSURE_AUTO) {
        value = V4L2_EXPOSURE_MANUAL;
        // -1 means no automatic mode found yet. A default of 3 is used as it is; with a default of
        // 1 (manual) and entries 1 and 3, the loop picks 3. A menu offering nothing but manual
        // leaves the switch alone.
        if (on) {
            // The camera's own automatic mode: its default, else the first it lists.
            value = c->defaultValue != V4L2_EXPOSURE_MANUAL ? c->defaultValue : -1;
            for (const CameraControl::MenuEntry &e : c->menu) {
                if (value == -1 && e.index != V4L2_EXPOSURE_MANUAL)
                    value = e.index;
            }
            if (value == -1)
                return;
        }
    }
    setValue(autoId, value);
}

void CameraControlsModel::restoreDefaults()
{
    // Manual values first, while their automatic switches may still be off; then
    // the switches (which usually turn automatic back on).
    for (const bool switches : {false, true}) {
        for (const CameraControl &c : std::as_const(m_controls)) {
            // The first round passes over manual values whose switch is on; the second sets the
            // switches without that test.
            if (isAutomaticSwitch(c.id) == switches && c.value != c.defaultValue
                && (switches || isAdjustable(c.id)))
                setValue(c.id, c.defaultValue);
        }
    }
    // Must follow the loop, because setValue() marks every control it resets as touched.
    m_touched.clear();
    emit changedValuesUpdated();
}

QMap<quint32, qint32> CameraControlsModel::changedValues() const
{
    QMap<quint32, qint32> changed;
    for (const CameraControl &c : m_controls) {
        // Moved and put back to the default is no change to remember.
        if (m_touched.contains(c.id) && c.value != c.defaultValue)
            changed.insert(c.id, c.value);
    }
    return changed;
}

// If 40 and then 60 were asked for, the answer to 40 is ignored; an answer to 60 with actual 58
// moves the copy to 58.
void CameraControlsModel::onControlApplied(quint32 id, qint32 requested, qint32 actual, int error)
{
    // An answer to a value the teacher has moved on from says nothing about the
    // slider: the answer to the newest value will.
    if (!m_inFlight.contains(id) || m_inFlight.value(id) != requested)
        return;
    m_inFlight.remove(id);
    CameraControl *c = find(id);
    if (!c)
        return;
    if (c->value != actual) {
        c->value = actual;
        emit valueChanged(id, actual);
    }
    // By now the copy holds the camera's value again, so whoever hears refused() reads the right
    // one.
    if (error) {
        emit refused(id, error);
        return;
    }
    if (m_touched.contains(id))
        emit changedValuesUpdated();
}
