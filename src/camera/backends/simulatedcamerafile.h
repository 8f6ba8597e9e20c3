#pragma once
// The simulated camera file named by ZOVOZ_SIMULATED_CAMERAS. One camera per line,
// blank lines and lines starting with "#" ignored, fields separated by ";":
//   <device name>;<description>;<usb id>;<frame sizes>[;<behaviour>]
// frame sizes: "WxH" comma separated, in driver order (repeats allowed);
// behaviour: "ok" (default), "fail-open", "no-formats", "drop-after=N", "mjpeg",
// "jpeg-warnings", "corrupt-every=N" or "hang-after=N".
// The file is re-read by every caller so that cameras can be plugged and unplugged
// by editing it while the program runs.
#include "camera/backends/simulatedcamera.h"

#include <QStringList>

#include <optional>

class SimulatedCameraFile
{
public:
    static constexpr const char *environmentVariable = "ZOVOZ_SIMULATED_CAMERAS";
    // Frame sides above this are refused: the file is outside input and a frame of
    // that size would be allocated.
    static constexpr int maxFrameSide = 8192;
    static constexpr qint64 maxFileBytes = 1 << 20;

    // True when the variable is set (even to a missing file): then only simulated
    // cameras exist.
    static bool isEnabled();
    static QString path();

    // Problems (ignored lines and sizes) are added to `problems` when given, else
    // logged at once.
    static QList<SimulatedCamera> parse(const QString &text, QStringList *problems = nullptr);
    static std::optional<SimulatedCamera> parseLine(const QString &line, QStringList *problems = nullptr);
    static QList<QSize> parseFrameSizes(const QString &field, QStringList *problems = nullptr);

    // A missing or unreadable file lists no camera. Its problems are logged once
    // for each version of the file, however often it is read.
    static QList<SimulatedCamera> load(const QString &filePath);
    static QList<SimulatedCamera> loadFromEnvironment();
    static std::optional<SimulatedCamera> findInEnvironment(const QString &deviceName);
};
