/*
 * Runs ffprobe or ffmpeg as a separate process through run() and turns the output into values that
 * a test can compare. probe() fills an Info from ffprobe's JSON, frameAt() fetches a picture for
 * pixelsNear() to count in, and decodesToTheEnd() judges by exit code and error text. What cannot
 * be read stays empty, zero or null, so tests should compare with expected values.
 */
#pragma once
// Looks at a recorded file with Debian's ffprobe and ffmpeg, as a player would:
// container, streams, duration and frame rate, whether it decodes to its end without
// an error, and one decoded picture.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace MediaProbe {

// Values not found in the file keep their defaults. With several streams of one kind the last
// one's values stay, while audioStreams counts them all.
struct Info
{
    QString container;
    QString videoCodec;
    QSize size;
    double frameRate = 0;
    double duration = 0;
    int videoFrames = 0;
    QString audioCodec;
    int sampleRate = 0;
    int channels = 0;
    int audioStreams = 0;
};

inline bool toolsPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

inline QByteArray run(const QString &program, const QStringList &arguments, QByteArray *errors = nullptr,
                      int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (errors)
        *errors = process.readAllStandardError();
    // A crash gives -1, because exitCode() means something only after a normal exit.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

// Turns ffprobe's fractions into a number: "25/1" gives 25 and "30000/1001" about 29.97. An
// unknown rate, written "0/0", gives 0 instead of a division by zero.
inline double rate(const QString &fraction)
{
    const QStringList parts = fraction.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts.at(1).toDouble() == 0)
        return 0;
    return parts.at(0).toDouble() / parts.at(1).toDouble();
}

inline Info probe(const QString &path)
{
    // With -count_frames the whole stream is read, so nb_read_frames is a true count and not a
    // figure from the header.
    const QByteArray json = run(QStringLiteral("ffprobe"),
                                {"-v", "error", "-count_frames", "-show_format", "-show_streams", "-of", "json", path});
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    Info info;
    info.container = root.value("format").toObject().value("format_name").toString();
    info.duration = root.value("format").toObject().value("duration").toString().toDouble();
    for (const QJsonValue &value : root.value("streams").toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream.value("codec_type").toString() == QLatin1String("video")) {
            info.videoCodec = stream.value("codec_name").toString();
            info.size = QSize(stream.value("width").toInt(), stream.value("height").toInt());
            info.frameRate = rate(stream.value("avg_frame_rate").toString());
            // Falls back to the stream's base rate when no average is known.
            if (info.frameRate == 0)
                info.frameRate = rate(stream.value("r_frame_rate").toString());
            info.videoFrames = stream.value("nb_read_frames").toString().toInt();
        } else if (stream.value("codec_type").toString() == QLatin1String("audio")) {
            ++info.audioStreams;
            info.audioCodec = stream.value("codec_name").toString();
            info.sampleRate = stream.value("sample_rate").toString().toInt();
            info.channels = stream.value("channels").toInt();
        }
    }
    return info;
}

// Decodes every frame; true when ffmpeg reports no error at all.
inline bool decodesToTheEnd(const QString &path, QByteArray *errors = nullptr)
{
    QByteArray stderrText;
    int code = -1;
    run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"}, &stderrText, &code);
    if (errors)
        *errors = stderrText;
    // ffmpeg can meet damaged frames and still exit with 0, so its error text must be empty too.
    // "-v error" keeps the usual banner out of it.
    return code == 0 && stderrText.trimmed().isEmpty();
}

inline QImage frameAt(const QString &path, double seconds)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("frame.png"));
    // Standing before -i, -ss seeks in the input. A time past the end writes no picture, and the
    // result is null.
    run(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-ss", QString::number(seconds), "-i", path,
                                   "-frames:v", "1", out});
    return QImage(out);
}

// Pixels of the picture close to colour (each channel within tolerance).
inline int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Clipped to the picture, so no row is read outside it; an area wholly outside counts 0.
    const QRect inside = area.intersected(rgb.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Adds 1 for a match and 0 otherwise. For pure red and tolerance 40, (215, 40, 40)
            // still counts and (214, 40, 40) does not.
            count += qAbs(qRed(line[x]) - colour.red()) <= tolerance && qAbs(qGreen(line[x]) - colour.green()) <= tolerance
                && qAbs(qBlue(line[x]) - colour.blue()) <= tolerance;
        }
    }
    return count;
}

} // namespace MediaProbe
