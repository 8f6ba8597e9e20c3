/*
 * Turns pictures and sound samples into one file by a single path: each input is converted into a
 * reusable frame, encode() sends that frame to its codec, and the packets that come out go to the
 * muxer. open() must succeed before anything is written, and finish() or abandon() ends the file.
 * Failures go through fail(), which keeps the message for the caller to read. release() is the
 * shared teardown, so after a failed open(), a finish() or an abandon() the same object can be
 * opened again.
 */
#include "recording/webmwriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {
// A document page is mostly still: about 0.06 bits per pixel and frame keeps text
// sharp at realtime speed (about 3 Mbit/s at 1920x1080 and 25 frames per second).
constexpr double kBitsPerPixelFrame = 0.06;
// A key frame every two seconds: a file cut short still seeks well.
constexpr int kKeyFrameSeconds = 2;
constexpr int kOpusBitRate = 64000;

QString avError(int code)
{
    // av_strerror() puts a generic text here even for a code it does not know, so the result can
    // be shown as it is.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}
} // namespace

WebmWriter::WebmWriter() = default;

WebmWriter::~WebmWriter()
{
    abandon();
}

// Returns false in each case, so a caller can record the failure and leave in one statement. The
// disk-full flag is worked out anew each time: a later failure with another code clears it. Code 0
// means there is no library error to append, and the text stands alone.
bool WebmWriter::fail(const QString &what, int code)
{
    m_error = code ? QStringLiteral("%1: %2").arg(what, avError(code)) : what;
    m_diskFull = code == AVERROR(ENOSPC);
    return false;
}

// The encoders are opened before the file is created, so a missing codec or a refused setting
// leaves a file already at that path untouched; avio_open() would empty it. Each failure after the
// muxer exists ends in release(), which leaves m_error readable.
bool WebmWriter::open(const QString &path, const Settings &settings)
{
    // Closes a file still open from before, without its index. It also drops the last picture, so
    // repeatVideo() cannot carry it over into the new file.
    abandon();
    m_settings = settings;
    m_error.clear();
    m_videoFrames = 0;
    m_samplesEncoded = 0;
    if (settings.size.width() < 2 || settings.size.height() < 2 || settings.size.width() % 2
        || settings.size.height() % 2)
        return fail(QStringLiteral("the picture size must be even"));
    const QByteArray file = path.toUtf8();
    // The format is named outright because the path's ending may not tell it: a temporary called
    // "name.webm.part" still gets the WebM muxer.
    int code = avformat_alloc_output_context2(&m_format, nullptr, "webm", file.constData());
    if (code < 0 || !m_format)
        return fail(QStringLiteral("no WebM muxer"), code);
    if (!openVideo() || (settings.audio && !openAudio())) {
        release();
        return false;
    }
    m_packet = av_packet_alloc();
    code = avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE);
    if (code < 0) {
        fail(QStringLiteral("cannot create %1").arg(path), code);
        release();
        return false;
    }
    // A cluster a second, on the disk as soon as it closes: a recording cut off (the
    // power lost, the program killed) plays as it stands up to its last second, and
    // is rescued whole from there. Not the muxer's live mode: a finished file keeps
    // its duration and index.
    AVDictionary *options = nullptr;
    av_dict_set_int(&options, "cluster_time_limit", kClusterMs, 0);
    m_format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    code = avformat_write_header(m_format, &options);
    // avformat_write_header() hands back the options it did not use in the same dictionary, so it
    // has to be freed whether or not the header was written.
    av_dict_free(&options);
    if (code < 0) {
        fail(QStringLiteral("cannot write the file header"), code);
        release();
        return false;
    }
    // The write methods and finish() test this flag, not isOpen(): the muxer context exists
    // earlier, while packets are accepted only after the header.
    m_headerWritten = true;
    return true;
}

