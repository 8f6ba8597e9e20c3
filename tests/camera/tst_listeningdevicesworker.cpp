/*
 * Checks the worker that polls the list of plugged cameras on its own thread and signals when that
 * list changes. A test edits the shared state of a FakeCameraList under its mutex, a later poll
 * picks the edit up, and the signal comes back queued to the test thread, where WatcherRig counts
 * it. Waiting is done on poll and signal counts instead of fixed sleeps. Further tests read USB
 * ids from a directory tree laid out like sysfs, stop the worker before its loop begins, read the
 * lists from a second thread, and follow the simulated camera file.
 */
#include "camera/listeningdevicesworker.h"
#include "camera/backends/simulatedcamerafile.h"
#include "camera/usbidreader.h"

#include <QtTest>

#include <atomic>

namespace {

// Cameras that the test plugs and unplugs; counts the polls so that a test can
// wait for the watcher to have looked a few times without sleeping blindly.
class FakeCameraList : public CameraListSource
{
public:
    // Shared by the test and the source: the source itself is handed over to the worker, so the
    // test keeps this part to go on editing the cameras.
    struct State
    {
        // Guards cameras and ids while the watcher runs. Tests may fill them without it before the
        // thread starts, and polls is atomic so that it can be read without the lock.
        QMutex mutex;
        QList<Camera> cameras;
        QHash<QString, QString> ids;
        std::atomic_int polls{0};
        bool alternate = false; // 1 and 3 cameras on alternate polls
    };

    explicit FakeCameraList(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    QList<Camera> availableCameras() override
    {
        // Goes up before the list is read, so a count that has just risen by one does not yet
        // prove that the new poll has seen the list. The tests wait for two or more.
        const int poll = ++m_state->polls;
        QMutexLocker locker(&m_state->mutex);
        if (m_state->alternate) {
            QList<Camera> cameras;
            // Poll 1 gives one camera, poll 2 gives three, poll 3 one again. Entry i carries the
            // number i in both texts, which the concurrent reader uses to recognise a wrong entry.
            for (int i = 0; i < (poll % 2 ? 1 : 3); ++i)
                cameras.append({QStringLiteral("cam %1").arg(i), QStringLiteral("/dev/video%1").arg(i)});
            return cameras;
        }
        return m_state->cameras;
    }
    QString usbId(const QString &deviceName) override
    {
        QMutexLocker locker(&m_state->mutex);
        // A device without an entry gives an empty text, the same as a camera whose id is unknown.
        return m_state->ids.value(deviceName);
    }

private:
    std::shared_ptr<State> m_state;
};

// Runs one watcher on a thread of its own. The constructor connects everything but leaves the
// thread stopped, so a test chooses when polling begins. The destructor also cleans up when a
// failed check returns early from the test.
class WatcherRig
{
public:
    explicit WatcherRig(std::unique_ptr<CameraListSource> source = nullptr)
    {
        // Counted on the test thread, as the main window receives it (queued).
        QObject::connect(worker, &ListeningDevicesWorker::deviceNumChanged, &context, [this] { ++signals_; });
        // Without a source the worker keeps the one it picks itself, which the test of the
        // simulated camera file needs.
        if (source)
            worker->setCameraListSource(std::move(source));
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, worker, &ListeningDevicesWorker::startWorker);
    }
    ~WatcherRig()
    {
        // Called directly and first: the polling loop keeps the thread from returning to its event
        // loop, so quit() alone would not end it and wait() would block. The worker is deleted
        // only after the thread has ended.
        worker->stopWorker();
        thread.quit();
        thread.wait();
        delete worker;
    }
    ListeningDevicesWorker *worker = new ListeningDevicesWorker;
    QThread thread;
    // Lives on the test thread and is the receiver of the signal, so the counting lambda runs
    // there and signals_ can be a plain int.
    QObject context;
    int signals_ = 0;
};

void writeFile(const QString &path, const QByteArray &content)
{
    // Replaced in one step, so that a poll never sees a half-written file.
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and puts it in place of the old one in commit().
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

} // namespace

class TestListeningDevicesWorker : public QObject
{
    Q_OBJECT
private slots:
    // The id is the vendor and product texts joined. Where the product file is missing the vendor
    // stands alone, "0bda", and without an input directory the id is empty.
    void readsUsbIdsFromSysfs_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("document camera") << "/dev/video0" << "1bcf2289";
        QTest::newRow("other camera") << "/dev/video2" << "046d0825";
        QTest::newRow("no input directory") << "/dev/video4" << "";
        QTest::newRow("product file missing") << "/dev/video6" << "0bda";
        QTest::newRow("unknown node") << "/dev/video9" << "";
        QTest::newRow("path outside the root") << "/dev/../../etc/passwd" << "";
        QTest::newRow("shell text is only a name") << "/dev/video0;touch x" << "";
    }
    void readsUsbIdsFromSysfs()
    {
        QFETCH(QString, deviceName);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString r = root.path();
        // The input number differs from camera to camera, here 5, 7 and 1, so the reader has to
        // look for the directory. The line ends must go too: "1bcf\n" and "2289\n" become
        // "1bcf2289".
        writeFile(r + "/video0/device/input/input5/id/vendor", "1bcf\n");
        writeFile(r + "/video0/device/input/input5/id/product", "2289\n");
        writeFile(r + "/video2/device/input/input7/id/vendor", "046d\n");
        writeFile(r + "/video2/device/input/input7/id/product", "0825\n");
        QDir().mkpath(r + "/video4/device");
        writeFile(r + "/video6/device/input/input1/id/vendor", "0bda\n");
        QCOMPARE(UsbIdReader::read(r, deviceName), expected);
        // The name with "touch x" in it would leave this file in the working directory if it ever
        // reached a shell.
        QVERIFY(!QFile::exists(QDir::current().filePath("x")));
    }

