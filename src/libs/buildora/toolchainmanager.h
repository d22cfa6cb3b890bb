#pragma once

#include "buildora_global.h"

#include <QList>
#include <QObject>

namespace Buildora {

class ToolChain;
class ToolChainManagerPrivate;

// The registered tool chains; it owns them. One manager per process, made on first use; used
// from the GUI thread only.
class BUILDORA_EXPORT ToolChainManager : public QObject
{
    Q_OBJECT

public:
    static ToolChainManager *instance();
    ~ToolChainManager() override;

    QList<ToolChain *> toolChains() const;
    ToolChain *findToolChain(const QString &id) const;

    // Takes ownership. Refuses (false, the tool chain stays the caller's) null and a tool chain
    // whose id is registered already.
    bool registerToolChain(ToolChain *toolChain);
    // Removes and deletes a registered tool chain.
    void deregisterToolChain(ToolChain *toolChain);
    void notifyAboutUpdate(ToolChain *toolChain);

    // Asks every pooled tool chain factory for its tool chains and registers them.
    void detectToolChains();

signals:
    void toolChainAdded(Buildora::ToolChain *toolChain);
    // Emitted before the tool chain is deleted.
    void toolChainRemoved(Buildora::ToolChain *toolChain);
    void toolChainUpdated(Buildora::ToolChain *toolChain);
    void toolChainsChanged();

private:
    ToolChainManager();

    ToolChainManagerPrivate *d;
};

} // namespace Buildora
