/*
 * Defines the constructor and destructor of the otherwise abstract run configuration factory.
 */
#include "irunconfigurationfactory.h"

namespace Buildora {

IRunConfigurationFactory::IRunConfigurationFactory(QObject *parent)
    : QObject(parent)
{
}

IRunConfigurationFactory::~IRunConfigurationFactory() = default;

} // namespace Buildora
