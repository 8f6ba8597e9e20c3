#include "recording/framepacer.h"

#include <algorithm>

FramePacer::FramePacer(int framesPerSecond)
    : m_framesPerSecond(std::max(1, framesPerSecond))
{
}

int FramePacer::takeDue(qint64 elapsedMs)
{
    if (elapsedMs < 0)
        return 0;
    const qint64 dueCount = elapsedMs * m_framesPerSecond / 1000 + 1;
    const qint64 due = dueCount - m_handedOut;
    if (due <= 0)
        return 0;
    m_handedOut = dueCount;
    return int(due);
}

qint64 FramePacer::dueAtMs(qint64 index) const
{
    // Rounded up, so that a tick at this moment finds the frame due.
    return (index * 1000 + m_framesPerSecond - 1) / m_framesPerSecond;
}

QSize FramePacer::frameSize(const QSize &screen)
{
    if (screen.width() < 2 || screen.height() < 2)
        return QSize();
    QSize fitted = screen;
    if (screen.width() > kLargestSize.width() || screen.height() > kLargestSize.height())
        fitted = screen.scaled(kLargestSize, Qt::KeepAspectRatio);
    return QSize(std::max(2, fitted.width() & ~1), std::max(2, fitted.height() & ~1));
}
