#include "debuggerengine.h"

namespace Debugger {

DebuggerEngine::DebuggerEngine(QObject *parent)
    : QObject(parent)
{
}

DebuggerEngine::~DebuggerEngine() = default;

void DebuggerEngine::notifyEngineRemoteSetupDone(int gdbServerPort, int qmlPort)
{
    m_remoteSetupState = RemoteSetupSucceeded;
    emit remoteSetupDone(gdbServerPort, qmlPort);
}

void DebuggerEngine::notifyEngineRemoteSetupFailed(const QString &message)
{
    m_remoteSetupState = RemoteSetupFailed;
    emit remoteSetupFailed(message);
}

void DebuggerEngine::showMessage(const QString &message, int channel, int timeout)
{
    emit messageShown(message, channel, timeout);
}

} // namespace Debugger
