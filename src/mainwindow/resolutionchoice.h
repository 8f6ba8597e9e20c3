#pragma once
// The frame sizes offered in the resolution menu, their labels and the size a camera
// opens with. Pure rules, tested with plain lists.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class ResolutionChoice
{
public:
    struct Plan
    {
        QStringList labels;  // in the order the driver reported the sizes
        QSize defaultSize;   // invalid when no label resulted
        int checkedIndex = 0; // menu entry ticked for the default size
        bool largeSensor = false; // large-sensor flag after this list
    };

    // "3840x2880" -> "4096x3072(1300W)"; an empty string for sizes not offered.
    static QString labelForSize(const QString &size);
    // Labels, default size and ticked entry for a reported list. largeSensorSeen is
    // the window's flag before the list; the flag never goes back to false.
    static Plan plan(const QVector<QString> &sizes, bool largeSensorSeen);
    // "1920x1080(200W)" -> 1920 x 1080; "4096x3072(...)" asks for 3840 x 2880.
    // False (and nothing written) when the label does not name two numbers.
    static bool sizeForLabel(const QString &label, int *width, int *height);
};
