#pragma once
// Turns camera frames into pictures that need no further conversion: a 3-channel
// BGR frame becomes a Format_RGB32 image (0xffRRGGBB), whose QPixmap on the raster
// back ends shares the pixels instead of converting them. Grey frames become
// indexed 8-bit images with a grey colour table, 4-channel frames are copied as
// ARGB32, anything else gives a null image.
//
// The images come from a small pool: a fresh 44 MB buffer per 4K frame would pay
// page faults on every frame. A pooled image is written again only when nothing
// else shares it any more (no QImage or QPixmap made from it is alive), so a
// picture handed out stays valid for as long as someone holds it.
#include <QImage>

#include <vector>

namespace cv {
class Mat;
}

class FrameConverter
{
public:
    explicit FrameConverter(int poolSize = 4);

    QImage convert(const cv::Mat &mat);

    int poolSize() const { return m_poolSize; }

private:
    QImage &acquire(int width, int height, QImage::Format format);

    int m_poolSize;
    std::vector<QImage> m_pool;
    std::size_t m_nextVictim = 0;
};
