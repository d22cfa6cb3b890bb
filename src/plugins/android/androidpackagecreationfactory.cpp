/*
 * Decides whether a build step list may take an Android packaging step, and makes that step.
 * offeredIds() holds the rule: a deploy list, an Android target, and no such step in it yet.
 * canCreate(), canRestore() and canClone() all come down to that rule, while create(), restore()
 * and clone() do not repeat it and rely on the matching query having been asked first.
 */
#include "androidpackagecreationfactory.h"

#include "androidmanager.h"
#include "androidpackagecreationstep.h"

#include <buildora/buildsteplist.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidPackageCreationFactory::AndroidPackageCreationFactory(QObject *parent)
    : IBuildStepFactory(parent)
{
}

QList<Core::Id> AndroidPackageCreationFactory::offeredIds(
    Buildora::BuildStepList *parent) const
{
    if (parent->id() != Core::Id("Buildora.BuildSteps.Deploy"))
        return QList<Core::Id>();
    if (!AndroidManager::isAndroidTarget(parent->target()))
        return QList<Core::Id>();
    // One packaging step per list: once it is there nothing is offered, so cloning it into the
    // same list is refused as well.
    if (parent->contains(AndroidPackageCreationStep::stepId()))
        return QList<Core::Id>();
    return QList<Core::Id>() << AndroidPackageCreationStep::stepId();
}

QString AndroidPackageCreationFactory::offeredIdDisplayName(Core::Id id) const
{
    if (id == AndroidPackageCreationStep::stepId())
        return QCoreApplication::translate(
            "Makora::Internal::AndroidPackageCreationFactory", "Create Android (.apk) Package");
    return QString();
}

bool AndroidPackageCreationFactory::canCreate(Buildora::BuildStepList *parent, Core::Id id) const
{
    return offeredIds(parent).contains(id);
}

Buildora::BuildStep *AndroidPackageCreationFactory::create(
    Buildora::BuildStepList *parent, Core::Id id)
{
    Q_UNUSED(id)
    return new AndroidPackageCreationStep(parent);
}

bool AndroidPackageCreationFactory::canRestore(
    Buildora::BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

Buildora::BuildStep *AndroidPackageCreationFactory::restore(
    Buildora::BuildStepList *parent, const QVariantMap &map)
{
    auto step = new AndroidPackageCreationStep(parent);
    // A step whose settings cannot be read is deleted here, and the caller gets null instead of a
    // half-restored step.
    if (!step->fromMap(map)) {
        delete step;
        return nullptr;
    }
    return step;
}

bool AndroidPackageCreationFactory::canClone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product) const
{
    return canCreate(parent, product->id());
}

Buildora::BuildStep *AndroidPackageCreationFactory::clone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product)
{
    // The cast is unchecked; it relies on canClone() having matched the product's id against
    // stepId().
    return new AndroidPackageCreationStep(
        parent, static_cast<AndroidPackageCreationStep *>(product));
}

} // namespace Internal
} // namespace Android
