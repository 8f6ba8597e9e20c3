/*
 * Checks the thumbnail and camera row buttons of the gallery through their state, their reported
 * rectangles and the pixels they paint. Tests of clicks put the thumbnail in a shown window and
 * wait for its icon rectangle before using it. Tests of looks call grab(), which renders a widget
 * without showing it, and sample the image. Each test builds its own widgets, so only the
 * resources registered at the start are shared.
 */
#include "gallery/custompushbutton_2.h"
#include "gallery/custompushbutton_5.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A new QPixmap has undefined content until it is filled.
QPixmap filled(int w, int h, QColor colour = Qt::darkGreen)
{
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    return pixmap;
}
} // namespace

class TestGalleryItems : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests. Resources linked from a static library are not registered
    // on their own, so they are registered here.
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void rotationMadeWhileDisplayedIsForgottenOnUncheck()
    {
        CustomPushButton_2 thumb(filled(40, 30), 0);
        thumb.setCheckable(true);
        // Set while unchecked, this angle becomes the one to return to. The two turns made while
        // checked leave it at 90, and unchecking brings it back.
        thumb.setRotateAngle(90);
        thumb.setChecked(true);
        thumb.setRotateAngle(180);
        thumb.setRotateAngle(270);
        QCOMPARE(thumb.getInitRotateAngle(), 90);
        thumb.setChecked(false);
        QCOMPARE(thumb.getRotateAngle(), 90);
    }

    void pictureIsFittedToItsTurnedShape_data()
    {
        QTest::addColumn<int>("angle");
        // Upright, the height limits the scale: 160 / 400 = 0.4 gives 120x160, centred at x = (268
        // - 120) / 2 = 74. Turned, the shape is 400x300, so the width becomes 213 and x is 27.
        QTest::addColumn<QRect>("expected");
        // A 3:4 portrait picture in a 268x160 thumbnail.
        QTest::newRow("upright: portrait") << 0 << QRect(74, 0, 120, 160);
        QTest::newRow("quarter turn: landscape") << 90 << QRect(27, 0, 213, 160);
        // A turn of -270 ends in the same position as 90, so a negative angle must swap the sides
        // too.
        QTest::newRow("minus three quarters: landscape") << -270 << QRect(27, 0, 213, 160);
    }
    void pictureIsFittedToItsTurnedShape()
    {
        QFETCH(int, angle);
        QFETCH(QRect, expected);
        CustomPushButton_2 thumb(filled(300, 400), 0);
        thumb.setFixedSize(268, 160);
        thumb.setRotateAngle(angle);
        QCOMPARE(thumb.pictureRect(), expected);
    }

    void deleteIconDeletesAndDoesNotToggle()
    {
        QWidget window;
        // The window owns the thumbnail and deletes it when the test ends.
        auto *thumb = new CustomPushButton_2(filled(300, 200), 4, &window);
        thumb->setCheckable(true);
        thumb->setGeometry(0, 0, 268, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!thumb->deleteRect().isNull());
        QCOMPARE(thumb->deleteRect(), QRect(268 - 10 - 17, 125 + 9, 17, 17));
        // The index passed in counts from zero while the label counts from one, so 4 shows as 5.
        QCOMPARE(thumb->labelText(), QString("5"));
        QSignalSpy deleted(thumb, &CustomPushButton_2::deleteSignal);
        QTest::mouseClick(thumb, Qt::LeftButton, Qt::NoModifier, thumb->deleteRect().center());
        QCOMPARE(deleted.count(), 1);
        QVERIFY(!thumb->isChecked());
        // A click away from the icon toggles the button and emits no further deleteSignal. Once
        // checked, the label also carries the hint.
        QTest::mouseClick(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
        QCOMPARE(deleted.count(), 1);
        QVERIFY(thumb->isChecked());
        QCOMPARE(thumb->labelText(), QString("5（再次点击返回摄像头）"));
    }

    void contrastModelShowsACheckBoxAndTheNumberOnly()
    {
        QWidget window;
        auto *thumb = new CustomPushButton_2(filled(300, 200), 0, &window);
        thumb->setCheckable(true);
        thumb->setGeometry(0, 0, 268, 160);
        thumb->setContrastModel(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!thumb->checkBoxRect().isNull());
        QCOMPARE(thumb->checkBoxRect(), QRect(10, 125 + 7, 20, 20));
        QSignalSpy deleted(thumb, &CustomPushButton_2::deleteSignal);
        // Where the delete icon would be, a click now simply toggles.
        QTest::mouseClick(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(268 - 18, 142));
        QCOMPARE(deleted.count(), 0);
        QVERIFY(thumb->isChecked());
        // Although the thumbnail is checked, the hint is left out in this model.
        QCOMPARE(thumb->labelText(), QString("1"));
    }

    // A photographed white page fills the thumbnail: the number and the hint sit on
    // a dark chip, so white text and a dark ground are both under the label.
    void labelReadableOnAWhitePage_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("number") << false;
        QTest::newRow("number and hint") << true;
    }
    void labelReadableOnAWhitePage()
    {
        QFETCH(bool, checked);
        CustomPushButton_2 thumb(filled(1600, 1000, Qt::white), 2);
        thumb.setCheckable(true);
        thumb.setFixedSize(268, 160);
        thumb.setChecked(checked);
        const QImage shown = thumb.grab().toImage();
        const QRect label = thumb.labelRect();
        QVERIFY(!label.isEmpty());
        QVERIFY(label.bottom() < thumb.height() && label.left() >= 0);
        // The label must be at least as wide as its whole text at 11 pixels, or the longer text
        // with the hint would be cut.
        QVERIFY(label.width() >= QFontMetrics([] {
                                     QFont f;
                                     f.setPixelSize(11);
                                     return f;
                                 }())
                                     .horizontalAdvance(thumb.labelText()));
        int dark = 0, white = 0;
        // bottom() and right() are the last row and column inside a QRect, hence the <= in both
        // loops.
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const int grey = qGray(shown.pixel(x, y));
                dark += grey < 110;
                white += grey > 230;
            }
        }
        // For a label of 100x20 this asks for more than 1000 dark pixels and more than 40 white
        // ones. The page alone would supply the white, so the dark count is what proves the chip.
        const int area = label.width() * label.height();
        QVERIFY2(dark > area / 2, qPrintable(QString("%1 of %2 dark").arg(dark).arg(area)));
        QVERIFY2(white > area / 50, qPrintable(QString("%1 of %2 white").arg(white).arg(area)));
    }

    void checkedThumbnailIsFramedInBlue()
    {
        // With a null pixmap no picture covers the ground, so the sampled pixel shows the plain
        // background or the frame. It lies on the left edge at half height.
        CustomPushButton_2 thumb(QPixmap(), 0);
        thumb.setCheckable(true);
        thumb.setFixedSize(268, 160);
        const QColor unchecked = thumb.grab().toImage().pixelColor(0, 80);
        thumb.setChecked(true);
        const QColor checked = thumb.grab().toImage().pixelColor(0, 80);
        QCOMPARE(unchecked, QColor(20, 20, 22));
        // The limit on red rules out white, which has a high blue value as well.
        QVERIFY(checked.blue() > 200 && checked.red() < 60);
    }

    void cameraRowBorderShowsTheCheckedState()
    {
        CustomPushButton_5 row("USB Camera");
        row.setCheckable(true);
        row.setIndex(1);
        row.setFixedSize(268, 93);
        // Samples the left border one pixel in, at half the height of 93, away from the corners.
        const QColor unchecked = row.grab().toImage().pixelColor(1, 46);
        row.setChecked(true);
        const QColor checked = row.grab().toImage().pixelColor(1, 46);
        QVERIFY(qAbs(unchecked.red() - 224) < 30 && qAbs(unchecked.blue() - 224) < 30);
        // The grey of about 224 already passes the blue limit, so it is the low red value that
        // tells the checked border from the unchecked one.
        QVERIFY(checked.blue() > 200 && checked.red() < 80);
    }
};

// Pixmaps and widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestGalleryItems)
#include "tst_galleryitems.moc"
