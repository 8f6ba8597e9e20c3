/*
 * Runs a PageScanner on a thread of its own, feeds it frames of the simulated desk and counts the
 * scans it reports. DeskFeed offers a frame on each timer tick in the test's thread, and signal
 * spies collect the outlines and finished pages. The QTRY macros keep the event loop turning
 * meanwhile; without it the timer would not tick and no frame would arrive. Tests that expect no
 * further scan first wait for more than 60 outlines, about two seconds of frames, so that the
 * scanner has had its chance.
 */
#include "deskframes.h"
#include "scan/pagescanner.h"
#include "scan/pagestraightener.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

const QString kDevice = QStringLiteral("/dev/video-scanner-test");
const QSize kFrameSize(1280, 960);

// Frames of the desk, 30 a second, to the scanner as the live view would offer them.
class DeskFeed : public QObject
{
public:
    DeskFeed(PageScanner *scanner, SimulatedDesk::Motion motion)
        : m_scanner(scanner)
        , m_desk(kDevice, QStringLiteral("USB Camera: Desk"), motion)
    {
        // The script is stored under the device name, outside this object, so the destructor has
        // to clear it or it would still be set when the next test starts.
        SimulatedDesk::setScript(kDevice, SimulatedDesk::defaultScript(motion));
        m_timer.setInterval(33);
        connect(&m_timer, &QTimer::timeout, this, [this] { offerNext(); });
        m_timer.start();
    }
    ~DeskFeed() override { SimulatedDesk::clearScript(kDevice); }
    // The desk without the page for a while (the page lifted away).
    void setPageAway(bool away) { m_away = away; }

private:
    void offerNext()
    {
        // The clone gives each frame pixels of its own. Copies of a cv::Mat share their pixels,
        // and the scanner may still be working on this frame when the next one is drawn.
        cv::Mat frame = m_away ? cv::Mat(kFrameSize.height(), kFrameSize.width(), CV_8UC3, cv::Scalar(52, 72, 96))
                               : m_desk.frame(kFrameSize).clone();
        // The picture for display is plain white and tiny. The desk is in the full-size frame
        // alone, so a scan taken from the wrong one of the two would fail the checks.
        QImage shown(64, 48, QImage::Format_RGB32);
        shown.fill(Qt::white);
        m_scanner->offer(LiveFrame(shown, 0, frame, kFrameSize));
    }

    PageScanner *m_scanner;
    SimulatedDesk m_desk;
    QTimer m_timer;
    bool m_away = false;
};

} // namespace

