/*
 * Gives qmake projects a build configuration with a fixed id and finds the qmake step among its
 * build steps.
 */
#include "qt4buildconfiguration.h"

#include "qmakestep.h"

#include <buildora/buildsteplist.h>

namespace Makora {

Qt4BuildConfiguration::Qt4BuildConfiguration(Buildora::Target *target)
    : BuildConfiguration(target, Core::Id("Makora.Qt4BuildConfiguration"))
{
}

Qt4BuildConfiguration::~Qt4BuildConfiguration() = default;

QMakeStep *Qt4BuildConfiguration::qmakeStep() const
{
    // With several qmake steps the first in list order wins.
    for (Buildora::BuildStep *step : buildSteps()->steps()) {
        if (auto qmake = qobject_cast<QMakeStep *>(step))
            return qmake;
    }
    return nullptr;
}

} // namespace Makora
