/*
 * Finds temporary recordings that a run left behind and copies their readable packets into
 * complete WebM files without encoding anything again. rescueAll() hands the paths from
 * leftovers() to rescue(), which locks the file, lets remux() write a copy beside it and renames
 * that copy to a free name. The result of remux() decides what becomes of the cut-off file: it is
 * removed once the copy has replaced it or when it holds nothing to play, and kept when writing
 * failed.
 */
#include "recording/recordingrescue.h"

#include "app/logging.h"
#include "recording/recordingfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
const char kPartSuffix[] = ".part";

// "<prefix><yyyyMMdd-hhmmss>[-n].webm.part", in the program's language or in the
// original one (a recording left by a run in another language).
QRegularExpression leftoverPattern()
{
    QStringList forms;
    for (const QString &name : {RecordingFile::fileName(QDateTime()), QStringLiteral("Nuvik展台录制-.webm")}) {
        // fileName() of a null moment leaves the time out: split around where it goes.
        const int dot = name.lastIndexOf(QLatin1String(".webm"));
        // A translated name without the extension has no place for the time, so it adds no form.
        if (dot < 0)
            continue;
        forms << QRegularExpression::escape(name.left(dot)) + QStringLiteral("\\d{8}-\\d{6}(-\\d+)?\\.webm");
    }
    forms.removeDuplicates();
    return QRegularExpression(QStringLiteral("^(%1)%2$").arg(forms.join('|'), QRegularExpression::escape(kPartSuffix)));
}

struct Input
{
    AVFormatContext *context = nullptr;
    ~Input() { avformat_close_input(&context); }
};

