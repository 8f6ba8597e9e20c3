/*
 * Reduces a picture to 256 bits: it is averaged down to 16x16 grey cells, and each cell clearly
 * darker than their median sets its bit. An empty picture gives the null hash, which samePage
 * never matches.
 */
#include "scan/pagehash.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {
// Paper cells differ from the median by the camera's noise alone; only cells darker
// than that hold print.
constexpr int kNoise = 8;
} // namespace

PageHash PageHash::of(const cv::Mat &picture)
{
    PageHash hash;
    if (picture.empty())
        return hash;
    cv::Mat grey;
    if (picture.channels() == 3)
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    else if (picture.channels() == 4)
        cv::cvtColor(picture, grey, cv::COLOR_BGRA2GRAY);
    else
        grey = picture;
    cv::Mat small;
    cv::resize(grey, small, cv::Size(kSide, kSide), 0, 0, cv::INTER_AREA);
    std::vector<uchar> values(small.begin<uchar>(), small.end<uchar>());
    std::nth_element(values.begin(), values.begin() + kBits / 2, values.end());
    const uchar median = values[kBits / 2];
    int bit = 0;
    // The sum is an int and cannot wrap: with a median of 200, a cell of 191 sets its bit and 192
    // does not.
    for (auto it = small.begin<uchar>(); it != small.end<uchar>(); ++it, ++bit)
        hash.m_bits[std::size_t(bit)] = *it + kNoise < median;
    hash.m_null = false;
    return hash;
}