    void signalsOncePerChangeOfTheList()
    {
        auto state = std::make_shared<FakeCameraList::State>();
        WatcherRig rig(std::make_unique<FakeCameraList>(state));
        rig.thread.start();
        QTRY_VERIFY(rig.worker->isRunning());
        const int start = state->polls;
        // Lets at least one whole poll go by, so that the zero below means the watcher looked and
        // stayed silent.
        QTRY_VERIFY(state->polls >= start + 2);
        QCOMPARE(rig.signals_, 0); // no camera, no signal

        {
            // The block gives the mutex back before the wait below; held any longer, it would stop
            // the watcher in its next poll and the signal would never come.
            QMutexLocker locker(&state->mutex);
            state->cameras = {{"USB Camera: A", "/dev/video0"}};
            // Set under the same lock as the camera. A poll that met the camera before its id
            // would lead to a second signal once the id appeared, and the count would be 2.
            state->ids["/dev/video0"] = "046d0825";
        }
        QTRY_COMPARE(rig.signals_, 1);
        QCOMPARE(rig.worker->getDeviceNameList(), QStringList{"/dev/video0"});

        {
            QMutexLocker locker(&state->mutex);
            state->cameras.append(CameraListSource::Camera{"USB Camera: B", "/dev/video2"});
            state->ids["/dev/video2"] = "1bcf2289";
        }
        QTRY_COMPARE(rig.signals_, 2);
        QCOMPARE(rig.worker->getDevicesDescription(), (QStringList{"USB Camera: A", "USB Camera: B"}));
        QCOMPARE(rig.worker->getDevicePidVidList(), (QStringList{"046d0825", "1bcf2289"}));
        QCOMPARE(rig.worker->pidVidIndex("1bcf", "2289"), 1);

        // Swapped within a poll, the count unchanged: another node, another chip on
        // the same node, another description on the same node each make a change.
        {
            QMutexLocker locker(&state->mutex);
            // The new node has no id yet, so entry 1 of the id list turns from "1bcf2289" to
            // empty. The next block fills it in and so makes a change of the id alone.
            state->cameras[1] = {"USB Camera: C", "/dev/video4"};
        }
        QTRY_COMPARE(rig.signals_, 3);
        QCOMPARE(rig.worker->getDeviceName(1), QStringLiteral("/dev/video4"));
        {
            QMutexLocker locker(&state->mutex);
            state->ids["/dev/video4"] = "1bcf2289";
        }
        QTRY_COMPARE(rig.signals_, 4);
        QCOMPARE(rig.worker->getDevicePidVidList(), (QStringList{"046d0825", "1bcf2289"}));
        {
            QMutexLocker locker(&state->mutex);
            state->cameras[1].description = "USB Camera: D";
        }
        QTRY_COMPARE(rig.signals_, 5);
        QCOMPARE(rig.worker->getDevicesDescription(), (QStringList{"USB Camera: A", "USB Camera: D"}));
        // Nothing changed: no signal.
        const int beforeQuiet = state->polls;
        // Several polls of an unchanged list have to pass before the count can show that they were
        // silent.
        QTRY_VERIFY(state->polls >= beforeQuiet + 3);
        QCOMPARE(rig.signals_, 5);

        {
            QMutexLocker locker(&state->mutex);
            // The ids stay in the state, so an empty id list shows that it follows the cameras and
            // not the known ids.
            state->cameras.clear();
        }
        QTRY_COMPARE(rig.signals_, 6);
        QVERIFY(rig.worker->getDevicesDescription().isEmpty());
        QVERIFY(rig.worker->getDeviceNameList().isEmpty());
        QVERIFY(rig.worker->getDevicePidVidList().isEmpty());
    }

