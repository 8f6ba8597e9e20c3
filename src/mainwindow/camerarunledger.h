#pragma once
// Which camera the window wants, how far its start has come, and which capture run
// belongs to which camera. Starting a camera takes several asynchronous steps
// (frame sizes, then the capture), and signals of earlier starts and runs arrive
// late; the ledger tells the window which of them still count. No widgets, so the
// rules are tested with plain calls.
#include <QString>

class CameraRunLedger
{
public:
    enum class Stage {
        Idle,        // nothing under way for the wanted camera
        Waiting,     // a start is due after a pause (a failed open before it)
        Enumerating, // its frame sizes are being listed
        Running,     // its sizes are known and its capture is started or live
    };

    // What the closed reaction of an ended run may do.
    enum class Reaction {
        None,    // already applied or dropped, or not the latest run: nothing
        Stale,   // a run of a camera given up since: only its own tick goes
        Current, // the wanted camera's live run: the full reaction
    };

    QString wanted() const { return m_wanted; }
    Stage stage() const { return m_stage; }
    // The camera is on its way or live: starting it again would only restart it.
    bool isUnderway(const QString &device) const;

    // The teacher or the window chose this camera; starts of any other go stale.
    void choose(const QString &device);
    // Its frame sizes are to be listed now. False, and nothing changes, when the
    // camera is being listed or runs already.
    bool beginStart(const QString &device);
    // A start after a pause: the camera is chosen and waits.
    void scheduleRetry(const QString &device);
    bool retryDue(const QString &device) const;
    // Frame sizes listed for listedDevice: true once, for the start under way.
    bool acceptSizes(const QString &listedDevice);
    // The window stopped the capture or gave the camera up; whatever is still on
    // its way for it goes stale.
    void stopped();

    // A capture run of device begins; its serial identifies its closed reaction.
    int beginRun(const QString &device);
    int runSerial() const { return m_runSerial; }
    QString runDevice() const { return m_runDevice; }
    bool reactionPending() const { return m_reactionPending; }
    // Takes the closed reaction of run serial: what it may do, once.
    Reaction takeReaction(int serial);
    // The window's own stop for a new frame size: the reaction is not applied.
    void dropReaction() { m_reactionPending = false; }

private:
    QString m_wanted;
    Stage m_stage = Stage::Idle;
    int m_runSerial = 0;
    QString m_runDevice;
    bool m_reactionPending = false;
};
