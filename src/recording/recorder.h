#pragma once
// Runs a recording of the live page: picks the file, checks the disk, starts the
// encoder and the sound source, and on the GUI thread hands the encoder one picture
// of the page per frame of its steady clock (rendering the page only when it was
// repainted since the last picture, else repeating it). Stopping completes the file
// on the encoder's thread; the outcome comes back as a notice for the teacher.
// Widget-free: the window supplies the page renderer and shows the notices.
#include "recording/diskspaceguard.h"
#include "recording/framepacer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class AudioSource;
class QThread;
class QTimer;
class RecordingEncoder;

class Recorder : public QObject
{
    Q_OBJECT
public:
    enum class StopReason { User, Quit, LeftView, CameraLost };
    enum class State { Idle, Recording, Finishing };
    // Renders the page as the teacher sees it into a picture of the given size.
    using PageRenderer = std::function<QImage(const QSize &size)>;
    using AudioFactory = std::function<AudioSource *(QObject *parent)>;

    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    void setPageRenderer(PageRenderer renderer) { m_renderer = std::move(renderer); }
    void setAudioFactory(AudioFactory factory) { m_audioFactory = std::move(factory); }
    // Folders to try in order (default: the videos folder, then the program's).
    void setFolders(const QStringList &folders) { m_folders = folders; }
    void setFreeSpace(DiskSpaceGuard::FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }

    // Starts recording a page of screenSize; false (with a notice) when it cannot.
    bool start(const QSize &screenSize);
    // Ends the recording; the file is completed on the encoder's thread.
    void stop(StopReason reason);
    // Ends the recording and waits until the file is complete (quitting).
    void stopAndWait(StopReason reason, int limitMs);
    void toggle(const QSize &screenSize);

    State state() const { return m_state; }
    bool isRecording() const { return m_state == State::Recording; }
    int elapsedSeconds() const;
    QSize frameSize() const { return m_frameSize; }
    QString currentPath() const { return m_path; }
    bool hasSound() const { return m_audio != nullptr; }
    // The page was repainted: the next frame renders it again.
    void markPageChanged() { m_pageChanged = true; }

    static QStringList defaultFolders();
    // Rescues recordings a former run left cut off in the folders, off the GUI
    // thread; each rescued file is told as a saved recording.
    void rescueLeftovers();

signals:
    void recordingChanged(bool recording);
    void elapsedChanged(int seconds);
    // A message for the teacher; folder, when not empty, is offered for opening.
    void notice(const QString &text, const QString &folder);
    void finished(bool ok, const QString &path);
    void leftoversRescued(const QStringList &paths);

private:
    void tick();
    void scheduleNextTick();
    void startSound();
    void stopSound();
    void onEncoderFinished(bool ok, const QString &path, const QString &error, bool diskFull);
    void endRecording(StopReason reason);
    void onLeftoversRescued(const QStringList &paths);

    PageRenderer m_renderer;
    AudioFactory m_audioFactory;
    QStringList m_folders;
    DiskSpaceGuard::FreeSpace m_freeSpace;
    RecordingEncoder *m_encoder = nullptr;
    AudioSource *m_audio = nullptr;
    QTimer *m_timer = nullptr;
    QThread *m_rescue = nullptr;
    QElapsedTimer m_clock;
    FramePacer m_pacer;
    State m_state = State::Idle;
    StopReason m_stopReason = StopReason::User;
    QSize m_frameSize;
    QString m_path;
    int m_lastSecond = -1;
    bool m_pageChanged = true;
    bool m_havePicture = false;
    bool m_toldNoMicrophone = false;
};
