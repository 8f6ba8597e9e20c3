/*
 * Wraps TurboJPEG for camera frames held as one row of bytes. A decode reads the full size from
 * the header, picks the reduced size that still covers what is wanted, and lets the decoder write
 * BGR of that size straight into the caller's matrix. Encoding goes the other way and returns a
 * matrix in the same one-row form. Both handles are made on first use and kept for later calls.
 */
#include "camera/jpegcodec.h"

#include <turbojpeg.h>

#include <cstring>

JpegCodec::JpegCodec() = default;

JpegCodec::~JpegCodec()
{
    if (m_decoder)
        tjDestroy(m_decoder);
    if (m_encoder)
        tjDestroy(m_encoder);
}

bool JpegCodec::isCompressedFrame(const cv::Mat &frame)
{
    // Judges the shape only; whether the bytes are a JPEG shows when imageSize() parses the
    // header.
    return !frame.empty() && frame.rows == 1 && frame.type() == CV_8UC1 && frame.isContinuous();
}

QSize JpegCodec::imageSize(const cv::Mat &jpeg)
{
    if (!isCompressedFrame(jpeg))
        return QSize();
    if (!m_decoder)
        m_decoder = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    if (!m_decoder
        || tjDecompressHeader3(m_decoder, jpeg.data, static_cast<unsigned long>(jpeg.total()), &width, &height,
                               &subsampling, &colourspace)
            != 0)
        return QSize();
    return QSize(width, height);
}

QSize JpegCodec::decodedSize(const QSize &fullSize, const QSize &wanted)
{
    QSize best = fullSize;
    if (!wanted.isValid() || wanted.isEmpty())
        return best;
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        // Only halving steps: the decoder's other scales use its slow general
        // inverse transform and cost more than decoding larger and resizing.
        if (f.num != 1 || (f.denom != 1 && f.denom != 2 && f.denom != 4 && f.denom != 8))
            continue;
        const QSize size(TJSCALED(fullSize.width(), f), TJSCALED(fullSize.height(), f));
        // With 3840x2160 and 1000x600 wanted, 1/2 gives 1920x1080 and is taken; 1/4 gives 960x540,
        // too narrow, and is passed over.
        if (size.width() >= wanted.width() && size.height() >= wanted.height() && size.width() < best.width())
            best = size;
    }
    return best;
}

bool JpegCodec::decode(const cv::Mat &jpeg, const QSize &wanted, cv::Mat &bgr)
{
    m_lastWarning.clear();
    const QSize full = imageSize(jpeg);
    if (!full.isValid())
        return false;
    const QSize size = decodedSize(full, wanted);
    // Keeps the matrix's memory when size and type already match, so anyone sharing that memory
    // sees the new picture.
    bgr.create(size.height(), size.width(), CV_8UC3);
    if (tjDecompress2(m_decoder, jpeg.data, static_cast<unsigned long>(jpeg.total()), bgr.data, size.width(),
                      int(bgr.step), size.height(), TJPF_BGR, TJFLAG_FASTDCT)
        == 0)
        return true;
    if (tjGetErrorCode(m_decoder) != TJERR_WARNING)
        return false;
    m_lastWarning = QString::fromLocal8Bit(tjGetErrorStr2(m_decoder));
    return true;
}

cv::Mat JpegCodec::encode(const cv::Mat &bgr, int quality)
{
    if (bgr.empty() || bgr.type() != CV_8UC3)
        return cv::Mat();
    if (!m_encoder)
        m_encoder = tjInitCompress();
    // For a null buffer TurboJPEG allocates the output itself; that memory has to go back through
    // tjFree(), hence the copy into a matrix that owns its bytes.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (!m_encoder
        || tjCompress2(m_encoder, bgr.data, bgr.cols, int(bgr.step), bgr.rows, TJPF_BGR, &buffer, &size, TJSAMP_422,
                       quality, TJFLAG_FASTDCT)
            != 0) {
        tjFree(buffer);
        return cv::Mat();
    }
    cv::Mat jpeg(1, int(size), CV_8UC1);
    std::memcpy(jpeg.data, buffer, size);
    tjFree(buffer);
    return jpeg;
}
