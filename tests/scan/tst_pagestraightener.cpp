/*
 * Checks PageStraightener in two steps: the size it chooses for given corners, and the picture it
 * makes of a page that PageFinder found on the simulated desk. The second check compares the scan
 * with the printed page itself, first by the place of the red block, then by grey values, then by
 * the heights of the text lines. Input that cannot be straightened must give an empty picture.
 */
#include "camera/backends/simulatedpage.h"
#include "deskframes.h"
#include "scan/pagefinder.h"
#include "scan/pagestraightener.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

using Corners = std::array<QPointF, 4>;
Q_DECLARE_METATYPE(Corners)

namespace {

// Goes through PageQuad::fromPoints. The bowtie in the last test fills its corners directly
// instead, so that their crossed order stays as written.
PageQuad quadOf(const Corners &corners)
{
    std::vector<cv::Point2f> points;
    for (const QPointF &p : corners)
        points.emplace_back(float(p.x()), float(p.y()));
    return PageQuad::fromPoints(points);
}

// Share of the pixels in a rectangle of the picture that are clearly red.
double redShare(const cv::Mat &bgr, const cv::Rect &area)
{
    // Cut to the picture's bounds, since OpenCV throws on a rectangle that reaches outside. If
    // nothing is left, the divisor of at least 1 makes the share 0.
    const cv::Mat part = bgr(area & cv::Rect(0, 0, bgr.cols, bgr.rows));
    int red = 0;
    for (int y = 0; y < part.rows; ++y)
        for (int x = 0; x < part.cols; ++x) {
            // Pixels are in the order blue, green, red, so p[2] is the red part.
            const cv::Vec3b p = part.at<cv::Vec3b>(y, x);
            red += p[2] > 190 && p[1] < 70 && p[0] < 70;
        }
    return double(red) / std::max<std::size_t>(1, part.total());
}

} // namespace

class TestPageStraightener : public QObject
{
    Q_OBJECT
private slots:
    void sizesFollowTheCorners_data()
    {
        QTest::addColumn<Corners>("corners");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("A4 landscape, exact") << Corners{QPointF(0, 0), QPointF(1414, 0), QPointF(1414, 1000), QPointF(0, 1000)}
                                             << QSize(1414, 1000);
        // 1414 / 1025 is about 1.380, some 2.5% under A4's 1.414. The long side stays and the
        // short one becomes 1414 / 1.414 = 1000.
        QTest::newRow("A4 within 3%: snapped, long side kept")
            << Corners{QPointF(0, 0), QPointF(1414, 0), QPointF(1414, 1025), QPointF(0, 1025)} << QSize(1414, 1000);
        QTest::newRow("A4 portrait within 3%") << Corners{QPointF(0, 0), QPointF(980, 0), QPointF(980, 1414), QPointF(0, 1414)}
                                               << QSize(1000, 1414);
        // 1100 / 870 is about 1.264, some 2.3% under Letter's 11 / 8.5 = 1.294, so the height
        // becomes 1100 / 1.294 = 850.
        QTest::newRow("Letter within 3%") << Corners{QPointF(0, 0), QPointF(1100, 0), QPointF(1100, 870), QPointF(0, 870)}
                                          << QSize(1100, 850);
        QTest::newRow("square card, not snapped") << Corners{QPointF(0, 0), QPointF(800, 0), QPointF(800, 800), QPointF(0, 800)}
                                                  << QSize(800, 800);
        // 1.333 is about 3.03% above Letter and almost 6% below A4, so this row lies just beyond
        // the limit and guards against a wider one.
        QTest::newRow("4:3 between the two, not snapped")
            << Corners{QPointF(0, 0), QPointF(1200, 0), QPointF(1200, 900), QPointF(0, 900)} << QSize(1200, 900);
        // The top is 800 long and the bottom 1000, so the width is 1000. Both slanted sides
        // measure √(100² + 700²) ≈ 707, which gives the height.
        QTest::newRow("trapezium: the longer of opposite sides")
            << Corners{QPointF(100, 0), QPointF(900, 0), QPointF(1000, 700), QPointF(0, 700)} << QSize(1000, 707);
    }
    void sizesFollowTheCorners()
    {
        QFETCH(Corners, corners);
        QFETCH(QSize, expected);
        const cv::Size size = PageStraightener::outputSize(quadOf(corners));
        QCOMPARE(QSize(size.width, size.height), expected);
    }

