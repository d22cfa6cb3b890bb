#pragma once

#include <buildora/toolchainfactory.h>

namespace Android {
namespace Internal {

// One auto-detected Android tool chain per valid Android Qt version, kept in step with the Qt
// versions, and a default profile for each.
class AndroidToolChainFactory : public Buildora::ToolChainFactory
{
    Q_OBJECT

public:
    AndroidToolChainFactory();

    QString displayName() const override;
    QString id() const override;
    QList<Buildora::ToolChain *> detectToolChains() override;
    bool canRestore(const QVariantMap &data) override;
    Buildora::ToolChain *restore(const QVariantMap &data) override;

public slots:
    void handleQtVersionChanges(
        const QList<int> &added, const QList<int> &removed, const QList<int> &changed);
    // Drops the registered Android tool chains of the versions and returns new ones, not
    // registered, for those that are valid Android versions.
    QList<Buildora::ToolChain *> createToolChainList(const QList<int> &qtVersionIds);
    void createDefaultProfiles();
};

} // namespace Internal
} // namespace Android
