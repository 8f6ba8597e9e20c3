/*
 * Checks how a width becomes a whole scale factor, and what that factor makes of a base size of 68
 * by 82. The whole factor changes at multiples of 1920, while the fractional one follows the width
 * itself.
 */
#include "app/publicfunction.h"

#include <QtTest>

class TestScaling : public QObject
{
    Q_OBJECT
private slots:
    void factor_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("factor");
        // 1366 / 1920 is below one, yet the factor stays at 1.
        QTest::newRow("1366") << 1366 << 1;
        QTest::newRow("1600 wide, 2400 high") << 1600 << 1;
        QTest::newRow("1920") << 1920 << 1;
        QTest::newRow("2560") << 2560 << 1;
        // 3839 is just short of 2 * 1920 and is rounded down.
        QTest::newRow("3839") << 3839 << 1;
        QTest::newRow("3840") << 3840 << 2;
        QTest::newRow("5760") << 5760 << 3;
    }
    void factor()
    {
        QFETCH(int, width);
        QFETCH(int, factor);
        QCOMPARE(Scaling::factorForWidth(width), factor);
    }
    void scaleSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("3840") << 3840 << QSize(136, 164);
        QTest::newRow("1920") << 1920 << QSize(68, 82);
        QTest::newRow("1366 unchanged") << 1366 << QSize(68, 82);
        QTest::newRow("5760") << 5760 << QSize(204, 246);
    }
    void scaleSize()
    {
        QFETCH(int, width);
        QFETCH(QSize, expected);
        QCOMPARE(Scaling::scaleSizeForWidth(QSize(68, 82), width), expected);
    }
    void fractional()
    {
        // About 1.33, where the whole factor for 2560 is 1.
        QCOMPARE(Scaling::fractionalFactorForWidth(2560), 2560 / 1920.0);
    }
};

QTEST_GUILESS_MAIN(TestScaling)
#include "tst_scaling.moc"