    void lookups()
    {
        auto state = std::make_shared<FakeCameraList::State>();
        state->cameras = {{"a", "/dev/video0"}, {"b", "/dev/video1"}, {"c", "/dev/video2"}};
        // The first camera is left without an id. Its entry must be an empty text and not be
        // skipped, or the indices of the others would shift by one.
        state->ids = {{"/dev/video1", "1bcf2289"}, {"/dev/video2", "1bcf2289"}};
        WatcherRig rig(std::make_unique<FakeCameraList>(state));
        rig.thread.start();
        QTRY_COMPARE(rig.signals_, 1);
        ListeningDevicesWorker *w = rig.worker;
        QCOMPARE(w->getDevicePidVidList(), (QStringList{"", "1bcf2289", "1bcf2289"}));
        QCOMPARE(w->pidVidIndex("1bcf", "2289"), 1); // the lower of two
        // The whole id has to match: "1bcf228" is only the beginning of "1bcf2289". The next check
        // shows that case counts as well.
        QCOMPARE(w->pidVidIndex("1bcf", "228"), -1);
        QCOMPARE(w->pidVidIndex("1BCF", "2289"), -1);
        QCOMPARE(w->pidVidIndex("", ""), 0); // joined text "" matches the camera without id
        QCOMPARE(w->getDeviceName(0), QStringLiteral("/dev/video0"));
        QCOMPARE(w->getDeviceName(2), QStringLiteral("/dev/video2"));
        // An index below or beyond the list gives an empty name, here -1 and 3 with three cameras.
        QCOMPARE(w->getDeviceName(-1), QString());
        QCOMPARE(w->getDeviceName(3), QString());
    }

    void stopEndsTheLoopAndRestartKeepsLists()
    {
        auto state = std::make_shared<FakeCameraList::State>();
        state->cameras = {{"a", "/dev/video0"}};
        WatcherRig rig(std::make_unique<FakeCameraList>(state));
        rig.thread.start();
        QTRY_COMPARE(rig.signals_, 1);
        const int polls = state->polls;
        QTRY_VERIFY(state->polls > polls); // now between polls, asleep
        rig.worker->stopWorker();
        QTRY_VERIFY(!rig.worker->isRunning());
        rig.thread.quit();
        QVERIFY(rig.thread.wait(60000));

        // Starting the same thread again emits started() once more, and with it startWorker() runs
        // a second time on the same worker.
        rig.thread.start();
        QTRY_VERIFY(rig.worker->isRunning());
        const int after = state->polls;
        QTRY_VERIFY(state->polls >= after + 2);
        QCOMPARE(rig.signals_, 1); // same count as recorded: nothing new
        QCOMPARE(rig.worker->getDeviceNameList(), QStringList{"/dev/video0"});
    }

    // The thread is running but the loop has not begun yet: a stop now must end the
    // loop that is about to begin (or the caller's wait would never return), and
    // must not linger into a later start.
    void stopBeforeTheLoopBeginsIsNotLost()
    {
        auto state = std::make_shared<FakeCameraList::State>();
        auto *worker = new ListeningDevicesWorker;
        worker->setCameraListSource(std::make_unique<FakeCameraList>(state));
        worker->stopWorker(); // nothing started: ignored
        QThread thread;
        QSemaphore gate;
        worker->moveToThread(&thread);
        // Connected before startWorker, since slots run in the order of their connection. Being
        // direct, it blocks the new thread itself, which holds the loop back until the gate is
        // released.
        connect(&thread, &QThread::started, worker, [&gate] { gate.acquire(); }, Qt::DirectConnection);
        connect(&thread, &QThread::started, worker, &ListeningDevicesWorker::startWorker);

        // Released ahead, so the first run passes the gate at once and uses up the permit. The
        // second start therefore waits there.
        gate.release();
        thread.start();
        QTRY_VERIFY(worker->isRunning());
        worker->stopWorker();
        thread.quit();
        QVERIFY(thread.wait(60000));

        thread.start();
        // The thread runs but stands at the gate, so the stop below surely comes before the loop.
        QTRY_VERIFY(thread.isRunning());
        worker->stopWorker(); // before the loop begins
        gate.release();
        thread.quit();
        // Returns in time only if the early stop was kept, since nothing else ends the loop of
        // this run.
        QVERIFY(thread.wait(60000));
        QVERIFY(!worker->isRunning());

        const int polls = state->polls;
        gate.release();
        thread.start();
        // A stop left over from the run before would end this one early, and the count would not
        // get this far.
        QTRY_VERIFY(state->polls >= polls + 3); // this run goes on
        QVERIFY(worker->isRunning());
        worker->stopWorker();
        thread.quit();
        QVERIFY(thread.wait(60000));
        delete worker;
    }

