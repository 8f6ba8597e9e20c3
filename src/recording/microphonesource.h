#pragma once
// The system's default sound input through Qt Multimedia (QAudioInput), at 48000 Hz,
// one channel, 16-bit samples.
#include "recording/audiosource.h"

#include <QAudioFormat>

class QAudioInput;
class QIODevice;

class MicrophoneSource : public AudioSource
{
    Q_OBJECT
public:
    explicit MicrophoneSource(QObject *parent = nullptr);
    ~MicrophoneSource() override;

    bool start() override;
    void stop() override;

    static QAudioFormat format();

private:
    void readAvailable();

    QAudioInput *m_input = nullptr;
    QIODevice *m_device = nullptr;
    QByteArray m_partial;
};
