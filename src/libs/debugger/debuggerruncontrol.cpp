#include "debuggerruncontrol.h"

#include "debuggerengine.h"

namespace Debugger {

DebuggerRunControl::DebuggerRunControl(
    Buildora::RunConfiguration *runConfiguration, const DebuggerStartParameters &startParameters)
    : Buildora::RunControl(runConfiguration, Buildora::DebugRunMode)
    , m_startParameters(startParameters)
    , m_engine(new DebuggerEngine(this))
{
}

DebuggerRunControl::~DebuggerRunControl() = default;

void DebuggerRunControl::start()
{
    m_running = true;
    emit started();
    if (m_startParameters.requestRemoteSetup)
        emit m_engine->requestRemoteSetup();
}

Buildora::RunControl::StopResult DebuggerRunControl::stop()
{
    if (m_running) {
        m_running = false;
        emit finished();
    }
    return StoppedSynchronously;
}

bool DebuggerRunControl::isRunning() const
{
    return m_running;
}

QIcon DebuggerRunControl::icon() const
{
    return QIcon();
}

DebuggerEngine *DebuggerRunControl::engine() const
{
    return m_engine;
}

void DebuggerRunControl::showMessage(const QString &message, int channel)
{
    appendMessage(
        message, channel == 10 ? Utils::StdErrFormatSameLine : Utils::StdOutFormatSameLine);
}

} // namespace Debugger
