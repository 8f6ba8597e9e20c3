#pragma once
// The picture of the simulated camera: a printed document page. The still part
// (paper, printed lines, orientation marks) is drawn once per size and kept in a
// small cache shared by all simulated cameras; each frame only restores and
// stamps the strip with the running frame counter and the moving marker.
// A page drawn afresh is itself the first frame's buffer (a 4K page is 33 MB, and
// a copy of it cost the first frame as much again); the cache gets the page when
// its camera closes.
//
// Orientation marks: a large arrow with "TOP" at the top edge, and a solid block
// of pure red (RGB 255, 0, 0) in the top-left corner, the only pure red anywhere
// on the page.
#include <QRect>
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

#include <vector>

class SimulatedPage
{
public:
    SimulatedPage(const QSize &size, const QString &description);
    ~SimulatedPage();
    SimulatedPage(const SimulatedPage &) = delete;
    SimulatedPage &operator=(const SimulatedPage &) = delete;

    QSize size() const { return m_size; }
    // The frame with the given number, 8-bit BGR. The returned matrix shares one of
    // the page's working buffers; a buffer that a caller still holds is never
    // stamped again (the page stamps another, copying the page only when all of
    // its few buffers are held).
    cv::Mat frame(qint64 frameNumber);

    static QRect redBlockRect(const QSize &size);
    static QRect movingStripRect(const QSize &size);
    // The still page, drawn or taken from the cache.
    static cv::Mat basePage(const QSize &size, const QString &description);

private:
    static cv::Mat renderBase(const QSize &size, const QString &description);
    static cv::Mat cachedPage(const QSize &size, const QString &description);
    static void keepInCache(const QSize &size, const QString &description, const cv::Mat &page);
    cv::Mat &freeWorkingBuffer();
    void stamp(cv::Mat &target, qint64 frameNumber);
    cv::Rect stripRect() const;

    QSize m_size;
    QString m_description;
    // The strip as printed: every working buffer is the page outside it.
    cv::Mat m_strip;
    std::vector<cv::Mat> m_working;
    std::size_t m_nextToReplace = 0;
};
