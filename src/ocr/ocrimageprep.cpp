/*
 * Turns a picture into an 8-bit grey one whose text lines are close to the target height.
 * prepare() runs the chain: toGrey() flattens and converts, typicalLineHeight() measures the text
 * with the help of otsuThreshold(), and scaleFor() turns that height into a factor. The functions
 * share no state, but the measuring ones read one byte per pixel and so need the output of
 * toGrey(). Where no text is found the factor is 1 and the grey picture is returned at its own
 * size.
 */
#include "ocr/ocrimageprep.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int kStripCount = 8;
constexpr int kMinRunHeight = 4;
} // namespace

QImage OcrImagePrep::toGrey(const QImage &image)
{
    if (image.isNull())
        return QImage();
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    // Transparent parts read as white paper rather than black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

// Tries each grey level as a split and keeps the one that separates the means of the two classes
// most, weighted by their sizes. Pixels equal to the threshold belong to the dark class. A picture
// of one single shade offers no split and gives 127.
int OcrImagePrep::otsuThreshold(const QImage &grey)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qint64 total = qint64(grey.width()) * grey.height();
    double sumAll = 0;
    for (int i = 0; i < 256; ++i)
        sumAll += double(i) * histogram[size_t(i)];
    double sumBelow = 0;
    qint64 countBelow = 0;
    double bestVariance = -1;
    int best = 127;
    for (int t = 0; t < 256; ++t) {
        countBelow += histogram[size_t(t)];
        sumBelow += double(t) * histogram[size_t(t)];
        const qint64 countAbove = total - countBelow;
        if (countBelow == 0 || countAbove == 0)
            continue;
        const double meanBelow = sumBelow / countBelow;
        const double meanAbove = (sumAll - sumBelow) / countAbove;
        const double variance = double(countBelow) * countAbove * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        // On a tie the lowest level stays: with only the shades 50 and 200, each split from 50 to
        // 199 scores the same, and 50 is returned.
        if (variance > bestVariance) {
            bestVariance = variance;
            best = t;
        }
    }
    return best;
}

int OcrImagePrep::typicalLineHeight(const QImage &grey)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return 0;
    const int threshold = otsuThreshold(grey);
    // Ink is the smaller class: dark writing on paper, or light chalk on a board.
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            dark += row[x] <= threshold;
    }
    const bool inkIsDark = dark * 2 <= qint64(grey.width()) * grey.height();

    // A strip is at least 40 pixels wide unless the picture itself is narrower: a width of 200
    // gives 5 strips, 320 or more gives 8, and 30 gives one.
    const int strips = std::min(kStripCount, std::max(1, grey.width() / 40));
    const int stripWidth = grey.width() / strips;
    std::vector<int> runs;
    for (int s = 0; s < strips; ++s) {
        const int x0 = s * stripWidth;
        // A row needs this much ink to count, so single stray pixels do not start a run. A strip
        // 500 wide needs 5 pixels, one 200 wide needs 2.
        const int minInk = std::max(2, stripWidth / 100);
        int runStart = -1;
        // The extra pass at y == height reads no pixels and finds no ink, which closes a run that
        // touches the bottom edge.
        for (int y = 0; y <= grey.height(); ++y) {
            int ink = 0;
            if (y < grey.height()) {
                const uchar *row = grey.constScanLine(y);
                for (int x = x0; x < x0 + stripWidth; ++x)
                    ink += inkIsDark ? row[x] <= threshold : row[x] > threshold;
            }
            const bool inked = ink >= minInk;
            if (inked && runStart < 0)
                runStart = y;
            if (!inked && runStart >= 0) {
                if (y - runStart >= kMinRunHeight)
                    runs.push_back(y - runStart);
                runStart = -1;
            }
        }
    }
    if (runs.empty())
        return 0;
    // The median keeps a few tall drawings or merged lines from deciding the height. An even count
    // takes the upper middle value: 10, 20, 30, 40 gives 30.
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

double OcrImagePrep::scaleFor(int lineHeight, const QSize &size)
{
    if (lineHeight <= 0 || size.isEmpty())
        return 1.0;
    // A line height of 20 gives 2.0, 5 is held at 4.0 and 200 at 0.35. A height of 36 gives about
    // 1.11, which the next check treats as close enough to skip resampling.
    double scale = std::clamp(double(kTargetLineHeight) / lineHeight, kMinScale, kMaxScale);
    if (std::abs(scale - 1.0) < 0.2)
        return 1.0;
    // The area grows with the square of the factor: 4000 by 3000 at 2.0 would be 48 million
    // pixels, so the factor drops to the square root of 24 / 12, about 1.41.
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (pixels > kMaxPixels)
        scale = std::sqrt(kMaxPixels / (double(size.width()) * size.height()));
    return scale;
}

QImage OcrImagePrep::prepare(const QImage &image)
{
    const QImage grey = toGrey(image);
    if (grey.isNull())
        return grey;
    const double scale = scaleFor(typicalLineHeight(grey), grey.size());
    if (scale == 1.0)
        return grey;
    // The lower bound of 1 matters for very thin pictures: a height of 1 at 0.35 would round to 0
    // and give an empty image.
    const QSize size(std::max(1, qRound(grey.width() * scale)), std::max(1, qRound(grey.height() * scale)));
    // Smooth scaling hands back a colour image; the engine is given one byte a pixel.
    return grey.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}
