#include "toolchainfactory.h"

namespace Buildora {

ToolChainFactory::ToolChainFactory(QObject *parent)
    : QObject(parent)
{
}

QList<ToolChain *> ToolChainFactory::detectToolChains()
{
    return QList<ToolChain *>();
}

bool ToolChainFactory::canCreate()
{
    return false;
}

ToolChain *ToolChainFactory::create()
{
    return nullptr;
}

bool ToolChainFactory::canRestore(const QVariantMap &data)
{
    Q_UNUSED(data)
    return false;
}

ToolChain *ToolChainFactory::restore(const QVariantMap &data)
{
    Q_UNUSED(data)
    return nullptr;
}

} // namespace Buildora
