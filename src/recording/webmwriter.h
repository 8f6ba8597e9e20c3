#pragma once
// Writes one WebM file with FFmpeg's libraries: VP9 video (libvpx with its realtime
// settings) from 32-bit RGB pictures, and optionally Opus sound from 16-bit mono
// samples. Synchronous and not thread-safe: RecordingEncoder runs it on a thread
// of its own. A file that is not finished (a crash, a lost disk) still plays up to
// its last complete cluster, because the muxer writes clusters as they close, one
// a second.
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

class WebmWriter
{
public:
    // Longest stretch of a cluster: at most this much is lost when the file is cut.
    static constexpr int kClusterMs = 1000;
    struct Settings
    {
        QSize size;                // even width and height
        int framesPerSecond = 25;
        bool audio = false;        // an Opus track of mono samples
        int sampleRate = 48000;
        int encoderThreads = 2;
    };

    WebmWriter();
    ~WebmWriter();
    WebmWriter(const WebmWriter &) = delete;
    WebmWriter &operator=(const WebmWriter &) = delete;

    bool open(const QString &path, const Settings &settings);
    bool isOpen() const { return m_format != nullptr; }
    // Converts and encodes one picture (any size; it is scaled to the file's) as
    // frame number frameIndex of the video's clock.
    bool writeVideo(const QImage &picture, qint64 frameIndex);
    // Encodes the last converted picture again, as frame number frameIndex.
    bool repeatVideo(qint64 frameIndex);
    // Mono 16-bit samples at the file's sample rate; ignored without a sound track.
    bool writeAudio(const qint16 *samples, int count);
    // Drains the encoders and writes the index; the file is complete after true.
    bool finish();
    // Closes the file where it stands, without draining or index.
    void abandon();

    QString errorString() const { return m_error; }
    // The last failure was the disk running out of room.
    bool diskFull() const { return m_diskFull; }
    QSize size() const { return m_settings.size; }
    qint64 videoFramesWritten() const { return m_videoFrames; }

private:
    bool fail(const QString &what, int code = 0);
    bool openVideo();
    bool openAudio();
    bool convert(const QImage &picture);
    bool encode(AVCodecContext *codec, AVStream *stream, AVFrame *frame);
    bool encodeAudioFrames(bool flush);
    void release();

    Settings m_settings;
    QString m_error;
    bool m_diskFull = false;
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_video = nullptr;
    AVCodecContext *m_audio = nullptr;
    AVStream *m_videoStream = nullptr;
    AVStream *m_audioStream = nullptr;
    AVFrame *m_picture = nullptr;
    AVFrame *m_sound = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_scaler = nullptr;
    SwrContext *m_resampler = nullptr;
    QSize m_scalerSource;
    bool m_havePicture = false;
    bool m_headerWritten = false;
    qint64 m_videoFrames = 0;
    qint64 m_samplesEncoded = 0;
    std::vector<qint16> m_pendingSamples;
};
