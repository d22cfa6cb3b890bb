/*
 * Turns termination signals and file-open events into Qt signals. The signal handler only writes a
 * byte to a socket pair; a notifier on the other end then runs handleTerminationSignal() from the
 * event loop, where emitting is allowed. The pair is static because the handler has no object to
 * reach it through.
 */
#include "application.h"

#include <QFileOpenEvent>
#include <QSocketNotifier>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// Written by the signal handler, read by the notifier in the GUI thread.
static int s_signalFds[2] = { -1, -1 };

extern "C" void vxTerminationSignalHandler(int signalNumber)
{
    // write() may change errno, and the interrupted code may be about to check it.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    if (::write(s_signalFds[0], &byte, 1) < 0) {
        // Nothing that is safe in a signal handler can do more.
    }
    errno = savedErrno;
}
#endif

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

Application::~Application()
{
#ifdef Q_OS_UNIX
    if (m_signalNotifier) {
        // Default handling returns before the descriptors close; otherwise a late signal would
        // write to a closed or reused one.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        delete m_signalNotifier;
        ::close(s_signalFds[0]);
        ::close(s_signalFds[1]);
        s_signalFds[0] = s_signalFds[1] = -1;
    }
#endif
}

bool Application::watchTerminationSignals()
{
#ifdef Q_OS_UNIX
    if (m_signalNotifier)
        return true;
    // The handler's end is made non-blocking, so a full buffer makes write() fail instead of
    // hanging the interrupted thread.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalFds) != 0)
        return false;
    ::fcntl(s_signalFds[0], F_SETFL, ::fcntl(s_signalFds[0], F_GETFL) | O_NONBLOCK);
    m_signalNotifier = new QSocketNotifier(s_signalFds[1], QSocketNotifier::Read, this);
    connect(
        m_signalNotifier, &QSocketNotifier::activated, this, &Application::handleTerminationSignal);
    struct sigaction action = {};
    action.sa_handler = vxTerminationSignalHandler;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGHUP, &action, nullptr) == 0
        && ::sigaction(SIGINT, &action, nullptr) == 0;
#else
    return false;
#endif
}

void Application::handleTerminationSignal()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    if (::read(s_signalFds[1], &byte, 1) != 1)
        return;
    // A second request while the first is handled (a close that hangs) ends the process.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    emit terminationRequested();
#endif
}

bool Application::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        // An event without a local file name goes on to QApplication.
        if (!file.isEmpty()) {
            emit fileOpenRequest(file);
            return true;
        }
    }
    return QApplication::event(event);
}
