/*
 * Plays scenes frame by frame to ScanSteadiness and counts how often feed says that a scan is due.
 * Each call gets its time as an argument, so three seconds of desk pass without waiting and no
 * event loop is needed. The page outline and the grey picture are set separately, so a scene can
 * move the page, cover it or take it away.
 */
#include "scan/scansteadiness.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

namespace {

PageQuad pageAt(double dx, double dy = 0)
{
    PageQuad quad;
    quad.corners = {cv::Point2f(200, 150), cv::Point2f(1000, 140), cv::Point2f(1050, 800), cv::Point2f(150, 820)};
    for (cv::Point2f &p : quad.corners)
        p += cv::Point2f(float(dx), float(dy));
    return quad;
}

cv::Mat still()
{
    return cv::Mat(480, 640, CV_8UC1, cv::Scalar(128));
}

// The picture with something dark sweeping across it.
cv::Mat withHandAt(int x)
{
    cv::Mat grey = still();
    // Reaches from row 200 to the bottom edge; what passes the right edge is clipped by OpenCV.
    cv::rectangle(grey, cv::Rect(x, 200, 120, 280), cv::Scalar(40), cv::FILLED);
    return grey;
}

} // namespace

class TestScanSteadiness : public QObject
{
    Q_OBJECT
private slots:
    // 30 frames a second for the given time; how many times it said "scan".
    void firesOncePerStillPage_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("scans");
        QTest::newRow("still page for 3 s") << "still" << 1;
        QTest::newRow("still for 0.6 s only") << "short" << 0;
        QTest::newRow("drifting 2% of the width a second") << "drift" << 0;
        QTest::newRow("shaking within 0.5%") << "shake" << 1;
        QTest::newRow("hand over a still page, then gone") << "hand" << 1;
        QTest::newRow("two pages, one after the other") << "two" << 2;
        QTest::newRow("page taken away and back") << "away" << 2;
        QTest::newRow("no page") << "none" << 0;
    }
    void firesOncePerStillPage()
    {
        QFETCH(QString, scene);
        QFETCH(int, scans);
        ScanSteadiness steadiness;
        const int width = 1280;
        int fired = 0;
        const int frames = scene == "short" ? 18 : 90;
        for (int i = 0; i < frames * (scene == "two" || scene == "away" ? 2 : 1); ++i) {
            // 90 frames of 33 ms make about 3 s, and the 18 of the short scene end at 561 ms.
            const qint64 ms = i * 33;
            std::optional<PageQuad> page = pageAt(0);
            cv::Mat grey = still();
            // The drift is 25.6 px a second, less than 1 px per frame, while the permitted shaking
            // jumps 6.4 px each frame. Comparing neighbouring frames alone would therefore get
            // both wrong; drift shows only over a longer time.
            if (scene == "drift")
                page = pageAt(0.02 * width * ms / 1000.0);
            else if (scene == "shake")
                page = pageAt((i % 2) * 0.005 * width);
            else if (scene == "hand" && i < 45)
                grey = withHandAt(i * 12);
            else if (scene == "two" && i >= frames)
                page = pageAt(60, 40); // the next page lies a little elsewhere
            else if (scene == "away" && i >= frames && i < frames + 10)
                page.reset();
            else if (scene == "none")
                page.reset();
            fired += steadiness.feed(ms, page, width, grey);
        }
        QCOMPARE(fired, scans);
    }

    void photoButtonCountsAsTheScan()
    {
        ScanSteadiness steadiness;
        steadiness.feed(0, pageAt(0), 1280, still());
        steadiness.markTaken();
        int fired = 0;
        // Almost two seconds of stillness, longer than the second and a half that suffices after
        // the hand has gone, so without markTaken a scan would be due.
        for (int i = 1; i < 60; ++i)
            fired += steadiness.feed(i * 33, pageAt(0), 1280, still());
        QCOMPARE(fired, 0);
    }
};

QTEST_APPLESS_MAIN(TestScanSteadiness)
#include "tst_scansteadiness.moc"
