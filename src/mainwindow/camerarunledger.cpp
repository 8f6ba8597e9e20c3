/*
 * Keeps two records: how far the wanted camera's start has come, and which capture run is the
 * latest. A start passes from beginStart to acceptSizes, with scheduleRetry as a detour for a
 * pause. beginRun numbers the run, and takeReaction weighs both records when it ends.
 */
#include "mainwindow/camerarunledger.h"

bool CameraRunLedger::isUnderway(const QString &device) const
{
    return !device.isEmpty() && device == m_wanted && m_stage != Stage::Idle;
}

void CameraRunLedger::choose(const QString &device)
{
    // Choosing the same camera again must not reset a start under way.
    if (device == m_wanted)
        return;
    m_wanted = device;
    m_stage = Stage::Idle;
}

bool CameraRunLedger::beginStart(const QString &device)
{
    // A change of camera resets the stage first, so a start of the previous camera cannot block
    // this one.
    choose(device);
    if (device.isEmpty() || m_stage == Stage::Enumerating || m_stage == Stage::Running)
        return false;
    m_stage = Stage::Enumerating;
    return true;
}

void CameraRunLedger::scheduleRetry(const QString &device)
{
    choose(device);
    m_stage = device.isEmpty() ? Stage::Idle : Stage::Waiting;
}

bool CameraRunLedger::retryDue(const QString &device) const
{
    return m_stage == Stage::Waiting && device == m_wanted;
}

bool CameraRunLedger::acceptSizes(const QString &listedDevice)
{
    if (m_stage != Stage::Enumerating || listedDevice.isEmpty() || listedDevice != m_wanted)
        return false;
    m_stage = Stage::Running;
    return true;
}

void CameraRunLedger::stopped()
{
    m_stage = Stage::Idle;
}

int CameraRunLedger::beginRun(const QString &device)
{
    // The new serial turns a late reaction of the previous run into None.
    ++m_runSerial;
    m_runDevice = device;
    m_reactionPending = true;
    return m_runSerial;
}

CameraRunLedger::Reaction CameraRunLedger::takeReaction(int serial)
{
    if (serial != m_runSerial || !m_reactionPending)
        return Reaction::None;
    // Cleared before the checks below, so a stale reaction is used up too.
    m_reactionPending = false;
    // A run of the wanted camera counts only while no newer start of it is on its way.
    if (m_runDevice != m_wanted || m_stage != Stage::Running)
        return Reaction::Stale;
    m_stage = Stage::Idle;
    return Reaction::Current;
}
