// Mirror and flip of camera frames: where the simulated page's red corner ends
// up, no copy when both are off, and a handed-out frame never overwritten.
#include "camera/framemirror.h"
#include "camera/backends/simulatedpage.h"

#include <QtTest>

namespace {
// Centre of the pure-red pixels of a BGR frame.
QPointF redCentre(const cv::Mat &bgr)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            if (bgr.at<cv::Vec3b>(y, x) == cv::Vec3b(0, 0, 255)) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}
} // namespace

class TestFrameMirror : public QObject
{
    Q_OBJECT
private slots:
    void redCornerMoves_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::newRow("neither") << false << false << false << false;
        QTest::newRow("mirror") << true << false << true << false;
        QTest::newRow("flip") << false << true << false << true;
        QTest::newRow("both") << true << true << true << true;
    }
    void redCornerMoves()
    {
        QFETCH(bool, mirror);
        QFETCH(bool, flip);
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        const cv::Mat page = SimulatedPage::basePage(QSize(320, 240), QStringLiteral("Doc"));
        FrameMirror frameMirror;
        frameMirror.set(mirror, flip);
        const cv::Mat out = frameMirror.apply(page);
        const QPointF red = redCentre(out);
        QCOMPARE(red.x() > page.cols / 2, right);
        QCOMPARE(red.y() > page.rows / 2, bottom);
        // Off, the frame passes as it is: no copy.
        QCOMPARE(out.data == page.data, !mirror && !flip);
    }

    // What the screen shows mirrored left-right is the frame flipped top-bottom
    // when the picture is shown turned by a quarter.
    void switchesFollowTheViewAngle_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("frameMirror");
        QTest::addColumn<bool>("frameFlip");
        QTest::newRow("upright") << 0 << true << false;
        QTest::newRow("quarter") << 90 << false << true;
        QTest::newRow("half") << 180 << true << false;
        QTest::newRow("three quarters back") << -90 << false << true;
        QTest::newRow("quarter and a full turn") << 450 << false << true;
    }
    void switchesFollowTheViewAngle()
    {
        QFETCH(int, angle);
        QFETCH(bool, frameMirror);
        QFETCH(bool, frameFlip);
        const auto [mirror, flip] = FrameMirror::forView(true, false, angle);
        QCOMPARE(mirror, frameMirror);
        QCOMPARE(flip, frameFlip);
    }

    void heldFrameIsNeverOverwritten()
    {
        cv::Mat a(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
        cv::Mat b(4, 6, CV_8UC3, cv::Scalar(9, 9, 9));
        FrameMirror frameMirror(2);
        frameMirror.set(true, false);
        const cv::Mat first = frameMirror.apply(a).clone();
        cv::Mat held = frameMirror.apply(a);
        for (int i = 0; i < 5; ++i)
            frameMirror.apply(b); // pool exhausted while `held` is alive
        QCOMPARE(cv::norm(held, first, cv::NORM_INF), 0.0);
        // A frame let go leaves its buffer to the next one: no allocation per frame.
        const uchar *buffer = frameMirror.apply(b).data;
        QCOMPARE(frameMirror.apply(b).data, buffer);
    }
};

QTEST_GUILESS_MAIN(TestFrameMirror)
#include "tst_framemirror.moc"
