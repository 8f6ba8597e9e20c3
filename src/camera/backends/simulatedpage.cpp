#include "camera/backends/simulatedpage.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <deque>

namespace {

const cv::Scalar kPaper(255, 255, 255);
const cv::Scalar kInk(40, 40, 40);            // BGR
const cv::Scalar kGreyInk(110, 110, 110);
const cv::Scalar kMarker(250, 134, 20);       // the accent blue, BGR
const cv::Scalar kPureRed(0, 0, 255);         // BGR of RGB 255, 0, 0

const char *const kChineseTitle = "光合作用的基本过程";
const char *const kChineseLine = "绿色植物利用光能把二氧化碳和水转化为有机物";
const char *const kEnglishLines[] = {
    "Photosynthesis converts light energy",
    "into chemical energy stored in sugar.",
};

struct CachedPage
{
    QSize size;
    QString description;
    cv::Mat page;
};

QMutex cacheMutex;
std::deque<CachedPage> pageCache; // most recent first
constexpr std::size_t kCacheEntries = 3;

bool canDrawText()
{
    // Fonts need a QGuiApplication; without one the printed lines are drawn with
    // OpenCV's own stroke font (English only).
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

cv::Rect toCv(const QRect &r)
{
    return cv::Rect(r.x(), r.y(), r.width(), r.height());
}

void drawArrow(cv::Mat &page, int unit)
{
    const int w = page.cols;
    const int cx = w / 2;
    const int top = unit;
    const int headHeight = 5 * unit;
    const int headHalf = 4 * unit;
    const int shaftHalf = unit + unit / 2;
    const int bottom = top + 12 * unit;
    std::vector<cv::Point> arrow = {
        {cx, top}, {cx + headHalf, top + headHeight}, {cx + shaftHalf, top + headHeight},
        {cx + shaftHalf, bottom}, {cx - shaftHalf, bottom}, {cx - shaftHalf, top + headHeight},
        {cx - headHalf, top + headHeight},
    };
    cv::fillPoly(page, std::vector<std::vector<cv::Point>>{arrow}, kInk, cv::LINE_AA);
}

void drawTextBars(cv::Mat &page, int unit, int left, int firstY, int lastY)
{
    const int right = page.cols - left;
    const int step = 3 * unit;
    const int lengths[] = {100, 92, 97, 60, 100, 88, 95, 75};
    int i = 0;
    for (int y = firstY; y + unit <= lastY; y += step, ++i) {
        const int length = (right - left) * lengths[i % 8] / 100;
        cv::rectangle(page, cv::Rect(left, y, length, unit), kGreyInk, cv::FILLED);
    }
}

void drawTextWithQt(cv::Mat &page, int unit, int left, const QString &caption)
{
    QImage canvas(page.data, page.cols, page.rows, int(page.step), QImage::Format_BGR888);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QColor(40, 40, 40));
    QFont font(QStringLiteral("Noto Sans CJK SC"));

    font.setBold(true);
    font.setPixelSize(4 * unit);
    painter.setFont(font);
    painter.drawText(QPoint(page.cols / 2 + 6 * unit, 8 * unit), QStringLiteral("TOP"));

    font.setPixelSize(int(4.5 * unit));
    painter.setFont(font);
    painter.drawText(QPoint(left, 20 * unit), QString::fromUtf8(kChineseTitle));

    font.setBold(false);
    font.setPixelSize(int(3.6 * unit));
    painter.setFont(font);
    int y = 26 * unit;
    for (const char *line : kEnglishLines) {
        painter.drawText(QPoint(left, y), QString::fromUtf8(line));
        y += 5 * unit;
    }
    painter.drawText(QPoint(left, y), QString::fromUtf8(kChineseLine));

    font.setPixelSize(3 * unit);
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QPoint(left, 47 * unit), caption);
}

