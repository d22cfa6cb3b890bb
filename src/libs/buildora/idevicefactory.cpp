/*
 * Finds the factory for a saved device by asking the pooled factories in turn; if several accept
 * the map, the first in pool order wins.
 */
#include "idevicefactory.h"

#include <modulix/pluginmanager.h>

namespace Buildora {

IDeviceFactory::IDeviceFactory(QObject *parent)
    : QObject(parent)
{
}

IDeviceFactory::~IDeviceFactory() = default;

IDeviceFactory *IDeviceFactory::find(const QVariantMap &map)
{
    for (IDeviceFactory *factory : Modulix::PluginManager::getObjects<IDeviceFactory>()) {
        if (factory->canRestore(map))
            return factory;
    }
    return nullptr;
}

} // namespace Buildora
