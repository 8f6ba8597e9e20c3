#include "mainwindow/resolutionchoice.h"

namespace {
const char kLargeSensorSize[] = "3840x2880";
}

QString ResolutionChoice::labelForSize(const QString &size)
{
    if (size == QLatin1String(kLargeSensorSize))
        return QStringLiteral("4096x3072(1300W)");
    if (size == QLatin1String("3840x2160"))
        return QStringLiteral("3840x2160(800W)");
    if (size == QLatin1String("3264x2448"))
        return QStringLiteral("3264x2448(800W)");
    if (size == QLatin1String("1920x1080"))
        return QStringLiteral("1920x1080(200W)");
    if (size == QLatin1String("1280x720"))
        return QStringLiteral("1280x720(100W)");
    return QString();
}

ResolutionChoice::Plan ResolutionChoice::plan(const QVector<QString> &sizes, bool largeSensorSeen)
{
    Plan result;
    result.largeSensor = largeSensorSeen;
    for (const QString &size : sizes) {
        const QString label = labelForSize(size);
        if (label.isEmpty())
            continue;
        if (size == QLatin1String(kLargeSensorSize))
            result.largeSensor = true;
        result.labels << label;
    }
    if (result.labels.isEmpty())
        return result;
    if (result.largeSensor) {
        result.defaultSize = QSize(1920, 1080);
        result.checkedIndex = 2;
    } else {
        int width = 0;
        int height = 0;
        sizeForLabel(result.labels.first(), &width, &height);
        result.defaultSize = QSize(width, height);
        result.checkedIndex = 0;
    }
    return result;
}

bool ResolutionChoice::sizeForLabel(const QString &label, int *width, int *height)
{
    QString size = label.section(QLatin1Char('('), 0, 0);
    if (size == QLatin1String("4096x3072"))
        size = QLatin1String(kLargeSensorSize);
    const QStringList parts = size.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    *width = parts.at(0).toInt();
    *height = parts.at(1).toInt();
    return true;
}
