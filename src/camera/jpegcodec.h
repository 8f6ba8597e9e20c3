#pragma once
// JPEG through libjpeg-turbo's TurboJPEG interface: decoding a camera's MJPEG frame
// straight at a reduced scale (the decoder skips the work for the dropped detail,
// far cheaper than decoding whole and shrinking), and encoding, which the simulated
// MJPEG camera uses. One object per thread; it keeps its TurboJPEG handles.
#include <QSize>
#include <QString>

#include <opencv2/core.hpp>

class JpegCodec
{
public:
    JpegCodec();
    ~JpegCodec();
    JpegCodec(const JpegCodec &) = delete;
    JpegCodec &operator=(const JpegCodec &) = delete;

    // The picture's size from its header; invalid for data that is no JPEG.
    QSize imageSize(const cv::Mat &jpeg);
    // The smallest size the decoder produces at 1/2, 1/4 or 1/8 that still covers
    // wanted in both sides (the whole size when none does, or wanted is invalid).
    static QSize decodedSize(const QSize &fullSize, const QSize &wanted);
    // Decodes into 8-bit BGR at decodedSize(); false for broken data. A warning of
    // the decoder with the picture decoded whole (stray bytes before the end marker,
    // which many USB cameras send on every frame) is a success: lastWarning() says
    // what it was.
    bool decode(const cv::Mat &jpeg, const QSize &wanted, cv::Mat &bgr);
    // The decoder's warning of the last decode, empty when it had none.
    QString lastWarning() const { return m_lastWarning; }
    // 8-bit BGR to JPEG at the given quality; empty on failure.
    cv::Mat encode(const cv::Mat &bgr, int quality);

    // A compressed frame as the capture delivers it: one row of bytes.
    static bool isCompressedFrame(const cv::Mat &frame);

private:
    void *m_decoder = nullptr;
    void *m_encoder = nullptr;
    QString m_lastWarning;
};
