#pragma once
// A small perceptual fingerprint of a page: a 16x16 grey copy, each cell marked
// darker or lighter than the copy's median. The same page scanned again, a little
// shifted, lit or blurred differently, differs in a few cells; another page, or the
// same one turned, in many.
#include <opencv2/core.hpp>

#include <bitset>

class PageHash
{
public:
    static constexpr int kSide = 16;
    static constexpr int kBits = kSide * kSide;
    // Pages this close (in differing cells) are the same page.
    static constexpr int kSamePageBits = kBits / 12;

    PageHash() = default;
    static PageHash of(const cv::Mat &picture);

    bool isNull() const { return m_null; }
    int distance(const PageHash &other) const { return int((m_bits ^ other.m_bits).count()); }
    bool samePage(const PageHash &other) const
    {
        return !m_null && !other.m_null && distance(other) <= kSamePageBits;
    }

private:
    std::bitset<kBits> m_bits;
    bool m_null = true;
};
