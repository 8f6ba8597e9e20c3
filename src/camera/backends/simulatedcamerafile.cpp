/*
 * Parses the text that describes simulated cameras into SimulatedCamera values. load reads the
 * file, parse splits it into lines, parseLine into fields, and two further parsers take the frame
 * sizes and the behaviour. Problems are collected in a list handed down from load, so that they
 * can be logged after the whole text has been parsed. The cameras are parsed anew at each load;
 * what lasts between loads is a record of the file version last reported for each path.
 */
#include "camera/backends/simulatedcamerafile.h"

#include "app/logging.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace {

// Problems go to the sink when there is one, else straight to the log.
void warn(QStringList *sink, const QString &message)
{
    if (sink)
        sink->append(message);
    else
        qCWarning(lcCamera).noquote() << message;
}

// The file is read on every poll (several times a second); its problems are worth
// one report per version of the file, not one per read.
void reportOncePerVersion(const QString &filePath, const QByteArray &content, const QStringList &problems)
{
    // The record is shared by the whole process. The lock covers just the lookup and the insert,
    // so no thread waits while another one logs.
    static QMutex mutex;
    static QHash<QString, QByteArray> reportedVersion;
    const QByteArray version = QCryptographicHash::hash(content, QCryptographicHash::Sha1);
    {
        QMutexLocker lock(&mutex);
        // An unknown path yields an empty array, which no 20-byte SHA-1 equals, so the first
        // version is reported. One version is kept per path: changing the file from A to B and
        // back to A logs the problems of A again.
        if (reportedVersion.value(filePath) == version)
            return;
        reportedVersion.insert(filePath, version);
    }
    for (const QString &problem : problems)
        qCWarning(lcCamera).noquote() << problem;
}

// "desk", "desk=still", "desk=moving" or "desk=hand".
bool parseDesk(const QString &text, SimulatedCamera &camera)
{
    static const QHash<QString, SimulatedDesk::Motion> motions = {
        {QStringLiteral("desk"), SimulatedDesk::Motion::Still},
        {QStringLiteral("desk=still"), SimulatedDesk::Motion::Still},
        {QStringLiteral("desk=moving"), SimulatedDesk::Motion::Moving},
        {QStringLiteral("desk=hand"), SimulatedDesk::Motion::Hand},
    };
    const auto it = motions.constFind(text);
    // Only whole strings match: "desk=fast" is not found, leaves the camera untouched and lets
    // parseBehaviour try its remaining forms.
    if (it == motions.constEnd())
        return false;
    camera.behaviour = SimulatedCamera::Behaviour::Desk;
    camera.deskMotion = *it;
    return true;
}

// Returns false for a behaviour it does not know, upon which parseLine drops the whole line and
// not just this field.
bool parseBehaviour(const QString &field, SimulatedCamera &camera)
{
    const QString text = field.trimmed();
    if (text.isEmpty() || text == QLatin1String("ok")) {
        camera.behaviour = SimulatedCamera::Behaviour::Ok;
        return true;
    }
    if (text == QLatin1String("fail-open")) {
        camera.behaviour = SimulatedCamera::Behaviour::FailOpen;
        return true;
    }
    if (text == QLatin1String("mjpeg")) {
        camera.behaviour = SimulatedCamera::Behaviour::Mjpeg;
        return true;
    }
    if (text == QLatin1String("no-formats")) {
        camera.behaviour = SimulatedCamera::Behaviour::NoFormats;
        return true;
    }
    if (parseDesk(text, camera))
        return true;
    if (text == QLatin1String("jpeg-warnings")) {
        camera.behaviour = SimulatedCamera::Behaviour::JpegWarnings;
        return true;
    }
    // Nine digits allow at most 999999999, which fits an int, so toInt below cannot overflow.
    static const QRegularExpression counted(QStringLiteral("^(drop-after|corrupt-every|hang-after)=(\\d{1,9})$"));
    const QRegularExpressionMatch match = counted.match(text);
    if (!match.hasMatch())
        return false;
    const QString name = match.captured(1);
    const int count = match.captured(2).toInt();
    if (name == QLatin1String("drop-after")) {
        camera.behaviour = SimulatedCamera::Behaviour::DropAfter;
        camera.dropAfterFrames = count;
    } else if (name == QLatin1String("hang-after")) {
        camera.behaviour = SimulatedCamera::Behaviour::HangAfter;
        camera.hangAfterFrames = count;
    } else {
        // "Every 0th frame" has no meaning, so corrupt-every=0 is refused. The other two forms
        // accept 0: the failure then starts before the first frame.
        if (count < 1)
            return false;
        camera.behaviour = SimulatedCamera::Behaviour::CorruptEvery;
        camera.corruptEvery = count;
    }
    return true;
}

} // namespace

