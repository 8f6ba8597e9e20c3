// Decisions of the main window that need no widgets: camera and frame-size choice,
// rotation steps, toolbar and menu placement, pane grid and picture fitting.
#include "mainwindow/camerachoice.h"
#include "mainwindow/menuplacement.h"
#include "mainwindow/panelayout.h"
#include "mainwindow/resolutionchoice.h"
#include "mainwindow/rotationrules.h"
#include "mainwindow/toolbarplacement.h"

#include <QtTest>

// Checks the main window's rules as plain functions: each test passes in values and compares the
// result with numbers worked out beforehand. Tests with a matching _data slot run once per row of
// the table that slot fills, and the row's name appears in a failure. The class has no fields, so
// tests don't depend on each other or on their order. The program starts without a GUI
// application, so widgets can't be created here.
class TestMainWindowLogic : public QObject
{
    Q_OBJECT
private slots:
    // A description is shortened only when one colon splits it in two: the second part, trimmed,
    // becomes the label, even if it is empty. With no colon or with two, the whole text stays.
    void cameraLabel_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("label");
        QTest::newRow("two parts") << "USB Camera: Doc Stand" << "Doc Stand";
        QTest::newRow("no colon") << "Integrated Webcam" << "Integrated Webcam";
        QTest::newRow("three parts") << "a: b: c" << "a: b: c";
        QTest::newRow("empty second part") << "Camera:" << "";
        QTest::newRow("empty first part") << ":  Stand  " << "Stand";
    }
    void cameraLabel()
    {
        QFETCH(QString, description);
        QFETCH(QString, label);
        QCOMPARE(CameraChoice::cameraLabel(description), label);
    }

    // The first camera with id 1bcf2289 wins, and without one the choice falls back to index 0.
    // The same id starts turned by 90 degrees, and the comparison is case sensitive, so 1BCF2289
    // gets 0.
    void preferredCamera()
    {
        QCOMPARE(CameraChoice::preferredIndex(QStringList{"046d0825", "1bcf2289"}), 1);
        QCOMPARE(CameraChoice::preferredIndex(QStringList{"1bcf2289", "1bcf2289"}), 0);
        QCOMPARE(CameraChoice::preferredIndex(QStringList{"046d0825", ""}), 0);
        // The overload taking an index turns "not found" into the first camera.
        QCOMPARE(CameraChoice::preferredIndex(-1), 0);
        QCOMPARE(CameraChoice::defaultAngleForId("1bcf2289"), 90);
        QCOMPARE(CameraChoice::defaultAngleForId("1BCF2289"), 0);
        QCOMPARE(CameraChoice::defaultAngleForId(""), 0);
    }

    // The next camera is one further, wrapping at the end: 1 of 2 gives 0. An unknown camera, -1,
    // leads to index 0 by the same step.
    void nextAfterFailedOpen_data()
    {
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::newRow("first of two") << 0 << 2 << 1;
        QTest::newRow("last wraps") << 1 << 2 << 0;
        QTest::newRow("middle of three") << 1 << 3 << 2;
        QTest::newRow("unknown") << -1 << 3 << 0;
    }
    void nextAfterFailedOpen()
    {
        QFETCH(int, failed);
        QFETCH(int, count);
        QFETCH(int, next);
        QCOMPARE(CameraChoice::nextAfterFailedOpen(failed, count), next);
    }

    // The columns are the sizes a camera reports, the menu labels made from them, the size to
    // open, the ticked entry and whether the camera counts as a large sensor.
    void resolutionPlan_data()
    {
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QSize>("defaultSize");
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("large");
        // 3840x2880 is shown as 4096x3072 and marks the large sensor. Such a camera opens at
        // 1920x1080, entry 2, rather than at its first size.
        QTest::newRow("large sensor")
            << QStringList{"3840x2880", "3264x2448", "1920x1080", "1280x720"}
            << QStringList{"4096x3072(1300W)", "3264x2448(800W)", "1920x1080(200W)", "1280x720(100W)"}
            << QSize(1920, 1080) << 2 << true;
        // 640x480 is left out because the camera offers one of the known sizes; odd sizes are
        // listed only when none of those is there.
        QTest::newRow("small camera")
            << QStringList{"1280x720", "640x480"} << QStringList{"1280x720(100W)"} << QSize(1280, 720) << 0 << false;
        // Without a large sensor the first label is the default, so 1280x720 opens although
        // 1920x1080 is also offered.
        QTest::newRow("driver order kept")
            << QStringList{"1280x720", "3840x2160", "1920x1080"}
            << QStringList{"1280x720(100W)", "3840x2160(800W)", "1920x1080(200W)"} << QSize(1280, 720) << 0
            << false;
        // A camera that offers none of the five: its own sizes, largest first.
        QTest::newRow("none offered: largest not above 1920x1080")
            << QStringList{"640x480", "800x600", "640x480", "2592x1944"}
            << QStringList{"2592x1944", "800x600", "640x480"} << QSize(800, 600) << 1 << false;
        // With nothing that fits into 1920x1080, the last and smallest entry is the least bad
        // default.
        QTest::newRow("none offered, all above 1920x1080: smallest")
            << QStringList{"2592x1944", "2048x1536"} << QStringList{"2592x1944", "2048x1536"} << QSize(2048, 1536)
            << 1 << false;
        // Ten sizes come in and the two smallest, 160x120 and 176x144, are dropped. The order is
        // by area, not width: 800x600 has 480000 pixels and goes before 848x480 with 407040.
        QTest::newRow("none offered: at most eight")
            << QStringList{"160x120", "176x144", "320x240", "352x288", "424x240", "640x360", "640x480", "800x448",
                           "800x600", "848x480"}
            << QStringList{"800x600", "848x480", "800x448", "640x480", "640x360", "424x240", "352x288", "320x240"}
            << QSize(800, 600) << 0 << false;
        // A zero size and a text that is no size are both skipped, which leaves an empty plan.
        QTest::newRow("nothing usable") << QStringList{"0x0", "junk"} << QStringList{} << QSize() << 0 << false;
    }
    void resolutionPlan()
    {
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, labels);
        QFETCH(QSize, defaultSize);
        QFETCH(int, checked);
        QFETCH(bool, large);
        const ResolutionChoice::Plan plan = ResolutionChoice::plan(sizes.toVector());
        QCOMPARE(plan.labels, labels);
        QCOMPARE(plan.largeSensor, large);
        // An empty plan has no default to compare, so the size and index in that row are only
        // fillers.
        if (labels.isEmpty())
            return;
        QCOMPARE(plan.defaultSize, defaultSize);
        QCOMPARE(plan.checkedIndex, checked);
    }

    // Goes back from a menu label to the frame size to request. The parenthesis is cut off and
    // exactly two numbers must remain; 4096x3072 is turned back into the 3840x2880 the camera
    // really delivers.
    void sizeForLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QSize>("size");
        QTest::newRow("large sensor asks 3840x2880") << "4096x3072(1300W)" << true << QSize(3840, 2880);
        QTest::newRow("1080p") << "1920x1080(200W)" << true << QSize(1920, 1080);
        QTest::newRow("no parenthesis") << "1280x720" << true << QSize(1280, 720);
        QTest::newRow("one part") << "1280(100W)" << false << QSize();
        QTest::newRow("three parts") << "1x2x3" << false << QSize();
    }
    void sizeForLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, ok);
        QFETCH(QSize, size);
        // No label gives -7, so finding it again after a failure proves that the width was left
        // untouched.
        int width = -7;
        int height = -7;
        QCOMPARE(ResolutionChoice::sizeForLabel(label, &width, &height), ok);
        if (ok)
            QCOMPARE(QSize(width, height), size);
        else
            QCOMPARE(width, -7);
    }

    // The result is an index into the new list, or -1 for no offer. A camera is offered only if a
    // document camera has been added and the open one isn't already of that kind.
    void pluggedDocumentCamera_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<int>("openIndex");
        QTest::addColumn<int>("offered");
        const QString doc = QStringLiteral("1bcf2289");
        const QString web = QStringLiteral("046d0825");
        QTest::newRow("plugged beside a webcam") << QStringList{web} << QStringList{web, doc} << 0 << 1;
        // The new camera pushes the open webcam to index 1, so openIndex has to refer to the new
        // list, not the old one.
        QTest::newRow("plugged before the open webcam") << QStringList{web} << QStringList{doc, web} << 1 << 0;
        QTest::newRow("another webcam plugged") << QStringList{web} << QStringList{web, web} << 0 << -1;
        // The list grew, but by a webcam: the number of document cameras is still one, so nothing
        // is offered.
        QTest::newRow("was there already") << QStringList{web, doc} << QStringList{web, doc, web} << 0 << -1;
        // A second document camera does arrive here, but the open one already does the job.
        QTest::newRow("the open camera is one") << QStringList{doc} << QStringList{doc, doc} << 0 << -1;
        QTest::newRow("unplugged") << QStringList{web, doc} << QStringList{web} << 0 << -1;
    }
    void pluggedDocumentCamera()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, now);
        QFETCH(int, openIndex);
        QFETCH(int, offered);
        QCOMPARE(CameraChoice::pluggedDocumentCamera(before, now, openIndex), offered);
    }

    // The remembered size replaces the plan's default and moves the tick only if the camera offers
    // it. Otherwise the plan stays as it was, with 1920x1080 at entry 2.
    void rememberedFrameSize_data()
    {
        QTest::addColumn<QSize>("remembered");
        QTest::addColumn<QSize>("opens");
        QTest::addColumn<int>("ticked");
        QTest::newRow("none remembered") << QSize() << QSize(1920, 1080) << 2;
        QTest::newRow("offered size") << QSize(1280, 720) << QSize(1280, 720) << 3;
        // What is remembered is the real frame size, not the 4096x3072 written on the label.
        QTest::newRow("large sensor size") << QSize(3840, 2880) << QSize(3840, 2880) << 0;
        QTest::newRow("size this camera lacks") << QSize(3840, 2160) << QSize(1920, 1080) << 2;
    }
    void rememberedFrameSize()
    {
        QFETCH(QSize, remembered);
        QFETCH(QSize, opens);
        QFETCH(int, ticked);
        const ResolutionChoice::Plan plan = ResolutionChoice::withRememberedSize(
            ResolutionChoice::plan({"3840x2880", "3264x2448", "1920x1080", "1280x720"}), remembered);
        QCOMPARE(plan.defaultSize, opens);
        QCOMPARE(plan.checkedIndex, ticked);
    }

    // Each turn adds or takes 90 degrees, and reaching a full circle gives 0. Left turns stay
    // negative instead of becoming 270, 180 and 90.
    void cameraTurns()
    {
        QList<int> right;
        QList<int> left;
        int r = 0;
        int l = 0;
        for (int i = 0; i < 4; ++i) {
            right << (r = RotationRules::cameraRight(r));
            left << (l = RotationRules::cameraLeft(l));
        }
        QCOMPARE(right, (QList<int>{90, 180, 270, 0}));
        QCOMPARE(left, (QList<int>{-90, -180, -270, 0}));
        // A full circle is removed once, not by remainder: 450 + 90 = 540 gives 180, while -720 -
        // 90 = -810 gives -450, still beyond a circle.
        QCOMPARE(RotationRules::cameraRight(450), 180);
        QCOMPARE(RotationRules::cameraLeft(-720), -450);
    }

    // Unlike the camera, a picture may rest at 360 or -360, and only the next step drops the
    // circle: 360 + 90 = 450 gives 90.
    void pictureTurnsReachFullCircle()
    {
        QCOMPARE(RotationRules::pictureRight(270), 360);
        QCOMPARE(RotationRules::pictureRight(360), 90);
        QCOMPARE(RotationRules::pictureLeft(-270), -360);
        QCOMPARE(RotationRules::pictureLeft(-360), -90);
    }

    // The second row doubles the window, the margin and every bar, so a constant that isn't scaled
    // in the placement shows up there.
    void toolbarsNormalAndSwapped_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1920x1080") << 1;
        QTest::newRow("3840x2160") << 2;
    }
    void toolbarsNormalAndSwapped()
    {
        QFETCH(int, scale);
        const int s = scale;
        ToolbarPlacement::Input in;
        in.window = QSize(1920 * s, 1080 * s);
        in.margin = 16 * s;
        in.left = {QSize(124 * s, 54 * s), 3 * s};
        in.reforeLeft = {QSize(30 * s, 54 * s), 3 * s};
        in.midLeft = {QSize(401 * s, 86 * s), 3 * s};
        in.midRight = {QSize(260 * s, 86 * s), 3 * s};
        in.reforeRight = {QSize(30 * s, 54 * s), 3 * s};
        in.right = {QSize(283 * s, 54 * s), 3 * s};
        const ToolbarPlacement::Positions p = ToolbarPlacement::normal(in);
        const int H = in.window.height();
        // A bar's second number lets its bottom edge reach below the margin line: at scale 1 the
        // top is 1080 - 16 + 3 - 54 = 1013.
        QCOMPARE(p.left, QPoint(16 * s, H - 16 * s + 3 * s - 54 * s));
        QCOMPARE(p.reforeLeft.x(), 16 * s + 124 * s);
        // The free width is odd at S = 1: the gap left of the pair is rounded down.
        QCOMPARE(p.midLeft.x(), (1920 * s - 401 * s - 260 * s) / 2);
        QCOMPARE(p.midRight.x(), p.midLeft.x() + 401 * s);
        QCOMPARE(p.midLeft.y() + 86 * s, H - 16 * s + 3 * s);
        // At scale 1 the right bar starts at 1920 - 16 - 283 = 1621, and the narrow bar beside it
        // at 1591.
        QCOMPARE(p.right.x(), 1920 * s - 16 * s - 283 * s);
        QCOMPARE(p.reforeRight.x(), p.right.x() - 30 * s);

        const ToolbarPlacement::Positions q = ToolbarPlacement::swapped(in);
        QCOMPARE(q.right.x(), 16 * s);
        QCOMPARE(q.left.x(), 1920 * s - 16 * s - 124 * s);
        // Only the outer bars change places. Each narrow bar keeps its side of the window and
        // moves to the inner edge of its new neighbour: 16 + 283 = 299 at scale 1.
        QCOMPARE(q.reforeLeft.x(), 16 * s + 283 * s);
        QCOMPARE(q.reforeRight.x(), q.left.x() - 30 * s);
        // The middle pair must not move at all when the sides are swapped.
        QCOMPARE(q.midLeft, p.midLeft);
        QCOMPARE(q.midRight, p.midRight);
    }

    // Uses a written-out result, since the scaled test works out its expected value with the same
    // integer division.
    void oddFreeWidthRoundsDown()
    {
        ToolbarPlacement::Input in;
        in.window = QSize(1920, 1080);
        in.midLeft = {QSize(401, 86), 3};
        in.midRight = {QSize(260, 86), 3};
        QCOMPARE(ToolbarPlacement::normal(in).midLeft.x(), 629); // (1920 - 661) / 2 = 629.5
    }

    void mainMenuPlacement()
    {
        const QRect toolbar(16, 1029, 124, 54);
        const QSize menu(172, 220);
        // The menu's left edge lines up with the toolbar's, and its bottom stays one margin above
        // the toolbar's top, corrected by the 3: 1029 + 3 - 16 - 220 = 796.
        QCOMPARE(MenuPlacement::mainMenu(toolbar, 3, menu, 16, true), QPoint(16, 1029 + 3 - 16 - 220));
        // Swapped: the menu's right edge lines up with the toolbar's.
        QCOMPARE(MenuPlacement::mainMenu(toolbar, 3, menu, 16, false), QPoint(16 + 124 - 172, 796));
    }

    // The last argument chooses the side: true puts the list right of the menu, false left. The
    // gap is 5 per scale step, and the list is centred on its menu entry, so half of its height,
    // 85, is taken off.
    void listsBesideMainMenu()
    {
        const QRect menu(1700, 600, 172, 220);
        const QSize list(136, 170);
        QCOMPARE(MenuPlacement::deviceList(menu, list, 1, true), QPoint(1700 + 172 + 5, 600 + 30 - 85));
        QCOMPARE(MenuPlacement::deviceList(menu, list, 1, false), QPoint(1700 - 5 - 136, 545));
        // At scale 2 the gap becomes 10 and the entry's centre lies 140 below the menu's top, so y
        // = 600 + 140 - 85 = 655.
        QCOMPARE(MenuPlacement::resolutionList(menu, list, 2, 2160, true), QPoint(1700 + 172 + 10, 600 + 140 - 85));
    }

    // Centred on its entry the list would start at 1000 + 70 - 150 = 920 and end at 1220, below a
    // window 1080 high. It is moved up until its bottom touches the window's, which gives 780.
    void resolutionListPushedUp()
    {
        const QRect menu(16, 1000, 172, 220);
        const QSize list(166, 300);
        QCOMPARE(MenuPlacement::resolutionList(menu, list, 1, 1080, true).y(), 1080 - 300);
    }

    // The first two panes fill the top row and the next three the second row, so pane 4 stands in
    // column 2.
    void paneGrid()
    {
        QCOMPARE(QPoint(PaneLayout::column(0), PaneLayout::row(0)), QPoint(0, 0));
        QCOMPARE(QPoint(PaneLayout::column(1), PaneLayout::row(1)), QPoint(1, 0));
        QCOMPARE(QPoint(PaneLayout::column(2), PaneLayout::row(2)), QPoint(0, 1));
        QCOMPARE(QPoint(PaneLayout::column(3), PaneLayout::row(3)), QPoint(1, 1));
        QCOMPARE(QPoint(PaneLayout::column(4), PaneLayout::row(4)), QPoint(2, 1));
        const QMargins margins = PaneLayout::pageMargins(1, 86);
        // The bottom margin leaves room for the toolbar: 86 + 10 = 96.
        QCOMPARE(margins, QMargins(80, 20, 80, 96));
        // The page is divided into two by two after margins and gaps: (1920 - 160 - 10) / 2 = 875
        // and (1080 - 20 - 96 - 10) / 2 = 477.
        QCOMPARE(PaneLayout::paneSize(QSize(1920, 1080), margins, 10, 10), QSize(875, 477));
    }

    // Pictures are shrunk to the area with their proportions kept, and never enlarged. The side
    // with the smaller ratio decides: for 3000x4000 that is 1080 / 4000 = 0.27, so the width
    // becomes 810.
    void fittedSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("4000x3000 turned by 90") << QSize(3000, 4000) << QSize(1920, 1080) << QSize(810, 1080);
        QTest::newRow("smaller stays") << QSize(640, 480) << QSize(1920, 1080) << QSize(640, 480);
        QTest::newRow("wider") << QSize(3840, 1080) << QSize(1920, 1080) << QSize(1920, 540);
    }
    void fittedSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QSize, fitted);
        QCOMPARE(PaneLayout::fittedSize(picture, area), fitted);
    }
};

QTEST_GUILESS_MAIN(TestMainWindowLogic)
#include "tst_mainwindowlogic.moc"
