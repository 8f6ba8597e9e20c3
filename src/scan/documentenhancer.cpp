#include "scan/documentenhancer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBackgroundWidth = 256;
// Paper at this share of its local brightness or more is printed white.
constexpr double kWhitePoint = 0.88;
} // namespace

cv::Mat DocumentEnhancer::enhance(const cv::Mat &page)
{
    if (page.empty() || page.type() != CV_8UC3)
        return page.clone();
    // The paper's brightness: a small copy with the print closed over (dilating
    // the bright paper across thin dark strokes), then smoothed.
    const double shrink = std::max(1.0, double(page.cols) / kBackgroundWidth);
    cv::Mat small;
    cv::resize(page, small, cv::Size(std::max(1, int(page.cols / shrink)), std::max(1, int(page.rows / shrink))), 0, 0,
               cv::INTER_AREA);
    cv::dilate(small, small, cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 9}));
    cv::GaussianBlur(small, small, cv::Size(0, 0), 6);
    cv::Mat paper;
    cv::resize(small, paper, page.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat evened;
    cv::divide(page, paper, evened, 255.0 / kWhitePoint);
    // A little contrast below the white point: light print would fade otherwise.
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uchar>(i) = cv::saturate_cast<uchar>(255.0 * std::pow(i / 255.0, 1.4));
    cv::LUT(evened, lut, evened);
    return evened;
}
