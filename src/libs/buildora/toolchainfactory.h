#pragma once

#include "buildora_global.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

namespace Buildora {

class ToolChain;

// Detects, makes and restores the tool chains of one kind. Factories live in the object pool.
class BUILDORA_EXPORT ToolChainFactory : public QObject
{
    Q_OBJECT

public:
    explicit ToolChainFactory(QObject *parent = nullptr);

    virtual QString displayName() const = 0;
    virtual QString id() const = 0;

    // The tool chains found on this machine; the caller registers and owns them.
    virtual QList<ToolChain *> detectToolChains();
    virtual bool canCreate();
    virtual ToolChain *create();
    virtual bool canRestore(const QVariantMap &data);
    virtual ToolChain *restore(const QVariantMap &data);
};

} // namespace Buildora
