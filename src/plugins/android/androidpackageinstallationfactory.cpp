/*
 * Offers the step that installs into the Android directory, and builds it fresh, from saved
 * settings or as a copy of another. The conditions all sit in offeredIds: canCreate asks it, and
 * canRestore and canClone go through canCreate. create, restore and clone test none of them again,
 * so the matching can method has to be asked first.
 */
#include "androidpackageinstallationfactory.h"

#include "androidmanager.h"
#include "androidpackageinstallationstep.h"

#include <buildora/buildsteplist.h>

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidPackageInstallationFactory::AndroidPackageInstallationFactory(QObject *parent)
    : IBuildStepFactory(parent)
{
}

QList<Core::Id> AndroidPackageInstallationFactory::offeredIds(
    Buildora::BuildStepList *parent) const
{
    if (parent->id() != Core::Id("Buildora.BuildSteps.Deploy"))
        return QList<Core::Id>();
    if (!AndroidManager::isAndroidTarget(parent->target()))
        return QList<Core::Id>();
    // One such step per list: once it is there the offer is empty, so creating, restoring or
    // cloning a second one into the same list is refused too.
    if (parent->contains(AndroidPackageInstallationStep::stepId()))
        return QList<Core::Id>();
    return QList<Core::Id>() << AndroidPackageInstallationStep::stepId();
}

QString AndroidPackageInstallationFactory::offeredIdDisplayName(Core::Id id) const
{
    if (id == AndroidPackageInstallationStep::stepId())
        return QCoreApplication::translate(
            "Makora::Internal::AndroidPackageInstallationFactory", "Deploy to device");
    return QString();
}

bool AndroidPackageInstallationFactory::canCreate(
    Buildora::BuildStepList *parent, Core::Id id) const
{
    return offeredIds(parent).contains(id);
}

Buildora::BuildStep *AndroidPackageInstallationFactory::create(
    Buildora::BuildStepList *parent, Core::Id id)
{
    Q_UNUSED(id)
    return new AndroidPackageInstallationStep(parent);
}

bool AndroidPackageInstallationFactory::canRestore(
    Buildora::BuildStepList *parent, const QVariantMap &map) const
{
    return canCreate(parent, idFromMap(map));
}

Buildora::BuildStep *AndroidPackageInstallationFactory::restore(
    Buildora::BuildStepList *parent, const QVariantMap &map)
{
    auto step = new AndroidPackageInstallationStep(parent);
    // A step whose settings cannot be read is deleted here, so the caller gets either a loaded
    // step or null.
    if (!step->fromMap(map)) {
        delete step;
        return nullptr;
    }
    return step;
}

bool AndroidPackageInstallationFactory::canClone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product) const
{
    return canCreate(parent, product->id());
}

Buildora::BuildStep *AndroidPackageInstallationFactory::clone(
    Buildora::BuildStepList *parent, Buildora::BuildStep *product)
{
    // The cast is unchecked. It relies on canClone, which accepts a product only when its id
    // equals stepId().
    return new AndroidPackageInstallationStep(
        parent, static_cast<AndroidPackageInstallationStep *>(product));
}

} // namespace Internal
} // namespace Android
