#pragma once
// Getting a camera picture ready for the local engine: grey, and scaled so that
// its text lines have the height the engine reads best.
#include <QImage>

class OcrImagePrep
{
public:
    // Height of a text line (ink top to ink bottom) that the engine reads best.
    static constexpr int kTargetLineHeight = 40;
    // Limits of the scaling, so that noise is not blown up nor text shrunk away.
    static constexpr double kMinScale = 0.35;
    static constexpr double kMaxScale = 4.0;
    // Upscaling stops where the prepared picture would pass this many pixels.
    static constexpr qint64 kMaxPixels = 24LL * 1000 * 1000;

    static QImage toGrey(const QImage &image);
    // Otsu's threshold of a grey picture's histogram.
    static int otsuThreshold(const QImage &grey);
    // Median height of the ink runs in the row profiles of narrow vertical strips
    // (narrow, so that a slightly turned page does not merge its lines); 0 when
    // no text-like runs are found.
    static int typicalLineHeight(const QImage &grey);
    // The factor to apply for a typical line height (1 when unknown or close).
    static double scaleFor(int lineHeight, const QSize &size);
    // toGrey, then scaled by scaleFor.
    static QImage prepare(const QImage &image);
};
