#include "toolchainmanager.h"

#include "toolchain.h"
#include "toolchainfactory.h"

#include <modulix/pluginmanager.h>
#include <utils/qtcassert.h>

#include <memory>

namespace Buildora {

class ToolChainManagerPrivate
{
public:
    QList<ToolChain *> toolChains;
};

ToolChainManager::ToolChainManager()
    : d(new ToolChainManagerPrivate)
{
}

ToolChainManager::~ToolChainManager()
{
    qDeleteAll(d->toolChains);
    delete d;
}

ToolChainManager *ToolChainManager::instance()
{
    static std::unique_ptr<ToolChainManager> s_instance(new ToolChainManager);
    return s_instance.get();
}

QList<ToolChain *> ToolChainManager::toolChains() const
{
    return d->toolChains;
}

ToolChain *ToolChainManager::findToolChain(const QString &id) const
{
    for (ToolChain *tc : d->toolChains) {
        if (tc->id() == id)
            return tc;
    }
    return nullptr;
}

bool ToolChainManager::registerToolChain(ToolChain *toolChain)
{
    QTC_ASSERT(toolChain, return false);
    if (d->toolChains.contains(toolChain))
        return true;
    if (findToolChain(toolChain->id()))
        return false;
    d->toolChains.append(toolChain);
    emit toolChainAdded(toolChain);
    emit toolChainsChanged();
    return true;
}

void ToolChainManager::deregisterToolChain(ToolChain *toolChain)
{
    if (!toolChain || !d->toolChains.removeOne(toolChain))
        return;
    emit toolChainRemoved(toolChain);
    emit toolChainsChanged();
    delete toolChain;
}

void ToolChainManager::notifyAboutUpdate(ToolChain *toolChain)
{
    if (!toolChain || !d->toolChains.contains(toolChain))
        return;
    emit toolChainUpdated(toolChain);
    emit toolChainsChanged();
}

void ToolChainManager::detectToolChains()
{
    for (ToolChainFactory *factory : Modulix::PluginManager::getObjects<ToolChainFactory>()) {
        for (ToolChain *tc : factory->detectToolChains()) {
            if (!registerToolChain(tc))
                delete tc;
        }
    }
}

} // namespace Buildora
