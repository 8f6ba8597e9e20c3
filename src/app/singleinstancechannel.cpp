/*
 * Carries a single request, "raise", from a second start to the running program over a local
 * socket. Both sides derive the same path from the name. The running side calls listen() and then
 * depends on its event loop to emit raiseRequested(), while askToRaise() blocks and needs no loop.
 */
#include "app/singleinstancechannel.h"

#include "app/logging.h"
#include "app/runtimedir.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}

SingleInstanceChannel::SingleInstanceChannel(const QString &name, QObject *parent)
    : QObject(parent)
    , m_path(perUserRuntimePath(name + QStringLiteral(".socket")))
{
}

bool SingleInstanceChannel::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::onNewConnection);
    }
    // A leftover socket file would make listen() fail because the address is in use.
    QLocalServer::removeServer(m_path);
    if (m_server->listen(m_path))
        return true;
    qCWarning(lcApp) << "a second start cannot reach this program:" << m_server->errorString();
    return false;
}

bool SingleInstanceChannel::askToRaise(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaise);
    // Each wait has its own limit, so the default of 3000 can add up to about 6000 ms. No reply is
    // read.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstanceChannel::onNewConnection()
{
    // One signal may cover several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request may arrive in pieces: "rai" stays buffered until its newline comes.
            while (socket->canReadLine()) {
                if (socket->readLine() == kRaise)
                    emit raiseRequested();
            }
            // Anything else is no request of ours; a stranger cannot fill our memory.
            if (socket->bytesAvailable() > 64)
                socket->abort();
        });
    }
}
