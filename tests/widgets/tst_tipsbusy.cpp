/*
 * Checks a tip that hides itself after a second, and two busy indicators, a card with a cancel
 * button and a plain cover, that step through animation frames. Frame order is checked by calling
 * the timer's slot directly, so the counts do not depend on the clock; the tip's duration and the
 * cover's start do run in real time. Expected sizes are multiples of a whole-number scale, and
 * shapes are checked by the alpha of single pixels.
 */
#include "app/publicfunction.h"
#include "widgets/busyframes.h"
#include "widgets/custompushbutton.h"
#include "widgets/customwidget_2.h"
#include "widgets/customwidget_3.h"
#include "widgets/messagebox_tip.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
// The widget's own pixels, without any window background beneath.
QImage ownPixels(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the checks for alpha 0 outside a shape
    // would mean nothing.
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The slot is looked up by name at run time: renaming it still compiles but fails here. Called
// from the widget's own thread, it has finished when this returns.
void tick(QObject *busy)
{
    QVERIFY(QMetaObject::invokeMethod(busy, "onTimerTimeOut"));
}
} // namespace

class TestTipsBusy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void tipFitsItsText()
    {
        // The scale is cut to a whole number, so a factor of 1.33 counts as 1 and the tip is
        // expected to be 50 high.
        const int s = int(PublicFunction::getScaling());
        QWidget window;
        MessageBox_Tip tip(&window);
        tip.setText(QStringLiteral("复制成功"));
        const int shortWidth = tip.width();
        QCOMPARE(tip.height(), 50 * s);
        QCOMPARE(shortWidth, tip.textLabel()->width() + 2 * 25 * s);
        tip.setText(QStringLiteral("导出失败，请检查文件夹是否可写"));
        QVERIFY(tip.width() > shortWidth);
        QCOMPARE(tip.width(), tip.textLabel()->width() + 2 * 25 * s);
        QCOMPARE(tip.height(), 50 * s);
        QCOMPARE(tip.textLabel()->font().pixelSize(), 18 * s);
    }

    void tipWidthArithmetic()
    {
        // Padding is 25 on both sides, times the scale: 72 + 2 * 25 * 1 = 122 and 144 + 2 * 25 * 2
        // = 244.
        QCOMPARE(MessageBox_Tip::widthForText(72, 1), 122);
        QCOMPARE(MessageBox_Tip::widthForText(144, 2), 244);
    }

    void tipStaysOneSecondAfterLastShow()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        MessageBox_Tip tip(&window);
        tip.setText(QStringLiteral("复制成功"));
        QElapsedTimer sinceFirstShow;
        sinceFirstShow.start();
        tip.show();
        QVERIFY(tip.isVisible());
        QTest::qWait(400);  // the second show must come while the first second runs
        // On a busy machine the wait can overrun, and the tip may then rightly be gone, so the
        // check applies only below 900 ms.
        if (sinceFirstShow.elapsed() < 900)
            QVERIFY(tip.isVisible());
        // Counts from the second show, which must restart the second. Had the first timer run on,
        // the tip would vanish about 600 ms after this point, short of the 900 demanded below.
        QElapsedTimer sinceSecondShow;
        sinceSecondShow.start();
        tip.show();
        QVERIFY(tip.timer()->isActive());
        QTRY_VERIFY(!tip.isVisible());
        // Coarse timers may fire up to 5% early.
        QVERIFY2(sinceSecondShow.elapsed() >= 900, qPrintable(QString::number(sinceSecondShow.elapsed())));
        QVERIFY(!tip.timer()->isActive());
    }

    void tipIsAPill()
    {
        MessageBox_Tip tip;
        tip.setText(QStringLiteral("复制成功"));
        const QImage image = ownPixels(&tip);
        const int h = tip.height();
        // The body is translucent, with alpha 200, and the rounded ends leave the corner pixels
        // untouched.
        QCOMPARE(image.pixelColor(tip.width() / 2, h / 2).alpha(), 200);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(tip.width() - 1, h - 1).alpha(), 0);
    }

    void cardFrames()
    {
        CustomWidget_2 card;
        QCOMPARE(card.frameNumber(), 1);
        QVector<QString> names;
        for (int i = 0; i < 122; ++i) {
            // The name is taken before the tick, so index 0 is the starting frame 1. Index 120 is
            // frame 121, the last, and the next tick wraps to 1, not 0.
            names << BusyFrames::cardFramePath(card.frameNumber());
            tick(&card);
        }
        QCOMPARE(names.first(), QStringLiteral(":/images/loading/1.png"));
        QCOMPARE(names.at(120), QStringLiteral(":/images/loading/121.png"));
        QCOMPARE(names.at(121), QStringLiteral(":/images/loading/1.png"));
        QVERIFY(!card.animationLabel()->pixmap(Qt::ReturnByValue).isNull());
    }

    void cardGeometryAndCancel()
    {
        const int s = int(PublicFunction::getScaling());
        QWidget overlay;
        overlay.resize(800, 600);
        CustomWidget_2 card(&overlay);
        card.setTip(QStringLiteral("正在识别"));
        overlay.show();
        card.show();
        QCOMPARE(card.size(), QSize(196 * s, 176 * s));
        // The button is centred, (196 - 40) / 2 = 78, and so is the animation, (196 - 130) / 2 =
        // 33. The button's middle, 136 + 20 = 156, lies on the white card's lower edge.
        QCOMPARE(card.closeButton()->geometry(), QRect(78 * s, 136 * s, 40 * s, 40 * s));
        QCOMPARE(card.animationLabel()->geometry(), QRect(33 * s, 11 * s, 130 * s, 80 * s));
        QVERIFY(card.timer()->isActive());
        QCOMPARE(card.timer()->interval(), 50);

        QSignalSpy cancel(&card, &CustomWidget_2::cancelSignal);
        QTest::mouseClick(card.closeButton(), Qt::LeftButton);
        QCOMPARE(cancel.count(), 1);
        // Cancelling just emits the signal; hiding the card is left to whoever receives it.
        QVERIFY(card.isVisible());

        card.hide();
        QVERIFY(!card.timer()->isActive());
        // The white card stops 20S above the bottom, where the close button hangs out.
        const QImage image = ownPixels(&card);
        QCOMPARE(image.pixelColor(10 * s, 100 * s), QColor(Qt::white));
        QCOMPARE(image.pixelColor(5 * s, card.height() - 5 * s).alpha(), 0);
    }

    void coverFrameNames_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << ":/images/loading_1/loading_0000.png";
        QTest::newRow("9") << 9 << ":/images/loading_1/loading_0009.png";
        // The number follows a fixed run of three zeros without padding, so 9 gives 0009 and 10
        // gives 00010. Padding to an even width would miss the resource files.
        QTest::newRow("10") << 10 << ":/images/loading_1/loading_00010.png";
        QTest::newRow("12") << 12 << ":/images/loading_1/loading_00012.png";
        QTest::newRow("49") << 49 << ":/images/loading_1/loading_00049.png";
    }
    void coverFrameNames()
    {
        QFETCH(int, frame);
        QFETCH(QString, name);
        QCOMPARE(BusyFrames::coverFramePath(frame), name);
        QVERIFY2(QFile::exists(name), qPrintable(name));
    }

    void coverCyclesFiftyFrames()
    {
        CustomWidget_3 cover;
        QStringList seen;
        for (int i = 0; i < 51; ++i) {
            tick(&cover);
            // Unlike the card's, this path is read after the tick: the first tick shows frame 0,
            // and the 51st is back at 0.
            seen << cover.lastFramePath();
        }
        QCOMPARE(seen.at(0), BusyFrames::coverFramePath(0));
        QCOMPARE(seen.at(12), QStringLiteral(":/images/loading_1/loading_00012.png"));
        QCOMPARE(seen.at(49), BusyFrames::coverFramePath(49));
        QCOMPARE(seen.at(50), BusyFrames::coverFramePath(0));
        QVERIFY(!cover.animationLabel()->pixmap(Qt::ReturnByValue).isNull());
    }

    void coverRunsOnlyWhileShownAndResumes()
    {
        const int s = int(PublicFunction::getScaling());
        QWidget page;
        page.resize(600, 400);
        CustomWidget_3 cover(&page);
        cover.setGeometry(page.rect());
        page.show();
        QCOMPARE(cover.animationLabel()->size(), QSize(100 * s, 100 * s));
        cover.show();
        QVERIFY(cover.timer()->isActive());
        QTRY_VERIFY(cover.frameNumber() >= 2);
        cover.hide();
        QVERIFY(!cover.timer()->isActive());
        const int stoppedAt = cover.frameNumber();
        // Hiding stops the timer but keeps the position, so one tick by hand moves exactly one
        // frame on from where it stopped.
        tick(&cover);
        QCOMPARE(cover.frameNumber(), stoppedAt + 1);
        // Centred in the cover, which itself paints nothing.
        QTRY_COMPARE(cover.animationLabel()->geometry().center(), cover.rect().center());
    }
};

QTEST_MAIN(TestTipsBusy)
#include "tst_tipsbusy.moc"
