#include "androiddeploystepfactory.h"

#include "androiddeploystep.h"
#include "androidmanager.h"

#include <buildora/buildsteplist.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

static const char STEP_ID[] = "Makora.AndroidDeployStep";

AndroidDeployStepFactory::AndroidDeployStepFactory(QObject *parent)
    : Buildora::IBuildStepFactory(parent)
{
}

QList<Core::Id> AndroidDeployStepFactory::offeredIds(
    Buildora::BuildStepList *parent) const
{
    if (parent->id() != Core::Id("Buildora.BuildSteps.Deploy"))
        return {};
    if (!AndroidManager::isAndroidTarget(parent->target()))
        return {};
    if (parent->contains(Core::Id(STEP_ID)))
        return {};
    return { Core::Id(STEP_ID) };
}

QString AndroidDeployStepFactory::offeredIdDisplayName(Core::Id id) const
{
    if (id == Core::Id(STEP_ID))
        return QCoreApplication::translate(
            "Android::Internal::AndroidDeployStepFactory", "Deploy to Android device/emulator");
    return QString();
}

bool AndroidDeployStepFactory::canCreate(Buildora::BuildStepList *parent, Core::Id id) const
{
    return offeredIds(parent).contains(id);
}

Buildora::BuildStep *AndroidDeployStepFactory::create(Buildora::BuildStepList *parent, Core::Id id)
{
    Q_UNUSED(id)
    return new AndroidDeployStep(parent);
}

bool AndroidDeployStepFactory::canRestore(
    Buildora::BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

Buildora::BuildStep *AndroidDeployStepFactory::restore(
    Buildora::BuildStepList *parent, const QVariantMap &map)
{
    auto *step = new AndroidDeployStep(parent);
    if (!step->fromMap(map)) {
        delete step;
        return nullptr;
    }
    return step;
}

bool AndroidDeployStepFactory::canClone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product) const
{
    return canCreate(parent, product->id());
}

Buildora::BuildStep *AndroidDeployStepFactory::clone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product)
{
    auto *other = qobject_cast<AndroidDeployStep *>(product);
    if (!other)
        return nullptr;
    return new AndroidDeployStep(parent, other);
}

} // namespace Internal
} // namespace Android
