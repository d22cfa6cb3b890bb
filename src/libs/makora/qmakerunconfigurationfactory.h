#pragma once

#include "makora_global.h"

#include <buildora/irunconfigurationfactory.h>

namespace Makora {

class Qt4ProFileNode;

// Run configuration factories for qmake projects: besides the factory operations they say
// which targets they serve and which run configurations run a sub-project.
class MAKORA_EXPORT QmakeRunConfigurationFactory : public Buildora::IRunConfigurationFactory
{
    Q_OBJECT

public:
    explicit QmakeRunConfigurationFactory(QObject *parent = nullptr);
    ~QmakeRunConfigurationFactory() override;

    virtual bool acceptsTarget(Buildora::Target *target) const = 0;
    // The target's run configurations that run the node's sub-project, in the target's order.
    virtual QList<Buildora::RunConfiguration *> nodeRunConfigurations(
        Buildora::Target *target, const Qt4ProFileNode *node) const = 0;
};

} // namespace Makora