bool SimulatedCameraFile::isEnabled()
{
    return qEnvironmentVariableIsSet(environmentVariable);
}

QString SimulatedCameraFile::path()
{
    return qEnvironmentVariable(environmentVariable);
}

QList<QSize> SimulatedCameraFile::parseFrameSizes(const QString &field, QStringList *problems)
{
    static const QRegularExpression sizePattern(QStringLiteral("^\\s*(\\d{1,5})\\s*x\\s*(\\d{1,5})\\s*$"));
    QList<QSize> sizes;
    // Empty parts vanish without a report: "640x480,,1280x720" gives two sizes and no problem.
    const QStringList parts = field.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QRegularExpressionMatch match = sizePattern.match(part);
        const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
        // A part that did not match has left 0 in both sides, so one test refuses bad text, zero
        // sides and oversized ones. "8192x8192" passes, "8193x100" does not; the other sizes of
        // the list are still used.
        if (width < 1 || height < 1 || width > maxFrameSide || height > maxFrameSide) {
            warn(problems, QStringLiteral("simulated camera: frame size ignored: \"%1\"").arg(part));
            continue;
        }
        sizes.append(QSize(width, height));
    }
    return sizes;
}

std::optional<SimulatedCamera> SimulatedCameraFile::parseLine(const QString &line, QStringList *problems)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QStringList fields = trimmed.split(QLatin1Char(';'));
    // The sizes field must be there but may be empty, and only the device name needs content.
    // "video0;Cam;1:2" has three fields and is refused; "video0;;;" has four and is accepted.
    if (fields.size() < 4 || fields.size() > 5 || fields.at(0).trimmed().isEmpty()) {
        warn(problems, QStringLiteral("simulated camera: line ignored: \"%1\"").arg(trimmed));
        return std::nullopt;
    }
    SimulatedCamera camera;
    camera.deviceName = fields.at(0).trimmed();
    camera.description = fields.at(1).trimmed();
    camera.usbId = fields.at(2).trimmed();
    // A camera whose sizes were all refused is kept, with an empty list.
    camera.frameSizes = parseFrameSizes(fields.at(3), problems);
    // value(4) gives an empty string when the line has only four fields, and parseBehaviour reads
    // that as "ok".
    if (!parseBehaviour(fields.value(4), camera)) {
        warn(problems, QStringLiteral("simulated camera: unknown behaviour, line ignored: \"%1\"").arg(trimmed));
        return std::nullopt;
    }
    return camera;
}

QList<SimulatedCamera> SimulatedCameraFile::parse(const QString &text, QStringList *problems)
{
    QList<SimulatedCamera> cameras;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &line : lines) {
        // No value means a blank line, a remark or a refused line; parseLine has already reported
        // the last kind, so nothing is said here.
        if (const auto camera = parseLine(line, problems))
            cameras.append(*camera);
    }
    return cameras;
}

QList<SimulatedCamera> SimulatedCameraFile::load(const QString &filePath)
{
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Text beyond the limit is neither parsed nor hashed, so a change there does not count as a
    // new version.
    const QByteArray content = file.read(maxFileBytes);
    QStringList problems;
    const QList<SimulatedCamera> cameras = parse(QString::fromUtf8(content), &problems);
    reportOncePerVersion(filePath, content, problems);
    return cameras;
}

QList<SimulatedCamera> SimulatedCameraFile::loadFromEnvironment()
{
    if (!isEnabled())
        return {};
    return load(path());
}

std::optional<SimulatedCamera> SimulatedCameraFile::findInEnvironment(const QString &deviceName)
{
    const QList<SimulatedCamera> cameras = loadFromEnvironment();
    for (const SimulatedCamera &camera : cameras) {
        // When a node is listed twice, its first line wins.
        if (camera.deviceName == deviceName)
            return camera;
    }
    return std::nullopt;
}
