// Text recognition as a teacher uses it, under Xvfb: the picture control toolbar's
// recognition button, a region dragged over the simulated camera's page, "识别",
// then the lines in the result window: from the stand-in cloud service when it is
// configured, from the local engine when nothing is configured.
#include "mainwindow/mainwindowtesthelpers.h"
#include "ocr/ocrresultwidget.h"
#include "ocr/ocrtoolbar.h"
#include "ocr/ocrwidget.h"
#include "standinservice.h"
#include "ui_ocrresultwidget.h"
#include "widgets/custompushbutton_6.h"

#include <QApplication>
#include <QSettings>
#include <QTextEdit>

using namespace MainWindowTest;

namespace {
// The overlay is a top-level window, so it is looked up among the application's windows. Returns
// null when none is visible.
OCRWidget *openOverlay()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *overlay = qobject_cast<OCRWidget *>(w);
        if (overlay && overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

// Delivers the event straight to the widget and returns once it is handled. buttons is the state
// after the event, hence NoButton on release.
void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Recognises most of the window (the page's printed lines lie within it) and
// returns the lines shown in the result window.
QStringList recogniseThroughTheWindow(MainWidget &window)
{
    // Failures here and below come back as a single bracketed line, so the caller's comparison
    // fails and shows the step that broke.
    if (!QTest::qWaitFor([&] { return !liveView(&window)->getPixmap().isNull(); }, 30000))
        return {QStringLiteral("<no camera picture>")};
    // A global that outlives the window; init() calls resetGlobals() before each test.
    e_FreezeFrame = true;
    if (!QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_ocr"))
        return {QStringLiteral("<no recognition button>")};
    OCRWidget *overlay = openOverlay();
    if (!overlay)
        return {QStringLiteral("<no overlay>")};
    // Multiplying before dividing keeps the integer fractions exact to a pixel: a 1920x1080 window
    // gives (48, 36) to (1872, 877).
    const QPoint from(window.width() / 40, window.height() / 30);
    const QPoint to(window.width() * 39 / 40, window.height() * 13 / 16);
    send(overlay, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(overlay, QEvent::MouseMove, to, Qt::LeftButton);
    send(overlay, QEvent::MouseButtonRelease, to, Qt::NoButton);
    if (!overlay->toolBar()->isVisible())
        return {QStringLiteral("<no tool bar>")};
    overlay->toolBar()->startButton()->click();

    OCRResultWidget *result = nullptr;
    // Recognition finishes later, so poll for up to 300 s while events keep running. The result
    // window is found as a child of the main window.
    const bool shown =
        QTest::qWaitFor([&] { return (result = window.findChild<OCRResultWidget *>()) != nullptr; }, 300000);
    if (!shown)
        return {QStringLiteral("<no result window>")};
    return result->form()->textEdit->toPlainText().split(QLatin1Char('\n'));
}
} // namespace

class TestOcrEndToEnd : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
        m_cameras->set({camera(10, "Webcam", "", "1920x1080")});
    }
    void init() { resetGlobals(); }
    // Runs after a failed test too, so the cloud settings cannot leak into the test of the local
    // engine.
    void cleanup() { qunsetenv("ZOVOZ_DEPLOY_CONFIG"); }
    void cleanupTestCase() { m_cameras.reset(); }

    void cloudServiceAnswers()
    {
        StandInService service({"--line", "云端第一行", "--line", "second line from the cloud"});
        QVERIFY(service.isRunning());
        const QString ini = m_dir.filePath("deploy.ini");
        {
            // The inner block matters: QSettings writes the file at the latest when it is
            // destroyed, and the window must find it complete.
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue("Ocr/baseUrl", service.baseUrl());
            settings.setValue("Ocr/apiKey", StandInService::kApiKey);
            settings.setValue("Ocr/secretKey", StandInService::kSecretKey);
        }
        // Set before the window is built, so that its code sees the variable from the start.
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
        MainWidget window(nullptr);
        window.show();
        QCOMPARE(recogniseThroughTheWindow(window), (QStringList{"云端第一行", "second line from the cloud"}));
        // The picture that reached the service is the dragged region.
        const QList<QJsonObject> requests = service.requests();
        // Guards the last() below, which must not be called on an empty list.
        QVERIFY(!requests.isEmpty());
        const QImage sent(requests.last().value("image_file").toString());
        // The + 1 is there because the pixels of press and release both belong to the region: x
        // from 48 to 1872 is 1825 pixels wide, y from 36 to 877 is 842 high.
        QCOMPARE(sent.size(), QSize(window.width() * 39 / 40 - window.width() / 40 + 1,
                                    window.height() * 13 / 16 - window.height() / 30 + 1));
    }

    void localEngineReadsThePageWithoutSettings()
    {
        MainWidget window(nullptr);
        window.show();
        const QStringList lines = recogniseThroughTheWindow(window);
        const QString text = lines.join(QLatin1Char('\n'));
        // Looks for one phrase per script instead of whole lines, so a misread character elsewhere
        // on the page does not fail the test.
        QVERIFY2(text.contains(QStringLiteral("光合作用的基本过程")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Photosynthesis converts light energy")), qPrintable(text));
    }
};

QTEST_MAIN(TestOcrEndToEnd)
#include "tst_ocr_endtoend.moc"
