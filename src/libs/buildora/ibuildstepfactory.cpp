/*
 * Provides the common base of build step factories and reads a saved step's id, giving a default
 * Id when the entry is missing or empty.
 */
#include "ibuildstepfactory.h"

namespace Buildora {

IBuildStepFactory::IBuildStepFactory(QObject *parent)
    : QObject(parent)
{
}

IBuildStepFactory::~IBuildStepFactory() = default;

Core::Id IBuildStepFactory::idFromMap(const QVariantMap &map)
{
    const QString name = map.value(QLatin1String("Buildora.BuildStep.Id")).toString();
    return name.isEmpty() ? Core::Id() : Core::Id(name);
}

} // namespace Buildora
