/*
 * Carries SIGTERM and SIGHUP out of signal context into the event loop through a socket pair held
 * in file-level variables, as a plain handler has no object to work with. The constructor makes
 * the pair, then the notifier, then sets the handlers. A second object finds the pair in use and
 * stays uninstalled.
 */
#include "app/terminationsignals.h"

#include "app/logging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int kHandled[] = {SIGTERM, SIGHUP};
// [0] written by the handler, [1] read by the notifier.
int g_pair[2] = {-1, -1};

extern "C" void writeSignalNumber(int signalNumber)
{
    // The interrupted code may be about to look at errno, which write can overwrite.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket already holds a wake-up; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kHandled)
        ::sigaction(signalNumber, &action, nullptr);
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (g_pair[0] >= 0) {
        qCWarning(lcApp) << "termination signals are already handled";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pair) != 0) {
        qCWarning(lcApp) << "cannot watch for termination signals:" << strerror(errno);
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    setHandler(writeSignalNumber);
}

TerminationSignals::~TerminationSignals()
{
    // An object that installed nothing must leave the working one's pair and handlers alone.
    if (!m_notifier)
        return;
    // Handlers go first: a signal arriving after the close would write to a closed or reused
    // descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void TerminationSignals::readPending()
{
    unsigned char byte = 0;
    // The sockets are non-blocking, so the loop ends once they are drained.
    while (::read(g_pair[1], &byte, 1) == 1) {
        qCInfo(lcApp) << "received signal" << int(byte) << "; ending the session";
        emit received(int(byte));
    }
}
