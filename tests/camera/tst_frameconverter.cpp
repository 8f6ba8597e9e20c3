/*
 * Checks the conversion of OpenCV matrices into QImage, both for the pixels and for how the
 * converter's buffers are shared and reused. Data-driven tests feed patterned matrices through a
 * fresh converter and compare each picture pixel by pixel with a colour worked out independently
 * from the matrix bytes. The later tests keep or drop the returned pictures between calls, because
 * it is the pictures' lifetime that decides whether a buffer may be written again.
 */
#include "camera/frameconverter.h"

#include <QtTest>

#include <opencv2/core.hpp>

// Lets a matrix travel in a QVariant, which the "mat" test columns and QFETCH rely on.
Q_DECLARE_METATYPE(cv::Mat)

namespace {

// Works for 8-bit types only, since x counts bytes, not pixels. The channel term keeps
// neighbouring channels apart, so swapped colours show: in a BGR matrix, byte 4 of row 2 is 4*7 +
// 2*13 + 1*60 = 114.
cv::Mat gradient(int rows, int cols, int type)
{
    cv::Mat mat(rows, cols, type);
    const int channels = mat.channels();
    for (int y = 0; y < rows; ++y) {
        uchar *row = mat.ptr(y);
        for (int x = 0; x < cols * channels; ++x)
            row[x] = uchar((x * 7 + y * 13 + (x % channels) * 60) & 0xff);
    }
    return mat;
}

// The colour the picture must show for matrix pixel (x, y).
QRgb expectedPixel(const cv::Mat &mat, int x, int y)
{
    const uchar *p = mat.ptr(y) + x * mat.channels();
    switch (mat.channels()) {
    case 1:
        return qRgb(p[0], p[0], p[0]);
    case 3:
        // OpenCV stores blue first, so the bytes 10, 20, 30 must give qRgb(30, 20, 10).
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], p[3]);
    }
}

// A failed check returns from this helper only; the calling test records the failure and carries
// on.
void compareAllPixels(const QImage &image, const cv::Mat &mat)
{
    QCOMPARE(image.size(), QSize(mat.cols, mat.rows));
    for (int y = 0; y < mat.rows; ++y) {
        for (int x = 0; x < mat.cols; ++x) {
            // pixel() looks indexed images up in their colour table, so one comparison serves grey
            // and colour alike.
            if (image.pixel(x, y) != expectedPixel(mat, x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                     .arg(x).arg(y).arg(image.pixel(x, y), 8, 16)
                                     .arg(expectedPixel(mat, x, y), 8, 16)));
        }
    }
}

} // namespace

class TestFrameConverter : public QObject
{
    Q_OBJECT
private slots:
    void convertsSupportedTypes_data()
    {
        QTest::addColumn<cv::Mat>("mat");
        QTest::addColumn<int>("format");
        const cv::Mat wideGrey = gradient(40, 90, CV_8UC1);
        const cv::Mat wideBgr = gradient(40, 90, CV_8UC3);
        QTest::newRow("grey") << gradient(31, 33, CV_8UC1) << int(QImage::Format_Indexed8);
        QTest::newRow("bgr") << gradient(31, 33, CV_8UC3) << int(QImage::Format_RGB32);
        QTest::newRow("bgra") << gradient(31, 33, CV_8UC4) << int(QImage::Format_ARGB32);
        // Sub-matrices have a row stride wider than their rows.
        QTest::newRow("grey, strided") << wideGrey(cv::Rect(3, 2, 41, 17)) << int(QImage::Format_Indexed8);
        QTest::newRow("bgr, strided") << wideBgr(cv::Rect(3, 2, 41, 17)) << int(QImage::Format_RGB32);
    }
    void convertsSupportedTypes()
    {
        QFETCH(cv::Mat, mat);
        QFETCH(int, format);
        FrameConverter converter;
        const QImage image = converter.convert(mat);
        QCOMPARE(int(image.format()), format);
        compareAllPixels(image, mat);
        if (format == QImage::Format_Indexed8) {
            QCOMPARE(image.colorCount(), 256);
            for (int i = 0; i < 256; ++i)
                QCOMPARE(image.color(i), qRgb(i, i, i));
        }
    }

    void unsupportedTypesGiveNull_data()
    {
        QTest::addColumn<cv::Mat>("mat");
        QTest::newRow("empty") << cv::Mat();
        QTest::newRow("16-bit grey") << cv::Mat(8, 8, CV_16UC1, cv::Scalar(1000));
        QTest::newRow("float colour") << cv::Mat(8, 8, CV_32FC3, cv::Scalar(0.5, 0.5, 0.5));
        QTest::newRow("two channels") << cv::Mat(8, 8, CV_8UC2, cv::Scalar(1, 2));
    }
    void unsupportedTypesGiveNull()
    {
        QFETCH(cv::Mat, mat);
        FrameConverter converter;
        QVERIFY(converter.convert(mat).isNull());
    }

    // The handed-over picture must need no conversion: its pixmap shares the pixels.
    void pixmapSharesTheConvertedPixels()
    {
        FrameConverter converter;
        const QImage image = converter.convert(gradient(64, 64, CV_8UC3));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        const QPixmap pixmap = QPixmap::fromImage(image);
        QCOMPARE(pixmap.toImage().constBits(), image.constBits());
    }

    void pictureStaysValidWhileHeld()
    {
        FrameConverter converter(2);
        const cv::Mat first(48, 64, CV_8UC3, cv::Scalar(10, 20, 30));
        // The temporary image is gone after this statement, leaving the pixmap alone to keep the
        // pixels alive.
        QPixmap held = QPixmap::fromImage(converter.convert(first));
        // Many more frames than the pool has buffers, all while the first is held.
        QList<QImage> alsoHeld;
        // Each frame has its own grey level, so a buffer written twice would show a later number
        // in an earlier picture.
        for (int i = 0; i < 6; ++i)
            alsoHeld.append(converter.convert(cv::Mat(48, 64, CV_8UC3, cv::Scalar(i, i, i))));
        QCOMPARE(held.toImage().pixel(5, 5), qRgb(30, 20, 10));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(alsoHeld.at(i).pixel(1, 1), qRgb(i, i, i));
    }

    void bufferIsReusedOnceReleased()
    {
        FrameConverter converter(2);
        const cv::Mat frame = gradient(48, 64, CV_8UC3);
        const uchar *firstBuffer = nullptr;
        {
            // The inner scope destroys the image before the next conversion; only its address is
            // kept, for comparison.
            const QImage image = converter.convert(frame);
            firstBuffer = image.constBits();
        }
        const QImage again = converter.convert(frame);
        QCOMPARE(again.constBits(), firstBuffer);
        // Held now, so the next frame must go elsewhere.
        const QImage next = converter.convert(frame);
        // constBits() is used because bits() would detach a shared image and change the address.
        QVERIFY(next.constBits() != again.constBits());
    }

    void sizeChangeGivesNewSize()
    {
        // One buffer and no picture held: first the size changes, then only the type, so a
        // leftover buffer that fits in size still has the wrong format.
        FrameConverter converter(1);
        QCOMPARE(converter.convert(gradient(10, 20, CV_8UC3)).size(), QSize(20, 10));
        QCOMPARE(converter.convert(gradient(30, 40, CV_8UC3)).size(), QSize(40, 30));
        QCOMPARE(converter.convert(gradient(30, 40, CV_8UC1)).format(), QImage::Format_Indexed8);
    }
};

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestFrameConverter)
#include "tst_frameconverter.moc"
