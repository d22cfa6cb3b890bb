/*
 * Supplies the base part of a deploy configuration factory, which accepts every target unless a
 * subclass overrides acceptsTarget().
 */
#include "deployconfigurationfactory.h"

namespace Buildora {

DeployConfigurationFactory::DeployConfigurationFactory(QObject *parent)
    : QObject(parent)
{
}

DeployConfigurationFactory::~DeployConfigurationFactory() = default;

bool DeployConfigurationFactory::acceptsTarget(Target *target) const
{
    Q_UNUSED(target)
    return true;
}

} // namespace Buildora
