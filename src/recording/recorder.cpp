#include "recording/recorder.h"

#include "app/logging.h"
#include "recording/audiosource.h"
#include "recording/microphonesource.h"
#include "recording/recordingencoder.h"
#include "recording/recordingfile.h"
#include "recording/recordingrescue.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {
const char kNoMicrophone[] = QT_TRANSLATE_NOOP("Recorder", "未检测到麦克风，录制的视频没有声音");
const char kNoFolder[] = QT_TRANSLATE_NOOP("Recorder", "无法创建视频目录%1");
const char kDiskLowAtStart[] = QT_TRANSLATE_NOOP("Recorder", "磁盘空间不足，无法开始录制");
const char kStillSaving[] = QT_TRANSLATE_NOOP("Recorder", "正在保存上一段录制，请稍候");
const char kSaved[] = QT_TRANSLATE_NOOP("Recorder", "录制已保存：%1");
const char kDiskFull[] = QT_TRANSLATE_NOOP("Recorder", "磁盘空间不足，录制已停止，已保存：%1");
const char kCameraLost[] = QT_TRANSLATE_NOOP("Recorder", "摄像头已断开，录制已停止，已保存：%1");
const char kFailedKept[] = QT_TRANSLATE_NOOP("Recorder", "录制出错，已保存录好的部分：%1");
const char kDiskFullLeft[] = QT_TRANSLATE_NOOP("Recorder", "磁盘空间不足，录像未能保存，下次启动时将恢复录好的部分");
const char kFailedLeft[] = QT_TRANSLATE_NOOP("Recorder", "录制出错，录像未能保存，下次启动时将恢复录好的部分");
const char kFailed[] = QT_TRANSLATE_NOOP("Recorder", "录制失败：%1");

QString text(const char *source)
{
    return Recorder::tr(source);
}

int encoderThreads()
{
    // One thread encodes a 1920x1080 frame in about a third of its 40 ms; two leave
    // room on a loaded machine while the program stays under two cores.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 2);
}
} // namespace

Recorder::Recorder(QObject *parent)
    : QObject(parent)
    , m_audioFactory([](QObject *owner) { return new MicrophoneSource(owner); })
    , m_folders(defaultFolders())
{
    m_encoder = new RecordingEncoder(this);
    connect(m_encoder, &RecordingEncoder::finished, this, &Recorder::onEncoderFinished);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Recorder::tick);
}

Recorder::~Recorder()
{
    stopAndWait(StopReason::Quit, 15000);
    if (m_rescue) {
        m_rescue->wait();
        delete m_rescue;
    }
}

void Recorder::rescueLeftovers()
{
    if (m_rescue)
        return;
    const QStringList folders = m_folders;
    m_rescue = QThread::create([this, folders] {
        const QStringList rescued = RecordingRescue::rescueAll(folders);
        QMetaObject::invokeMethod(this, [this, rescued] { onLeftoversRescued(rescued); }, Qt::QueuedConnection);
    });
    m_rescue->start(QThread::LowPriority);
}

void Recorder::onLeftoversRescued(const QStringList &paths)
{
    for (const QString &path : paths)
        emit notice(text(kSaved).arg(QDir::toNativeSeparators(path)), QFileInfo(path).absolutePath());
    emit leftoversRescued(paths);
}

QStringList Recorder::defaultFolders()
{
    return RecordingFile::candidateFolders(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                                           QCoreApplication::applicationDirPath());
}

void Recorder::toggle(const QSize &screenSize)
{
    if (m_state == State::Recording)
        stop(StopReason::User);
    else
        start(screenSize);
}

bool Recorder::start(const QSize &screenSize)
{
    if (m_state == State::Finishing) {
        emit notice(text(kStillSaving), QString());
        return false;
    }
    if (m_state == State::Recording)
        return true;
    m_frameSize = FramePacer::frameSize(screenSize);
    if (m_frameSize.isEmpty() || !m_renderer)
        return false;
    QString attempted;
    const QString folder = RecordingFile::chooseFolder(m_folders, &attempted);
    if (folder.isEmpty()) {
        emit notice(text(kNoFolder).arg(attempted), QString());
        return false;
    }
    const DiskSpaceGuard guard(folder, m_freeSpace);
    if (!guard.enoughToStart()) {
        emit notice(text(kDiskLowAtStart), QString());
        return false;
    }
    m_path = RecordingFile::freePath(folder, QDateTime::currentDateTime());

    startSound();
    WebmWriter::Settings settings;
    settings.size = m_frameSize;
    settings.framesPerSecond = FramePacer::kFramesPerSecond;
    settings.audio = m_audio != nullptr;
    settings.sampleRate = AudioSource::kSampleRate;
    settings.encoderThreads = encoderThreads();
    m_encoder->start(m_path, settings, guard);
    if (m_audio)
        connect(m_audio, &AudioSource::samples, m_encoder, &RecordingEncoder::addSamples);

    m_pacer = FramePacer(FramePacer::kFramesPerSecond);
    m_pageChanged = true;
    m_havePicture = false;
    m_lastSecond = -1;
    m_state = State::Recording;
    m_clock.start();
    qCDebug(lcRecording) << "recording" << m_frameSize << "to" << m_path << (m_audio ? "with sound" : "without sound");
    emit recordingChanged(true);
    tick();
    if (!m_audio && !m_toldNoMicrophone) {
        m_toldNoMicrophone = true;
        emit notice(text(kNoMicrophone), QString());
    }
    return true;
}

