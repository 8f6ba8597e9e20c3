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
    static constexpr int maxOwnSizes = 8;

    struct Plan
    {
        QStringList labels;  // in the order the driver reported the sizes
        QSize defaultSize;   // invalid when no label resulted
        int checkedIndex = 0; // menu entry ticked for the default size
        bool largeSensor = false; // this camera offers 3840x2880
    };

    // "3840x2880" -> "4096x3072(1300W)"; an empty string for sizes not offered.
    static QString labelForSize(const QString &size);
    // Labels, default size and ticked entry for the list one camera reported. A
    // camera that offers none of the five sizes gets its own sizes as "WxH",
    // largest first, and opens at the largest not above 1920x1080 (else its
    // smallest), so that a plain webcam opens too.
    static Plan plan(const QVector<QString> &sizes);
    // "1920x1080(200W)" -> 1920 x 1080; "4096x3072(...)" asks for 3840 x 2880.
    // False (and nothing written) when the label does not name two numbers.
    static bool sizeForLabel(const QString &label, int *width, int *height);
    // The plan opening at the size remembered for the camera when one of its
    // labels asks for that size; else the plan as it was.
    static Plan withRememberedSize(const Plan &plan, const QSize &remembered);

private:
    static Plan ownSizesPlan(const QVector<QString> &sizes);
};
