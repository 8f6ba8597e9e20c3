/*
 * Times how long the outline stays near an anchor while successive thumbnails stay alike, and
 * restarts the clock when either changes.
 */
#include "scan/scansteadiness.h"

#include <opencv2/imgproc.hpp>

namespace {
const cv::Size kThumbSize(80, 60);
}

bool ScanSteadiness::pictureChanged(const cv::Mat &greyCopy)
{
    if (greyCopy.empty())
        return false;
    cv::Mat thumb;
    cv::resize(greyCopy, thumb, kThumbSize, 0, 0, cv::INTER_AREA);
    bool changed = false;
    if (!m_lastThumb.empty() && m_lastThumb.size() == thumb.size()) {
        cv::Mat difference;
        cv::absdiff(thumb, m_lastThumb, difference);
        // The thumbnail has 4800 pixels, so 24 changed ones are tolerated and 25 are not.
        changed = cv::countNonZero(difference > kChangeLevels) > kChangedShare * double(thumb.total());
    }
    m_lastThumb = thumb;
    return changed;
}

bool ScanSteadiness::feed(qint64 ms, const std::optional<PageQuad> &page, int frameWidth, const cv::Mat &greyCopy)
{
    // Runs even without a page, so the next frame is compared with this one.
    const bool changed = pictureChanged(greyCopy);
    if (!page) {
        m_anchor.reset();
        m_taken = false;
        return false;
    }
    // The anchor stays where the still period began, so slow drift adds up; at a width of 1920 the
    // limit is 19.2 pixels.
    const bool moved = !m_anchor || page->largestCornerShift(*m_anchor) > kCornerTolerance * frameWidth;
    if (moved || changed) {
        m_anchor = page;
        m_stillSince = ms;
        m_taken = false;
        return false;
    }
    if (m_taken || ms - m_stillSince < kStillMs)
        return false;
    m_taken = true;
    return true;
}

void ScanSteadiness::reset()
{
    m_anchor.reset();
    m_taken = false;
    m_lastThumb.release();
}
