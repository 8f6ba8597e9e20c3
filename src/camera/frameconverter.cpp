#include "camera/frameconverter.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

const QVector<QRgb> &greyTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> t(256);
        for (int i = 0; i < 256; ++i)
            t[i] = qRgb(i, i, i);
        return t;
    }();
    return table;
}

void copyRows(const cv::Mat &mat, QImage &image, std::size_t bytesPerRow)
{
    for (int y = 0; y < mat.rows; ++y)
        std::memcpy(image.scanLine(y), mat.ptr(y), bytesPerRow);
}

} // namespace

FrameConverter::FrameConverter(int poolSize)
    : m_poolSize(std::max(1, poolSize))
{
}

QImage &FrameConverter::acquire(int width, int height, QImage::Format format)
{
    // Only an image that the pool alone holds may be written: any other holder
    // (the current frame, a pixmap in a queued signal, the screen) keeps its pixels.
    for (QImage &image : m_pool) {
        if (image.isDetached() && image.width() == width && image.height() == height
            && image.format() == format)
            return image;
    }
    QImage fresh(width, height, format);
    if (format == QImage::Format_Indexed8)
        fresh.setColorTable(greyTable());
    if (int(m_pool.size()) < m_poolSize) {
        m_pool.push_back(fresh);
        return m_pool.back();
    }
    // Replace an unused image of another size first; else let the oldest slot go
    // (its holders keep their copy alive).
    for (QImage &image : m_pool) {
        if (image.isDetached()) {
            image = fresh;
            return image;
        }
    }
    QImage &slot = m_pool[m_nextVictim];
    m_nextVictim = (m_nextVictim + 1) % m_pool.size();
    slot = fresh;
    return slot;
}

QImage FrameConverter::convert(const cv::Mat &mat)
{
    if (mat.empty() || mat.dims != 2)
        return QImage();
    switch (mat.type()) {
    case CV_8UC1: {
        QImage &image = acquire(mat.cols, mat.rows, QImage::Format_Indexed8);
        if (image.isNull())
            return QImage();
        copyRows(mat, image, std::size_t(mat.cols));
        return image;
    }
    case CV_8UC3: {
        QImage &image = acquire(mat.cols, mat.rows, QImage::Format_RGB32);
        if (image.isNull())
            return QImage();
        cv::Mat target(mat.rows, mat.cols, CV_8UC4, image.bits(), std::size_t(image.bytesPerLine()));
        cv::cvtColor(mat, target, cv::COLOR_BGR2BGRA);
        return image;
    }
    case CV_8UC4: {
        QImage &image = acquire(mat.cols, mat.rows, QImage::Format_ARGB32);
        if (image.isNull())
            return QImage();
        copyRows(mat, image, std::size_t(mat.cols) * 4);
        return image;
    }
    default:
        return QImage();
    }
}
