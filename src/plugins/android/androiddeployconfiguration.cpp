/*
 * Provides two ways to construct the deploy configuration: a new one under an id, with a
 * translated display name, or one based on an existing configuration.
 */
#include "androiddeployconfiguration.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidDeployConfiguration::AndroidDeployConfiguration(Buildora::Target *target, Core::Id id)
    : Buildora::DeployConfiguration(target, id)
{
    setDisplayName(QCoreApplication::translate(
        "Android::Internal::AndroidDeployConfiguration", "Deploy to Android device"));
}

AndroidDeployConfiguration::AndroidDeployConfiguration(
    Buildora::Target *target, Buildora::DeployConfiguration *source)
    : Buildora::DeployConfiguration(target, source)
{
}

} // namespace Internal
} // namespace Android