bool WebmWriter::openVideo()
{
    // Asked for by name, not by codec id, because the private options set below belong to this
    // encoder.
    const AVCodec *codec = avcodec_find_encoder_by_name("libvpx-vp9");
    if (!codec)
        return fail(QStringLiteral("no VP9 encoder (libvpx-vp9)"));
    m_videoStream = avformat_new_stream(m_format, nullptr);
    m_video = avcodec_alloc_context3(codec);
    if (!m_videoStream || !m_video)
        return fail(QStringLiteral("out of memory"));
    const int fps = m_settings.framesPerSecond;
    m_video->width = m_settings.size.width();
    m_video->height = m_settings.size.height();
    // One tick is one frame, so a frame index serves directly as the timestamp: at 25 frames per
    // second, index 50 is at two seconds.
    m_video->time_base = AVRational{1, fps};
    m_video->framerate = AVRational{fps, 1};
    m_video->pix_fmt = AV_PIX_FMT_YUV420P;
    m_video->gop_size = kKeyFrameSeconds * fps;
    // Computed in double, so large pictures cannot overflow an int. 1280x720 at 25 frames per
    // second gives 1,382,400 bits per second.
    m_video->bit_rate = int64_t(m_video->width * double(m_video->height) * fps * kBitsPerPixelFrame);
    m_video->thread_count = std::max(1, m_settings.encoderThreads);
    // swscale's default conversion: BT.601 coefficients, limited range.
    m_video->colorspace = AVCOL_SPC_BT470BG;
    m_video->color_range = AVCOL_RANGE_MPEG;
    // The container keeps the codec's setup data in its header, so the encoder must be told before
    // avcodec_open2() to supply it apart from the packets.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(m_video->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(m_video->priv_data, "cpu-used", 8, 0);
    // With no look-ahead the encoder does not hold pictures back to study later ones, which keeps
    // the delay and the memory in use small.
    av_opt_set_int(m_video->priv_data, "lag-in-frames", 0, 0);
    av_opt_set_int(m_video->priv_data, "row-mt", 1, 0);
    // This is a power of two: 2 allows up to four tile columns, which the encoder's threads can
    // share.
    av_opt_set_int(m_video->priv_data, "tile-columns", 2, 0);
    int code = avcodec_open2(m_video, codec, nullptr);
    if (code < 0)
        return fail(QStringLiteral("cannot open the VP9 encoder"), code);
    code = avcodec_parameters_from_context(m_videoStream->codecpar, m_video);
    if (code < 0)
        return fail(QStringLiteral("video stream parameters"), code);
    // A wish only: writing the header may replace it with the muxer's own time base, which is why
    // encode() rescales each packet.
    m_videoStream->time_base = m_video->time_base;
    m_videoStream->avg_frame_rate = m_video->framerate;

    m_picture = av_frame_alloc();
    if (!m_picture)
        return fail(QStringLiteral("out of memory"));
    // av_frame_get_buffer() sizes the planes from these three fields, so they must be set first.
    m_picture->format = m_video->pix_fmt;
    m_picture->width = m_video->width;
    m_picture->height = m_video->height;
    code = av_frame_get_buffer(m_picture, 0);
    return code < 0 ? fail(QStringLiteral("picture buffer"), code) : true;
}

