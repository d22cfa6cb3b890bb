/*
 * Passes the parent to the base class; subclasses supply the pure virtual methods.
 */
#include "qmakerunconfigurationfactory.h"

namespace Makora {

QmakeRunConfigurationFactory::QmakeRunConfigurationFactory(QObject *parent)
    : Buildora::IRunConfigurationFactory(parent)
{
}

QmakeRunConfigurationFactory::~QmakeRunConfigurationFactory() = default;

} // namespace Makora
