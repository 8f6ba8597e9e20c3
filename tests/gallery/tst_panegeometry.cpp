/*
 * Checks the arithmetic that places a picture in a pane: fitting and centring it at a given angle
 * and zoom, stepping the zoom between its limits, and turning a mouse movement into whole pixels.
 * The functions take and return plain values, so the tests need no window, and expected rectangles
 * are written out as numbers.
 */
#include "gallery/panegeometry.h"

#include <QtTest>

class TestPaneGeometry : public QObject
{
    Q_OBJECT
private slots:
    void target_data()
    {
        QTest::addColumn<QRect>("display");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRect>("expected");
        const QRect full(0, 0, 1920, 1080);
        // Turned, the picture is 3000x4000, and the height decides: 1080 / 4000 = 0.27 gives
        // 810x1080, with (1920 - 810) / 2 = 555 free on the left. Upright it is 1080 / 3000 =
        // 0.36, so 1440 wide and 240 from the left.
        QTest::newRow("4000x3000 turned 90: 810x1080 centred") << full << QSize(4000, 3000) << 90 << 0
                                                               << QRect(555, 0, 810, 1080);
        QTest::newRow("4000x3000 upright: 1440x1080 centred") << full << QSize(4000, 3000) << 0 << 0
                                                              << QRect(240, 0, 1440, 1080);
        QTest::newRow("-270 behaves as 90") << full << QSize(4000, 3000) << -270 << 0 << QRect(555, 0, 810, 1080);
        QTest::newRow("180 keeps the shape") << full << QSize(1920, 1080) << 180 << 0 << full;
        // (1 + 22 x 0.06)^2 = 5.3824: 1920 -> 10334, 1080 -> 5813, still centred on (959, 539)
        QTest::newRow("step 22 enlarges by s squared") << full << QSize(1920, 1080) << 0 << 22
                                                       << QRect(959 - 10333 / 2, 539 - 5812 / 2, 10334, 5813);
        // 0.7^2 = 0.49: 1920 -> 941, 1080 -> 529
        QTest::newRow("step -5 shrinks to 0.49") << full << QSize(1920, 1080) << 0 << -5
                                                 << QRect(959 - 940 / 2, 539 - 528 / 2, 941, 529);
        QTest::newRow("moved display rectangle moves the centre")
            << QRect(3, -7, 1920, 1080) << QSize(1920, 1080) << 0 << 0 << QRect(3, -7, 1920, 1080);
        // A picture without a size gives a null rectangle, whatever the angle.
        QTest::newRow("null picture") << full << QSize() << 90 << 0 << QRect();
    }
    void target()
    {
        QFETCH(QRect, display);
        QFETCH(QSize, picture);
        QFETCH(int, angle);
        QFETCH(int, step);
        QFETCH(QRect, expected);
        // The plain factor is passed on, 0.7 for step -5; pictureTarget applies it twice, so
        // squaring it here would enlarge or shrink too much.
        const double scale = PaneGeometry::zoomScale(step, 0.06);
        QCOMPARE(PaneGeometry::pictureTarget(display, picture, angle, scale), expected);
    }

    void zoomStepsStopAtTheLimits()
    {
        // More steps than the range holds: 30 upwards from 0 and 40 downwards over the 27 between
        // 22 and -5. The surplus ones must leave the value at the limit.
        int step = 0;
        for (int i = 0; i < 30; ++i)
            step = PaneGeometry::steppedZoom(step, +1, -5, 22);
        QCOMPARE(step, 22);
        for (int i = 0; i < 40; ++i)
            step = PaneGeometry::steppedZoom(step, -1, -5, 22);
        QCOMPARE(step, -5);
        QVERIFY(qFuzzyCompare(PaneGeometry::zoomScale(22, 0.06) * PaneGeometry::zoomScale(22, 0.06), 5.3824));
    }

    void dragTruncatesTowardZero_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPoint>("step");
        QTest::newRow("3.7 right") << QPointF(10, 10) << QPointF(13.7, 10) << QPoint(3, 0);
        QTest::newRow("3.7 left") << QPointF(10, 10) << QPointF(6.3, 10) << QPoint(-3, 0);
        QTest::newRow("under a pixel") << QPointF(10, 10) << QPointF(10.9, 9.2) << QPoint(0, 0);
        QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(-5.5, 7.99) << QPoint(-5, 7);
    }
    // Left and right must behave alike: -3.7 gives -3, where rounding down would give -4 and make
    // a drag to the left faster.
    void dragTruncatesTowardZero()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QPoint, step);
        QCOMPARE(PaneGeometry::dragStep(from, to), step);
    }
};

// No window system is needed, since only value types are used.
QTEST_GUILESS_MAIN(TestPaneGeometry)
#include "tst_panegeometry.moc"