bool WebmWriter::openAudio()
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libopus");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_OPUS);
    if (!codec)
        return fail(QStringLiteral("no Opus encoder"));
    m_audioStream = avformat_new_stream(m_format, nullptr);
    m_audio = avcodec_alloc_context3(codec);
    if (!m_audioStream || !m_audio)
        return fail(QStringLiteral("out of memory"));
    m_audio->sample_rate = m_settings.sampleRate;
    av_channel_layout_default(&m_audio->ch_layout, 1);
    // Takes the first format the encoder lists; the resampler below turns the incoming 16-bit
    // samples into it.
    m_audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    m_audio->bit_rate = kOpusBitRate;
    m_audio->time_base = AVRational{1, m_settings.sampleRate};
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int code = avcodec_open2(m_audio, codec, nullptr);
    if (code < 0)
        return fail(QStringLiteral("cannot open the Opus encoder"), code);
    code = avcodec_parameters_from_context(m_audioStream->codecpar, m_audio);
    if (code < 0)
        return fail(QStringLiteral("sound stream parameters"), code);
    m_audioStream->time_base = m_audio->time_base;

    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    // Rate and channel layout are the same on both sides, so only the sample format changes and
    // each sample in gives one out.
    code = swr_alloc_set_opts2(&m_resampler, &m_audio->ch_layout, m_audio->sample_fmt, m_audio->sample_rate, &mono,
                               AV_SAMPLE_FMT_S16, m_settings.sampleRate, 0, nullptr);
    if (code < 0 || (code = swr_init(m_resampler)) < 0)
        return fail(QStringLiteral("sample converter"), code);

    m_sound = av_frame_alloc();
    if (!m_sound)
        return fail(QStringLiteral("out of memory"));
    m_sound->format = m_audio->sample_fmt;
    m_sound->sample_rate = m_audio->sample_rate;
    // The encoder wants frames of exactly its own size. Zero means it accepts any size, and 960
    // samples are then used, 20 ms at 48000 Hz.
    m_sound->nb_samples = m_audio->frame_size > 0 ? m_audio->frame_size : 960;
    av_channel_layout_copy(&m_sound->ch_layout, &m_audio->ch_layout);
    code = av_frame_get_buffer(m_sound, 0);
    return code < 0 ? fail(QStringLiteral("sound buffer"), code) : true;
}

bool WebmWriter::convert(const QImage &picture)
{
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32
        && source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return fail(QStringLiteral("empty picture"));
    // The three accepted formats share one 32-bit layout, so only a change of size calls for a new
    // scaler. sws_getCachedContext() frees the old one itself when it no longer fits.
    if (!m_scaler || m_scalerSource != source.size()) {
        m_scaler = sws_getCachedContext(m_scaler, source.width(), source.height(), AV_PIX_FMT_RGB32, m_video->width,
                                        m_video->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
        if (!m_scaler)
            return fail(QStringLiteral("colour converter"));
        m_scalerSource = source.size();
    }
    // The encoder may still hold the previous picture's buffer.
    const int code = av_frame_make_writable(m_picture);
    if (code < 0)
        return fail(QStringLiteral("picture buffer"), code);
    const uint8_t *planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    sws_scale(m_scaler, planes, strides, 0, source.height(), m_picture->data, m_picture->linesize);
    m_havePicture = true;
    return true;
}

bool WebmWriter::writeVideo(const QImage &picture, qint64 frameIndex)
{
    if (!m_headerWritten)
        return fail(QStringLiteral("the file is not open"));
    if (!convert(picture))
        return false;
    return repeatVideo(frameIndex);
}

// Also the second half of writeVideo(): the converted picture stays in m_picture, so a repeat
// costs an encode but no conversion. The index must grow from call to call, since encoder and
// muxer need rising timestamps. Before the first picture there is nothing to repeat, and the call
// succeeds without counting a frame.
bool WebmWriter::repeatVideo(qint64 frameIndex)
{
    if (!m_headerWritten)
        return fail(QStringLiteral("the file is not open"));
    if (!m_havePicture)
        return true;
    m_picture->pts = frameIndex;
    if (!encode(m_video, m_videoStream, m_picture))
        return false;
    ++m_videoFrames;
    return true;
}

bool WebmWriter::writeAudio(const qint16 *samples, int count)
{
    if (!m_headerWritten)
        return fail(QStringLiteral("the file is not open"));
    if (!m_audio || count <= 0)
        return true;
    // Callers may pass blocks of any length, so samples wait here until a whole frame is there.
    // With frames of 960, a first block of 480 encodes nothing and a second completes one frame.
    m_pendingSamples.insert(m_pendingSamples.end(), samples, samples + count);
    return encodeAudioFrames(false);
}

bool WebmWriter::encodeAudioFrames(bool flush)
{
    const int frameSize = m_sound->nb_samples;
    size_t used = 0;
    // Without flush a remainder shorter than a frame stays for the next call. With flush, 1000
    // waiting samples make two frames of 960: one full, then one of 40 samples and 920 of silence.
    while (m_pendingSamples.size() - used >= size_t(frameSize) || (flush && used < m_pendingSamples.size())) {
        const int take = int(std::min(m_pendingSamples.size() - used, size_t(frameSize)));
        int code = av_frame_make_writable(m_sound);
        if (code < 0)
            return fail(QStringLiteral("sound buffer"), code);
        const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(m_pendingSamples.data() + used)};
        code = swr_convert(m_resampler, m_sound->data, frameSize, in, take);
        if (code < 0)
            return fail(QStringLiteral("sample conversion"), code);
        // The last, short frame of a flush is filled with silence.
        if (code < frameSize)
            av_samples_set_silence(m_sound->data, code, frameSize - code, 1, m_audio->sample_fmt);
        // Counted in samples, matching the codec's time base of one over the sample rate. The
        // silence that fills a last frame counts too.
        m_sound->pts = m_samplesEncoded;
        m_samplesEncoded += frameSize;
        used += size_t(take);
        if (!encode(m_audio, m_audioStream, m_sound))
            return false;
    }
    m_pendingSamples.erase(m_pendingSamples.begin(), m_pendingSamples.begin() + long(used));
    return true;
}

