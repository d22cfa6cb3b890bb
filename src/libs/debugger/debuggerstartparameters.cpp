#include "debuggerstartparameters.h"

namespace Debugger {

DebuggerStartParameters::DebuggerStartParameters() = default;

} // namespace Debugger
