#pragma once
// What the program remembers of each camera in the settings file: the chosen
// frame size, mirror and flip, and the control values the teacher changed. A
// camera is known by its usb id and its description, so two cameras of one model
// share their settings and a camera keeps them on another port. Each call opens,
// changes and closes the file, like every other settings write.
#include <QMap>
#include <QSize>
#include <QString>

class CameraMemory
{
public:
    struct Entry
    {
        QSize frameSize; // invalid when none was chosen
        bool mirror = false;
        bool flip = false;
        QMap<quint32, qint32> controls;
    };

    explicit CameraMemory(const QString &settingsPath);

    static QString keyFor(const QString &usbId, const QString &description);

    Entry load(const QString &cameraKey) const;
    void saveFrameSize(const QString &cameraKey, const QSize &size);
    void saveMirror(const QString &cameraKey, bool mirror, bool flip);
    // Replaces the remembered control values; an empty map forgets them all.
    void saveControls(const QString &cameraKey, const QMap<quint32, qint32> &controls);

private:
    QString group(const QString &cameraKey) const;

    QString m_path;
};
