/*
 * Mirrors or flips frames into pooled matrices, or hands back the frame itself when both switches
 * are off. The returned matrix shares its pixels with the pool, and its reference count keeps that
 * buffer from being reused until the caller lets go.
 */
#include "camera/framemirror.h"

FrameMirror::FrameMirror(int poolSize)
    : m_poolSize(std::max(1, poolSize))
{
}

void FrameMirror::set(bool mirror, bool flip)
{
    m_mirror = mirror;
    m_flip = flip;
}

int FrameMirror::flipCode(bool mirror, bool flip)
{
    // For cv::flip, -1 turns both ways, 1 left-right and 0 top-bottom; 2 is this class's own mark
    // for leaving the frame alone.
    if (mirror && flip)
        return -1;
    if (mirror)
        return 1;
    if (flip)
        return 0;
    return 2;
}

std::pair<bool, bool> FrameMirror::forView(bool mirror, bool flip, int angle)
{
    // The double modulo takes negative angles too: -90 gives 90 and swaps the switches, 180 gives
    // 0 and keeps them.
    const bool quarterTurned = ((angle % 180) + 180) % 180 == 90;
    return quarterTurned ? std::make_pair(flip, mirror) : std::make_pair(mirror, flip);
}

cv::Mat &FrameMirror::acquire(const cv::Mat &like)
{
    for (cv::Mat &m : m_pool) {
        // A count of 1 is the pool's own reference.
        const bool alone = !m.u || m.u->refcount == 1;
        if (alone && m.size == like.size && m.type() == like.type())
            return m;
    }
    if (int(m_pool.size()) < m_poolSize) {
        m_pool.emplace_back(like.size(), like.type());
        return m_pool.back();
    }
    // Every buffer is held, or of another size: replace one; its holders keep
    // their copy alive.
    cv::Mat &slot = m_pool[m_next];
    m_next = (m_next + 1) % m_pool.size();
    slot = cv::Mat(like.size(), like.type());
    return slot;
}

cv::Mat FrameMirror::apply(const cv::Mat &frame)
{
    const int code = flipCode(m_mirror.load(), m_flip.load());
    if (code == 2 || frame.empty())
        return frame;
    cv::Mat &target = acquire(frame);
    cv::flip(frame, target, code);
    return target;
}
