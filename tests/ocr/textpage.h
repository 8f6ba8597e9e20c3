/*
 * Draws test pages and scores what a recogniser made of them. renderTextPage() prints the lines,
 * then turns, blurs and finally tints the page, each stage working on the pixels of the one
 * before. characterErrorRate() compares the known text with the recognised one.
 */
#pragma once
// Pictures of printed lines as a document camera sees them, for recognition tests
// and benchmarks: clean, blurred, turned a few degrees, on grey, unevenly lit paper.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>

struct TextPageStyle
{
    int fontPixelSize = 38;
    double angleDegrees = 0;
    int blurPasses = 0;        // box blurs of radius 1
    bool greyPaper = false;    // grey, unevenly lit paper with sensor noise
};

inline QImage renderTextPage(const QStringList &lines, const QSize &size, const TextPageStyle &style)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(255, 255, 255));
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(style.fontPixelSize);
        painter.setFont(font);
        painter.setPen(QColor(25, 25, 25));
        // 38 px type gives a step of int(72.2) = 72 px.
        const int lineStep = int(style.fontPixelSize * 1.9);
        // Centres the block vertically: five lines of 72 px on a height of 1080 start at 360. With
        // too many lines the top stays at 10 and the rest runs off the bottom.
        const int top = std::max(10, (size.height() - lineStep * lines.size()) / 2);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRect(style.fontPixelSize, top + i * lineStep, size.width(), lineStep),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
    if (style.angleDegrees != 0) {
        QImage turned(size, QImage::Format_RGB32);
        turned.fill(Qt::white);
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moves the origin to the centre so the page turns about its middle. Corners that come
        // free stay white.
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(style.angleDegrees);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
        painter.drawImage(0, 0, page);
        painter.end();
        page = turned;
    }
    for (int pass = 0; pass < style.blurPasses; ++pass) {
        // A shared copy; the first scanLine() on page detaches it, so source keeps the unblurred
        // pixels and a pass never reads its own output. The outermost pixels are not blurred.
        const QImage source = page;
        for (int y = 1; y < size.height() - 1; ++y) {
            QRgb *out = reinterpret_cast<QRgb *>(page.scanLine(y));
            for (int x = 1; x < size.width() - 1; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y + dy));
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += qGray(in[x + dx]);
                }
                // Mean of nine greys: three ink pixels of 25 and six white ones give 1605 / 9 =
                // 178.
                const int v = sum / 9;
                out[x] = qRgb(v, v, v);
            }
        }
    }
    if (style.greyPaper) {
        // The fixed seed gives the same noise in every run, so results can be compared.
        QRandomGenerator noise(7);
        for (int y = 0; y < size.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(page.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // Paper at about 190 grey, darker towards one corner, ink stays dark.
                const double light = 0.78 - 0.12 * (double(x) / size.width() + double(y) / size.height()) / 2;
                // White starts at 198 in the top left corner and falls to about 168 in the bottom
                // right; the noise adds -6 to +6.
                const int v = std::clamp(int(qGray(row[x]) * light) + int(noise.bounded(13)) - 6, 0, 255);
                // Slightly less blue gives the paper a yellowish tint.
                row[x] = qRgb(v, v, std::max(0, v - 6));
            }
        }
    }
    return page;
}

// Edit distance over code points, divided by the reference length; blanks are
// left out on both sides (the engine may split or join words differently).
inline double characterErrorRate(const QString &reference, const QString &hypothesis)
{
    // UCS-4, so a character outside the basic plane counts as one and not as two surrogates.
    auto strip = [](const QString &s) {
        QVector<uint> out;
        for (uint c : s.toUcs4())
            if (!QChar::isSpace(c))
                out.append(c);
        return out;
    };
    const QVector<uint> a = strip(reference), b = strip(hypothesis);
    // Two rows of the Levenshtein table are enough: previous[j] is the distance from the first i -
    // 1 characters of a to the first j of b.
    QVector<int> previous(b.size() + 1), current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row is now in previous, which is why the result is read from there.
        std::swap(previous, current);
    }
    // An empty reference gives 0 and avoids a division by zero. The rate can exceed 1: "ab"
    // against "abcde" is 3 / 2 = 1.5.
    return a.isEmpty() ? 0.0 : double(previous[b.size()]) / a.size();
}
