#pragma once

#include <buildora/deployconfigurationfactory.h>

namespace Android {
namespace Internal {

class AndroidDeployConfigurationFactory : public Buildora::DeployConfigurationFactory
{
    Q_OBJECT

public:
    explicit AndroidDeployConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> offeredIds(Buildora::Target *parent) const override;
    QString offeredIdDisplayName(Core::Id id) const override;
    bool canCreate(Buildora::Target *parent, Core::Id id) const override;
    Buildora::DeployConfiguration *create(Buildora::Target *parent, Core::Id id) override;
    bool canRestore(Buildora::Target *parent, const QVariantMap &map) const override;
    Buildora::DeployConfiguration *restore(
        Buildora::Target *parent, const QVariantMap &map) override;
    bool canClone(Buildora::Target *parent, Buildora::DeployConfiguration *product) const override;
    Buildora::DeployConfiguration *clone(
        Buildora::Target *parent, Buildora::DeployConfiguration *product) override;
    bool acceptsTarget(Buildora::Target *target) const override;
};

} // namespace Internal
} // namespace Android