    // The page found on the desk comes out as printed: red block top-left, the
    // text lines where the printed page has them, nothing of the desk.
    void straightenedPageLooksAsPrinted_data()
    {
        QTest::addColumn<Corners>("corners");
        QTest::addColumn<bool>("a4");
        QTest::newRow("camera a little behind the page") << SimulatedDesk::defaultScript({}).corners << true;
        QTest::newRow("turned a little") << Corners{QPointF(0.20, 0.14), QPointF(0.84, 0.20), QPointF(0.80, 0.86),
                                                    QPointF(0.16, 0.80)}
                                         << false;
        // Foreshortened beyond what the corners' distances can undo: not A4, but
        // everything in its place.
        QTest::newRow("turned and tilted") << Corners{QPointF(0.22, 0.12), QPointF(0.86, 0.22), QPointF(0.78, 0.88),
                                                      QPointF(0.12, 0.76)}
                                           << false;
        QTest::newRow("strong perspective") << Corners{QPointF(0.30, 0.10), QPointF(0.70, 0.10), QPointF(0.85, 0.92),
                                                       QPointF(0.15, 0.92)}
                                            << false;
    }
    void straightenedPageLooksAsPrinted()
    {
        QFETCH(Corners, corners);
        QFETCH(bool, a4);
        const QSize frameSize(1920, 1440);
        const cv::Mat frame = deskFrame(frameSize, corners);
        const std::optional<PageQuad> found = PageFinder::find(frame);
        QVERIFY(found);
        const cv::Mat scan = PageStraightener::straighten(frame, *found);
        QVERIFY(!scan.empty());
        const QSize pageSize = SimulatedDesk::pageSize(frameSize);
        if (a4)
            QCOMPARE(qRound(1000.0 * scan.cols / scan.rows), qRound(1000 * PageStraightener::kA4));

        const cv::Mat printed = SimulatedPage::basePage(pageSize, QStringLiteral("USB Camera: Desk"));
        // Separate scales for width and height, so that a scan whose proportions are not A4 can
        // still be checked for having everything in its place.
        const double fx = double(scan.cols) / pageSize.width(), fy = double(scan.rows) / pageSize.height();
        const QRect block = SimulatedPage::redBlockRect(pageSize);
        // Four pixels are left off on each side, because the block's edge is blended with the
        // paper when the page is drawn and straightened.
        const cv::Rect inside(int(block.x() * fx) + 4, int(block.y() * fy) + 4, int(block.width() * fx) - 8,
                              int(block.height() * fy) - 8);
        QVERIFY2(redShare(scan, inside) > 0.95, "the red block is not top-left");
        // The block's place mirrored to the top right and to the bottom left. Red there would mean
        // a page that came out mirrored or turned.
        const cv::Rect otherCorners[] = {{scan.cols - inside.width - inside.x, inside.y, inside.width, inside.height},
                                         {inside.x, scan.rows - inside.height - inside.y, inside.width, inside.height}};
        for (const cv::Rect &corner : otherCorners)
            QVERIFY(redShare(scan, corner) < 0.01);

        // Every printed line where it was printed: the grey pictures agree closely
        // (a tilted or shifted line would leave a stripe of difference along it).
        cv::Mat printedGrey, scanGrey, resized;
        cv::cvtColor(printed, printedGrey, cv::COLOR_BGR2GRAY);
        cv::cvtColor(scan, scanGrey, cv::COLOR_BGR2GRAY);
        // Brought to the printed page's size, as absdiff needs equal sizes. Both pictures then get
        // the same blur, so that print softened by resampling does not count as a difference.
        cv::resize(scanGrey, resized, printedGrey.size(), 0, 0, cv::INTER_AREA);
        cv::GaussianBlur(resized, resized, {5, 5}, 0);
        cv::GaussianBlur(printedGrey, printedGrey, {5, 5}, 0);
        cv::Mat difference;
        cv::absdiff(resized, printedGrey, difference);
        const double meanDifference = cv::mean(difference)[0];
        QVERIFY2(meanDifference < 6, qPrintable(QString::number(meanDifference)));
        // Row by row: the lines of print are level and at their heights (within a
        // percent of the page: the profiles are smoothed by that much).
        cv::Mat printedRows, scanRows;
        // Averages each row into one value, which leaves a single column: dark where a line of
        // text runs, light between the lines.
        cv::reduce(printedGrey, printedRows, 1, cv::REDUCE_AVG, CV_32F);
        cv::reduce(resized, scanRows, 1, cv::REDUCE_AVG, CV_32F);
        const double sigma = printedGrey.rows / 100.0;
        // Width 1 leaves the column alone sideways, and height 0 lets OpenCV derive the kernel
        // from sigma. For a page of 1000 rows sigma is 10 rows.
        cv::GaussianBlur(printedRows, printedRows, cv::Size(1, 0), 1e-3, sigma);
        cv::GaussianBlur(scanRows, scanRows, cv::Size(1, 0), 1e-3, sigma);
        // Correlation is 1 for profiles of the same shape and ignores overall brightness and
        // contrast, so this judges where the lines are and not how dark they came out.
        const double rowCorrelation = cv::compareHist(printedRows, scanRows, cv::HISTCMP_CORREL);
        QVERIFY2(rowCorrelation > 0.95, qPrintable(QString::number(rowCorrelation)));
    }

    void unusableInputGivesNothing()
    {
        // The first and third sides cross at (50, 50), so no page can have this outline. The
        // picture is valid here; in the next check the corners are valid and the picture is empty.
        const PageQuad bowtie = PageQuad{{cv::Point2f(0, 0), cv::Point2f(100, 100), cv::Point2f(100, 0), cv::Point2f(0, 100)}};
        QVERIFY(PageStraightener::straighten(cv::Mat(200, 200, CV_8UC3, cv::Scalar::all(255)), bowtie).empty());
        QVERIFY(PageStraightener::straighten(cv::Mat(), quadOf({QPointF(0, 0), QPointF(9, 0), QPointF(9, 9), QPointF(0, 9)}))
                    .empty());
    }
};

QTEST_MAIN(TestPageStraightener)
#include "tst_pagestraightener.moc"
