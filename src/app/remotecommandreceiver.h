#pragma once

#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QLocalServer;
class QLocalSocket;
class QTimer;
QT_END_NAMESPACE

// Listens for the command lines of later instances and announces each one; the parts of one too
// large for a single frame are announced together.
class RemoteCommandReceiver : public QObject
{
    Q_OBJECT

public:
    explicit RemoteCommandReceiver(QObject *parent = nullptr);
    ~RemoteCommandReceiver() override;

    // Starts listening. A socket left behind by a crashed instance is removed; one that a live
    // instance answers on is not taken over.
    bool listen(const QString &serverName);
    QString errorString() const { return m_errorString; }
    QString fullServerName() const;

signals:
    void commandReceived(const QStringList &options, const QStringList &arguments);

private:
    void handleNewConnection();
    void readCommand(QLocalSocket *socket);
    void announcePending();

    QLocalServer *m_server = nullptr;
    QString m_errorString;
    // The parts of a hand-over received so far, until its last part comes.
    QStringList m_pendingOptions;
    QStringList m_pendingArguments;
    int m_pendingParts = 0;
    QTimer *m_pendingTimer = nullptr;
};
