/*
 * Checks the drawing rules of the custom buttons and how their icon, text colour and background
 * follow the state. The pure helpers, the panel outline and the toolbar look, are run against
 * tables; the rest works on live buttons. Label colours are read from the palette, icons are told
 * apart by pixmap cache key, and backgrounds come from grabbed pixels or from currentFill(). Hover
 * is produced by sending enter and leave events straight to the button, so the real pointer plays
 * no part.
 */
#include "widgets/buttonstyle.h"
#include "widgets/custompushbutton.h"
#include "widgets/custompushbutton_1.h"
#include "widgets/custompushbutton_3.h"
#include "widgets/custompushbutton_6.h"
#include "widgets/panelpainter.h"

#include <QButtonGroup>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using ButtonStyle::IconChange;

namespace {
// Polishing applies the style sheet to a label that has not been shown yet; without it the palette
// could still hold the earlier colour.
QColor labelColour(const QLabel *label)
{
    // The style sheet is what the buttons set; the palette shows it took effect.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

// Each call yields a pixmap with a cache key of its own, which its copies share until one is
// changed. Comparing keys therefore tells which pixmap a label holds, without comparing pixels.
QPixmap solid(const QColor &c)
{
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}

// The event is handled before this returns, so a check can follow at once. It is a plain QEvent
// without a position, which suits only handlers that do not read one.
void sendEvent(QWidget *w, QEvent::Type type)
{
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}
} // namespace

class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void panelPathCorners_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("firstCornerEnd");
        // At radius 5 the outline starts on the left edge, at x = 0. At radius 12 the straight
        // edges lie 1.5 inside the rectangle, hence the start at (1.5, 12) and the first corner's
        // end at (12, 1.5).
        QTest::newRow("r=5: edges touch the rect") << qreal(5) << QPointF(0, 5) << QPointF(5, 0);
        QTest::newRow("r=12: k=1.5") << qreal(12) << QPointF(1.5, 12) << QPointF(12, 1.5);
    }
    // controlPointRect() counts the curves' control points, which sit on the rectangle's corners,
    // so it spans the full 100 by 50 even where the outline itself stays inside.
    void panelPathCorners()
    {
        QFETCH(qreal, radius);
        QFETCH(QPointF, start);
        QFETCH(QPointF, firstCornerEnd);
        const QPainterPath path = PanelPainter::panelPath(QRectF(0, 0, 100, 50), radius);
        QCOMPARE(path.fillRule(), Qt::WindingFill);
        QCOMPARE(QPointF(path.elementAt(0)), start);
        // moveTo, then the cubic's two controls and its end point.
        QCOMPARE(QPointF(path.elementAt(2)), QPointF(0, 0));
        QCOMPARE(QPointF(path.elementAt(3)), firstCornerEnd);
        // The corners pull towards the rectangle's corners without reaching them.
        QCOMPARE(path.controlPointRect(), QRectF(0, 0, 100, 50));
    }

    void hoverCursor()
    {
        CustomPushButton button;
        // A cursor other than the default arrow shows that leaving brings back the one set before
        // the hover, not a fixed shape.
        button.setCursor(Qt::IBeamCursor);
        sendEvent(&button, QEvent::Enter);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        sendEvent(&button, QEvent::Leave);
        QCOMPARE(button.cursor().shape(), Qt::IBeamCursor);
    }

    void toolbarLook_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("hoverBg");
        QTest::addColumn<bool>("hoverIcon");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("icon");
        // An invalid colour, none, stands for no fill. The rows fix the order of precedence:
        // checked beats hover, a hover colour beats a hover icon, and with neither the normal
        // background is used. A button that was left while it has a hover icon asks for
        // ShowNormal, which undoes the earlier icon change.
        const QColor hover(238, 238, 238), normal(1, 2, 3), checked(20, 134, 250), none;
        QTest::newRow("checked wins over hover") << true << true << hover << true << checked << int(IconChange::None);
        QTest::newRow("hovered with hover colour") << false << true << hover << true << hover << int(IconChange::None);
        QTest::newRow("hovered, hover icon only") << false << true << none << true << none << int(IconChange::ShowHover);
        QTest::newRow("hovered, neither") << false << true << none << false << normal << int(IconChange::None);
        QTest::newRow("left, hover icon set") << false << false << hover << true << none << int(IconChange::ShowNormal);
        QTest::newRow("left, no hover icon") << false << false << hover << false << normal << int(IconChange::None);
    }
    void toolbarLook()
    {
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(QColor, hoverBg);
        QFETCH(bool, hoverIcon);
        QFETCH(QColor, fill);
        // The icon change travels as an int, because a type used in a data column must be known to
        // the meta-type system.
        QFETCH(int, icon);
        ButtonStyle::ToolbarButtonState s;
        s.checked = checked;
        s.hovered = hovered;
        s.hoverBackground = hoverBg;
        s.normalBackground = QColor(1, 2, 3);
        s.checkedBackground = QColor(20, 134, 250);
        s.hasHoverIcon = hoverIcon;
        s.hasNormalIcon = true;
        const auto look = ButtonStyle::toolbarButtonLook(s);
        QCOMPARE(look.fill, fill);
        QCOMPARE(int(look.icon), icon);
    }

    void toolbarButtonText()
    {
        CustomPushButton_1 button;
        button.setCheckable(true);
        // An empty text creates no label, so the layout keeps its single item.
        button.mSetText(QString(), Qt::red, Qt::blue);
        QVERIFY(!button.textLabel());
        QCOMPARE(button.layout()->count(), 1);

        button.mSetText(QStringLiteral("拍照"), QColor(102, 102, 102), QColor(20, 134, 250));
        QVERIFY(button.textLabel());
        QCOMPARE(labelColour(button.textLabel()), QColor(102, 102, 102));
        // A second text keeps the first colours.
        button.mSetText(QStringLiteral("文字识别"), Qt::red, Qt::green);
        QCOMPARE(button.textLabel()->text(), QStringLiteral("文字识别"));
        button.setChecked(true);
        QCOMPARE(labelColour(button.textLabel()), QColor(20, 134, 250));
        button.setChecked(false);
        QCOMPARE(labelColour(button.textLabel()), QColor(102, 102, 102));

        button.mSetEnabled(false, QColor(136, 136, 136));
        QVERIFY(!button.isEnabled());
        QCOMPARE(labelColour(button.textLabel()), QColor(136, 136, 136));
        // On enabling, the colour passed in is not used: the text goes back to the unchecked
        // colour given with the first text.
        button.mSetEnabled(true, QColor(136, 136, 136));
        QVERIFY(button.isEnabled());
        QCOMPARE(labelColour(button.textLabel()), QColor(102, 102, 102));
    }

    void toolbarButtonIconFollowsState()
    {
        CustomPushButton_1 button;
        button.setCheckable(true);
        const QPixmap normal = solid(Qt::red), checked = solid(Qt::blue);
        button.mSetIcon(normal, checked, QPixmap());
        QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), normal.cacheKey());
        button.setChecked(true);
        QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), checked.cacheKey());
    }

    // checkedClicked reports a left click on a button that was already checked. The click that
    // checks it does not count, so the pen's first click leaves the spy at 0 and the second brings
    // it to 1. The group is exclusive, which keeps a checked button checked when it is clicked
    // again.
    void checkedClickedOnlyWhenAlreadyChecked()
    {
        QWidget bar;
        auto *layout = new QVBoxLayout(&bar);
        auto *pen = new CustomPushButton_1(&bar);
        auto *eraser = new CustomPushButton_1(&bar);
        for (auto *b : {pen, eraser}) {
            b->setCheckable(true);
            b->setFixedSize(60, 60);
            layout->addWidget(b);
        }
        QButtonGroup group;
        group.setExclusive(true);
        group.addButton(pen);
        group.addButton(eraser);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        QSignalSpy penChecked(pen, &CustomPushButton_1::checkedClicked);
        QTest::mouseClick(pen, Qt::LeftButton);
        QVERIFY(pen->isChecked());
        QCOMPARE(penChecked.count(), 0);
        QTest::mouseClick(pen, Qt::LeftButton);
        QVERIFY(pen->isChecked());
        QCOMPARE(penChecked.count(), 1);
        QTest::mouseClick(pen, Qt::RightButton);
        QCOMPARE(penChecked.count(), 1);

        QSignalSpy eraserChecked(eraser, &CustomPushButton_1::checkedClicked);
        // Moving to the eraser unchecks the pen through the group, and that must not be reported
        // by either button.
        QTest::mouseClick(eraser, Qt::LeftButton);
        QVERIFY(eraser->isChecked());
        QVERIFY(!pen->isChecked());
        QCOMPARE(eraserChecked.count(), 0);
        QCOMPARE(penChecked.count(), 1);
    }

    void paintsCheckedBackground()
    {
        CustomPushButton_1 button;
        button.setCheckable(true);
        button.setFixedSize(48, 54);
        button.mSetColor(QColor(238, 238, 238), QColor(), QColor(20, 134, 250));
        QImage unchecked = button.grab().toImage();
        // With no icon or text set, the pixel in the middle of the 48 by 54 button shows the
        // background alone.
        QVERIFY(unchecked.pixelColor(24, 27) != QColor(20, 134, 250));
        button.setChecked(true);
        const QImage checked = button.grab().toImage();
        QCOMPARE(checked.pixelColor(24, 27), QColor(20, 134, 250));
    }

    void menuButtonDisable()
    {
        CustomPushButton_3 button;
        button.setCheckable(true);
        const QPixmap normal = solid(Qt::red), checked = solid(Qt::blue), disabled = solid(Qt::gray);
        button.mSetIcon(normal, checked);
        button.mSetText(QStringLiteral("设备列表"), QColor(68, 68, 68), Qt::white);
        button.mSetColor(Qt::transparent, QColor(238, 238, 238), QColor(20, 134, 250));
        button.setChecked(true);
        QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), checked.cacheKey());
        QCOMPARE(labelColour(button.textLabel()), QColor(Qt::white));

        // The spy is created after setChecked(true), so the one signal it counts comes from
        // disabling, which must uncheck the button as well.
        QSignalSpy toggled(&button, &QPushButton::toggled);
        button.mSetEnabled(false, disabled, QColor(136, 136, 136));
        QCOMPARE(toggled.count(), 1);
        QVERIFY(!button.isChecked());
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), disabled.cacheKey());
        QCOMPARE(labelColour(button.textLabel()), QColor(136, 136, 136));

        // Hovering a disabled entry shows no hover background.
        sendEvent(&button, QEvent::Enter);
        QVERIFY(!button.isHovered());
        QCOMPARE(button.currentFill(), QColor(Qt::transparent));

        // Enabling does not bring back the checked state lost on disabling, so the normal icon and
        // the unchecked text colour return. The enter event is then sent again, because the one
        // received while disabled was not kept as a hover.
        button.mSetEnabled(true, disabled, QColor(136, 136, 136));
        QCOMPARE(button.iconLabel()->pixmap(Qt::ReturnByValue).cacheKey(), normal.cacheKey());
        QCOMPARE(labelColour(button.textLabel()), QColor(68, 68, 68));
        sendEvent(&button, QEvent::Enter);
        QCOMPARE(button.currentFill(), QColor(238, 238, 238));
    }

    void iconAboveText()
    {
        CustomPushButton_6 button;
        button.mSetText(QStringLiteral("开始识别"));
        // The alpha of 40 must not reach the style sheet, which names just the red, green and blue
        // parts.
        button.mSetTextColor(QColor(10, 20, 30, 40));
        QCOMPARE(button.textLabel()->styleSheet(), QStringLiteral("color:rgb(10,20,30);"));
        QCOMPARE(button.textLabel()->alignment(), Qt::AlignCenter);
    }
};

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
