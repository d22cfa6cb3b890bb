#pragma once

#include "debugger_global.h"

#include <QObject>

namespace Debugger {

// The side of a debug run that talks to the debugger. It asks for the remote side with
// requestRemoteSetup() and is told the outcome.
class DEBUGGER_EXPORT DebuggerEngine : public QObject
{
    Q_OBJECT

public:
    explicit DebuggerEngine(QObject *parent = nullptr);
    ~DebuggerEngine() override;

    enum RemoteSetupState { RemoteSetupNone, RemoteSetupSucceeded, RemoteSetupFailed };
    RemoteSetupState remoteSetupState() const { return m_remoteSetupState; }

    virtual void notifyEngineRemoteSetupDone(int gdbServerPort, int qmlPort);
    virtual void notifyEngineRemoteSetupFailed(const QString &message);
    // Channels: 9 the application's output, 10 its error output.
    virtual void showMessage(const QString &message, int channel, int timeout = -1);

signals:
    void requestRemoteSetup();
    void remoteSetupDone(int gdbServerPort, int qmlPort);
    void remoteSetupFailed(const QString &message);
    void messageShown(const QString &message, int channel, int timeout);

private:
    RemoteSetupState m_remoteSetupState = RemoteSetupNone;
};

} // namespace Debugger
