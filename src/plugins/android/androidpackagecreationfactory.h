/*
 * Declares the factory that offers, creates, restores and clones Android packaging steps. Each
 * maker goes with a const query that has to be asked first, since the makers do not test the list
 * or the id again.
 */
#pragma once

#include <buildora/ibuildstepfactory.h>

namespace Android {
namespace Internal {

// Offers the package creation in the deploy steps of Android targets, once per list.
class AndroidPackageCreationFactory : public Buildora::IBuildStepFactory
{
public:
    explicit AndroidPackageCreationFactory(QObject *parent = nullptr);

    QList<Core::Id> offeredIds(Buildora::BuildStepList *parent) const override;
    QString offeredIdDisplayName(Core::Id id) const override;

    bool canCreate(Buildora::BuildStepList *parent, Core::Id id) const override;
    Buildora::BuildStep *create(Buildora::BuildStepList *parent, Core::Id id) override;
    bool canRestore(Buildora::BuildStepList *parent, const QVariantMap &map) const override;
    // Null when the map cannot be read.
    Buildora::BuildStep *restore(Buildora::BuildStepList *parent, const QVariantMap &map) override;
    bool canClone(Buildora::BuildStepList *parent, Buildora::BuildStep *product) const override;
    // The product has to be an AndroidPackageCreationStep.
    Buildora::BuildStep *clone(
        Buildora::BuildStepList *parent, Buildora::BuildStep *product) override;
};

} // namespace Internal
} // namespace Android
