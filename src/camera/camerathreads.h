#pragma once
// Every camera thread of the program (capture, frame-size listing, device
// watcher), so that whatever ends the program (the window closing, or the display
// going away, which ends it through exit()) stops them before the application
// object and the globals go. A thread that does not end within the limit is left
// behind: should it come back from the camera after the program has stopped
// waiting for it, it parks for good instead of touching anything.
#include <QList>

#include <functional>

class GetCameraFrameWorker;
class QThread;

class CameraThreads
{
public:
    // How long the end of the program waits for all camera threads together.
    static constexpr int exitWaitMs = 3000;

    // Registers the thread and arms the exit stop; stop asks its worker to end
    // (from any thread), abandon gives it up (may be empty).
    static void add(QThread *thread, std::function<void()> stop, std::function<void()> abandon = {});
    static void add(QThread *thread, GetCameraFrameWorker *worker);
    static void remove(QThread *thread);
    // Registers the exit stop again, so that it runs before the destruction of
    // every global made until now (those are destroyed in the reverse order of
    // their making, exit handlers included). Cheap; called as runs begin.
    static void armExitStop();
    // Stops every registered thread, all within limitMs; those still running then
    // are abandoned. True when none was left behind.
    static bool stopAll(int limitMs);
    // Threads registered and not yet ended and let go.
    static int count();

    // The program is ending: a read that hangs must never return.
    static bool processEnding();
    // The end of the program has stopped waiting: a camera thread still about is
    // left behind and must touch nothing any more.
    static bool leftBehindAtExit();
    // Parks the calling thread when it is left behind at exit.
    static void parkIfLeftBehind();
    [[noreturn]] static void parkForever();

private:
    static void stopAtExit();
};
