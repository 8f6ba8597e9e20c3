// Runs at 1920x1080 (S = 1) and at 3840x2160 (S = 2).
#include "app/publicfunction.h"
#include "camera/devicesmenu.h"
#include "camera/resolutionmenu.h"

#include <QtTest>

namespace {

// Checks the two pop-up lists, one of cameras and one of picture sizes, for geometry, painting,
// shortened text and the signals sent on a click. Expected pixel sizes come from a table picked by
// the screen scale, and the buttons are gathered from the menu's children and then addressed by
// index. Each test gets a fresh, already exposed parent window. Signal spies separate marks set
// from code, which must stay silent, from real clicks.
struct Expected
{
    QSize deviceEmpty, deviceThree, resolutionEmpty, resolutionThree, deviceLine, resolutionLine;
    int fontPixels;
};

// The result depends on the running screen: a scale of 2 gets the doubled row, and any other scale
// gets the row for S = 1.
Expected expectedForScreen()
{
    if (PublicFunction::getScaling() == 2)
        return {QSize(272, 24), QSize(272, 336), QSize(332, 24), QSize(332, 336), QSize(260, 100),
                QSize(320, 100), 32};
    // The numbers hang together. A panel is its line plus a 3-pixel border on each side, so 130 +
    // 6 = 136 and 160 + 6 = 166. Its height is 12 plus 52 for each line, so three lines give 12 +
    // 156 = 168. Change one and the others must follow.
    return {QSize(136, 12), QSize(136, 168), QSize(166, 12), QSize(166, 168), QSize(130, 50), QSize(160, 50), 16};
}

// Buttons come back in the order of the menu's child list, so index 0 is the line added first. The
// tests rely on this when they pair an index with a name.
QList<QPushButton *> lines(QWidget *menu)
{
    QList<QPushButton *> found;
    for (QPushButton *b : menu->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        // Removed lines are hidden and wait for deletion; new lines of a shown menu
        // are shown by the layout a moment later.
        if (!(b->testAttribute(Qt::WA_WState_ExplicitShowHide) && b->isHidden()))
            found.append(b);
    return found;
}

} // namespace

class TestCameraMenus : public QObject
{
    Q_OBJECT
private:
    // Parent of the menus. Those made with new are freed with it, while those on a test's stack
    // are gone before cleanup runs.
    QWidget *window = nullptr;

private slots:
    // Qt Test calls this before each test function and calls cleanup after it, even when the test
    // failed.
    void init()
    {
        window = new QWidget;
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void sizes()
    {
        const Expected e = expectedForScreen();
        auto *devices = new DevicesMenu(window);
        auto *resolutions = new ResolutionMenu(window);
        QCOMPARE(devices->objectName(), QStringLiteral("DevicesMenu"));
        QCOMPARE(resolutions->windowTitle(), QStringLiteral("Nuvik展台"));
        QCOMPARE(devices->size(), e.deviceEmpty);
        QCOMPARE(resolutions->size(), e.resolutionEmpty);
        QCOMPARE(devices->getBorder(), int(3 * PublicFunction::getScaling()));

        devices->mSetAction({"A", "B", "C"}, {"/dev/video0", "/dev/video2", "/dev/video4"});
        resolutions->mSetAction({"1920x1080(200W)", "1280x720(100W)", "3264x2448(800W)"});
        QCOMPARE(devices->size(), e.deviceThree);
        // A list wider than its design holds its widest label with 10S on either side.
        const int s = int(PublicFunction::getScaling());
        QFont lineFont = resolutions->font();
        lineFont.setPixelSize(e.fontPixels);
        // The text width depends on the installed font, so it is measured here instead of being
        // written down. If the label took 145 pixels at S = 1, the line would be max(160, 145 +
        // 20) = 165 and the panel 171.
        const int resolutionLineWidth = std::max(
            e.resolutionLine.width(), QFontMetrics(lineFont).horizontalAdvance(QStringLiteral("3264x2448(800W)")) + 20 * s);
        QCOMPARE(resolutions->size(), QSize(resolutionLineWidth + 6 * s, e.resolutionThree.height()));
        for (QPushButton *line : lines(devices)) {
            QCOMPARE(line->size(), e.deviceLine);
            QCOMPARE(line->font().pixelSize(), e.fontPixels);
        }
        for (QPushButton *line : lines(resolutions))
            QCOMPARE(line->size(), QSize(resolutionLineWidth, e.resolutionLine.height()));

        devices->show();
        resolutions->show();
        resolutions->move(300, 0);
        QTRY_VERIFY(devices->isVisible());
        const QList<QPushButton *> deviceLines = lines(devices);
        // The line shows the camera's name, and the path from the second list travels with it as a
        // property. The third line must hold the third path.
        QCOMPARE(deviceLines.at(2)->property("DEVICE_NAME").toString(), QStringLiteral("/dev/video4"));
        // Lines are stacked inside the panel, inset by the border and the top margin.
        QCOMPARE(deviceLines.at(0)->geometry().topLeft(), QPoint(3 * s, 7 * s));
        // A step of 52S is a 50S line plus a 2S gap. At S = 1 the second line starts at 7 + 52 =
        // 59.
        QCOMPARE(deviceLines.at(1)->geometry().top(), 7 * s + 52 * s);

        // The panel: white inside, transparent in the corner, a soft ring at the edge.
        QImage picture(devices->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background that render() paints by default.
        // That background could fill the corner and hide its transparency.
        devices->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        // A height of 4S lies below the 3S border and above the first line at 7S, so this pixel
        // belongs to the panel and not to a button.
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, 4 * s)), QColor(Qt::white));
        const int ringAlpha = qAlpha(picture.pixel(picture.width() / 2, 1));
        QVERIFY2(ringAlpha > 0 && ringAlpha < 128, qPrintable(QString::number(ringAlpha)));

