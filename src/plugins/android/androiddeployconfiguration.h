#pragma once

#include <buildora/deployconfiguration.h>

namespace Android {
namespace Internal {

// Installs the build into the Android directory, creates the package and deploys it.
class AndroidDeployConfiguration : public Buildora::DeployConfiguration
{
    Q_OBJECT

public:
    AndroidDeployConfiguration(Buildora::Target *target, Core::Id id);
    AndroidDeployConfiguration(Buildora::Target *target, Buildora::DeployConfiguration *source);
};

} // namespace Internal
} // namespace Android