// One frame may yield no packet or several, so packets are fetched until the codec asks for more
// input (EAGAIN). A null frame starts the draining, which ends with AVERROR_EOF; after that the
// codec takes no more frames.
bool WebmWriter::encode(AVCodecContext *codec, AVStream *stream, AVFrame *frame)
{
    int code = avcodec_send_frame(codec, frame);
    if (code < 0 && code != AVERROR_EOF)
        return fail(QStringLiteral("encoder refused a frame"), code);
    for (;;) {
        code = avcodec_receive_packet(codec, m_packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            return fail(QStringLiteral("encoder failed"), code);
        // Goes from codec ticks to the stream's: with a stream in milliseconds, frame 50 at 25 per
        // second becomes 2000.
        av_packet_rescale_ts(m_packet, codec->time_base, stream->time_base);
        m_packet->stream_index = stream->index;
        // The muxer may hold packets back to put sound and picture in time order. It takes over
        // the packet's data and leaves m_packet blank for the next round.
        code = av_interleaved_write_frame(m_format, m_packet);
        if (code < 0)
            return fail(QStringLiteral("cannot write to the file"), code);
    }
}

// Both encoders are drained before the trailer, because their last packets must be in the file
// when the index is written. After a failure the remaining steps are skipped, but the file is
// still closed and everything freed, so a second call reports that no file is open.
bool WebmWriter::finish()
{
    if (!m_headerWritten)
        return fail(QStringLiteral("the file is not open"));
    bool ok = true;
    if (m_audio)
        ok = encodeAudioFrames(true) && encode(m_audio, m_audioStream, nullptr);
    ok = ok && encode(m_video, m_videoStream, nullptr);
    if (ok) {
        const int code = av_write_trailer(m_format);
        if (code < 0)
            ok = fail(QStringLiteral("cannot finish the file"), code);
    }
    if (ok && m_format->pb) {
        // Output is buffered, so a full disk may show only when the last bytes are pushed out. The
        // error is read before closing, which frees the context that holds it.
        avio_flush(m_format->pb);
        if (m_format->pb->error < 0)
            ok = fail(QStringLiteral("cannot write to the file"), m_format->pb->error);
    }
    if (m_format && m_format->pb) {
        const int code = avio_closep(&m_format->pb);
        if (ok && code < 0)
            ok = fail(QStringLiteral("cannot close the file"), code);
    }
    release();
    return ok;
}

void WebmWriter::abandon()
{
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    release();
}

// Safe to repeat on an object already emptied, as the FFmpeg calls accept null here. The settings,
// the error and the frame count are kept, so they can still be read after the file is closed.
void WebmWriter::release()
{
    // avformat_free_context() does not close the output, so this comes first. It does free the
    // streams, which is why their pointers are merely cleared below.
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    avformat_free_context(m_format);
    m_format = nullptr;
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    av_frame_free(&m_picture);
    av_frame_free(&m_sound);
    av_packet_free(&m_packet);
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    m_videoStream = nullptr;
    m_audioStream = nullptr;
    m_havePicture = false;
    m_headerWritten = false;
    m_scalerSource = QSize();
    m_pendingSamples.clear();
}
