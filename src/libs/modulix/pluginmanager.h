#pragma once

#include "modulix_global.h"

#include <aggregation/aggregate.h>

#include <QObject>
#include <QReadWriteLock>
#include <QSettings>
#include <QStringList>

namespace Modulix {

class PluginManagerPrivate;
class PluginSpec;

// The plugin manager: loads plugins, keeps the object pool through which plugins find each other
// and hands out the user and system settings objects.
//
// Life cycle driven by loadPlugins(): every plugin's library is loaded, then initializePlugin()
// runs in dependency order, allPluginsInitialized() in the reverse order, and initializeLater()
// once the event loop runs. shutdown() (also run by the destructor) calls prepareShutdown() in
// reverse order and then deletes the plugin objects in reverse order.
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

    // Plugins. setPluginPaths() reads every "*.pluginspec" file in the given directories and
    // resolves the dependencies; loadPlugins() then runs the life cycle.
    static void setPluginPaths(const QStringList &paths);
    static QStringList pluginPaths();
    // Every plugin found, sorted by name.
    static QList<PluginSpec *> plugins();
    // The plugins in load order: each after the plugins it depends on.
    static QList<PluginSpec *> loadQueue();
    static PluginSpec *pluginByName(const QString &name);
    static void loadPlugins();
    // Runs prepareShutdown() and deletes the plugins; safe to call more than once.
    static void shutdown();
    // True when some plugin failed to read, resolve, load or initialize.
    static bool hasError();
    // One line per failed plugin: "Name (file): reason".
    static QString errorSummary();

    // The argument list every plugin's initializePlugin() receives.
    static void setArguments(const QStringList &arguments);
    static QStringList arguments();
    // Hands a command of another instance (options, file arguments) to every running plugin, in
    // load order.
    static void handleRemoteCommand(const QStringList &options, const QStringList &arguments);

    // The verification text a plugin library must export to be accepted.
    static QByteArray verificationData();

    // The user and system settings objects. The manager takes ownership of the system settings;
    // the user settings object belongs to whoever is handed it last (the core's main window
    // deletes it), so the manager never deletes it.
    static void setSettings(QSettings *settings);
    static void setGlobalSettings(QSettings *settings);
    static QSettings *settings();
    static QSettings *globalSettings();
    // Writes the manager's own settings (which plugins the user switched off) to the user
    // settings and flushes them.
    static void writeSettings();

signals:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void pluginsChanged();
    // Emitted after the last initializeLater() call.
    void initializationDone();

private:
    static const QList<QObject *> &poolObjectsUnlocked();

    friend class PluginManagerPrivate;
    PluginManagerPrivate *d;
    static PluginManager *m_instance;
};

} // namespace Modulix
