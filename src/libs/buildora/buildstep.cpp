#include "buildstep.h"

#include "buildconfiguration.h"
#include "buildsteplist.h"

namespace Buildora {

static const char idKey[] = "Buildora.BuildStep.Id";
static const char displayNameKey[] = "Buildora.BuildStep.DisplayName";

BuildStep::BuildStep(BuildStepList *parent, Core::Id id)
    : QObject(parent)
    , m_id(id)
{
    qRegisterMetaType<Buildora::BuildStep::OutputFormat>();
    qRegisterMetaType<Buildora::BuildStep::OutputNewlineSetting>();
    qRegisterMetaType<Buildora::Task>();
}

BuildStep::BuildStep(BuildStepList *parent, BuildStep *source)
    : BuildStep(parent, source->id())
{
    m_displayName = source->displayName();
}

BuildStep::~BuildStep() = default;

BuildStepList *BuildStep::stepList() const
{
    return qobject_cast<BuildStepList *>(parent());
}

Target *BuildStep::target() const
{
    BuildStepList *list = stepList();
    return list ? list->target() : nullptr;
}

BuildConfiguration *BuildStep::buildConfiguration() const
{
    BuildStepList *list = stepList();
    return list ? qobject_cast<BuildConfiguration *>(list->parent()) : nullptr;
}

bool BuildStep::fromMap(const QVariantMap &map)
{
    m_displayName = map.value(QLatin1String(displayNameKey), m_displayName).toString();
    return true;
}

QVariantMap BuildStep::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(idKey), m_id.toString());
    map.insert(QLatin1String(displayNameKey), m_displayName);
    return map;
}

} // namespace Buildora