        devices->mSetAction({"D"}, {"/dev/video6"}); // appends
        QCOMPARE(lines(devices).size(), 4);
        devices->clearAction();
        QCOMPARE(devices->size(), QSize(0, 0));
        QCOMPARE(lines(devices).size(), 0);
    }

    // A name wider than the widest list ends in an ellipsis inside the line's padding;
    // the whole name is the line's tip, and a chosen line reports its whole text.
    void overlongLinesAreShortened()
    {
        const int s = int(PublicFunction::getScaling());
        const QString name = QStringLiteral("Camera with a description far longer than any list could show");
        DevicesMenu devices(window);
        devices.mSetAction({name, "B"}, {"/dev/video0", "/dev/video2"});
        // Lines stop growing at 360S, and the borders add 6S, which makes 366 pixels at S = 1.
        QCOMPARE(devices.width(), 360 * s + 6 * s);
        QPushButton *line = lines(&devices).at(0);
        QVERIFY(line->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->width() - 20 * s);
        QCOMPARE(line->toolTip(), name);
        // A label that fits whole gets no tip.
        QVERIFY(lines(&devices).at(1)->toolTip().isEmpty());

        ResolutionMenu resolutions(window);
        const QString label = QStringLiteral("4096x3072(1300W) ") + name;
        resolutions.mSetAction({label});
        QSignalSpy chosen(&resolutions, &ResolutionMenu::resolutionChanged);
        // click() works although this menu is never shown. Its lines were not hidden explicitly,
        // so lines() still returns them.
        lines(&resolutions).at(0)->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), label);
    }

    void resolutionMenuEmptyListKeepsSize()
    {
        const Expected e = expectedForScreen();
        ResolutionMenu menu(window);
        menu.mSetAction({"a", "b", "c"});
        menu.mSetAction({});
        QCOMPARE(lines(&menu).size(), 0);
        // An empty list removes the lines but keeps the old panel size. Only clearAction() shrinks
        // the panel to nothing, and an empty list after that leaves it at 0 by 0.
        QCOMPARE(menu.size(), e.resolutionThree);
        menu.clearAction();
        menu.mSetAction({});
        QCOMPARE(menu.size(), QSize(0, 0));
        menu.mSetAction({"x"});
        QCOMPARE(lines(&menu).size(), 1);
    }

    void deviceMenuSignals()
    {
        DevicesMenu menu(window);
        QSignalSpy changed(&menu, &DevicesMenu::deviceChanged);
        menu.mSetAction({"A", "B", "C"}, {"/dev/video0", "/dev/video2", "/dev/video4"});
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QList<QPushButton *> l = lines(&menu);

        menu.setChecked(0, true);
        // Valid indexes are 0 to 2. One past the end and a negative one must both be ignored
        // without a signal.
        menu.setChecked(5, true);
        menu.setChecked(-1, true);
        QCOMPARE(changed.count(), 0);
        QVERIFY(l.at(0)->isChecked());

        // Checking another line from code leaves the first one checked too.
        menu.setChecked(1, true);
        QVERIFY(l.at(0)->isChecked() && l.at(1)->isChecked());
        menu.setChecked(1, false);
        QVERIFY(!l.at(1)->isChecked());
        QCOMPARE(changed.count(), 0);

        QTest::mouseClick(l.at(0), Qt::LeftButton); // already checked: nothing
        QCOMPARE(changed.count(), 0);

        QTest::mouseClick(l.at(2), Qt::LeftButton);
        // One click reports twice: first the line that loses its mark, then the one that gains it.
        // A receiver sees false for 0 before true for 2.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0), (QList<QVariant>{false, 0}));
        QCOMPARE(changed.at(1), (QList<QVariant>{true, 2}));
    }

    void resolutionMenuSignals()
    {
        ResolutionMenu menu(window);
        QSignalSpy changed(&menu, &ResolutionMenu::resolutionChanged);
        menu.mSetAction({"4096x3072(1300W)", "3264x2448(800W)", "1920x1080(200W)"});
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QList<QPushButton *> l = lines(&menu);

        menu.setChecked(2, true);
        menu.setChecked(1, true); // moves the mark
        QVERIFY(l.at(1)->isChecked() && !l.at(2)->isChecked());
        // Unlike the device list, this one holds a single mark, so it can be moved but not taken
        // away from code.
        menu.setChecked(1, false); // the checked line stays checked
        QVERIFY(l.at(1)->isChecked());
        menu.setChecked(7, true);
        QCOMPARE(changed.count(), 0);

        QTest::mouseClick(l.at(1), Qt::LeftButton);
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(l.at(0), Qt::LeftButton);
        // Here a click gives one signal carrying the label, with none for the line that lost its
        // mark.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("4096x3072(1300W)"));
    }
};

QTEST_MAIN(TestCameraMenus)
#include "tst_cameramenus.moc"
