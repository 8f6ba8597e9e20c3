#pragma once
// Stand-ins for the microphone: one that sends a 440 Hz tone in 20 ms blocks as a
// sound card would, and one that finds no device.
#include "recording/audiosource.h"

#include <QTimer>
#include <QtMath>

class ToneSource : public AudioSource
{
public:
    explicit ToneSource(QObject *parent = nullptr)
        : AudioSource(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, &ToneSource::sendBlock);
    }
    bool start() override
    {
        m_timer.start(20);
        return true;
    }
    void stop() override { m_timer.stop(); }
    // 20 ms of tone, as the timer would send it.
    QByteArray block()
    {
        QByteArray pcm(kSampleRate / 50 * 2, Qt::Uninitialized);
        auto *samples = reinterpret_cast<qint16 *>(pcm.data());
        for (int i = 0; i < kSampleRate / 50; ++i, ++m_sample)
            samples[i] = qint16(8000 * qSin(2 * M_PI * 440 * m_sample / kSampleRate));
        return pcm;
    }

private:
    void sendBlock() { emit samples(block()); }
    QTimer m_timer;
    qint64 m_sample = 0;
};

class NoDeviceSource : public AudioSource
{
public:
    using AudioSource::AudioSource;
    bool start() override { return false; }
    void stop() override {}
};
