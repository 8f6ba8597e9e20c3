// The per-camera memory in the settings file: two cameras keep their own frame
// size, mirror, flip and control values across a fresh reader (a restart), and
// descriptions with group separators stay apart.
#include "camera/cameramemory.h"

#include <QtTest>

#include <linux/videodev2.h>

// These tests treat the settings file itself as the subject. Values go in through one
// CameraMemory, or as raw text through QSettings, and come back through another CameraMemory made
// on the same path. The strings from keyFor tie the two sides together, so most checks depend on
// equal inputs giving equal keys and different cameras giving different ones. The tests share no
// state, since each makes its own temporary folder.
class TestCameraMemory : public QObject
{
    Q_OBJECT
private slots:
    void twoCamerasKeepTheirOwnSettings()
    {
        // The folder is deleted when dir leaves scope, so dir must outlive the objects that use
        // path.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZovozConfig.ini"));
        const QString doc = CameraMemory::keyFor(QStringLiteral("1bcf2289"), QStringLiteral("USB Camera: Doc Stand"));
        const QString web = CameraMemory::keyFor(QStringLiteral("046d0825"), QStringLiteral("Webcam C270"));
        {
            CameraMemory memory(path);
            memory.saveFrameSize(doc, QSize(3840, 2880));
            memory.saveMirror(doc, true, false);
            // The negative number checks that the sign survives being written as text. The zero
            // checks that a stored 0 differs from a control with no entry.
            memory.saveControls(doc, {{V4L2_CID_BRIGHTNESS, -20}, {V4L2_CID_FOCUS_AUTO, 0}});
            memory.saveFrameSize(web, QSize(1280, 720));
            // Both flags are the opposite of the first camera's, so swapping mirror with flip, or
            // one camera with the other, fails below.
            memory.saveMirror(web, false, true);
        }
        // The inner block has already destroyed the writer, so these values can't come from an
        // object that is still alive.
        CameraMemory restarted(path);
        const CameraMemory::Entry d = restarted.load(doc);
        QCOMPARE(d.frameSize, QSize(3840, 2880));
        QCOMPARE(d.mirror, true);
        QCOMPARE(d.flip, false);
        QCOMPARE(d.controls, (QMap<quint32, qint32>{{V4L2_CID_BRIGHTNESS, -20}, {V4L2_CID_FOCUS_AUTO, 0}}));
        const CameraMemory::Entry w = restarted.load(web);
        QCOMPARE(w.frameSize, QSize(1280, 720));
        QCOMPARE(w.mirror, false);
        QCOMPARE(w.flip, true);
        QVERIFY(w.controls.isEmpty());

        // Restoring the defaults forgets the values, nothing else.
        restarted.saveControls(doc, {});
        QVERIFY(restarted.load(doc).controls.isEmpty());
        QCOMPARE(restarted.load(doc).frameSize, QSize(3840, 2880));
        // A camera never seen has nothing remembered.
        const CameraMemory::Entry none = restarted.load(CameraMemory::keyFor(QString(), QStringLiteral("Other")));
        // A default QSize is -1 by -1 and not valid, while QSize(0, 0) counts as valid. Nothing
        // remembered must therefore not come back as 0 by 0.
        QVERIFY(!none.frameSize.isValid());
        QVERIFY(!none.mirror && !none.flip && none.controls.isEmpty());
    }

    void keysOfAwkwardDescriptionsStayApart()
    {
        QTemporaryDir dir;
        CameraMemory memory(dir.filePath(QStringLiteral("ZovozConfig.ini")));
        const QString slash = CameraMemory::keyFor(QStringLiteral("0001"), QStringLiteral("Cam/A"));
        const QString plain = CameraMemory::keyFor(QStringLiteral("0001"), QStringLiteral("Cam"));
        // This is what the slash name turns into if only the slash is percent-encoded. The two
        // keys differ only if the percent sign is escaped as well.
        const QString percent = CameraMemory::keyFor(QStringLiteral("0001"), QStringLiteral("Cam%2FA"));
        QVERIFY(slash != plain && slash != percent);
        memory.saveMirror(slash, true, true);
        memory.saveFrameSize(plain, QSize(640, 480));
        QCOMPARE(memory.load(slash).mirror, true);
        QVERIFY(!memory.load(slash).frameSize.isValid());
        QCOMPARE(memory.load(plain).mirror, false);
        QCOMPARE(memory.load(percent).mirror, false);
    }

    void handEditedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("frameSize");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("ordinary") << "1920x1080" << QSize(1920, 1080);
        QTest::newRow("no number") << "big" << QSize();
        QTest::newRow("zero side") << "0x480" << QSize();
        // Both numbers parse as int, but their product, 9999800001, doesn't fit in 32 bits. The
        // value has to be refused for its size, not its spelling.
        QTest::newRow("huge") << "99999x99999" << QSize();
    }
    void handEditedValuesAreChecked()
    {
        QFETCH(QString, frameSize);
        QFETCH(QSize, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZovozConfig.ini"));
        const QString key = CameraMemory::keyFor(QStringLiteral("1bcf2289"), QStringLiteral("Doc"));
        {
            // QSettings writes pending changes out at the latest in its destructor, so the block
            // must end before the file is loaded.
            QSettings settings(path, QSettings::IniFormat);
            // This spells out the layout on disk. If the group or value name changed, the rows
            // expecting QSize() would still pass, and only the ordinary row would notice.
            settings.setValue(QStringLiteral("Cameras/%1/frameSize").arg(key), frameSize);
            // A plain integer conversion turns this text into 0, so the entry must be dropped
            // rather than loaded as a control set to 0.
            settings.setValue(QStringLiteral("Cameras/%1/controls/00980900").arg(key), QStringLiteral("x"));
        }
        const CameraMemory::Entry entry = CameraMemory(path).load(key);
        QCOMPARE(entry.frameSize, expected);
        QVERIFY(entry.controls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCameraMemory)
#include "tst_cameramemory.moc"
