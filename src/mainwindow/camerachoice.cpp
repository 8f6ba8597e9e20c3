/*
 * Answers questions about cameras from plain lists: what to call them in a menu, which one to try
 * next, and whether one has come or been swapped. The lists are index-parallel, so position i
 * means the same camera in names, ids and descriptions. No state is kept between calls.
 */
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
    // With 3 cameras, index 1 leads to 2, and 2 wraps to 0. An empty list also gives 0, so the
    // result is no proof that a camera exists.
    if (failedIndex < 0 || failedIndex + 1 >= cameraCount)
        return 0;
    return failedIndex + 1;
}

int CameraChoice::pluggedDocumentCamera(const QStringList &idsBefore, const QStringList &idsNow, int openIndex)
{
    const QString doc = documentCameraId();
    // Comparing counts notices a second camera with the same id: one before and two now is an
    // arrival.
    if (idsNow.count(doc) <= idsBefore.count(doc) || idsNow.value(openIndex) == doc)
        return -1;
    for (int i = 0; i < idsNow.size(); ++i) {
        if (i != openIndex && idsNow.at(i) == doc)
            return i;
    }
    return -1;
}

QStringList CameraChoice::identities(const QStringList &names, const QStringList &ids, const QStringList &descriptions)
{
    QStringList result;
    // A shorter ids or descriptions list gives empty fields, since value() tolerates an index past
    // the end.
    for (int i = 0; i < names.size(); ++i)
        result.append(names.at(i) + QLatin1Char('\n') + ids.value(i) + QLatin1Char('\n') + descriptions.value(i));
    return result;
}

bool CameraChoice::stillAttached(const QString &device, const QStringList &namesBefore,
                                 const QStringList &identitiesBefore, const QStringList &namesNow,
                                 const QStringList &identitiesNow)
{
    const int before = int(namesBefore.indexOf(device));
    const int now = int(namesNow.indexOf(device));
    return before >= 0 && now >= 0 && identitiesBefore.value(before) == identitiesNow.value(now);
}
