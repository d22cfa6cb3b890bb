#include "iplugin.h"

#include "pluginmanager.h"

#include <utils/qtcassert.h>

namespace Modulix {

IPlugin::IPlugin() = default;

IPlugin::~IPlugin()
{
    // Auto-released objects are deleted in the reverse order in which they were added.
    while (!m_autoReleasedObjects.isEmpty()) {
        QObject *obj = m_autoReleasedObjects.takeLast();
        if (PluginManager::allObjects().contains(obj))
            PluginManager::removeObject(obj);
        delete obj;
    }
}

void IPlugin::addObject(QObject *obj)
{
    PluginManager::addObject(obj);
}

void IPlugin::removeObject(QObject *obj)
{
    PluginManager::removeObject(obj);
}

void IPlugin::addAutoReleasedObject(QObject *obj)
{
    QTC_ASSERT(obj, return );
    m_autoReleasedObjects.append(obj);
    PluginManager::addObject(obj);
}

} // namespace Modulix
