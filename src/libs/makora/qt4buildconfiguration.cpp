#include "qt4buildconfiguration.h"

namespace Makora {

Qt4BuildConfiguration::Qt4BuildConfiguration(Buildora::Target *target)
    : BuildConfiguration(target, Core::Id("Makora.Qt4BuildConfiguration"))
{
}

Qt4BuildConfiguration::~Qt4BuildConfiguration() = default;

} // namespace Makora
