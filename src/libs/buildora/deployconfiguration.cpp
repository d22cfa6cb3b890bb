#include "deployconfiguration.h"

#include "buildstep.h"
#include "buildsteplist.h"
#include "ibuildstepfactory.h"

#include <modulix/pluginmanager.h>

namespace Buildora {

static const char deployStepsId[] = "Buildora.BuildSteps.Deploy";

DeployConfiguration::DeployConfiguration(Target *target, Core::Id id)
    : m_target(target)
    , m_id(id)
    , m_stepList(new BuildStepList(this, target, Core::Id(deployStepsId)))
{
}

DeployConfiguration::DeployConfiguration(Target *target, DeployConfiguration *source)
    : DeployConfiguration(target, source->id())
{
    m_displayName = source->displayName();
    const QList<IBuildStepFactory *> factories
        = Modulix::PluginManager::getObjects<IBuildStepFactory>();
    for (BuildStep *step : source->stepList()->steps()) {
        BuildStep *copy = nullptr;
        for (IBuildStepFactory *factory : factories) {
            if (!factory->canClone(m_stepList, step))
                continue;
            copy = factory->clone(m_stepList, step);
            break;
        }
        if (!copy) {
            // The copy has no way to fail: say what it lacks rather than lose a step unseen.
            qWarning("Copying the deploy configuration \"%s\": no step factory copies the step "
                     "\"%s\", which is left out.",
                qPrintable(m_displayName), qPrintable(step->id().toString()));
            continue;
        }
        m_stepList->appendStep(copy);
    }
}

DeployConfiguration::~DeployConfiguration() = default;

static const char idKey[] = "Buildora.DeployConfiguration.Id";
static const char displayNameKey[] = "Buildora.DeployConfiguration.DisplayName";
static const char stepsKey[] = "Buildora.DeployConfiguration.Steps";

QVariantMap DeployConfiguration::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(idKey), m_id.toString());
    map.insert(QLatin1String(displayNameKey), m_displayName);
    QVariantList steps;
    for (BuildStep *step : m_stepList->steps())
        steps.append(step->toMap());
    map.insert(QLatin1String(stepsKey), steps);
    return map;
}

bool DeployConfiguration::fromMap(const QVariantMap &map)
{
    m_displayName = map.value(QLatin1String(displayNameKey), m_displayName).toString();
    const QList<IBuildStepFactory *> factories
        = Modulix::PluginManager::getObjects<IBuildStepFactory>();
    for (const QVariant &entry : map.value(QLatin1String(stepsKey)).toList()) {
        const QVariantMap stepMap = entry.toMap();
        BuildStep *step = nullptr;
        for (IBuildStepFactory *factory : factories) {
            if (factory->canRestore(m_stepList, stepMap)) {
                step = factory->restore(m_stepList, stepMap);
                break;
            }
        }
        if (!step)
            return false;
        m_stepList->appendStep(step);
    }
    return true;
}

Core::Id DeployConfiguration::idFromMap(const QVariantMap &map)
{
    const QString name = map.value(QLatin1String(idKey)).toString();
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

} // namespace Buildora
