#include "runcontrol.h"

#include "runconfiguration.h"

namespace Buildora {

RunControl::RunControl(RunConfiguration *runConfiguration, RunMode mode)
    : m_runConfiguration(runConfiguration)
    , m_runMode(mode)
    , m_displayName(runConfiguration ? runConfiguration->displayName() : QString())
{
    qRegisterMetaType<Utils::OutputFormat>();
}

RunControl::~RunControl() = default;

bool RunControl::promptToStop(bool *optionalPrompt) const
{
    Q_UNUSED(optionalPrompt)
    return true;
}

RunConfiguration *RunControl::runConfiguration() const
{
    return m_runConfiguration.data();
}

QString RunControl::displayName() const
{
    return m_displayName;
}

void RunControl::appendMessage(const QString &message, Utils::OutputFormat format)
{
    emit messageAppended(this, message, format);
}

} // namespace Buildora
