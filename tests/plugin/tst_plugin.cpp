// The camera window as a plug-in of a whiteboard host, driven through the small
// stand-in host and the simulated camera.
#include "plugin/rivododeroridiv_interface.h"
#include "whiteboardhost.h"
#include "camera/simulatedcameras.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks at every second pixel of every second row, which still hits any red area of at least 2x2
// pixels. The match is exact, alpha included, so the picture should be opaque. A null picture has
// no rows and gives false, which lets callers poll before the view exists.
bool hasPureRed(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

// Photos listed in the sessions left below the cache's sessions folder.
int photosInSessions()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/sessions");
    int count = 0;
    // A sessions folder that does not exist lists nothing, and a list that cannot be opened or
    // parsed adds nothing, so the count is simply 0 until a photo has been recorded.
    for (const QString &folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(root + QLatin1Char('/') + folder + QStringLiteral("/pictures.json"));
        if (list.open(QIODevice::ReadOnly))
            count += QJsonDocument::fromJson(list.readAll()).object().value(QStringLiteral("pictures")).toArray().size();
    }
    return count;
}

// Finds the view by its object name and paints it into a picture. RGB32 makes each pixel opaque,
// as hasPureRed() needs; a missing view gives a null picture.
QImage grabLiveView(QWidget *camera)
{
    QWidget *view = camera->findChild<QWidget *>(QStringLiteral("label_display"));
    return view ? view->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace

// Loads the built plug-in as a host would and reaches its widgets only by object name and its
// actions by method name, so renaming either breaks these tests even where the program still
// builds.
class TestPlugin : public QObject
{
    Q_OBJECT
private:
    // A member, so the simulated camera is there before the first test function runs and stays
    // through all of them.
    SimulatedCameras m_cameras{{QStringLiteral("/dev/video10;USB Camera: Doc Stand;;1280x720")}};

private slots:

    void metadata()
    {
        QPluginLoader loader(QStringLiteral(ZOVOZ_PLUGIN_PATH));
        // The metadata is read from the library file without creating the plug-in's object.
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(),
                 QStringLiteral("org.qt-project.Qt.QGenericPluginFactoryInterface"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("RivododeroRidiv"));
        const QJsonObject data = meta.value(QStringLiteral("MetaData")).toObject();
        // Compares the whole key list, so one more entry in the metadata fails the test as well.
        QCOMPARE(data.keys(), QStringList{QStringLiteral("Keys")});
        QVERIFY(data.value(QStringLiteral("Keys")).isArray());
        QVERIFY(data.value(QStringLiteral("Keys")).toArray().isEmpty());
    }

    void castsToTheInterface()
    {
        QPluginLoader loader(QStringLiteral(ZOVOZ_PLUGIN_PATH));
        // The instance belongs to the library, not to the loader: the loader going out of scope
        // neither deletes it nor unloads the plug-in.
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        QVERIFY(qobject_cast<RivododeroRidiv_Interface *>(instance));
        // Asks by the interface's identifier string, the lookup that qobject_cast makes for an
        // interface declared to Qt.
        QVERIFY(instance->qt_metacast("RivododeroRidiv.Plugin.Interface"));
        // Before create() there is no window to show; nothing may happen.
        qobject_cast<RivododeroRidiv_Interface *>(instance)->showWidget();
    }

    void embeddedLeaveAndShowAgain()
    {
        WhiteboardHost host;
        QString error;
        QVERIFY2(host.loadPlugin(QStringLiteral(ZOVOZ_PLUGIN_PATH), &error), qPrintable(error));
        host.resize(1280, 800);
        host.show();
        QWidget *camera = host.cameraWindow();
        QVERIFY(camera);

        QWidget *left = camera->findChild<QWidget *>(QStringLiteral("toolbarLeft"));
        QVERIFY(left);
        QCOMPARE(left->width(), 66);

        host.showCamera();
        // Opening the camera takes time, so the view is polled for up to a minute; red in it means
        // that a picture has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(hasPureRed(grabLiveView(camera)), 60000);

        // The settings follow the host's application name.
        const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Nuvik/") + QCoreApplication::applicationName() + QStringLiteral("/ZovozConfig.ini");
        QVERIFY2(QFile::exists(settings), qPrintable(settings));

        QObject *menu = camera->findChild<QObject *>(QStringLiteral("menuMain"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "exitApplication"));
        // The count rises when the host is told that the user left, so it is checked along with
        // the window being hidden: 1 after the first exit, 2 after the second.
        QTRY_COMPARE(host.cameraHiddenCount(), 1);
        QVERIFY(!camera->isVisible());

        // Same camera still attached, nothing plugged: showing again opens it again.
        host.showCamera();
        QVERIFY(camera->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(hasPureRed(grabLiveView(camera)), 60000);
        QVERIFY(QMetaObject::invokeMethod(menu, "exitApplication"));
        QTRY_COMPARE(host.cameraHiddenCount(), 2);
    }

    void slotThatDoesNotExist()
    {
        QPluginLoader loader(QStringLiteral(ZOVOZ_PLUGIN_PATH));
        auto *plugin = qobject_cast<RivododeroRidiv_Interface *>(loader.instance());
        QVERIFY(plugin);
        QWidget container;
        // Has to stand before create(), where the failing connection prints its warning. The test
        // also fails if no such warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QObject::connect: .*")));
        // The leading 1 is what Qt's SLOT() macro puts before a slot's signature, so the string is
        // well formed and only the slot is missing.
        QWidget *camera = plugin->create(&container, QStringLiteral("1noSuchSlot()"));
        QVERIFY(camera);
        container.show();
        plugin->showWidget();
        QObject *menu = camera->findChild<QObject *>(QStringLiteral("menuMain"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "exitApplication"));
        // Lets queued events run first, so that a late hide would be seen by the check below.
        QCoreApplication::processEvents();
        QVERIFY(camera->isVisible()); // nobody hid it: the host was not told
    }

    // The host closing its window is not the teacher's answer: a photo never
    // exported stays in the cache for the next start's offer.
    void hostClosingKeepsUnsavedPhotos()
    {
        // Photos left by earlier runs would be counted too, so the sessions folder is emptied
        // first.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/sessions"))
            .removeRecursively();
        {
            WhiteboardHost host;
            QString error;
            QVERIFY2(host.loadPlugin(QStringLiteral(ZOVOZ_PLUGIN_PATH), &error), qPrintable(error));
            host.resize(1280, 800);
            host.show();
            host.showCamera();
            QWidget *camera = host.cameraWindow();
            QTRY_VERIFY_WITH_TIMEOUT(hasPureRed(grabLiveView(camera)), 60000);
            QVERIFY(QMetaObject::invokeMethod(camera->findChild<QObject *>(QStringLiteral("toolBarMidRight")),
                                              "action_tackphoto"));
            // Waits until the photo is in the session's list on disk. Leaving the block then
            // destroys the host, and the count after it must still be 1.
            QTRY_COMPARE(photosInSessions(), 1);
        }
        QCOMPARE(photosInSessions(), 1);
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