struct Output
{
    AVFormatContext *context = nullptr;
    ~Output()
    {
        // avformat_free_context() does not close the output file, so that has to come first.
        if (context && context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

enum class Copy { Done, Empty, WriteFailed };

// Copies the packets that read cleanly, up to where the file was cut.
Copy remux(const QString &from, const QString &to)
{
    Input in;
    if (avformat_open_input(&in.context, from.toUtf8().constData(), nullptr, nullptr) < 0)
        return Copy::Empty;
    if (avformat_find_stream_info(in.context, nullptr) < 0)
        return Copy::Empty;
    Output out;
    if (avformat_alloc_output_context2(&out.context, nullptr, "webm", to.toUtf8().constData()) < 0)
        return Copy::WriteFailed;
    // Maps input stream numbers to output ones, with -1 for streams left out: video, subtitles and
    // sound in that order would give 0, -1 and 1.
    QVector<int> outputIndex(int(in.context->nb_streams), -1);
    for (unsigned i = 0; i < in.context->nb_streams; ++i) {
        const AVCodecParameters *parameters = in.context->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream *stream = avformat_new_stream(out.context, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0)
            return Copy::WriteFailed;
        // A tag from the input need not suit the output; 0 lets the muxer choose one.
        stream->codecpar->codec_tag = 0;
        stream->time_base = in.context->streams[i]->time_base;
        outputIndex[int(i)] = stream->index;
    }
    if (out.context->nb_streams == 0)
        return Copy::Empty;
    if (avio_open(&out.context->pb, to.toUtf8().constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(out.context, nullptr) < 0)
        return Copy::WriteFailed;
    AVPacket *packet = av_packet_alloc();
    qint64 videoPackets = 0;
    bool written = true;
    while (written && av_read_frame(in.context, packet) >= 0) {
        // The default also covers a stream that turns up only after the table was built.
        const int target = outputIndex.value(packet->stream_index, -1);
        if (target >= 0) {
            const AVStream *source = in.context->streams[packet->stream_index];
            if (source->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                ++videoPackets;
            // Writing the header may have changed the output's time base, so it is read from the
            // stream here. A time of 90000 at 1/90000 becomes 1000 at 1/1000.
            av_packet_rescale_ts(packet, source->time_base, out.context->streams[target]->time_base);
            packet->stream_index = target;
            packet->pos = -1;
            // This call takes over the packet's data and leaves the packet blank, so the unref
            // below does no harm; it is still needed for packets of streams left out.
            written = av_interleaved_write_frame(out.context, packet) >= 0;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (!written)
        return Copy::WriteFailed;
    // Sound without a single video packet counts as nothing to play.
    if (videoPackets == 0)
        return Copy::Empty;
    if (av_write_trailer(out.context) < 0)
        return Copy::WriteFailed;
    // Buffered bytes may fail to reach the disk only now, so the error state and the close are
    // checked too before the caller removes the source. avio_closep() also clears the pointer,
    // which keeps ~Output() from closing it twice.
    avio_flush(out.context->pb);
    if (out.context->pb->error < 0 || avio_closep(&out.context->pb) < 0)
        return Copy::WriteFailed;
    return Copy::Done;
}

// "<folder>/<name>.webm" for "<name>.webm.part", or the next free name beside it.
QString finalPathFor(const QString &partPath)
{
    const QString wanted = partPath.left(partPath.size() - int(qstrlen(kPartSuffix)));
    if (!QFileInfo::exists(wanted))
        return wanted;
    const QString stem = wanted.left(wanted.size() - int(qstrlen(".webm")));
    QString path;
    // With "a.webm" taken this tries "a-2.webm", then "a-3.webm"; the empty path forces the first
    // pass.
    for (int n = 2; path.isEmpty() || QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1-%2.webm").arg(stem).arg(n);
    return path;
}
} // namespace

QStringList RecordingRescue::leftovers(const QString &folder)
{
    const QRegularExpression pattern = leftoverPattern();
    QStringList found;
    // Links are not followed: only the program's own files in the folder count.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (pattern.match(entry.fileName()).hasMatch())
            found << entry.absoluteFilePath();
    return found;
}

int RecordingRescue::lockInUse(const QString &partPath)
{
    const int handle = ::open(QFile::encodeName(partPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (handle < 0)
        return -1;
    // The lock belongs to this open handle, so a second open of the file is refused it even within
    // one process. The kernel drops it when the process ends, so a crashed run leaves no lock
    // behind.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        return -1;
    }
    return handle;
}

void RecordingRescue::unlock(int handle)
{
    if (handle >= 0)
        ::close(handle);
}

RecordingRescue::Result RecordingRescue::rescue(const QString &partPath)
{
    Result result;
    // A file that cannot be opened is also reported as in use and stays untouched.
    const int lock = lockInUse(partPath);
    if (lock < 0) {
        result.outcome = Outcome::InUse;
        return result;
    }
    result.finalPath = finalPathFor(partPath);
    const QString copy = result.finalPath + QStringLiteral(".rescue");
    // An attempt that was interrupted may have left its copy under this name.
    QFile::remove(copy);
    switch (remux(partPath, copy)) {
    case Copy::Done:
        // The cut-off file is removed only after the copy has its final name; if the renaming
        // fails, it is still there for another attempt.
        if (QFile::rename(copy, result.finalPath)) {
            QFile::remove(partPath);
            result.outcome = Outcome::Rescued;
            qCInfo(lcRecording) << "rescued the cut-off recording" << partPath << "as" << result.finalPath;
        } else {
            QFile::remove(copy);
            qCWarning(lcRecording) << "cannot name the rescued recording" << result.finalPath;
        }
        break;
    case Copy::Empty:
        QFile::remove(copy);
        QFile::remove(partPath);
        result.outcome = Outcome::NothingToPlay;
        qCInfo(lcRecording) << "removed a cut-off recording with nothing playable:" << partPath;
        break;
    case Copy::WriteFailed:
        QFile::remove(copy);
        qCWarning(lcRecording) << "cannot rescue the cut-off recording" << partPath << "(kept for the next start)";
        break;
    }
    unlock(lock);
    // A path in the result therefore means that a playable file was made.
    if (result.outcome != Outcome::Rescued)
        result.finalPath.clear();
    return result;
}

QStringList RecordingRescue::rescueAll(const QStringList &folders)
{
    QStringList rescued;
    for (const QString &folder : folders)
        for (const QString &part : leftovers(folder)) {
            // Files that are in use, empty or cannot be copied are passed over, so one of them
            // does not hold up the rest.
            const Result result = rescue(part);
            if (result.outcome == Outcome::Rescued)
                rescued << result.finalPath;
        }
    return rescued;
}