void drawTextWithOpenCv(cv::Mat &page, int unit, int left, const QString &caption)
{
    const auto put = [&](const QString &text, int y, double scale, int thickness) {
        cv::putText(page, text.toLatin1().toStdString(), cv::Point(left, y),
                    cv::FONT_HERSHEY_SIMPLEX, scale, kInk, thickness, cv::LINE_AA);
    };
    const double scale = unit / 10.0;
    cv::putText(page, "TOP", cv::Point(page.cols / 2 + 6 * unit, 8 * unit), cv::FONT_HERSHEY_SIMPLEX,
                1.4 * scale, kInk, std::max(1, unit / 3), cv::LINE_AA);
    int y = 26 * unit;
    for (const char *line : kEnglishLines) {
        put(QString::fromUtf8(line), y, 1.2 * scale, std::max(1, unit / 4));
        y += 5 * unit;
    }
    put(caption, 47 * unit, scale, std::max(1, unit / 5));
}

} // namespace

QRect SimulatedPage::redBlockRect(const QSize &size)
{
    const int side = std::max(4, std::min(size.width(), size.height()) / 9);
    return QRect(0, 0, std::min(side, size.width()), std::min(side, size.height()));
}

QRect SimulatedPage::movingStripRect(const QSize &size)
{
    const int top = size.height() * 88 / 100;
    const int bottom = size.height() * 98 / 100;
    return QRect(0, top, size.width(), std::max(1, bottom - top));
}

cv::Mat SimulatedPage::renderBase(const QSize &size, const QString &description)
{
    cv::Mat page(size.height(), size.width(), CV_8UC3, kPaper);
    // One unit is a hundredth of the page height, but never less than a pixel.
    const int unit = std::max(1, size.height() / 100);
    const int left = std::max(redBlockRect(size).right() + 1, size.width() / 12);
    const QString caption = QStringLiteral("%1  %2x%3")
                                .arg(description)
                                .arg(size.width())
                                .arg(size.height());

    drawArrow(page, unit);
    drawTextBars(page, unit, left, 52 * unit, movingStripRect(size).top() - 2 * unit);
    if (canDrawText())
        drawTextWithQt(page, unit, left, caption);
    else
        drawTextWithOpenCv(page, unit, left, caption);
    // Drawn last and without antialiasing, so that its edges stay pure and nothing
    // else on the page comes out pure red.
    cv::rectangle(page, toCv(redBlockRect(size)), kPureRed, cv::FILLED, cv::LINE_8);
    return page;
}

cv::Mat SimulatedPage::cachedPage(const QSize &size, const QString &description)
{
    QMutexLocker locker(&cacheMutex);
    for (auto it = pageCache.begin(); it != pageCache.end(); ++it) {
        if (it->size == size && it->description == description) {
            CachedPage hit = *it;
            pageCache.erase(it);
            pageCache.push_front(hit);
            return hit.page;
        }
    }
    return cv::Mat();
}

void SimulatedPage::keepInCache(const QSize &size, const QString &description, const cv::Mat &page)
{
    QMutexLocker locker(&cacheMutex);
    for (auto it = pageCache.begin(); it != pageCache.end(); ++it) {
        if (it->size == size && it->description == description) {
            pageCache.erase(it);
            break;
        }
    }
    pageCache.push_front(CachedPage{size, description, page});
    while (pageCache.size() > kCacheEntries)
        pageCache.pop_back();
}

cv::Mat SimulatedPage::basePage(const QSize &size, const QString &description)
{
    cv::Mat page = cachedPage(size, description);
    if (page.empty()) {
        page = renderBase(size, description);
        keepInCache(size, description, page);
    }
    return page;
}

SimulatedPage::SimulatedPage(const QSize &size, const QString &description)
    : m_size(size)
    , m_description(description)
{
    // A cached page is shared and never written; one drawn here is ours to stamp.
    cv::Mat page = cachedPage(size, description);
    const bool shared = !page.empty();
    if (!shared)
        page = renderBase(size, description);
    m_strip = page(stripRect()).clone();
    m_working.push_back(shared ? page.clone() : page);
}

