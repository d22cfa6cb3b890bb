#pragma once

#include <QString>
#include <QStringList>

// Hands a command line to an instance that is already running. Blocks for at most the timeout
// per part.
class RemoteCommandSender
{
public:
    explicit RemoteCommandSender(const QString &serverName)
        : m_serverName(serverName)
    {
    }

    // True when the running instance confirmed the command. False when no instance listens or it
    // did not take the command; errorString() says which, and instanceFound() tells the two
    // apart. Arguments too many for one frame go in several commands, each with the options.
    bool send(const QStringList &options, const QStringList &arguments, int timeoutMs = 5000);
    QString errorString() const { return m_errorString; }
    // Whether an instance answered on the server name, whether or not it took the command.
    bool instanceFound() const { return m_instanceFound; }

    // The arguments split so that each part, sent with the options, fits into one frame. Empty
    // when a single argument does not fit.
    static QList<QStringList> split(const QStringList &options, const QStringList &arguments);

private:
    bool sendOne(const QStringList &options, const QStringList &arguments, int timeoutMs);

    QString m_serverName;
    QString m_errorString;
    bool m_instanceFound = false;
};
