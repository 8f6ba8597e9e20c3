#pragma once
// One control a camera reports (brightness, white balance, focus...), as read with
// VIDIOC_QUERYCTRL, VIDIOC_QUERYMENU and VIDIOC_G_CTRL: the camera's own range,
// step and default, its current value and whether it is inactive (a manual value
// while its automatic companion is on).
#include <QMetaType>
#include <QString>
#include <QVector>

struct CameraControl
{
    enum class Kind { Integer, Boolean, Menu };
    struct MenuEntry
    {
        qint32 index = 0;
        QString name;
    };

    quint32 id = 0;
    Kind kind = Kind::Integer;
    QString name; // the driver's own name, for the log
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 step = 1;
    qint32 defaultValue = 0;
    qint32 value = 0;
    bool inactive = false;
    QVector<MenuEntry> menu;

    bool operator==(const CameraControl &o) const
    {
        return id == o.id && kind == o.kind && minimum == o.minimum && maximum == o.maximum && step == o.step
               && defaultValue == o.defaultValue && value == o.value && inactive == o.inactive
               && menu.size() == o.menu.size();
    }
};

using CameraControlList = QVector<CameraControl>;

Q_DECLARE_METATYPE(CameraControl)
Q_DECLARE_METATYPE(CameraControlList)
