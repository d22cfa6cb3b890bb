#include "target.h"

#include "buildconfiguration.h"
#include "deployconfiguration.h"
#include "runconfiguration.h"

#include <utils/qtcassert.h>

namespace Buildora {

Target::Target(Project *project, Profile *profile)
    : m_project(project)
    , m_profile(profile)
{
}

Target::~Target()
{
    qDeleteAll(m_runConfigurations);
    qDeleteAll(m_deployConfigurations);
    qDeleteAll(m_buildConfigurations);
}

void Target::addDeployConfiguration(DeployConfiguration *configuration)
{
    QTC_ASSERT(configuration && !m_deployConfigurations.contains(configuration), return);
    configuration->setParent(this);
    m_deployConfigurations.append(configuration);
    if (!m_activeDeployConfiguration)
        m_activeDeployConfiguration = configuration;
}

void Target::addRunConfiguration(RunConfiguration *configuration)
{
    QTC_ASSERT(configuration && !m_runConfigurations.contains(configuration), return);
    configuration->setParent(this);
    m_runConfigurations.append(configuration);
    if (!m_activeRunConfiguration)
        m_activeRunConfiguration = configuration;
}

void Target::addBuildConfiguration(BuildConfiguration *configuration)
{
    QTC_ASSERT(configuration && !m_buildConfigurations.contains(configuration), return);
    configuration->setParent(this);
    m_buildConfigurations.append(configuration);
    if (!m_activeBuildConfiguration)
        m_activeBuildConfiguration = configuration;
}

void Target::setActiveBuildConfiguration(BuildConfiguration *configuration)
{
    QTC_ASSERT(!configuration || m_buildConfigurations.contains(configuration), return);
    m_activeBuildConfiguration = configuration;
}

} // namespace Buildora