void Recorder::startSound()
{
    m_audio = m_audioFactory ? m_audioFactory(this) : nullptr;
    if (m_audio && !m_audio->start()) {
        delete m_audio;
        m_audio = nullptr;
    }
}

void Recorder::stopSound()
{
    if (!m_audio)
        return;
    m_audio->stop();
    m_audio->disconnect(m_encoder);
    delete m_audio;
    m_audio = nullptr;
}

int Recorder::elapsedSeconds() const
{
    return m_state == State::Recording ? int(m_clock.elapsed() / 1000) : 0;
}

void Recorder::tick()
{
    if (m_state != State::Recording)
        return;
    const int due = m_pacer.takeDue(m_clock.elapsed());
    const qint64 first = m_pacer.nextFrame() - due;
    for (int i = 0; i < due; ++i) {
        const qint64 index = first + i;
        if (i == 0 && (m_pageChanged || !m_havePicture)) {
            m_pageChanged = false;
            const QImage page = m_renderer(m_frameSize);
            if (!page.isNull() && m_encoder->addPicture(page, index)) {
                m_havePicture = true;
                continue;
            }
            // Not taken (the encoder is behind): the frame shows the last picture
            // again, which costs no memory, and the page is rendered at the next one.
            m_pageChanged = true;
            m_encoder->repeatPicture(index);
        } else {
            m_encoder->repeatPicture(index);
        }
    }
    const int second = int(m_clock.elapsed() / 1000);
    if (second != m_lastSecond) {
        m_lastSecond = second;
        emit elapsedChanged(second);
    }
    scheduleNextTick();
}

void Recorder::scheduleNextTick()
{
    const qint64 wait = m_pacer.dueAtMs(m_pacer.nextFrame()) - m_clock.elapsed();
    m_timer->start(int(std::max<qint64>(0, wait)));
}

void Recorder::endRecording(StopReason reason)
{
    // The frames due up to this moment show the last picture: the file lasts as long
    // as the teacher recorded, even when the GUI thread was busy just before.
    const int due = m_pacer.takeDue(m_clock.elapsed());
    for (qint64 index = m_pacer.nextFrame() - due; index < m_pacer.nextFrame(); ++index)
        m_encoder->repeatPicture(index);
    m_timer->stop();
    stopSound();
    m_stopReason = reason;
    m_state = State::Finishing;
    m_encoder->finish();
    emit recordingChanged(false);
}

void Recorder::stop(StopReason reason)
{
    if (m_state != State::Recording)
        return;
    qCDebug(lcRecording) << "stopping after" << m_clock.elapsed() << "ms, reason" << int(reason);
    endRecording(reason);
}

void Recorder::stopAndWait(StopReason reason, int limitMs)
{
    stop(reason);
    if (m_state != State::Finishing)
        return;
    if (!m_encoder->waitForFinished(limitMs))
        qCWarning(lcRecording) << "the recording was not complete in time";
    m_state = State::Idle;
}

void Recorder::onEncoderFinished(bool ok, const QString &path, const QString &error, bool diskFull)
{
    const bool wasRecording = m_state == State::Recording;
    if (wasRecording) {
        // The encoder stopped by itself (full disk or a write error).
        m_timer->stop();
        stopSound();
    }
    m_state = State::Idle;
    if (wasRecording)
        emit recordingChanged(false);
    // The notices name the whole path: the teacher learns where the file went.
    const QString shown = QDir::toNativeSeparators(path);
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    const bool leftForNextStart = path.endsWith(QLatin1String(".part"));
    if (leftForNextStart)
        emit notice(text(diskFull ? kDiskFullLeft : kFailedLeft), QString());
    else if (path.isEmpty())
        emit notice(text(kFailed).arg(error), QString());
    else if (diskFull)
        emit notice(text(kDiskFull).arg(shown), folder);
    else if (!ok)
        emit notice(text(kFailedKept).arg(shown), folder);
    else if (m_stopReason == StopReason::CameraLost)
        emit notice(text(kCameraLost).arg(shown), folder);
    else
        emit notice(text(kSaved).arg(shown), folder);
    emit finished(ok && !path.isEmpty() && !leftForNextStart, path);
}
