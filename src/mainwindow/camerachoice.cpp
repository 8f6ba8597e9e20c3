#include "mainwindow/camerachoice.h"

QString CameraChoice::cameraLabel(const QString &description)
{
    const QStringList parts = description.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() == 2)
        return parts.at(1).trimmed();
    return description;
}

QStringList CameraChoice::cameraLabels(const QStringList &descriptions)
{
    QStringList labels;
    labels.reserve(descriptions.size());
    for (const QString &description : descriptions)
        labels << cameraLabel(description);
    return labels;
}

int CameraChoice::nextAfterFailedOpen(int failedIndex, int cameraCount)
{
    if (failedIndex < 0 || failedIndex + 1 >= cameraCount)
        return 0;
    return failedIndex + 1;
}
