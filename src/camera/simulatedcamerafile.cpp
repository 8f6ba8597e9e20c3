/*
 * Turns a text file named by an environment variable into simulated cameras. Each line holds four
 * or five fields split by semicolons: device name, description, USB id, frame sizes and an
 * optional behaviour. A lookup runs from the environment through load and parse down to one call
 * of parseLine per line. Nothing is cached here, so each lookup reads the file again. A malformed
 * line is logged and dropped without stopping the rest.
 */
#include "camera/simulatedcamerafile.h"

#include "app/logging.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Leaves the camera untouched and returns false for an unknown word, on which parseLine drops the
// whole line.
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
    if (text == QLatin1String("no-formats")) {
        camera.behaviour = SimulatedCamera::Behaviour::NoFormats;
        return true;
    }
    // Nine digits at most keep the count within int: 999999999 is below 2147483647, so toInt
    // cannot overflow.
    static const QRegularExpression dropAfter(QStringLiteral("^drop-after=(\\d{1,9})$"));
    const QRegularExpressionMatch match = dropAfter.match(text);
    if (match.hasMatch()) {
        camera.behaviour = SimulatedCamera::Behaviour::DropAfter;
        camera.dropAfterFrames = match.captured(1).toInt();
        return true;
    }
    return false;
}

} // namespace

// A variable that is set but empty still counts as enabled; load then returns no cameras for the
// empty path.
bool SimulatedCameraFile::isEnabled()
{
    return qEnvironmentVariableIsSet(environmentVariable);
}

QString SimulatedCameraFile::path()
{
    return qEnvironmentVariable(environmentVariable);
}

QList<QSize> SimulatedCameraFile::parseFrameSizes(const QString &field)
{
    static const QRegularExpression sizePattern(QStringLiteral("^\\s*(\\d{1,5})\\s*x\\s*(\\d{1,5})\\s*$"));
    QList<QSize> sizes;
    const QStringList parts = field.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QRegularExpressionMatch match = sizePattern.match(part);
        // A part that does not match becomes 0 by 0 and so fails the same range check as a real
        // zero: "0x600" and "abc" are both logged and skipped, while the other sizes in the field
        // are kept.
        const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (width < 1 || height < 1 || width > maxFrameSide || height > maxFrameSide) {
            qCWarning(lcCamera) << "simulated camera: frame size ignored:" << part;
            continue;
        }
        sizes.append(QSize(width, height));
    }
    return sizes;
}

std::optional<SimulatedCamera> SimulatedCameraFile::parseLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QStringList fields = trimmed.split(QLatin1Char(';'));
    // The count is checked before the fields are used, because at(3) below needs a fourth field to
    // exist.
    if (fields.size() < 4 || fields.size() > 5 || fields.at(0).trimmed().isEmpty()) {
        qCWarning(lcCamera) << "simulated camera: line ignored:" << trimmed;
        return std::nullopt;
    }
    SimulatedCamera camera;
    camera.deviceName = fields.at(0).trimmed();
    camera.description = fields.at(1).trimmed();
    camera.usbId = fields.at(2).trimmed();
    camera.frameSizes = parseFrameSizes(fields.at(3));
    // value(4) yields an empty string when the fifth field is absent, which parseBehaviour reads
    // as "ok".
    if (!parseBehaviour(fields.value(4), camera)) {
        qCWarning(lcCamera) << "simulated camera: unknown behaviour, line ignored:" << trimmed;
        return std::nullopt;
    }
    return camera;
}

QList<SimulatedCamera> SimulatedCameraFile::parse(const QString &text)
{
    QList<SimulatedCamera> cameras;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &line : lines) {
        if (const auto camera = parseLine(line))
            cameras.append(*camera);
    }
    return cameras;
}

QList<SimulatedCamera> SimulatedCameraFile::load(const QString &filePath)
{
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // At most maxFileBytes are read, which bounds the memory used; text beyond that is not parsed.
    return parse(QString::fromUtf8(file.read(maxFileBytes)));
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
    // When two lines carry the same device name, the earlier one wins.
    for (const SimulatedCamera &camera : cameras) {
        if (camera.deviceName == deviceName)
            return camera;
    }
    return std::nullopt;
}
