// The hand-off to text recognition: toolbars hidden while the overlay is up, the
// grabbed region, the result window, a new run and the minimise request. The
// recognition itself runs on the local engine (no service is configured here).
#include "mainwindowtesthelpers.h"

#include "ocr/ocrresultwidget.h"
#include "ocr/ocrwidget.h"

#include <QApplication>

using namespace MainWindowTest;

namespace {
const char *const kToolbars[] = {"toolbarLeft",     "toolbarRefore_left",  "toolBarMidLeft",
                                 "toolBarMidRight", "toolbarRefore_right", "toolbarRight"};

OCRWidget *openOverlay()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *overlay = qobject_cast<OCRWidget *>(w);
        if (overlay && overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

int visibleToolbars(QWidget *window)
{
    int n = 0;
    for (const char *name : kToolbars)
        n += child<QWidget>(window, name)->isVisible();
    return n;
}
} // namespace

class TestMainWidgetOcr : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimulatedCameras> m_cameras;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_cameras = std::make_unique<SimulatedCameras>();
    }
    void init() { resetGlobals(); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<OCRWidget *>(w))
                w->deleteLater();
        }
        QTest::qWait(1);
    }
    void cleanupTestCase() { m_cameras.reset(); }

    void cancellingBringsTheToolbarsBack()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        QCOMPARE(visibleToolbars(&window), 6);
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_ocr"));
        QCOMPARE(visibleToolbars(&window), 0);
        OCRWidget *overlay = openOverlay();
        QVERIFY(overlay);
        overlay->hide();
        QCOMPARE(visibleToolbars(&window), 6);
    }

    void regionGrabbedThenResultThenRedo()
    {
        m_cameras->set({camera(10, "Webcam", "", "1920x1080")});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!liveView(&window)->getPixmap().isNull(), 60000);
        e_FreezeFrame = true; // a steady picture to compare grabs with
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_ocr"));
        OCRWidget *overlay = openOverlay();
        QVERIFY(overlay);

        // The region reaches down over where the toolbars stand: they are not in it.
        const QRect region(300, 600, 900, 470);
        const QImage expected = window.grab(region).toImage();
        QSignalSpy grabbed(&window, &MainWidget::sendOCRPixmap);
        QSignalSpy result(overlay, &OCRWidget::ocrResultSinal);
        emit overlay->startOCR(region);
        QCOMPARE(grabbed.count(), 1);
        const QPixmap sent = grabbed.at(0).at(0).value<QPixmap>();
        QCOMPARE(sent.size(), region.size());
        QCOMPARE(differingPixels(sent.toImage(), expected), 0);

        QTRY_COMPARE_WITH_TIMEOUT(result.count(), 1, 300000); // about a second alone
        auto *resultWindow = window.findChild<OCRResultWidget *>();
        QVERIFY(resultWindow);
        QCOMPARE(resultWindow->geometry(), window.rect());
        QVERIFY(resultWindow->isVisible());
        QCOMPARE(visibleToolbars(&window), 6);
        QTRY_VERIFY(openOverlay() == nullptr);

        // Recognising again: the result window goes, a fresh overlay comes.
        QPointer<OCRResultWidget> gone(resultWindow);
        emit resultWindow->redoSignal();
        QTRY_VERIFY(gone.isNull());
        QVERIFY(openOverlay());
        QCOMPARE(visibleToolbars(&window), 0);
    }

    // The overlay shows the window as it was when it opened, under its veil, without
    // a compositor too; the region recognised is cut from that same picture, though
    // the live picture moves on meanwhile.
    void overlayShowsAndRecognisesThePictureItOpenedOver()
    {
        m_cameras->set({camera(10, "Webcam", "", "1920x1080")});
        MainWidget window(nullptr);
        window.show();
        QTRY_VERIFY(!liveView(&window)->getPixmap().isNull());
        QVERIFY(QMetaObject::invokeMethod(child<QObject>(&window, "toolBarMidRight"), "action_ocr"));
        OCRWidget *overlay = openOverlay();
        QVERIFY(overlay);
        const QImage opened = overlay->background().toImage();
        QCOMPARE(opened.size(), window.size());
        const QPointF red = redBlockCentre(opened);
        QVERIFY(red.x() >= 0);
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
        QTest::qWait(100);
        const QColor seen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(red.toPoint());
        QVERIFY2(seen.red() > 60 && seen.green() < 30 && seen.blue() < 30, qPrintable(seen.name()));

        QTRY_VERIFY(differingPixels(window.grab().toImage(), opened) > 0);
        const QRect region(300, 200, 900, 470);
        QSignalSpy grabbed(&window, &MainWidget::sendOCRPixmap);
        emit overlay->startOCR(region);
        QCOMPARE(grabbed.count(), 1);
        QCOMPARE(differingPixels(grabbed.at(0).at(0).value<QPixmap>().toImage(), opened.copy(region)), 0);
        overlay->hide();
    }

    void resultWindowMinimisesTheMainWindow()
    {
        MainWidget window(nullptr);
        window.QWidget::show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QMetaObject::invokeMethod(&window, "onOcrResult", Q_ARG(QStringList, (QStringList{"a", "b"}))));
        auto *resultWindow = window.findChild<OCRResultWidget *>();
        QVERIFY(resultWindow);
        emit resultWindow->showMinimizeSignal();
        QTRY_VERIFY(window.isMinimized());
    }
};

QTEST_MAIN(TestMainWidgetOcr)
#include "tst_mainwidget_ocr.moc"
