/*
 * Turns the size strings a camera reports into menu labels, an opening size and a ticked entry.
 * plan() tries the fixed labels first and falls back to ownSizesPlan() when none matches.
 * sizeForLabel() leads from a label back to the size to request, and withRememberedSize() then
 * adjusts a finished plan.
 */
#include "mainwindow/resolutionchoice.h"

#include <algorithm>

namespace {
const char kLargeSensorSize[] = "3840x2880";
}

QString ResolutionChoice::labelForSize(const QString &size)
{
    // The one label whose numbers differ from the size requested; sizeForLabel() maps it back, so
    // the two must change together.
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

ResolutionChoice::Plan ResolutionChoice::plan(const QVector<QString> &sizes)
{
    Plan result;
    for (const QString &size : sizes) {
        const QString label = labelForSize(size);
        // Sizes without a label are dropped: "640x480", "1280x720" gives one entry and opens at
        // 1280x720.
        if (label.isEmpty())
            continue;
        if (size == QLatin1String(kLargeSensorSize))
            result.largeSensor = true;
        result.labels << label;
    }
    if (result.labels.isEmpty())
        return ownSizesPlan(sizes);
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

namespace {
bool largerFirst(const QSize &a, const QSize &b)
{
    // Widened before multiplying so that large sizes cannot overflow int.
    const qint64 areaA = qint64(a.width()) * a.height();
    const qint64 areaB = qint64(b.width()) * b.height();
    // Equal areas are ordered by width, so 1600x900 comes before 1200x1200.
    return areaA != areaB ? areaA > areaB : a.width() > b.width();
}
} // namespace

ResolutionChoice::Plan ResolutionChoice::ownSizesPlan(const QVector<QString> &sizes)
{
    QList<QSize> own;
    for (const QString &text : sizes) {
        int width = 0;
        int height = 0;
        // Unreadable numbers become 0 and are dropped here, as are duplicates.
        if (sizeForLabel(text, &width, &height) && width > 0 && height > 0 && !own.contains(QSize(width, height)))
            own << QSize(width, height);
    }
    Plan result;
    if (own.isEmpty())
        return result;
    std::sort(own.begin(), own.end(), largerFirst);
    const QSize fullHd(1920, 1080);
    // After the sort the last size is the smallest, the fallback when none fits.
    result.defaultSize = own.last();
    for (const QSize &size : own) {
        // Both sides must fit: 1600x1200 is passed over for its height, even though its area is
        // below that of 1920x1080.
        if (size.width() <= fullHd.width() && size.height() <= fullHd.height()) {
            result.defaultSize = size;
            break;
        }
    }
    own = own.mid(0, maxOwnSizes);
    // When the cut removed the default, it takes the last place. It is smaller than the entries
    // before it, so the order holds and indexOf below finds it.
    if (!own.contains(result.defaultSize))
        own.last() = result.defaultSize;
    for (const QSize &size : own)
        result.labels << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    result.checkedIndex = int(own.indexOf(result.defaultSize));
    return result;
}

bool ResolutionChoice::sizeForLabel(const QString &label, int *width, int *height)
{
    // A label without a bracket stays whole, so plain "640x480" works too.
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

ResolutionChoice::Plan ResolutionChoice::withRememberedSize(const Plan &plan, const QSize &remembered)
{
    Plan chosen = plan;
    // An invalid remembered size skips the loop and leaves the plan unchanged.
    for (int i = 0; remembered.isValid() && i < plan.labels.size(); ++i) {
        int width = 0;
        int height = 0;
        // Compares the size a label requests, so 3840x2880 matches "4096x3072(1300W)".
        if (sizeForLabel(plan.labels.at(i), &width, &height) && QSize(width, height) == remembered) {
            chosen.defaultSize = remembered;
            chosen.checkedIndex = i;
            break;
        }
    }
    return chosen;
}