    // The lists are replaced together: a reader never sees lists of different
    // lengths or entries from different rebuilds, however often they change.
    void listsStayParallelUnderConcurrentReads()
    {
        auto state = std::make_shared<FakeCameraList::State>();
        // The number of cameras changes with each poll, so the lists are rebuilt as often as the
        // watcher looks.
        state->alternate = true;
        WatcherRig rig(std::make_unique<FakeCameraList>(state));
        std::atomic_bool stop{false};
        std::atomic_int mismatches{0};
        std::atomic_int reads{0};
        QThread *reader = QThread::create([&] {
            while (!stop) {
                // One call copies the three lists together, so their lengths can be compared with
                // each other.
                const ListeningDevicesWorker::DeviceLists lists = rig.worker->getDeviceLists();
                if (lists.descriptions.size() != lists.deviceNames.size()
                    || lists.deviceNames.size() != lists.ids.size())
                    ++mismatches;
                // Each accessor alone copies one rebuild: entry i is camera i.
                const QStringList names = rig.worker->getDeviceNameList();
                const QStringList descriptions = rig.worker->getDevicesDescription();
                // The two lists come from separate calls and may belong to different rebuilds, so
                // each is checked against its own pattern and not against the other's length.
                for (int i = 0; i < names.size(); ++i)
                    if (names.at(i) != QStringLiteral("/dev/video%1").arg(i))
                        ++mismatches;
                for (int i = 0; i < descriptions.size(); ++i)
                    if (descriptions.at(i) != QStringLiteral("cam %1").arg(i))
                        ++mismatches;
                // The results are not used; the calls only have to overlap with rebuilds. Index 2
                // exists in the list of three cameras but not in the list of one.
                rig.worker->pidVidIndex("1bcf", "2289");
                rig.worker->getDeviceName(2);
                ++reads;
            }
        });
        reader->start();
        rig.thread.start();
        // Makes sure that both sides were busy: many rebuilds and many rounds of reading before
        // the count of mismatches says anything.
        QTRY_VERIFY(rig.signals_ >= 200 && reads >= 200);
        stop = true;
        // The reader uses this function's variables by reference, so it has to end before they go.
        reader->wait();
        delete reader;
        QCOMPARE(mismatches.load(), 0);
    }

    void followsTheSimulatedCameraFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cameras.txt");
        qputenv(SimulatedCameraFile::environmentVariable, path.toUtf8()); // file not there yet
        // No source is given, so the worker follows the file named in the environment variable set
        // above.
        WatcherRig rig;
        rig.thread.start();
        QTRY_VERIFY(rig.worker->isRunning());

        writeFile(path, "/dev/video10;USB Camera: HD Webcam;046d0825;1280x720\n");
        QTRY_COMPARE(rig.signals_, 1);
        QCOMPARE(rig.worker->getDevicesDescription(), QStringList{"USB Camera: HD Webcam"});

        // The comment line adds no camera, and the first camera is unchanged, so the list grows
        // from one entry to two with a single signal.
        writeFile(path, "# plugged a second one\n/dev/video10;USB Camera: HD Webcam;046d0825;1280x720\n"
                        "/dev/video12;USB Camera: Doc Stand;1bcf2289;1920x1080\n");
        QTRY_COMPARE(rig.signals_, 2);
        QCOMPARE(rig.worker->getDeviceNameList(), (QStringList{"/dev/video10", "/dev/video12"}));
        QCOMPARE(rig.worker->pidVidIndex("1bcf", "2289"), 1);

        // A file that is gone counts as no cameras, the same as unplugging both at once.
        QFile::remove(path);
        QTRY_COMPARE(rig.signals_, 3);
        QVERIFY(rig.worker->getDeviceNameList().isEmpty());
        qunsetenv(SimulatedCameraFile::environmentVariable);
    }
};

QTEST_GUILESS_MAIN(TestListeningDevicesWorker)
#include "tst_listeningdevicesworker.moc"
