#pragma once
// Turns the signals that end a desktop session (SIGTERM from logout and shutdown,
// SIGHUP from a closed terminal) into a Qt signal on the GUI thread, so that the
// program can finish a recording and keep the teacher's photos before it quits.
// The handler only writes the signal's number into a socket pair (the one thing a
// handler may safely do); a socket notifier reads it in the event loop. One object
// per process; destroying it gives the signals back their default action.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
