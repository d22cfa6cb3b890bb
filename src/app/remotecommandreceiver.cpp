#include "remotecommandreceiver.h"

#include "remotecommand.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

static const char bufferProperty[] = "_vx_remote_buffer";
// A client that connects and never completes its command is dropped after this time.
static const int clientTimeoutMs = 10000;
// What a hand-over can hold: a client that keeps announcing more parts gets its files opened
// in batches of this many parts.
static const int maxPendingParts = 64;

RemoteCommandReceiver::RemoteCommandReceiver(QObject *parent)
    : QObject(parent)
    , m_pendingTimer(new QTimer(this))
{
    // A sender that died before its last part: what came is opened all the same.
    m_pendingTimer->setSingleShot(true);
    m_pendingTimer->setInterval(clientTimeoutMs);
    connect(m_pendingTimer, &QTimer::timeout, this, &RemoteCommandReceiver::announcePending);
}

RemoteCommandReceiver::~RemoteCommandReceiver() = default;

QString RemoteCommandReceiver::fullServerName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

bool RemoteCommandReceiver::listen(const QString &serverName)
{
    m_errorString.clear();
    delete m_server;
    m_server = new QLocalServer(this);
    // Other users must not hand files to this user's IDE.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(
        m_server, &QLocalServer::newConnection, this, &RemoteCommandReceiver::handleNewConnection);
    // Listening with access options replaces an existing socket file without complaint, so
    // whether an instance is alive there is asked first.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500)) {
        probe.abort();
        m_errorString = tr("Another instance is listening on %1.").arg(serverName);
        return false;
    }
    // What is left there belongs to an instance that crashed.
    QLocalServer::removeServer(serverName);
    if (m_server->listen(serverName))
        return true;
    m_errorString = tr("Cannot listen on %1: %2").arg(serverName, m_server->errorString());
    return false;
}

void RemoteCommandReceiver::handleNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommand(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(clientTimeoutMs, socket, [socket] { socket->abort(); });
        readCommand(socket);
    }
}

void RemoteCommandReceiver::readCommand(QLocalSocket *socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    QStringList options;
    QStringList arguments;
    int consumed = 0;
    bool malformed = false;
    if (!RemoteCommand::decode(buffer, &options, &arguments, &consumed, &malformed)) {
        if (malformed) {
            socket->setProperty(bufferProperty, QByteArray());
            socket->abort();
        } else {
            socket->setProperty(bufferProperty, buffer);
        }
        return;
    }
    socket->setProperty(bufferProperty, QByteArray());
    socket->putChar(RemoteCommand::acknowledgement);
    socket->flush();
    socket->disconnectFromServer();

    const bool morePartsFollow
        = options.removeAll(QLatin1String(RemoteCommand::morePartsOption)) > 0;
    m_pendingOptions = options;
    m_pendingArguments += arguments;
    ++m_pendingParts;
    if (morePartsFollow && m_pendingParts < maxPendingParts) {
        m_pendingTimer->start();
        return;
    }
    announcePending();
}

void RemoteCommandReceiver::announcePending()
{
    m_pendingTimer->stop();
    if (m_pendingParts == 0)
        return;
    const QStringList options = m_pendingOptions;
    const QStringList arguments = m_pendingArguments;
    m_pendingOptions.clear();
    m_pendingArguments.clear();
    m_pendingParts = 0;
    // The receiver of the signal may open a dialog with an event loop in which the next command
    // arrives: nothing pending is shared with it.
    emit commandReceived(options, arguments);
}
