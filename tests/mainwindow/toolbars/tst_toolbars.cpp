/*
 * Builds the toolbars and menus in plain widgets, clicks their buttons with synthetic mouse
 * events, and checks the signals, sizes and painted pixels that result. Buttons are found by
 * object name, so renaming one in the widget code breaks these tests. Expected sizes are written
 * for scale 1 and multiplied by the scale of the screen in use. Tests share the globals
 * e_EmbeddedToWhiteBoard and e_FreezeFrame, which are reset after each test. The control menu is a
 * separate popup that exists from opening to closing, so it is looked up anew after each opening.
 */
#include "app/globals.h"
#include "app/publicfunction.h"
#include "mainwindow/toolbars/controlmenu.h"
#include "mainwindow/toolbars/mainmenu.h"
#include "mainwindow/toolbars/maintoolbar_left.h"
#include "mainwindow/toolbars/maintoolbar_midright.h"
#include "widgets/custompushbutton_1.h"
#include "widgets/custompushbutton_3.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The cast drops a fraction, so a factor of 1.5 counts as 1 and the expected sizes stay whole
// multiples of the scale-1 sizes.
int scale()
{
    return int(PublicFunction::getScaling());
}

// Searches the whole tree below parent, and a subclass of T matches too, so a custom button is
// found as a QPushButton. A missing child ends the whole test program through qFatal, which is why
// callers use the result without a null check.
template<typename T>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Records the order of signals from several senders in one list.
struct SignalLog : QObject
{
    // Being a QObject, the log can serve as context object in connect(): its connections end with
    // it, so a menu destroyed later cannot write into a dead list.
    QStringList entries;
    void record(const QString &entry) { entries << entry; }
};

// Presses pControl and returns the popup this opens, or nullptr if none is visible, so callers
// check the result before using it.
ControlMenu *openControlMenu(QWidget *window, MainToolBar_MidRight *bar)
{
    QTest::mouseClick(child<QPushButton>(bar, "pControl"), Qt::LeftButton);
    ControlMenu *menu = nullptr;
    // The menu is a window of its own, so it is sought among the top-level widgets. The visibility
    // test skips a menu that was closed but is not yet deleted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<ControlMenu *>(w); m && m->isVisible())
            menu = m;
    Q_UNUSED(window);
    return menu;
}
} // namespace

class TestToolbars : public QObject
{
    Q_OBJECT
private slots:
    // Registers the images resource explicitly, which Qt requires when a resource collection is
    // linked in from a static library.
    void initTestCase() { Q_INIT_RESOURCE(images); }
    // Runs after each test function and each data row, also after a failed one, so a test that
    // stops halfway cannot pass its flags on to the next.
    void cleanup()
    {
        e_EmbeddedToWhiteBoard = false;
        e_FreezeFrame = false;
    }

    void sizesFollowTheScreen()
    {
        // At scale 2, for example, the left toolbar must measure 248 x 108 and its border 6.
        const int s = scale();
        QWidget window;
        MainToolBar_Left left(&window);
        MainMenu menu(&window);
        MainToolBar_MidRight midRight(&window);
        QCOMPARE(left.size(), QSize(124, 54) * s);
        QCOMPARE(menu.size(), QSize(172, 272) * s);
        // Four buttons: text recognition, photo, picture control and recording.
        QCOMPARE(midRight.size(), QSize(340, 86) * s);
        QCOMPARE(left.getBorder(), 3 * s);
        QCOMPARE(midRight.getBorder(), 3 * s);

        // The flag changes after left was built and before embedded is. The left toolbar keeps its
        // wide form and its pHide button, while the new one comes out 58 units narrower (124 - 66)
        // without a visible pHide.
        e_EmbeddedToWhiteBoard = true;
        MainToolBar_Left embedded(&window);
        QCOMPARE(embedded.size(), QSize(66, 54) * s);
        // isVisible() is true only when the ancestors are shown as well, so the visibility checks
        // have to come after this.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!child<QWidget>(&embedded, "pHide")->isVisible());
        QVERIFY(child<QWidget>(&left, "pHide")->isVisible());
        QCOMPARE(child<QWidget>(&left, "pMenu")->width(), 48 * s);
        QCOMPARE(child<QWidget>(&midRight, "pOCR")->size(), QSize(70, 70) * s);
        QCOMPARE(child<QWidget>(&midRight, "pRecord")->size(), QSize(70, 70) * s);
        // The button still exists as a child, otherwise child() would abort; it is just not shown.
        QVERIFY(!child<QWidget>(&midRight, "pScreenShots")->isVisible());
    }