class TestPageScanner : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_thread = new QThread;
        // No parent, because an object with a parent cannot be moved to another thread. The
        // connection to finished deletes the scanner instead, once its thread's event loop has
        // ended.
        m_scanner = new PageScanner;
        m_scanner->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_scanner, &QObject::deleteLater);
        m_thread->start();
    }
    void cleanup()
    {
        m_thread->quit();
        // Deleting a QThread that is still running aborts the program, so wait for its end first.
        // Each feed is local to its test and is gone by now, so nothing is offered to a scanner
        // being deleted.
        m_thread->wait();
        delete m_thread;
    }

    void stillPageIsScannedOnce()
    {
        QSignalSpy outlines(m_scanner, &PageScanner::outlineChanged);
        QSignalSpy scans(m_scanner, &PageScanner::pageScanned);
        DeskFeed feed(m_scanner, SimulatedDesk::Motion::Still);
        QTRY_COMPARE(scans.count(), 1);
        const ScannedPage page = scans.first().first().value<ScannedPage>();
        QCOMPARE(page.corners.size(), 4);
        QVERIFY(std::abs(double(page.picture.width()) / page.picture.height() - PageStraightener::kA4) < 0.01);
        QVERIFY(!page.originalJpeg.isEmpty());
        QVERIFY(!page.enhanced);
        // Another two seconds of the same page: looked at, not scanned again.
        const int seen = outlines.count();
        QTRY_VERIFY(outlines.count() > seen + 60);
        QCOMPARE(scans.count(), 1);

        // Lifted away and laid down again as it was: still the same page.
        feed.setPageAway(true);
        QTRY_VERIFY(!outlines.isEmpty() && outlines.last().first().value<QPolygonF>().isEmpty());
        feed.setPageAway(false);
        QTRY_VERIFY(outlines.last().first().value<QPolygonF>().size() == 4);
        const int back = outlines.count();
        QTRY_VERIFY(outlines.count() > back + 60);
        QCOMPARE(scans.count(), 1);
    }

    void movingPageIsNotScanned()
    {
        QSignalSpy outlines(m_scanner, &PageScanner::outlineChanged);
        QSignalSpy scans(m_scanner, &PageScanner::pageScanned);
        DeskFeed feed(m_scanner, SimulatedDesk::Motion::Moving);
        int found = 0;
        // The condition is evaluated again at each try and recounts the whole list. It takes
        // outlines with four corners alone, which proves that the page was found while moving and
        // that the missing scan is not due to a missing page.
        QTRY_VERIFY((found = int(std::count_if(outlines.cbegin(), outlines.cend(), [](const QList<QVariant> &args) {
                         return args.first().value<QPolygonF>().size() == 4;
                     }))) > 60);
        QCOMPARE(scans.count(), 0);
    }

    void handOverThePageDelaysTheScan()
    {
        QSignalSpy scans(m_scanner, &PageScanner::pageScanned);
        QElapsedTimer clock;
        // Started before the feed, so the measured time cannot come out shorter than the time the
        // desk has been in view.
        clock.start();
        DeskFeed feed(m_scanner, SimulatedDesk::Motion::Hand);
        QTRY_COMPARE(scans.count(), 1);
        QVERIFY(clock.elapsed() >= SimulatedDesk::kHandMs);
    }

    void photoButtonScansAtOnceEvenTheSamePage()
    {
        QSignalSpy outlines(m_scanner, &PageScanner::outlineChanged);
        QSignalSpy scans(m_scanner, &PageScanner::pageScanned);
        DeskFeed feed(m_scanner, SimulatedDesk::Motion::Still);
        // Let the automatic scan come first. The same page is not scanned again by itself, so the
        // second scan can be put down to scanNow.
        QTRY_COMPARE(scans.count(), 1);
        // The scanner lives in another thread, so the call is queued and runs there; its result
        // has to be waited for.
        QMetaObject::invokeMethod(m_scanner, &PageScanner::scanNow);
        QTRY_COMPARE(scans.count(), 2);
        QCOMPARE(scans.last().first().value<ScannedPage>().corners.size(), 4);
        // No page: the whole frame.
        feed.setPageAway(true);
        QTRY_VERIFY(!outlines.isEmpty() && outlines.last().first().value<QPolygonF>().isEmpty());
        QMetaObject::invokeMethod(m_scanner, &PageScanner::scanNow);
        QTRY_COMPARE(scans.count(), 3);
        const ScannedPage whole = scans.last().first().value<ScannedPage>();
        QVERIFY(whole.corners.isEmpty());
        QCOMPARE(whole.picture.size(), kFrameSize);
    }

    void enhancedScanHasWhitePaper()
    {
        QSignalSpy scans(m_scanner, &PageScanner::pageScanned);
        m_scanner->setEnhance(true);
        // Dim light: the paper comes out grey as the camera sees it.
        cv::Mat dim = deskFrame(kFrameSize, SimulatedDesk::defaultScript({}).corners) * 0.7;
        QImage shown(64, 48, QImage::Format_RGB32);
        shown.fill(Qt::white);
        for (int i = 0; i < 40 && scans.isEmpty(); ++i) {
            m_scanner->offer(LiveFrame(shown, 0, dim, kFrameSize));
            QTest::qWait(33);
        }
        QTRY_COMPARE(scans.count(), 1);
        const ScannedPage page = scans.first().first().value<ScannedPage>();
        QVERIFY(page.enhanced);
        // The paper in the right margin is white.
        const QColor paper = page.picture.pixelColor(page.picture.width() - 8, page.picture.height() / 2);
        QVERIFY2(paper.lightness() > 245, qPrintable(paper.name()));
    }

private:
    QThread *m_thread = nullptr;
    PageScanner *m_scanner = nullptr;
};

QTEST_MAIN(TestPageScanner)
#include "tst_pagescanner.moc"
