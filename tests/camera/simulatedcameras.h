#pragma once
// The simulated cameras of a test: a camera file in a folder of its own, named by
// ZOVOZ_SIMULATED_CAMERAS for as long as the fixture lives. A test rewrites it to
// plug and unplug cameras while the program watches it. One camera per line:
// "<device>;<description>;<usb id>;<sizes>[;<behaviour>]" (see examples/).
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class SimulatedCameras
{
public:
    explicit SimulatedCameras(const QStringList &lines = {})
    {
        m_path = m_dir.filePath(QStringLiteral("cameras.txt"));
        set(lines);
        qputenv("ZOVOZ_SIMULATED_CAMERAS", m_path.toLocal8Bit());
    }
    ~SimulatedCameras() { qunsetenv("ZOVOZ_SIMULATED_CAMERAS"); }
    SimulatedCameras(const SimulatedCameras &) = delete;
    SimulatedCameras &operator=(const SimulatedCameras &) = delete;

    // Written in one step (a new file renamed over the old one): a watcher poll in
    // the middle of a truncate-and-write would see no camera at all.
    void set(const QStringList &lines)
    {
        QSaveFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
        if (!text.isEmpty())
            text += '\n';
        file.write(text);
        QVERIFY(file.commit());
    }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