SimulatedPage::~SimulatedPage()
{
    // Outside the strip every working buffer is the page; one nobody else holds is
    // made whole again and kept, else a copy is.
    for (cv::Mat &buffer : m_working) {
        if (buffer.u && buffer.u->refcount == 1) {
            m_strip.copyTo(buffer(stripRect()));
            keepInCache(m_size, m_description, buffer);
            return;
        }
    }
    if (m_working.empty())
        return;
    cv::Mat page = m_working.front().clone();
    m_strip.copyTo(page(stripRect()));
    keepInCache(m_size, m_description, page);
}

namespace {
struct Counter
{
    cv::Point origin;
    double scale;
    int thickness;
};

Counter counterFor(const QSize &size, const cv::Rect &strip)
{
    const int unit = std::max(1, size.height() / 100);
    return Counter{cv::Point(size.width() / 12, strip.y + strip.height * 3 / 4), unit / 14.0 * 3, std::max(1, unit / 4)};
}
} // namespace

// The moving strip, and whatever the counter's letters reach beyond it on a small
// page: the rows each frame restores and stamps.
cv::Rect SimulatedPage::stripRect() const
{
    const cv::Rect strip = toCv(movingStripRect(m_size));
    const Counter counter = counterFor(m_size, strip);
    int below = 0;
    const cv::Size text = cv::getTextSize("Frame 0", cv::FONT_HERSHEY_SIMPLEX, counter.scale, counter.thickness, &below);
    const int top = std::max(0, std::min(strip.y, counter.origin.y - text.height - counter.thickness));
    const int bottom = std::min(m_size.height(), std::max(strip.y + strip.height, counter.origin.y + below + counter.thickness));
    return cv::Rect(0, top, m_size.width(), bottom - top);
}

namespace {
// The capture keeps the last frame and the one on its way to the screen while the
// next is made.
constexpr std::size_t kWorkingBuffers = 4;
} // namespace

// A new buffer copies one in use: they are all the page outside the strip, and
// the strip is restored before each stamp. Those that hold one only read it.
cv::Mat &SimulatedPage::freeWorkingBuffer()
{
    for (cv::Mat &buffer : m_working) {
        if (buffer.u && buffer.u->refcount == 1)
            return buffer;
    }
    if (m_working.size() < kWorkingBuffers) {
        m_working.push_back(m_working.front().clone());
        return m_working.back();
    }
    cv::Mat &buffer = m_working[m_nextToReplace];
    m_nextToReplace = (m_nextToReplace + 1) % m_working.size();
    buffer = buffer.clone();
    return buffer;
}

cv::Mat SimulatedPage::frame(qint64 frameNumber)
{
    cv::Mat &target = freeWorkingBuffer();
    stamp(target, frameNumber);
    return target;
}

void SimulatedPage::stamp(cv::Mat &target, qint64 frameNumber)
{
    m_strip.copyTo(target(stripRect()));

    const cv::Rect strip = toCv(movingStripRect(m_size));
    const Counter counter = counterFor(m_size, strip);
    cv::putText(target, "Frame " + std::to_string(frameNumber), counter.origin, cv::FONT_HERSHEY_SIMPLEX,
                counter.scale, kInk, counter.thickness, cv::LINE_AA);

    // The marker sweeps the right half of the strip, three seconds per sweep at 30 fps.
    const int radius = std::max(1, strip.height / 3);
    const int from = m_size.width() / 2;
    const int span = std::max(1, m_size.width() - from - 2 * radius);
    const int x = from + radius + int(frameNumber % 90) * span / 90;
    cv::circle(target, cv::Point(x, strip.y + strip.height / 2), radius, kMarker, cv::FILLED, cv::LINE_AA);
}
