/*
 * Checks how the worker turns a camera's frame sizes into texts such as "640x480", and when it
 * signals that it is done. A FakeV4l2Device answers the worker's V4L2 queries from a FakeDriver
 * that the test owns, and notes there what was asked, so a test can check both the result and the
 * queries. Most tests call startWorker() directly, so the list is ready when the call returns. The
 * last test runs the worker on its own thread against simulated cameras.
 */
#include "camera/getresolutionlistworker.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/simulatedcameras.h"

#include <QtTest>

#include <cerrno>

namespace {

using SizeList = QList<QSize>;
using FormatList = QList<QPair<quint32, SizeList>>;

// Plays a V4L2 driver: pixel formats in order, each with its frame sizes.
struct FakeDriver
{
    // The position in the outer list is the V4L2 format index, and the position in an inner list
    // is the size index. An empty inner list makes the first size query for that format fail.
    FormatList formats;
    bool opens = true;
    // Changes size queries only, so formats still needs an entry for the format query to succeed.
    bool endless = false; // answers every size query
    QList<quint32> formatIndicesAsked;
    QList<quint32> pixelFormatsAsked;
    // Counts attempts, refused ones included, so 0 or 1 tells whether the worker tried the device
    // at all.
    int opened = 0;
    int closed = 0;
};

// Keeps only a pointer to the driver's state, so the FakeDriver must outlive the devices made for
// it. The notes and counters therefore survive the device and can be read after the run.
class FakeV4l2Device : public V4l2Device
{
public:
    explicit FakeV4l2Device(FakeDriver *driver)
        : m_driver(driver)
    {
    }
    bool open(const QString &) override
    {
        ++m_driver->opened;
        return m_driver->opens;
    }
    void close() override { ++m_driver->closed; }
    int enumFormat(v4l2_fmtdesc &fmtdesc) override
    {
        // Noted before the range check, so a query that fails still shows up. The row without
        // formats relies on this when it expects the indices {0}.
        m_driver->formatIndicesAsked.append(fmtdesc.index);
        if (fmtdesc.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || fmtdesc.index >= unsigned(m_driver->formats.size()))
            return fail();
        fmtdesc.pixelformat = m_driver->formats.at(int(fmtdesc.index)).first;
        return 0;
    }
    int enumFrameSizes(v4l2_frmsizeenum &frmsizeenum) override
    {
        m_driver->pixelFormatsAsked.append(frmsizeenum.pixel_format);
        if (m_driver->endless) {
            // The same answer for whatever index is asked, so the enumeration never reports an end
            // and the caller has to find its own.
            frmsizeenum.discrete = {800, 600};
            return 0;
        }
        for (const auto &format : qAsConst(m_driver->formats)) {
            if (format.first != frmsizeenum.pixel_format)
                continue;
            if (frmsizeenum.index >= unsigned(format.second.size()))
                return fail();
            // With the sizes {640x480, 1280x720}, index 1 gives 1280x720 and index 2 has already
            // failed above.
            const QSize size = format.second.at(int(frmsizeenum.index));
            frmsizeenum.type = V4L2_FRMSIZE_TYPE_DISCRETE;
            frmsizeenum.discrete = {unsigned(size.width()), unsigned(size.height())};
            return 0;
        }
        return fail();
    }

private:
    static int fail()
    {
        // V4L2 ends an enumeration this way: the call returns -1 and errno is EINVAL.
        errno = EINVAL;
        return -1;
    }
    FakeDriver *m_driver;
};

// Each call of the factory makes a new device on the same driver, so opened and closed add up over
// several runs of a worker.
V4l2Device::Factory factoryFor(FakeDriver *driver)
{
    return [driver](const QString &) { return std::unique_ptr<V4l2Device>(new FakeV4l2Device(driver)); };
}

const quint32 kMjpeg = V4L2_PIX_FMT_MJPEG;
const quint32 kYuyv = V4L2_PIX_FMT_YUYV;

} // namespace

class TestGetResolutionListWorker : public QObject
{
    Q_OBJECT
private slots:
    // The signalled column holds the difference between the last two rows: a failed format query
    // gives no signal, while a failed first size query still gives one, with an empty list.
    void enumerates_data()
    {
        QTest::addColumn<FormatList>("formats");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<QVector<QString>>("expected");
        QTest::newRow("three sizes in driver order")
            << FormatList{{kMjpeg, {{640, 480}, {1280, 720}, {1920, 1080}}}} << true
            << QVector<QString>{"640x480", "1280x720", "1920x1080"};
        QTest::newRow("repeat kept at its first place")
            << FormatList{{kMjpeg, {{1920, 1080}, {640, 480}, {1920, 1080}, {1280, 720}}}}
            << true << QVector<QString>{"1920x1080", "640x480", "1280x720"};
        QTest::newRow("second format never asked")
            << FormatList{{kMjpeg, {{1280, 720}}}, {kYuyv, {{3840, 2880}, {640, 480}}}}
            << true << QVector<QString>{"1280x720"};
        QTest::newRow("format query fails") << FormatList{} << false << QVector<QString>{};
        QTest::newRow("first size query fails")
            << FormatList{{kMjpeg, {}}} << true << QVector<QString>{};
    }
    void enumerates()
    {
        QFETCH(FormatList, formats);
        QFETCH(bool, signalled);
        QFETCH(QVector<QString>, expected);
        FakeDriver earlier;
        // Gives the worker a list from another camera first, so that entries left over from an
        // earlier run would show up in the second result.
        earlier.formats = {{kMjpeg, {{320, 240}}}};
        FakeDriver driver;
        driver.formats = formats;

        GetResolutionListWorker worker;
        QSignalSpy finished(&worker, &GetResolutionListWorker::getResolutionListFinished);
        worker.setDeviceName(QStringLiteral("/dev/video0"));
        worker.setDeviceFactory(factoryFor(&earlier));
        worker.startWorker();
        QCOMPARE(worker.getResolutionList(), QVector<QString>{"320x240"});

        worker.setDeviceFactory(factoryFor(&driver));
        worker.startWorker();
        // The earlier run accounts for one signal, so a silent second run leaves the count at 1.
        QCOMPARE(finished.count(), signalled ? 2 : 1);
        QCOMPARE(worker.getResolutionList(), expected); // never the earlier camera's sizes
        // Only the first format is asked for, even in the row whose driver offers a second one.
        QCOMPARE(driver.formatIndicesAsked, QList<quint32>{0});
        for (quint32 asked : qAsConst(driver.pixelFormatsAsked))
            QCOMPARE(asked, kMjpeg);
        QCOMPARE(driver.closed, 1); // closed whatever the result
    }

