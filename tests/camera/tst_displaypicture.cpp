// The capture side of the live picture: the display picture made per frame (scaled,
// turned), the camera's JPEG decoded at a reduced scale, and the whole frame kept
// for a photo.
#include "camera/displaypicturemaker.h"
#include "camera/jpegcodec.h"
#include "camera/liveframe.h"

#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// A 400x300 frame, grey, with a red quarter at the top left and a blue one at the
// bottom right: wherever a turn puts them, their corners show it.
cv::Mat markedFrame(int width = 400, int height = 300)
{
    cv::Mat frame(height, width, CV_8UC3, cv::Scalar(128, 128, 128));
    frame(cv::Rect(0, 0, width / 2, height / 2)).setTo(cv::Scalar(0, 0, 255));
    frame(cv::Rect(width / 2, height / 2, width / 2, height / 2)).setTo(cv::Scalar(255, 0, 0));
    return frame;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestDisplayPicture : public QObject
{
    Q_OBJECT
private slots:
    // Corners: where the frame's red top-left and blue bottom-right end up.
    void scalesAndTurns_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QPoint>("red");
        QTest::addColumn<QPoint>("blue");
        QTest::newRow("upright") << 0 << QSize(200, 150) << QPoint(5, 5) << QPoint(194, 144);
        QTest::newRow("clockwise") << 90 << QSize(150, 200) << QPoint(144, 5) << QPoint(5, 194);
        QTest::newRow("half") << 180 << QSize(200, 150) << QPoint(194, 144) << QPoint(5, 5);
        QTest::newRow("counter-clockwise") << -90 << QSize(150, 200) << QPoint(5, 194) << QPoint(144, 5);
    }
    void scalesAndTurns()
    {
        QFETCH(int, angle);
        QFETCH(QSize, expected);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        DisplayPictureMaker maker;
        const QImage picture = maker.make(markedFrame(), {QSize(200, 150), angle});
        QCOMPARE(picture.size(), expected);
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QVERIFY(near(picture.pixelColor(red), Qt::red));
        QVERIFY(near(picture.pixelColor(blue), Qt::blue));
    }

    // A request above the frame's size (zoomed in) gets the whole frame; no request
    // or no frame gets nothing.
    void requestLimits()
    {
        DisplayPictureMaker maker;
        QCOMPARE(maker.make(markedFrame(), {QSize(800, 600), 0}).size(), QSize(400, 300));
        QCOMPARE(maker.make(markedFrame(), {QSize(800, 600), 90}).size(), QSize(300, 400));
        QVERIFY(maker.make(markedFrame(), {QSize(), 0}).isNull());
        QVERIFY(maker.make(cv::Mat(), {QSize(200, 150), 0}).isNull());
        QCOMPARE(DisplayPictureMaker::quarterTurns(-90), 270);
        QCOMPARE(DisplayPictureMaker::quarterTurns(450), 90);
    }

    // Before the view has shown a frame it asks for the frame fitted into a box;
    // the capture resolves that against the frame's own size.
    void fittedRequestKeepsTheFrameShape_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("exact");
        QTest::newRow("height decides") << QSize(1920, 1080) << QSize(3840, 2880) << QSize(1440, 1080);
        QTest::newRow("width decides (turned view)") << QSize(1080, 1920) << QSize(3840, 2880) << QSize(1080, 810);
        QTest::newRow("rounded") << QSize(1000, 1000) << QSize(1920, 1080) << QSize(1000, 563);
        QTest::newRow("no box") << QSize() << QSize(3840, 2880) << QSize();
        QTest::newRow("no frame") << QSize(1920, 1080) << QSize() << QSize();
    }
    void fittedRequestKeepsTheFrameShape()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, frame);
        QFETCH(QSize, exact);
        const DisplayPictureMaker::Request resolved = DisplayPictureMaker::Request::fitting(box, 90).resolvedFor(frame);
        QCOMPARE(resolved.size, exact);
        QCOMPARE(resolved.angle, 90);
        QVERIFY(!resolved.fitted);
        // An exact request is kept as it is.
        const DisplayPictureMaker::Request asked{QSize(200, 150), 180};
        QCOMPARE(asked.resolvedFor(frame), asked);
    }
    void fittedPictureIsMadeTurned()
    {
        DisplayPictureMaker maker;
        const QImage picture = maker.make(markedFrame(), DisplayPictureMaker::Request::fitting(QSize(300, 600), 90));
        QCOMPARE(picture.size(), QSize(225, 300));
        QVERIFY(near(picture.pixelColor(QPoint(220, 5)), Qt::red));
    }

    // Pictures still held elsewhere are never written again by the next frame.
    void heldPictureKeepsItsPixels()
    {
        DisplayPictureMaker maker;
        const QImage first = maker.make(markedFrame(), {QSize(200, 150), 0});
        const QImage firstCopy = first.copy();
        cv::Mat green(300, 400, CV_8UC3, cv::Scalar(0, 255, 0));
        for (int i = 0; i < 6; ++i)
            maker.make(green, {QSize(200, 150), 0});
        QCOMPARE(first, firstCopy);
    }

    void jpegDecodesAtTheSmallestCoveringScale_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("whole") << QSize() << QSize(3840, 2880);
        QTest::newRow("quarter") << QSize(960, 720) << QSize(960, 720);
        QTest::newRow("just over a quarter") << QSize(961, 720) << QSize(1920, 1440);
        QTest::newRow("fitted 1080p") << QSize(1440, 1080) << QSize(1920, 1440);
        QTest::newRow("turned fit") << QSize(1080, 810) << QSize(1920, 1440);
        QTest::newRow("just over half") << QSize(1921, 1440) << QSize(3840, 2880);
        QTest::newRow("tiny") << QSize(100, 75) << QSize(480, 360);
        QTest::newRow("above full") << QSize(5000, 4000) << QSize(3840, 2880);
    }
    void jpegDecodesAtTheSmallestCoveringScale()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, decoded);
        QCOMPARE(JpegCodec::decodedSize(QSize(3840, 2880), wanted), decoded);
    }

    void jpegRoundTrip()
    {
        JpegCodec codec;
        const cv::Mat jpeg = codec.encode(markedFrame(), 90);
        QVERIFY(JpegCodec::isCompressedFrame(jpeg));
        QCOMPARE(codec.imageSize(jpeg), QSize(400, 300));
        cv::Mat half;
        QVERIFY(codec.decode(jpeg, QSize(200, 150), half));
        QCOMPARE(QSize(half.cols, half.rows), QSize(200, 150));
        const cv::Vec3b topLeft = half.at<cv::Vec3b>(10, 10);
        QVERIFY(topLeft[2] > 200 && topLeft[1] < 50 && topLeft[0] < 50);

        cv::Mat broken(1, 100, CV_8UC1, cv::Scalar(7));
        QVERIFY(!codec.imageSize(broken).isValid());
        QVERIFY(!codec.decode(broken, QSize(), half));
    }

    // The whole frame is converted only when asked for, once; a JPEG frame keeps
    // the camera's bytes.
    void liveFrameKeepsTheWholeFrame()
    {
        const cv::Mat frame = markedFrame();
        DisplayPictureMaker maker;
        const LiveFrame live(maker.make(frame, {QSize(200, 150), 90}), 90, frame, QSize(400, 300));
        QVERIFY(!live.pictureIsFullFrame());
        QCOMPARE(live.frameSize(), QSize(400, 300));
        const QImage full = live.fullPicture();
        QCOMPARE(full.size(), QSize(400, 300));
        QCOMPARE(full.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(live.fullPicture().cacheKey(), full.cacheKey());
        QVERIFY(live.jpeg().isEmpty());

        JpegCodec codec;
        const cv::Mat jpeg = codec.encode(frame, 90);
        const LiveFrame fromCamera(maker.make(frame, {QSize(100, 75), 0}), 0, jpeg, QSize(400, 300));
        QCOMPARE(fromCamera.jpeg().size(), int(jpeg.total()));
        QVERIFY(fromCamera.jpeg().startsWith("\xff\xd8"));
        QCOMPARE(fromCamera.fullPicture().size(), QSize(400, 300));
        QVERIFY(near(fromCamera.fullPicture().pixelColor(5, 5), Qt::red));
    }
};

QTEST_MAIN(TestDisplayPicture)
#include "tst_displaypicture.moc"
