#pragma once
// The local socket beside the single-instance guard. The running program listens on
// it; a second start, turned away by the guard, asks through it for the running
// window to be brought forward before it ends. The socket lives in the user's
// runtime folder, so it is private to the user like the guard.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceChannel(const QString &name = QStringLiteral("NuvikZovoz"), QObject *parent = nullptr);

    // For the program that holds the guard: a socket left by a killed predecessor is
    // removed first, since nobody else can be listening while we hold the guard.
    bool listen();
    // For a second start: true when the running program got the request.
    bool askToRaise(int timeoutMs = 3000) const;
    QString socketPath() const { return m_path; }

signals:
    void raiseRequested();

private:
    void onNewConnection();

    QString m_path;
    QLocalServer *m_server = nullptr;
};
