// Every window that reaches the taskbar or the window switcher carries the
// program's name, never the form designer's "Form" or nothing at all.
#include "windowtour.h"

using namespace MainWindowTest;

class TestWindowTitles : public QObject
{
    Q_OBJECT
private:
    // Every visible top-level window, pop-ups included (they are windows of their
    // own to the window system); tool tips are not.
    static void titled(const QString &step)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() == Qt::ToolTip)
                continue;
            const QString title = w->windowTitle();
            const QString what = step + QStringLiteral(": ") + QString::fromLatin1(w->metaObject()->className());
            QVERIFY2(!title.trimmed().isEmpty(), qPrintable(what));
            QVERIFY2(title != QLatin1String("Form"), qPrintable(what));
            QVERIFY2(title.contains(QStringLiteral("Nuvik展台")) || w->inherits("OCRResultWidget"),
                     qPrintable(what + QStringLiteral(" \"") + title + QLatin1Char('"')));
        }
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void everyWindowOfTheMainWindow()
    {
        SimulatedCameras cameras;
        MainWidget window(nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Nuvik展台"));
        tourMainWindow(&window, titled);
    }

    void startWindows()
    {
        tourStartWindows(titled);
        GetUpdateZip update(QStringLiteral("新版本升级"), QString());
        QCOMPARE(update.windowTitle(), QStringLiteral("Nuvik展台 更新"));
    }
};

QTEST_MAIN(TestWindowTitles)
#include "tst_windowtitles.moc"
