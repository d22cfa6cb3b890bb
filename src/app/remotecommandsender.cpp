#include "remotecommandsender.h"

#include "remotecommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

static QString tr(const char *text)
{
    return QCoreApplication::translate("RemoteCommandSender", text);
}

bool RemoteCommandSender::send(
    const QStringList &options, const QStringList &arguments, int timeoutMs)
{
    m_errorString.clear();
    QElapsedTimer timer;
    timer.start();
    const auto left = [&timer, timeoutMs] { return qMax(0, timeoutMs - int(timer.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(left())) {
        m_errorString = tr("No running instance: %1").arg(socket.errorString());
        return false;
    }
    socket.write(RemoteCommand::encode(options, arguments));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left())) {
            m_errorString = tr("Cannot send the command: %1").arg(socket.errorString());
            return false;
        }
    }
    // The acknowledgement tells a hung or dying instance from one that took the files.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(left())) {
            m_errorString = tr("The running instance did not answer: %1").arg(socket.errorString());
            return false;
        }
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    if (answer != RemoteCommand::acknowledgement) {
        m_errorString = tr("The running instance refused the command.");
        return false;
    }
    return true;
}
