#include "pluginmanager.h"
#include "pluginmanager_p.h"

#include <utils/qtcassert.h>

#include <QDebug>
#include <QWriteLocker>

namespace Modulix {

PluginManager *PluginManager::m_instance = nullptr;

PluginManager *PluginManager::instance()
{
    return m_instance;
}

PluginManager::PluginManager()
    : d(new PluginManagerPrivate(this))
{
    m_instance = this;
}

PluginManager::~PluginManager()
{
    delete d->globalSettings;
    delete d;
    m_instance = nullptr;
}

void PluginManager::addObject(QObject *obj)
{
    QTC_ASSERT(m_instance, return);
    QTC_ASSERT(obj, return);
    {
        QWriteLocker lock(&m_instance->d->lock);
        if (m_instance->d->allObjects.contains(obj)) {
            qWarning() << "PluginManager::addObject(): trying to add duplicate object";
            return;
        }
        m_instance->d->allObjects.append(obj);
    }
    emit m_instance->objectAdded(obj);
}

void PluginManager::removeObject(QObject *obj)
{
    QTC_ASSERT(m_instance, return);
    QTC_ASSERT(obj, return);
    {
        QReadLocker lock(&m_instance->d->lock);
        if (!m_instance->d->allObjects.contains(obj)) {
            qWarning() << "PluginManager::removeObject(): object not in list:" << obj
                       << obj->objectName();
            return;
        }
    }
    emit m_instance->aboutToRemoveObject(obj);
    QWriteLocker lock(&m_instance->d->lock);
    m_instance->d->allObjects.removeAll(obj);
}

QList<QObject *> PluginManager::allObjects()
{
    if (!m_instance)
        return {};
    QReadLocker lock(&m_instance->d->lock);
    return m_instance->d->allObjects;
}

QReadWriteLock *PluginManager::listLock()
{
    QTC_ASSERT(m_instance, return nullptr);
    return &m_instance->d->lock;
}

const QList<QObject *> &PluginManager::poolObjectsUnlocked()
{
    static const QList<QObject *> empty;
    return m_instance ? m_instance->d->allObjects : empty;
}

QObject *PluginManager::getObjectByName(const QString &name)
{
    QReadLocker lock(listLock());
    for (QObject *obj : poolObjectsUnlocked()) {
        if (obj->objectName() == name)
            return obj;
    }
    return nullptr;
}

void PluginManager::setSettings(QSettings *settings)
{
    QTC_ASSERT(m_instance, return);
    m_instance->d->settings = settings;
}

void PluginManager::setGlobalSettings(QSettings *settings)
{
    QTC_ASSERT(m_instance, return);
    if (m_instance->d->globalSettings != settings)
        delete m_instance->d->globalSettings;
    m_instance->d->globalSettings = settings;
}

QSettings *PluginManager::settings()
{
    return m_instance ? m_instance->d->settings.data() : nullptr;
}

QSettings *PluginManager::globalSettings()
{
    return m_instance ? m_instance->d->globalSettings : nullptr;
}

void PluginManager::writeSettings()
{
    if (QSettings *s = settings())
        s->sync();
}

} // namespace Modulix
