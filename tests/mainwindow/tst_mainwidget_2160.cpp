// The main window on a 3840x2160 screen (scale factor 2).
#include "mainwindowtesthelpers.h"

#include "canvas/toolbar/maintoolbar_midleft.h"

using namespace MainWindowTest;

// Builds a fresh main window in each test and checks its toolbar geometry in one, its status text
// with simulated cameras in the other.
class TestMainWidget2160 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void toolbarsScaled()
    {
        MainWidget window(nullptr);
        QCOMPARE(window.geometry(), QRect(0, 0, 3840, 2160));
        auto *left = child<QWidget>(&window, "toolbarLeft");
        auto *midLeft = child<MainToolBar_MidLeft>(&window, "toolBarMidLeft");
        auto *midRight = child<QWidget>(&window, "toolBarMidRight");
        auto *right = child<QWidget>(&window, "toolbarRight");
        QCOMPARE(midLeft->getBorder(), 6);
        QCOMPARE(left->x(), 32);
        // QRect::bottom() is top + height - 1, so 1 is added to get the real edge: 2160 - 32 + 6 =
        // 2134.
        QCOMPARE(left->geometry().bottom() + 1, 2160 - 32 + midLeft->getBorder());
        QCOMPARE(midLeft->x(), (3840 - midLeft->width() - midRight->width()) / 2);
        QCOMPARE(right->x(), 3840 - 32 - right->width());
    }

    void statusPictureScaled()
    {
        // Declared before the window, so it outlives it; no camera is added, hence the searching
        // text.
        SimulatedCameras cameras;
        MainWidget window(nullptr);
        window.show();
        QTRY_COMPARE(shownStatusText(&window), QStringLiteral("正在查找设备..."));
    }
};

QTEST_MAIN(TestMainWidget2160)
#include "tst_mainwidget_2160.moc"
