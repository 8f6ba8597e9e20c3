#include "recording/microphonesource.h"

#include "app/logging.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>

MicrophoneSource::MicrophoneSource(QObject *parent)
    : AudioSource(parent)
{
}

MicrophoneSource::~MicrophoneSource()
{
    stop();
}

QAudioFormat MicrophoneSource::format()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

bool MicrophoneSource::start()
{
    stop();
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultInputDevice();
    if (device.isNull()) {
        qCDebug(lcRecording) << "no sound input device";
        return false;
    }
    if (!device.isFormatSupported(format())) {
        qCDebug(lcRecording) << "the sound input does not take 48000 Hz mono 16-bit:" << device.deviceName();
        return false;
    }
    m_input = new QAudioInput(device, format(), this);
    m_device = m_input->start();
    if (!m_device || m_input->error() != QAudio::NoError) {
        qCDebug(lcRecording) << "the sound input did not start:" << m_input->error();
        stop();
        return false;
    }
    connect(m_device, &QIODevice::readyRead, this, &MicrophoneSource::readAvailable);
    return true;
}

void MicrophoneSource::readAvailable()
{
    if (!m_device)
        return;
    QByteArray pcm = m_partial + m_device->readAll();
    // Whole samples only: an odd byte waits for its other half.
    m_partial.clear();
    if (pcm.size() % 2) {
        m_partial = pcm.right(1);
        pcm.chop(1);
    }
    if (!pcm.isEmpty())
        emit samples(pcm);
}

void MicrophoneSource::stop()
{
    if (!m_input)
        return;
    m_input->stop();
    delete m_input;
    m_input = nullptr;
    m_device = nullptr;
    m_partial.clear();
}
