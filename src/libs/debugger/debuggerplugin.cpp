#include "debuggerplugin.h"

#include "debuggerruncontrol.h"

namespace Debugger {

DebuggerRunControl *DebuggerPlugin::createDebugger(const DebuggerStartParameters &startParameters,
    Buildora::RunConfiguration *runConfiguration, QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    return new DebuggerRunControl(runConfiguration, startParameters);
}

} // namespace Debugger
