#pragma once
// What the camera settings panel shows and what the teacher asked for, without
// any widget: the controls the open camera reports, the automatic switches
// paired with their manual values, the values sent to the capture side, and the
// camera's answers. A value the camera refuses goes back to what the camera
// holds, and the panel is told so that its slider follows.
#include "camera/cameracontrol.h"

#include <QMap>
#include <QObject>
#include <QSet>

class CameraControlsModel : public QObject
{
    Q_OBJECT
public:
    explicit CameraControlsModel(QObject *parent = nullptr);

    // The panel's words for a control ("亮度"...); empty for controls not offered.
    static QString labelFor(quint32 id);
    // The automatic switch of a manual control (0 when it has none).
    static quint32 automaticFor(quint32 manualId);
    static bool isAutomaticSwitch(quint32 id);
    // The menu entry names the panel shows ("50 Hz"...).
    static QString menuEntryLabel(quint32 id, qint32 index, const QString &driverName);

    // From the camera. `remembered` names the controls whose values came from the
    // camera's memory: they count as changed by the teacher.
    void setControls(const CameraControlList &controls);
    void setRemembered(const QSet<quint32> &ids) { m_touched = ids; }
    // The camera closed: nothing to show until it lists its controls again.
    void clear();

    const CameraControlList &controls() const { return m_controls; }
    const CameraControl *control(quint32 id) const;
    bool isEmpty() const { return m_controls.isEmpty(); }
    bool automaticOn(quint32 autoId) const;
    // A manual control whose automatic switch is on cannot be moved.
    bool isAdjustable(quint32 id) const;

    // The teacher's actions.
    void setValue(quint32 id, qint32 value);
    void setAutomatic(quint32 autoId, bool on);
    void restoreDefaults();

    // The values the teacher changed away from the camera's defaults, for its memory.
    QMap<quint32, qint32> changedValues() const;

public slots:
    void onControlApplied(quint32 id, qint32 requested, qint32 actual, int error);

signals:
    void controlsChanged();
    void valueChanged(quint32 id, qint32 value);
    void valueRequested(quint32 id, qint32 value);
    void refused(quint32 id, int error);
    // The set of changed values differs from before (a value kept, or defaults).
    void changedValuesUpdated();

private:
    CameraControl *find(quint32 id);
    static qint32 snapped(const CameraControl &c, qint32 value);

    CameraControlList m_controls;
    QSet<quint32> m_touched;
    QMap<quint32, qint32> m_inFlight; // newest value asked for and not yet answered
};
