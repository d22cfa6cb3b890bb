#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

class BuildStep;
class BuildStepList;

// Makes, restores and clones the build steps of some ids for step lists. Factories live in the
// object pool.
class BUILDORA_EXPORT IBuildStepFactory : public QObject
{
    Q_OBJECT

public:
    explicit IBuildStepFactory(QObject *parent = nullptr);
    ~IBuildStepFactory() override;

    // The step ids this factory can add to the list now.
    virtual QList<Core::Id> offeredIds(BuildStepList *parent) const = 0;
    virtual QString offeredIdDisplayName(Core::Id id) const = 0;

    virtual bool canCreate(BuildStepList *parent, Core::Id id) const = 0;
    virtual BuildStep *create(BuildStepList *parent, Core::Id id) = 0;
    virtual bool canRestore(BuildStepList *parent, const QVariantMap &map) const = 0;
    virtual BuildStep *restore(BuildStepList *parent, const QVariantMap &map) = 0;
    virtual bool canClone(BuildStepList *parent, BuildStep *product) const = 0;
    virtual BuildStep *clone(BuildStepList *parent, BuildStep *product) = 0;

    // The id a saved step was stored with.
    static Core::Id idFromMap(const QVariantMap &map);
};

} // namespace Buildora
