#pragma once

#include <QString>
#include <QStringList>

// Hands a command line to an instance that is already running. Blocks for at most the timeout.
class RemoteCommandSender
{
public:
    explicit RemoteCommandSender(const QString &serverName)
        : m_serverName(serverName)
    {
    }

    // True when the running instance confirmed the command. False when no instance listens or it
    // did not answer in time; errorString() says which.
    bool send(const QStringList &options, const QStringList &arguments, int timeoutMs = 5000);
    QString errorString() const { return m_errorString; }

private:
    QString m_serverName;
    QString m_errorString;
};