    void nothingHappensWithoutADevice_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<bool>("fakeOpens");
        QTest::newRow("empty name") << QString() << true;
        QTest::newRow("cannot open") << QStringLiteral("/dev/video0") << false;
    }
    void nothingHappensWithoutADevice()
    {
        // A good first run leaves one signal and the list 640x480. The second run must change
        // neither, whether the name is empty or the device refuses to open.
        QFETCH(QString, deviceName);
        QFETCH(bool, fakeOpens);
        FakeDriver driver;
        driver.formats = {{kMjpeg, {{640, 480}}}};
        GetResolutionListWorker worker;
        QSignalSpy finished(&worker, &GetResolutionListWorker::getResolutionListFinished);
        worker.setDeviceFactory(factoryFor(&driver));
        worker.setDeviceName(QStringLiteral("/dev/video0"));
        worker.startWorker();
        QCOMPARE(finished.count(), 1);

        driver.opens = fakeOpens;
        // A size different from the first run's, so that a second query would be visible in the
        // list.
        driver.formats = {{kMjpeg, {{1280, 720}}}};
        worker.setDeviceName(deviceName);
        worker.startWorker();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(worker.getResolutionList(), QVector<QString>{"640x480"}); // unchanged
        // With an empty name the device must not even be tried, so the one opening is the first
        // run's. The other row does try and is refused.
        if (deviceName.isEmpty())
            QCOMPARE(driver.opened, 1);
    }

    void realNodesThatAreNoCameras()
    {
        QTemporaryFile notACamera;
        QVERIFY(notACamera.open());
        // No factory is set here, so the worker uses its own way of opening a device on real
        // paths.
        GetResolutionListWorker worker;
        QSignalSpy finished(&worker, &GetResolutionListWorker::getResolutionListFinished);
        worker.setDeviceName(QStringLiteral("/dev/video-zovoz-missing"));
        worker.startWorker();
        worker.setDeviceName(notACamera.fileName()); // opens, but the format query fails
        worker.startWorker();
        QCOMPARE(finished.count(), 0);
        QVERIFY(worker.getResolutionList().isEmpty());
    }

    void endlessDriverDoesNotHoldTheThread()
    {
        FakeDriver driver;
        driver.formats = {{kMjpeg, {}}};
        driver.endless = true;
        GetResolutionListWorker worker;
        worker.setDeviceFactory(factoryFor(&driver));
        worker.setDeviceName(QStringLiteral("/dev/video0"));
        // Runs on the test thread, so a worker that asked until the driver failed would never
        // return from here.
        worker.startWorker();
        QCOMPARE(worker.getResolutionList(), QVector<QString>{"800x600"});
    }

    void simulatedCameras_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<QVector<QString>>("expected");
        QTest::newRow("document camera") << "/dev/video12" << true
                                         << QVector<QString>{"3840x2880", "3264x2448", "1920x1080", "1280x720"};
        QTest::newRow("no-formats") << "/dev/video14" << false << QVector<QString>{};
        QTest::newRow("not listed") << "/dev/video16" << false << QVector<QString>{};
    }
    void simulatedCameras()
    {
        QFETCH(QString, device);
        QFETCH(bool, signalled);
        QFETCH(QVector<QString>, expected);
        // The first line lists 1920x1080 twice, and the expected list has it once, at its first
        // place.
        const SimulatedCameras cameras(
            {QStringLiteral("/dev/video12;USB Camera: Doc Stand;1bcf2289;3840x2880,3264x2448,1920x1080,1280x720,1920x1080"),
             QStringLiteral("/dev/video14;USB Camera: Broken;;640x480;no-formats")});

        // On a thread of its own, as the main window runs it.
        auto *worker = new GetResolutionListWorker;
        QThread thread;
        worker->moveToThread(&thread);
        connect(&thread, &QThread::started, worker, &GetResolutionListWorker::startWorker);
        int finished = 0;
        // The receiver lives on the test thread, so the lambda runs there, queued, and the plain
        // int needs no lock.
        connect(worker, &GetResolutionListWorker::getResolutionListFinished, this, [&] { ++finished; });
        worker->setDeviceName(device);
        thread.start();
        if (signalled)
            QTRY_COMPARE(finished, 1);
        // The thread's event loop goes on after startWorker() returns; without quit() the wait
        // below would run out.
        thread.quit();
        QVERIFY(thread.wait(60000));
        // Delivers a signal that is still queued, so that an unwanted one in the silent rows is
        // counted before the check.
        QCoreApplication::processEvents();
        QCOMPARE(finished, signalled ? 1 : 0);
        QCOMPARE(worker->getResolutionList(), expected);
        // Deleted only after the thread has ended, when nothing can run in the worker any more.
        delete worker;
    }
};

QTEST_GUILESS_MAIN(TestGetResolutionListWorker)
#include "tst_getresolutionlistworker.moc"
