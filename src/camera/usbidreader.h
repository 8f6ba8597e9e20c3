#pragma once
// Reads a V4L2 camera's USB vendor and product id from sysfs:
//   <root>/<node>/device/input/input*/id/vendor and .../id/product
// where <node> is the device name without "/dev/" (video0). The result is the first
// four characters of each file, vendor first ("1bcf2289"), and empty when the files
// are missing. The files are read directly: a device name never reaches a shell.
#include <QString>

class UsbIdReader
{
public:
    static QString read(const QString &sysfsRoot, const QString &deviceName);
    // video0 for /dev/video0; empty when the name could leave the sysfs root.
    static QString nodeName(const QString &deviceName);

private:
    static QString firstInputDirectory(const QString &inputParent);
    static QString readIdFile(const QString &filePath);
};
