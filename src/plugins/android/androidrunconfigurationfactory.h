#pragma once

#include <makora/qmakerunconfigurationfactory.h>

namespace Android {
namespace Internal {

// One run configuration per application or library sub-project of an Android target.
class AndroidRunConfigurationFactory : public Makora::QmakeRunConfigurationFactory
{
    Q_OBJECT

public:
    explicit AndroidRunConfigurationFactory(QObject *parent = nullptr);

    QList<Core::Id> offeredIds(Buildora::Target *parent) const override;
    QString offeredIdDisplayName(Core::Id id) const override;
    bool canCreate(Buildora::Target *parent, Core::Id id) const override;
    Buildora::RunConfiguration *create(Buildora::Target *parent, Core::Id id) override;
    bool canRestore(Buildora::Target *parent, const QVariantMap &map) const override;
    Buildora::RunConfiguration *restore(Buildora::Target *parent, const QVariantMap &map) override;
    bool canClone(Buildora::Target *parent, Buildora::RunConfiguration *source) const override;
    Buildora::RunConfiguration *clone(
        Buildora::Target *parent, Buildora::RunConfiguration *source) override;

    bool acceptsTarget(Buildora::Target *target) const override;
    // The target's Android run configurations that run the node's sub-project.
    QList<Buildora::RunConfiguration *> nodeRunConfigurations(
        Buildora::Target *target, const Makora::Qt4ProFileNode *node) const override;
};

} // namespace Internal
} // namespace Android
