#pragma once
// Every capture thread of the program, so that whatever ends the program (the
// window closing, or the display going away, which ends it through exit()) stops
// them before the application object and the globals go. A thread whose camera
// read does not return within the limit is left behind: its worker is abandoned
// and, should the read return while the program ends, parks for good instead of
// touching anything.
#include <QList>

class GetCameraFrameWorker;
class QThread;

class CaptureThreads
{
public:
    // How long the end of the program waits for all capture threads together.
    static constexpr int exitWaitMs = 3000;

    // Registers the thread and arms the exit stop.
    static void add(QThread *thread, GetCameraFrameWorker *worker);
    static void remove(QThread *thread);
    // Registers the exit stop again, so that it runs before the destruction of
    // every global made until now (those are destroyed in the reverse order of
    // their making, exit handlers included). Cheap; called as runs begin.
    static void armExitStop();
    // Stops every registered thread not given up yet, all within limitMs; those
    // still running then are abandoned. True when none was left behind.
    static bool stopAll(int limitMs);

    // The program is ending: a hung read must not return into a program that is
    // being taken apart.
    static bool processEnding();
    [[noreturn]] static void parkForever();

private:
    static void stopAtExit();
};