    void pureSizes_data()
    {
        // The static sizeFor functions take the scale as an argument, so scale 2 is checked on a
        // screen of any scale. In that row the embedded left toolbar, for instance, must be 132 x
        // 108.
        QTest::addColumn<int>("s");
        QTest::newRow("S=1") << 1;
        QTest::newRow("S=2") << 2;
    }
    void pureSizes()
    {
        QFETCH(int, s);
        QCOMPARE(MainToolBar_Left::sizeFor(s, false), QSize(124, 54) * s);
        QCOMPARE(MainToolBar_Left::sizeFor(s, true), QSize(66, 54) * s);
        QCOMPARE(MainMenu::sizeFor(s), QSize(172, 272) * s);
        QCOMPARE(MainToolBar_MidRight::sizeFor(s), QSize(340, 86) * s);
        QCOMPARE(ControlMenu::sizeFor(s), QSize(222, 349) * s);
    }

    void leftToolbarSignals()
    {
        QWidget window;
        MainToolBar_Left left(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy showMenu(&left, &MainToolBar_Left::showMenu);
        QSignalSpy minimise(&left, &MainToolBar_Left::toMinimize);
        // The click marks the button, and showMenu carries the new state as its argument.
        QTest::mouseClick(child<QPushButton>(&left, "pMenu"), Qt::LeftButton);
        QCOMPARE(showMenu.count(), 1);
        QCOMPARE(showMenu.last().at(0).toBool(), true);
        // The marked button reaches the panel's top and bottom edges.
        QTRY_COMPARE(child<QWidget>(&left, "pMenu")->height(), left.height());
        // Unmarking from code emits showMenu(false) just as a click would, so the count rises to
        // 2. Whoever calls this from a showMenu handler must expect the signal again.
        left.setShowMenuBtnChecked(false);
        QCOMPARE(showMenu.count(), 2);
        QCOMPARE(showMenu.last().at(0).toBool(), false);
        // Unmarked, the button shrinks back to 48 units. The retrying compare lets events run
        // until the height has settled.
        QTRY_COMPARE(child<QWidget>(&left, "pMenu")->height(), 48 * scale());
        QTest::mouseClick(child<QPushButton>(&left, "pHide"), Qt::LeftButton);
        QCOMPARE(minimise.count(), 1);
    }

    void exitLabelFollowsHost_data()
    {
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QString>("label");
        // The labels mean "leave the visualiser" and "back to the whiteboard".
        QTest::newRow("stand-alone") << false << QStringLiteral("退出展台");
        QTest::newRow("in the whiteboard") << true << QStringLiteral("返回白板");
    }
    void exitLabelFollowsHost()
    {
        QFETCH(bool, embedded);
        QFETCH(QString, label);
        e_EmbeddedToWhiteBoard = embedded;
        MainMenu menu;
        e_EmbeddedToWhiteBoard = !embedded;  // read once, at construction
        QCOMPARE(child<CustomPushButton_3>(&menu, "pExit")->textLabel()->text(), label);
    }

    // In a new menu both list entries are disabled, and a disabled push button emits nothing when
    // clicked. The window must call the two setters used in the next test before the entries
    // respond.
    void menuEntriesDisabledUntilEnabled()
    {
        QWidget window;
        MainMenu menu(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy devices(&menu, &MainMenu::showDeviceListMenu);
        QSignalSpy resolution(&menu, &MainMenu::showResolutionListMenu);
        QTest::mouseClick(child<QPushButton>(&menu, "pDevices"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&menu, "pResolution"), Qt::LeftButton);
        QCOMPARE(devices.count(), 0);
        QCOMPARE(resolution.count(), 0);
    }

    // Marking one list entry unmarks the other, and hiding the menu unmarks whichever is left. The
    // order of the signals matters here, so they go into one log, which separate spies could not
    // show.
    void menuMarksOneEntryAtATime()
    {
        QWidget window;
        MainMenu menu(&window);
        menu.setDeviceBtnEnabled(true);
        menu.setResolutionBtnEnabled(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SignalLog log;
        // arg() formats the bool as a number, so a marked entry is logged as "devices 1" and an
        // unmarked one as "devices 0".
        connect(&menu, &MainMenu::showDeviceListMenu, &log,
                [&](bool c) { log.record(QStringLiteral("devices %1").arg(c)); });
        connect(&menu, &MainMenu::showResolutionListMenu, &log,
                [&](bool c) { log.record(QStringLiteral("resolution %1").arg(c)); });
        connect(&menu, &MainMenu::widgetHide, &log, [&] { log.record(QStringLiteral("hidden")); });
        auto *devices = child<QPushButton>(&menu, "pDevices");
        auto *resolution = child<QPushButton>(&menu, "pResolution");

        QTest::mouseClick(devices, Qt::LeftButton);
        // Clicking the second entry while the first is marked first reports the first as off and
        // then the second as on, so a listener can close one list before opening the other.
        QTest::mouseClick(resolution, Qt::LeftButton);
        QCOMPARE(log.entries, QStringList({"devices 1", "devices 0", "resolution 1"}));
        QVERIFY(!devices->isChecked());

        log.entries.clear();
        // A click on the marked entry unmarks it, leaving no entry marked.
        QTest::mouseClick(resolution, Qt::LeftButton);
        QCOMPARE(log.entries, QStringList({"resolution 0"}));

        log.entries.clear();
        // With nothing marked, hiding reports itself alone, with no stray "off" signal.
        menu.hide();
        QCOMPARE(log.entries, QStringList({"hidden"}));

        log.entries.clear();
        menu.show();
        QTest::mouseClick(devices, Qt::LeftButton);
        // With an entry still marked, its "off" signal comes before "hidden".
        menu.hide();
        QCOMPARE(log.entries, QStringList({"devices 1", "devices 0", "hidden"}));
        QVERIFY(!menu.isVisible());
    }

    void menuAboutAndExit()
    {
        QWidget window;
        MainMenu menu(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy about(&menu, &MainMenu::showAbout);
        QSignalSpy exit(&menu, &MainMenu::exitApplication);
        // Unlike the two list entries, these work in a new menu without being enabled first.
        QTest::mouseClick(child<QPushButton>(&menu, "pAbout"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&menu, "pExit"), Qt::LeftButton);
        QCOMPARE(about.count(), 1);
        QCOMPARE(exit.count(), 1);
    }

    // The photo button starts disabled while the bar and its other buttons work, so a click on it
    // is lost and a click on pOCR gets through.
    void photoButtonAloneDisabled()
    {
        QWidget window;
        MainToolBar_MidRight bar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy photo(&bar, &MainToolBar_MidRight::action_tackphoto);
        QSignalSpy ocr(&bar, &MainToolBar_MidRight::action_ocr);
        // Fetched as its own class, because the label and its style sheet are needed to check the
        // text colour.
        auto *photoButton = child<CustomPushButton_1>(&bar, "pTackPhoto");
        QVERIFY(!photoButton->isEnabled());
        QVERIFY(bar.isEnabled());
        QTest::mouseClick(photoButton, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&bar, "pOCR"), Qt::LeftButton);
        QCOMPARE(photo.count(), 0);
        QCOMPARE(ocr.count(), 1);
        QVERIFY(photoButton->textLabel()->styleSheet().contains(QStringLiteral("136, 136, 136")));

        // The bar already counted as enabled, so the change must come from the bar's own handling
        // of this call: it switches the photo button on and turns its label from the 136 grey to
        // the darker 102 grey.
        bar.setEnabled(true);
        QTest::mouseClick(photoButton, Qt::LeftButton);
        QCOMPARE(photo.count(), 1);
        QVERIFY(photoButton->textLabel()->styleSheet().contains(QStringLiteral("102, 102, 102")));
    }

    // The record button never marks itself: a press emits action_record, and the mark follows
    // setRecording() alone. It therefore cannot show a recording that did not start.
    void recordButtonShowsTheWindowsState()
    {
        const int s = scale();
        QWidget window;
        MainToolBar_MidRight bar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy record(&bar, &MainToolBar_MidRight::action_record);
        auto *button = child<CustomPushButton_1>(&bar, "pRecord");
        QVERIFY(button->isVisible());
        QCOMPARE(button->textLabel()->text(), QStringLiteral("录制"));
        // Usable without a camera, and the rightmost button.
        bar.setEnabled(false);
        // Switching the bar off reaches the photo button but leaves recording usable.
        QVERIFY(button->isEnabled());
        // QRect::right() is the last column inside the rectangle, hence the extra 1. At scale 1
        // the button ends at 340 - 1 - 15 = 324.
        QCOMPARE(button->geometry().right(), bar.width() - 1 - (12 + 3) * s);
        // A press asks; only the window's answer marks the button.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(record.count(), 1);
        QVERIFY(!button->isChecked());
        bar.setRecording(true);
        QVERIFY(button->isChecked() && bar.isRecording());
        QVERIFY(button->textLabel()->styleSheet().contains(QStringLiteral("20, 134, 250")));
        // While recording, a press is again just a request, and the mark stays until
        // setRecording(false).
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(record.count(), 2);
        QVERIFY(button->isChecked());
        bar.setRecording(false);
        QVERIFY(!button->isChecked());
    }

    // The menu is centred over the button and ends 16 units above the bar. At scale 1 that gives x
    // = 960 + 162 + 35 - 111 = 1046 and y = 991 - 245 - 16 = 730.
    void controlMenuPlacement()
    {
        const QPoint p = MainToolBar_MidRight::controlMenuPosition(QPoint(960, 991), 162, 70, QSize(222, 245), 1);
        QCOMPARE(p, QPoint(960 + 162 + 35 - 111, 991 - 245 - 16));
        // The odd button width of 141 is halved to 70, rounding down, so x = 2092 and y = 1460.
        const QPoint p2 = MainToolBar_MidRight::controlMenuPosition(QPoint(1920, 1982), 324, 141, QSize(444, 490), 2);
        QCOMPARE(p2, QPoint(1920 + 324 + 70 - 222, 1982 - 490 - 32));
    }

    void controlMenuOpensAboveAndRelays()
    {
        const int s = scale();
        QWidget window;
        // The checks below set the popup's global position against the bar's position in the
        // window. They agree only if the window's origin is at global (0, 0), so the window is
        // laid over the primary screen.
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        MainToolBar_MidRight bar(&window);
        bar.move(800 * s, window.height() - bar.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The menu is destroyed once it is closed. The QPointer then turns null, where a plain
        // pointer would dangle.
        QPointer<ControlMenu> menu = openControlMenu(&window, &bar);
        QVERIFY(menu);
        QCOMPARE(menu->size(), QSize(222, 349) * s);
        // Qt::Popup consists of several bits and includes the plain window bit, so the masked
        // value is compared with the whole flag; a non-zero test would pass for an ordinary
        // window.
        QCOMPARE(menu->windowFlags() & Qt::Popup, Qt::Popup);
        QVERIFY(menu->testAttribute(Qt::WA_TranslucentBackground));
        auto *control = child<QWidget>(&bar, "pControl");
        // bottom() is the last row inside the menu, so 1 is added to get its lower edge.
        QTRY_COMPARE(menu->geometry().bottom() + 1, bar.y() - 16 * s);
        QCOMPARE(menu->x() + menu->width() / 2, bar.x() + control->x() + control->width() / 2);

        SignalLog log;
        // Pairs each menu button with the bar signal its click must cause. The signals share one
        // signature, so one pointer type holds them.
        const std::pair<const char *, void (MainToolBar_MidRight::*)()> relays[] = {
            {"pRotateLeft", &MainToolBar_MidRight::leftRotate},
            {"pRotateRight", &MainToolBar_MidRight::rightRotate},
            {"pushButton_restoreRotate", &MainToolBar_MidRight::restoreRotate},
            {"pZoomOut", &MainToolBar_MidRight::zoomOut},
            {"pZoomIn", &MainToolBar_MidRight::zoomIn},
            {"pushButton_restoreScale", &MainToolBar_MidRight::restoreScale},
        };
        for (const auto &[name, signal] : relays) {
            // The lambda takes a copy of the name: the string ends with each pass of the loop, and
            // a structured binding cannot be captured before C++20.
            const QString entry = QString::fromLatin1(name);
            connect(&bar, signal, &log, [&log, entry] { log.record(entry); });
        }
        // The clicks start once the connections are in place, so a button that fires a wrong or
        // second signal shows up as an extra entry.
        for (const auto &relay : relays)
            QTest::mouseClick(child<QPushButton>(menu, relay.first), Qt::LeftButton);
        QCOMPARE(log.entries, QStringList({"pRotateLeft", "pRotateRight", "pushButton_restoreRotate", "pZoomOut",
                                           "pZoomIn", "pushButton_restoreScale"}));
        QVERIFY(menu->isVisible());  // stays open while its buttons are used

        // Mirror and flip are off and greyed until the window says what is shown.
        QPushButton *mirror = child<QPushButton>(menu, "pMirror");
        QVERIFY(!mirror->isEnabled());
        // After this call pMirror is usable and off while pFlip is on, so the click below must
        // report true.
        menu->setMirrorState(true, false, true);
        QVERIFY(child<QPushButton>(menu, "pFlip")->isChecked());
        QSignalSpy mirrored(&bar, &MainToolBar_MidRight::mirrorToggled);
        QTest::mouseClick(mirror, Qt::LeftButton);
        QCOMPARE(mirrored.size(), 1);
        QCOMPARE(mirrored.at(0).at(0).toBool(), true);

        // Scan mode likewise: greyed until the window has a camera picture to scan.
        QPushButton *scan = child<QPushButton>(menu, "pScan");
        QVERIFY(!scan->isEnabled());
        // Leaves both pScan and pEnhance usable and off, so one click on each reports true through
        // the bar.
        menu->setScanState(true, false, false);
        QSignalSpy scanning(&bar, &MainToolBar_MidRight::scanToggled);
        QSignalSpy enhancing(&bar, &MainToolBar_MidRight::enhanceToggled);
        QTest::mouseClick(scan, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(menu, "pEnhance"), Qt::LeftButton);
        QCOMPARE(scanning.size(), 1);
        QVERIFY(scanning.at(0).at(0).toBool());
        QCOMPARE(enhancing.size(), 1);
        QVERIFY(enhancing.at(0).at(0).toBool());
        menu->close();
        // Deletion may wait for the event loop, so the check retries while events run.
        QTRY_VERIFY(menu.isNull());
    }

    // The frozen state lives in e_FreezeFrame and not in the menu, which is destroyed on closing.
    // A reopened menu has to take its marks from the global.
    void freezeSurvivesReopening()
    {
        QWidget window;
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        MainToolBar_MidRight bar(&window);
        bar.move(600, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<ControlMenu> menu = openControlMenu(&window, &bar);
        QVERIFY(menu);
        auto *live = child<QPushButton>(menu, "pDynamic");
        QVERIFY(live->isChecked());
        QTest::mouseClick(live, Qt::LeftButton);  // already live: nothing changes
        QVERIFY(live->isChecked());
        QVERIFY(!e_FreezeFrame);
        QTest::mouseClick(child<QPushButton>(menu, "pStatic"), Qt::LeftButton);
        QVERIFY(e_FreezeFrame);
        menu->close();
        QTRY_VERIFY(menu.isNull());

        // This is a new menu object, so a marked pStatic shows that it read the global when it was
        // built.
        menu = openControlMenu(&window, &bar);
        QVERIFY(menu);
        QVERIFY(child<QPushButton>(menu, "pStatic")->isChecked());
        QVERIFY(e_FreezeFrame);
        // Releasing the freeze from code updates both the global and the marked button, as a click
        // does.
        menu->changeStaticState(false);
        QVERIFY(!e_FreezeFrame);
        QVERIFY(child<QPushButton>(menu, "pDynamic")->isChecked());
        menu->close();
        QTRY_VERIFY(menu.isNull());
    }

    void panelsPaintWhiteWithShadow()
    {
        const int s = scale();
        QWidget window;
        // The dark background makes the panel's white, its shadow and its transparent corners
        // distinguishable in the picture.
        window.setStyleSheet(QStringLiteral("background: rgb(20, 20, 22);"));
        MainMenu menu(&window);
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing the window instead of the menu paints the translucent parts over the window's
        // colour. The menu sits at the window's origin, so image and menu coordinates agree.
        const QImage image = window.grab(menu.geometry()).toImage();
        // This point lies just inside the lower border: at scale 1, x = 86 and y = 272 - 3 - 2 =
        // 267.
        QCOMPARE(image.pixelColor(menu.width() / 2, menu.height() - 3 * s - 2), QColor(Qt::white));
        // Corners are not blackened: the window's colour shows through.
        QCOMPARE(image.pixelColor(0, 0), QColor(20, 20, 22));
        // The outermost ring is a faint grey over the dark window, not white.
        QVERIFY(image.pixelColor(menu.width() / 2, 0).red() < 60);
    }
};

QTEST_MAIN(TestToolbars)
#include "tst_toolbars.moc"
