#pragma once
// Which camera to open and how its picture is mounted. Pure rules, no widgets, so
// the state machine's decisions are testable with plain lists.
#include <QString>
#include <QStringList>

class CameraChoice
{
public:
    // USB vendor and product id of the document camera's own chip.
    static QString documentCameraId() { return QStringLiteral("1bcf2289"); }

    // Menu label of one camera: "USB Camera: Doc Stand" -> "Doc Stand"; a description
    // that does not split at ":" into exactly two parts is used whole.
    static QString cameraLabel(const QString &description);
    static QStringList cameraLabels(const QStringList &descriptions);

    // The document camera when attached (index from the watcher's pidVidIndex, or
    // the position of its id), else the first camera.
    static int preferredIndex(int documentCameraIndex) { return documentCameraIndex >= 0 ? documentCameraIndex : 0; }
    static int preferredIndex(const QStringList &ids) { return preferredIndex(int(ids.indexOf(documentCameraId()))); }

    // The document camera's picture is turned by its mounting angle of 90 degrees.
    static int defaultAngleForId(const QString &id) { return id == documentCameraId() ? 90 : 0; }

    // After camera failedIndex could not be opened, the next one to try, round and
    // round; 0 when failedIndex is the last one or unknown (-1).
    static int nextAfterFailedOpen(int failedIndex, int cameraCount);

    // Who a camera is: its device node, usb id and description, one text per
    // camera of index-parallel lists.
    static QStringList identities(const QStringList &names, const QStringList &ids, const QStringList &descriptions);
    // The camera on this node is the one that was there before the change: a camera
    // swapped for another on the same node is not.
    static bool stillAttached(const QString &device, const QStringList &namesBefore, const QStringList &identitiesBefore,
                              const QStringList &namesNow, const QStringList &identitiesNow);

    // A document camera that came with this device change while another camera
    // (openIndex) runs: its index in idsNow, else -1 (none came, or the open camera
    // is a document camera already).
    static int pluggedDocumentCamera(const QStringList &idsBefore, const QStringList &idsNow, int openIndex);
};
