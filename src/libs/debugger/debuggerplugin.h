#pragma once

#include "debugger_global.h"
#include "debuggerstartparameters.h"

namespace Buildora {
class RunConfiguration;
}

namespace Debugger {

class DebuggerRunControl;

class DEBUGGER_EXPORT DebuggerPlugin
{
public:
    // A run control for a debug run with these parameters; the caller owns it.
    static DebuggerRunControl *createDebugger(const DebuggerStartParameters &startParameters,
        Buildora::RunConfiguration *runConfiguration, QString *errorMessage = nullptr);
};

} // namespace Debugger
