/*
 * Draws a page at known corners on the simulated desk and checks that PageFinder::find gives those
 * corners back, or nothing where no usable page lies. Each data row gives corners as shares of the
 * frame, so one notation serves every frame size. deskFrame draws the picture from them, and
 * cornersInPixels turns the same shares into the expected pixels.
 */
#include "deskframes.h"
#include "scan/pagefinder.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

using Corners = std::array<QPointF, 4>;
// The alias is needed here: the comma in std::array<QPointF, 4> would split the macro's argument
// in two.
Q_DECLARE_METATYPE(Corners)

class TestPageFinder : public QObject
{
    Q_OBJECT
private slots:
    void findsCornersWithinOnePercent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Corners>("corners");
        QTest::newRow("camera behind the page, 4:3") << QSize(1280, 960) << SimulatedDesk::defaultScript({}).corners;
        QTest::newRow("seen straight") << QSize(1280, 960)
                                       << Corners{QPointF(0.15, 0.2), QPointF(0.85, 0.2), QPointF(0.85, 0.8),
                                                  QPointF(0.15, 0.8)};
        QTest::newRow("turned a little") << QSize(1280, 960)
                                         << Corners{QPointF(0.22, 0.12), QPointF(0.86, 0.22), QPointF(0.78, 0.88),
                                                    QPointF(0.12, 0.76)};
        QTest::newRow("strong perspective, 16:9") << QSize(1920, 1080)
                                                  << Corners{QPointF(0.30, 0.10), QPointF(0.70, 0.10),
                                                             QPointF(0.85, 0.92), QPointF(0.15, 0.92)};
        QTest::newRow("camera to the side, 4K") << QSize(3840, 2880)
                                                << Corners{QPointF(0.10, 0.20), QPointF(0.80, 0.08),
                                                           QPointF(0.84, 0.93), QPointF(0.12, 0.78)};
        // The four corners enclose about 24% of the frame, a little above the fifth below which a
        // page is to be refused.
        QTest::newRow("small page, a fifth and more") << QSize(640, 480)
                                                      << Corners{QPointF(0.30, 0.28), QPointF(0.78, 0.26),
                                                                 QPointF(0.80, 0.76), QPointF(0.28, 0.74)};
    }
    void findsCornersWithinOnePercent()
    {
        QFETCH(QSize, size);
        QFETCH(Corners, corners);
        const cv::Mat frame = deskFrame(size, corners);
        const std::optional<PageQuad> found = PageFinder::find(frame);
        QVERIFY(found);
        const Corners expected = cornersInPixels(corners, size);
        // Corners are compared index by index, so find must return them in the order of the rows:
        // top left, top right, bottom right, bottom left. The right corners in another order fail
        // too.
        for (std::size_t i = 0; i < 4; ++i) {
            const cv::Point2f c = found->corners[i];
            const double off = std::hypot(c.x - expected[i].x(), c.y - expected[i].y());
            QVERIFY2(off <= 0.01 * size.width(),
                     qPrintable(QStringLiteral("corner %1 is %2 px off").arg(i).arg(off)));
        }
    }

    void findsNothingWithoutAPage_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("empty desk") << "desk";
        QTest::newRow("page under a fifth") << "small";
        // Only the corner at (0.4, 0.6) lies inside the frame. The visible part still covers 0.6 ×
        // 0.6 = 36% of it, so the page must be refused for its missing corners and not for its
        // size.
        QTest::newRow("page partly out of the picture") << "cut";
        QTest::newRow("empty frame") << "empty";
    }
    void findsNothingWithoutAPage()
    {
        QFETCH(QString, what);
        const QSize size(1280, 960);
        cv::Mat frame;
        if (what == "desk")
            frame = cv::Mat(960, 1280, CV_8UC3, cv::Scalar(52, 72, 96));
        else if (what == "small")
            frame = deskFrame(size, {QPointF(0.4, 0.4), QPointF(0.7, 0.4), QPointF(0.7, 0.7), QPointF(0.4, 0.7)});
        else if (what == "cut")
            frame = deskFrame(size, {QPointF(0.4, -0.3), QPointF(1.4, -0.3), QPointF(1.4, 0.6), QPointF(0.4, 0.6)});
        QVERIFY(!PageFinder::find(frame));
    }
};

QTEST_MAIN(TestPageFinder)
#include "tst_pagefinder.moc"
