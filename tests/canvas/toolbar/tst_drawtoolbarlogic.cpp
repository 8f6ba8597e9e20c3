// The drawing toolbar's arithmetic and decisions without widgets.
#include "canvas/toolbar/drawtoolbarmetrics.h"
#include "canvas/toolbar/penchoice.h"
#include "canvas/toolbar/slidetoclear.h"

#include <QtTest>

class TestDrawToolBarLogic : public QObject
{
    Q_OBJECT
private slots:
    void toolBarSize_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<QSize>("size");
        QTest::newRow("s1") << 1 << QSize(420, 89);
        QTest::newRow("s2") << 2 << QSize(840, 178);
        QTest::newRow("s3") << 3 << QSize(1260, 267);
    }
    void toolBarSize()
    {
        QFETCH(int, s);
        QFETCH(QSize, size);
        QCOMPARE(DrawToolBarMetrics::toolBarSize(s), size);
        // The chosen tool's column starts at the top; the others 11s lower.
        QCOMPARE(DrawToolBarMetrics::columnTopMargin(s, true), 0);
        QCOMPARE(DrawToolBarMetrics::columnTopMargin(s, false), 11 * s);
    }

    void shadowRingsKeepTheirBottom()
    {
        const QSize bar(420, 89);
        // Ring 0 (the white panel) starts 2 × BORDER down and ends one pixel past
        // the widget's inner border at the bottom.
        QCOMPARE(DrawToolBarMetrics::shadowRing(bar, 1, 0), QRectF(3, 6, 415, 81));
        QCOMPARE(DrawToolBarMetrics::shadowRing(bar, 1, 2), QRectF(1, 4, 419, 85));
        for (int i = 0; i < 3; ++i) {
            const QRectF ring = DrawToolBarMetrics::shadowRing(bar, 1, i);
            QCOMPARE(ring.bottom(), qreal(bar.height() - (3 - i) + 1));
        }
    }

    void panelPosition()
    {
        // Pen button at x 104, 70 wide in a toolbar at (750, 991): a 230 × 203 panel
        // is centred on the button and ends 16 pixels above the toolbar.
        const QPoint at = DrawToolBarMetrics::panelPosition(QPoint(750, 991), QRect(104, 0, 70, 81), QSize(230, 203), 1);
        QCOMPARE(at, QPoint(750 + 104 + 35 - 115, 991 - 203 - 16));
        // Integer halving of odd widths, and the gap scales.
        QCOMPARE(DrawToolBarMetrics::panelPosition(QPoint(0, 500), QRect(11, 0, 71, 10), QSize(251, 72), 2),
                 QPoint(11 + 35 - 125, 500 - 72 - 32));
    }

    void swatchFor_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("index");
        QTest::newRow("black") << QColor("#000000") << 1;
        QTest::newRow("pink") << QColor("#F73859") << 2;
        QTest::newRow("pink, lower case") << QColor("#f73859") << 2;
        QTest::newRow("green, last") << QColor("#44D55C") << 7;
        QTest::newRow("white") << QColor("#FFFFFF") << 0;
        QTest::newRow("none of the eight") << QColor("#123456") << 0;
        QTest::newRow("invalid") << QColor() << 0;
        QTest::newRow("same colour, HSV spec") << QColor("#AC73FF").toHsv() << 5;
    }
    void swatchFor()
    {
        QFETCH(QColor, colour);
        QFETCH(int, index);
        QCOMPARE(PenChoice::swatchIndexFor(colour), index);
    }

    void sizeIndexFor_data()
    {
        QTest::addColumn<int>("penSize");
        QTest::addColumn<int>("index");
        QTest::newRow("4") << 4 << 0;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("16") << 16 << 3;
        QTest::newRow("not offered") << 5 << 0;
        QTest::newRow("zero") << 0 << 0;
    }
    void sizeIndexFor()
    {
        QFETCH(int, penSize);
        QFETCH(int, index);
        QCOMPARE(PenChoice::sizeIndexFor(penSize, {4, 8, 12, 16}), index);
    }

    void settingText()
    {
        QCOMPARE(PenChoice::settingText(QColor("#000000")), QStringLiteral("#000000"));
        QCOMPARE(PenChoice::settingText(QColor("#F73859")), QStringLiteral("#f73859"));
        QCOMPARE(PenChoice::settingText(QColor(1, 10, 255)), QStringLiteral("#010aff"));
    }

    void slideDrag()
    {
        SlideToClear slide;
        slide.setTrack(17, 145);
        QVERIFY(slide.press(20, false));
        QCOMPARE(slide.move(60, 17), 57);   // follows the pointer
        QCOMPARE(slide.move(-50, 17), 17);  // never left of the track
        QCOMPARE(slide.move(500, 57), 145); // never right of it
    }

    void slideRelease_data()
    {
        QTest::addColumn<int>("handleX");
        QTest::addColumn<bool>("slideBack");
        QTest::addColumn<bool>("clear");
        QTest::newRow("one pixel short") << 144 << true << false;
        QTest::newRow("at the right end") << 145 << true << true;
        QTest::newRow("not moved") << 17 << false << false;
    }
    void slideRelease()
    {
        QFETCH(int, handleX);
        QFETCH(bool, slideBack);
        QFETCH(bool, clear);
        SlideToClear slide;
        slide.setTrack(17, 145);
        slide.press(10, false);
        const SlideToClear::Release r = slide.release(handleX);
        QCOMPARE(r.slideBack, slideBack);
        QCOMPARE(r.clear, clear);
        QVERIFY(!slide.isDragging());
    }

    void pressWhileSlidingIsIgnored()
    {
        SlideToClear slide;
        slide.setTrack(17, 145);
        QVERIFY(!slide.press(10, true));
        QVERIFY(!slide.isDragging());
        // Its release must not clear either, even with the handle still at the end.
        const SlideToClear::Release r = slide.release(145);
        QVERIFY(!r.clear);
        QVERIFY(!r.slideBack);
    }
};

QTEST_GUILESS_MAIN(TestDrawToolBarLogic)
#include "tst_drawtoolbarlogic.moc"
