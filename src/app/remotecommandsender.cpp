#include "remotecommandsender.h"

#include "remotecommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

static QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("RemoteCommandSender", text, nullptr, n);
}

// What a string takes in a frame: its length and its UTF-16 code units.
static qint64 encodedSize(const QString &s)
{
    return 4 + 2 * qint64(s.size());
}

QList<QStringList> RemoteCommandSender::split(
    const QStringList &options, const QStringList &arguments)
{
    // Frame size, magic number, the two list counts and the mark of a part that is not the last.
    qint64 fixed = 4 + 4 + 4 + 4 + encodedSize(QLatin1String(RemoteCommand::morePartsOption));
    for (const QString &o : options)
        fixed += encodedSize(o);
    const qint64 limit = RemoteCommand::maxFrameSize + 4;

    QList<QStringList> parts;
    QStringList current;
    qint64 size = fixed;
    for (const QString &a : arguments) {
        const qint64 s = encodedSize(a);
        if (fixed + s > limit)
            return {};
        if (size + s > limit) {
            parts.append(current);
            current.clear();
            size = fixed;
        }
        current.append(a);
        size += s;
    }
    if (!current.isEmpty() || parts.isEmpty())
        parts.append(current);
    return parts;
}

bool RemoteCommandSender::send(
    const QStringList &options, const QStringList &arguments, int timeoutMs)
{
    m_errorString.clear();
    m_instanceFound = false;
    const QList<QStringList> parts = split(options, arguments);
    if (parts.isEmpty()) {
        // Only a name of megabytes gets here; the instance that runs would refuse it.
        m_errorString = tr("A file name is too long to be handed to the running instance.");
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        m_instanceFound = probe.waitForConnected(timeoutMs);
        probe.abort();
        return false;
    }
    int delivered = 0;
    const QStringList notLast
        = options + QStringList(QLatin1String(RemoteCommand::morePartsOption));
    for (int i = 0; i < parts.size(); ++i) {
        const QStringList &part = parts.at(i);
        if (!sendOne(i + 1 < parts.size() ? notLast : options, part, timeoutMs)) {
            if (delivered > 0)
                m_errorString = tr("Only %n of the files could be handed to the running instance: "
                                   "%1",
                    delivered)
                                    .arg(m_errorString);
            return false;
        }
        delivered += part.size();
    }
    return true;
}

bool RemoteCommandSender::sendOne(
    const QStringList &options, const QStringList &arguments, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    const auto left = [&timer, timeoutMs] { return qMax(0, timeoutMs - int(timer.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(left())) {
        m_errorString = tr("No running instance: %1").arg(socket.errorString());
        return false;
    }
    m_instanceFound = true;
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
