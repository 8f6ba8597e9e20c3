#pragma once
// Makes a straightened page easier to read: the lighting is evened out (each
// pixel divided by the paper's brightness around it, estimated on a small copy
// with the print closed over) and the paper is whitened (near-white becomes white,
// the print keeps its colour and gets a little more contrast).
#include <opencv2/core.hpp>

class DocumentEnhancer
{
public:
    // 8-bit BGR in, 8-bit BGR out of the same size.
    static cv::Mat enhance(const cv::Mat &page);
};
