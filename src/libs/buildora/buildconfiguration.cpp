#include "buildconfiguration.h"

#include "buildsteplist.h"
#include "profileinformation.h"
#include "target.h"
#include "toolchain.h"

namespace Buildora {

BuildConfiguration::BuildConfiguration(Target *target, Core::Id id)
    : m_target(target)
    , m_id(id)
    , m_buildSteps(new BuildStepList(this, target, Core::Id("Buildora.BuildSteps.Build")))
    , m_cleanSteps(new BuildStepList(this, target, Core::Id("Buildora.BuildSteps.Clean")))
{
}

BuildConfiguration::~BuildConfiguration() = default;

Utils::Environment BuildConfiguration::environment() const
{
    Utils::Environment env
        = m_useSystemEnvironment ? Utils::Environment::systemEnvironment() : Utils::Environment();
    if (ToolChain *toolChain
        = ToolChainProfileInformation::toolChain(m_target ? m_target->profile() : nullptr))
        toolChain->addToEnvironment(env);
    return env;
}

void BuildConfiguration::setUseSystemEnvironment(bool use)
{
    if (use == m_useSystemEnvironment)
        return;
    m_useSystemEnvironment = use;
    emit environmentChanged();
}

BuildStepList *BuildConfiguration::stepList(Core::Id id) const
{
    if (id == m_buildSteps->id())
        return m_buildSteps;
    if (id == m_cleanSteps->id())
        return m_cleanSteps;
    return nullptr;
}

} // namespace Buildora
