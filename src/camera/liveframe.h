#pragma once
// One frame of the live picture as the capture thread hands it to the GUI: the
// display picture (already scaled and turned for the view, or the whole frame
// when no display picture was asked for), the angle it is turned by, and the
// camera's frame itself, kept unconverted. The full-size picture is converted
// from it only when someone needs it (a photo, zoom beyond the display picture,
// a check of the frame), once per frame; copies share that work.
#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSize>

#include <opencv2/core.hpp>

#include <memory>

class LiveFrame
{
public:
    LiveFrame() = default;
    // A display picture made from the frame; the frame (8-bit BGR, or a camera's
    // JPEG as one row of bytes) is shared, not copied.
    LiveFrame(const QImage &picture, int angle, const cv::Mat &frame, const QSize &frameSize);
    // A frame whose picture is already the whole frame, unturned.
    static LiveFrame fromFullPicture(const QImage &picture);

    bool isNull() const { return !d || d->picture.isNull(); }
    const QImage &picture() const;
    int angle() const { return d ? d->angle : 0; }
    // The camera frame's size (the picture's size before scaling and turning).
    QSize frameSize() const { return d ? d->frameSize : QSize(); }
    bool pictureIsFullFrame() const;
    // The whole frame as a picture; converted on the first call (GUI thread).
    QImage fullPicture() const;
    // Whether that conversion has been made (the live view alone never needs it).
    bool hasFullPicture() const { return d && !d->full.isNull(); }
    // The camera's own JPEG of the frame; empty unless the camera sent JPEG.
    QByteArray jpeg() const;
    // The camera's frame as delivered (8-bit BGR, or JPEG as one row of bytes);
    // empty for a frame made from a picture. Read-only: copies share it.
    cv::Mat cameraFrame() const { return d ? d->frame : cv::Mat(); }

private:
    static QImage decodedWhole(const cv::Mat &jpeg);

    struct Data
    {
        QImage picture;
        int angle = 0;
        cv::Mat frame;
        QSize frameSize;
        mutable QImage full;
    };
    std::shared_ptr<const Data> d;
};

Q_DECLARE_METATYPE(LiveFrame)
