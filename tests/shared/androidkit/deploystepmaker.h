#pragma once

#include <android/androiddeployconfigurationfactory.h>
#include <android/androiddeploystep.h>
#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/target.h>
#include <core/id.h>

namespace TestKit {

// Gives the target an Android deploy configuration as the factory makes it, and returns its
// deploy step (the last of its steps).
inline Android::Internal::AndroidDeployStep *addAndroidDeployConfiguration(Buildora::Target *target)
{
    Android::Internal::AndroidDeployConfigurationFactory factory;
    Buildora::DeployConfiguration *dc
        = factory.create(target, Core::Id("Makora.AndroidDeployConfiguration"));
    target->addDeployConfiguration(dc);
    return qobject_cast<Android::Internal::AndroidDeployStep *>(dc->stepList()->steps().last());
}

} // namespace TestKit
