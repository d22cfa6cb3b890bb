#pragma once

#include "modulix_global.h"

#include <aggregation/aggregate.h>

#include <QObject>
#include <QReadWriteLock>
#include <QSettings>

namespace Modulix {

class PluginManagerPrivate;
class PluginSpec;

// The plugin manager: loads plugins, keeps the object pool through which plugins find each other
// and hands out the user and system settings objects.
class MODULIX_EXPORT PluginManager : public QObject
{
    Q_OBJECT

public:
    static PluginManager *instance();

    PluginManager();
    ~PluginManager() override;

    // The object pool. Objects keep pool order; the pool does not own them.
    static void addObject(QObject *obj);
    static void removeObject(QObject *obj);
    // Every pooled object in pool order, copied while the read lock is held.
    static QList<QObject *> allObjects();
    // The pool's lock: hold it for reading while walking the pool, and release it before calling
    // any object found there.
    static QReadWriteLock *listLock();

    // Every pooled object that implements T, through its aggregate, in pool order.
    template <typename T> static QList<T *> getObjects()
    {
        QReadLocker lock(listLock());
        QList<T *> results;
        for (QObject *obj : poolObjectsUnlocked())
            results += Aggregation::query_all<T>(obj);
        return results;
    }

    // The first pooled object that implements T, or null.
    template <typename T> static T *getObject()
    {
        QReadLocker lock(listLock());
        for (QObject *obj : poolObjectsUnlocked()) {
            if (T *result = Aggregation::query<T>(obj))
                return result;
        }
        return nullptr;
    }

    static QObject *getObjectByName(const QString &name);

    // The user and system settings objects. The manager takes ownership of the system settings;
    // the user settings object belongs to whoever is handed it last (the core's main window
    // deletes it), so the manager never deletes it.
    static void setSettings(QSettings *settings);
    static void setGlobalSettings(QSettings *settings);
    static QSettings *settings();
    static QSettings *globalSettings();
    static void writeSettings();

signals:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);

private:
    static const QList<QObject *> &poolObjectsUnlocked();

    friend class PluginManagerPrivate;
    PluginManagerPrivate *d;
    static PluginManager *m_instance;
};

} // namespace Modulix
