/*
 * Builds frames whose data is shared by their copies through one pointer, and makes the full-size
 * picture on demand. fullPicture() takes the first route that applies: the display picture itself,
 * a JPEG decoded whole, or a conversion of the raw frame. The result is stored in the shared data,
 * so a later call on any copy finds it.
 */
#include "camera/liveframe.h"

#include "camera/frameconverter.h"
#include "camera/jpegcodec.h"

LiveFrame::LiveFrame(const QImage &picture, int angle, const cv::Mat &frame, const QSize &frameSize)
{
    auto data = std::make_shared<Data>();
    data->picture = picture;
    data->angle = angle;
    data->frame = frame;
    data->frameSize = frameSize;
    d = std::move(data);
}

LiveFrame LiveFrame::fromFullPicture(const QImage &picture)
{
    LiveFrame frame;
    auto data = std::make_shared<Data>();
    data->picture = picture;
    data->frameSize = picture.size();
    data->full = picture;
    frame.d = std::move(data);
    return frame;
}

const QImage &LiveFrame::picture() const
{
    static const QImage none;
    return d ? d->picture : none;
}

bool LiveFrame::pictureIsFullFrame() const
{
    // A half turn keeps the size, so the angle has to be tested as well.
    return d && d->angle == 0 && d->picture.size() == d->frameSize;
}

QImage LiveFrame::fullPicture() const
{
    if (!d)
        return QImage();
    // A failed conversion leaves this null, so the next call tries again.
    if (d->full.isNull()) {
        if (pictureIsFullFrame())
            d->full = d->picture;
        else if (JpegCodec::isCompressedFrame(d->frame))
            d->full = decodedWhole(d->frame);
        else if (!d->frame.empty())
            d->full = FrameConverter(1).convert(d->frame);
    }
    return d->full;
}

QImage LiveFrame::decodedWhole(const cv::Mat &jpeg)
{
    JpegCodec codec;
    cv::Mat bgr;
    return codec.decode(jpeg, QSize(), bgr) ? FrameConverter(1).convert(bgr) : QImage();
}

QByteArray LiveFrame::jpeg() const
{
    if (!d || !JpegCodec::isCompressedFrame(d->frame))
        return QByteArray();
    // Copies the bytes, so the result outlives the frame.
    return QByteArray(reinterpret_cast<const char *>(d->frame.data), int(d->frame.total()));
}
