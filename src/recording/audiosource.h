#pragma once
// Where a recording's sound comes from: 16-bit mono samples at 48000 Hz, handed
// out as they arrive. The program uses the microphone (MicrophoneSource); tests use
// stand-ins.
#include <QByteArray>
#include <QObject>

class AudioSource : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = 48000;

    using QObject::QObject;
    // False when there is no device to record from; nothing is sent then.
    virtual bool start() = 0;
    virtual void stop() = 0;

signals:
    void samples(const QByteArray &pcm);
};
