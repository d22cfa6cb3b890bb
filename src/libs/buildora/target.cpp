#include "target.h"

#include "buildconfiguration.h"

#include <utils/qtcassert.h>

namespace Buildora {

Target::Target(Project *project, Profile *profile)
    : m_project(project)
    , m_profile(profile)
{
}

Target::~Target()
{
    qDeleteAll(m_buildConfigurations);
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
