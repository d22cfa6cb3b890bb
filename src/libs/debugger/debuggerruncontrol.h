#pragma once

#include "debugger_global.h"
#include "debuggerstartparameters.h"

#include <buildora/runcontrol.h>

namespace Debugger {

class DebuggerEngine;

// The run control of a debug run; it owns its engine.
class DEBUGGER_EXPORT DebuggerRunControl : public Buildora::RunControl
{
    Q_OBJECT

public:
    DebuggerRunControl(Buildora::RunConfiguration *runConfiguration,
        const DebuggerStartParameters &startParameters);
    ~DebuggerRunControl() override;

    void start() override;
    StopResult stop() override;
    bool isRunning() const override;
    QIcon icon() const override;

    const DebuggerStartParameters &startParameters() const { return m_startParameters; }
    // Null once the engine is gone.
    DebuggerEngine *engine() const;
    void showMessage(const QString &message, int channel);

private:
    DebuggerStartParameters m_startParameters;
    DebuggerEngine *m_engine;
    bool m_running = false;
};

} // namespace Debugger
