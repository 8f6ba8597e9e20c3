#pragma once
// A frame source that plays a script of reads, for the capture worker's tests.
// The script and the record of calls live in a shared object, so the test can read
// them after the worker has destroyed the source.
#include "camera/framesource.h"

#include <QMutex>
#include <QSize>
#include <QThread>

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

struct FrameScript
{
    bool openSucceeds = true;
    std::vector<cv::Mat> reads;     // an empty matrix is a failed read
    bool endlessAfterScript = true; // after the script: good frames forever, else failures

    QMutex mutex;
    int sourcesCreated = 0;
    int readCount = 0;
    std::vector<QSize> sizeRequests;
    bool released = false;

    static cv::Mat good() { return cv::Mat(24, 32, CV_8UC3, cv::Scalar(40, 80, 120)); }
    static cv::Mat fail() { return cv::Mat(); }
};

class ScriptedFrameSource : public FrameSource
{
public:
    explicit ScriptedFrameSource(std::shared_ptr<FrameScript> script)
        : m_script(std::move(script))
    {
    }
    bool open(const QString &) override
    {
        m_open = m_script->openSucceeds;
        return m_open;
    }
    bool isOpened() const override { return m_open; }
    void requestFrameSize(int width, int height) override
    {
        QMutexLocker locker(&m_script->mutex);
        m_script->sizeRequests.push_back(QSize(width, height));
    }
    bool read(cv::Mat &frame) override
    {
        QThread::msleep(1);
        QMutexLocker locker(&m_script->mutex);
        const std::size_t index = std::size_t(m_script->readCount++);
        // Into the caller's buffer, as OpenCV's capture does: a frame of the same size
        // overwrites the pixels of the one before, whoever else still looks at them.
        const cv::Mat next = index < m_script->reads.size()
                                 ? m_script->reads[index]
                                 : (m_script->endlessAfterScript ? FrameScript::good() : FrameScript::fail());
        if (next.empty())
            frame.release();
        else
            next.copyTo(frame);
        return !frame.empty();
    }
    void release() override
    {
        m_open = false;
        QMutexLocker locker(&m_script->mutex);
        m_script->released = true;
    }

    static FrameSource::Factory factory(const std::shared_ptr<FrameScript> &script)
    {
        return [script](const QString &) {
            QMutexLocker locker(&script->mutex);
            ++script->sourcesCreated;
            return std::unique_ptr<FrameSource>(new ScriptedFrameSource(script));
        };
    }

private:
    std::shared_ptr<FrameScript> m_script;
    bool m_open = false;
};
