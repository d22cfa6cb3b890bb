#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

class DeployConfiguration;
class Target;

// Makes, restores and clones deploy configurations. Factories live in the object pool.
class BUILDORA_EXPORT DeployConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    explicit DeployConfigurationFactory(QObject *parent = nullptr);
    ~DeployConfigurationFactory() override;

    virtual QList<Core::Id> offeredIds(Target *parent) const = 0;
    virtual QString offeredIdDisplayName(Core::Id id) const = 0;
    virtual bool canCreate(Target *parent, Core::Id id) const = 0;
    virtual DeployConfiguration *create(Target *parent, Core::Id id) = 0;
    virtual bool canRestore(Target *parent, const QVariantMap &map) const = 0;
    virtual DeployConfiguration *restore(Target *parent, const QVariantMap &map) = 0;
    virtual bool canClone(Target *parent, DeployConfiguration *product) const = 0;
    virtual DeployConfiguration *clone(Target *parent, DeployConfiguration *product) = 0;
    // Whether the factory's configurations fit the target at all.
    virtual bool acceptsTarget(Target *target) const;
};

} // namespace Buildora
