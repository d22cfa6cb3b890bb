/*
 * Declares the interface through which run configurations for a target are offered, created,
 * restored from a map and cloned. Each operation that makes one is paired with a const query
 * taking the same arguments, so a caller can pick a factory before asking it for the object.
 */
#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

// Forward declarations are enough here, since the interface handles both classes only through
// pointers.
class RunConfiguration;
class Target;

// Makes, restores and clones run configurations. Factories live in the object pool.
class BUILDORA_EXPORT IRunConfigurationFactory : public QObject
{
    Q_OBJECT

public:
    explicit IRunConfigurationFactory(QObject *parent = nullptr);
    ~IRunConfigurationFactory() override;

    virtual QList<Core::Id> offeredIds(Target *parent) const = 0;
    virtual QString offeredIdDisplayName(Core::Id id) const = 0;
    virtual bool canCreate(Target *parent, Core::Id id) const = 0;
    virtual RunConfiguration *create(Target *parent, Core::Id id) = 0;
    virtual bool canRestore(Target *parent, const QVariantMap &map) const = 0;
    virtual RunConfiguration *restore(Target *parent, const QVariantMap &map) = 0;
    virtual bool canClone(Target *parent, RunConfiguration *product) const = 0;
    virtual RunConfiguration *clone(Target *parent, RunConfiguration *product) = 0;
};

} // namespace Buildora
