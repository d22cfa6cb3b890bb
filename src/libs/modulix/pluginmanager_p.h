/*
 * Holds the state behind the manager's static functions: the object pool with its lock, the
 * plugins with their load order, the settings pointers and the flags for loading and shutdown.
 */
#pragma once

#include "pluginmanager.h"

#include <QList>
#include <QPointer>
#include <QReadWriteLock>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace Modulix {

class PluginManagerPrivate
{
public:
    explicit PluginManagerPrivate(PluginManager *q)
        : q(q)
    {
    }
    ~PluginManagerPrivate();

    void readPluginPaths();
    void resolveDependencies();
    QList<PluginSpec *> computeLoadQueue();
    bool enqueue(PluginSpec *spec, QList<PluginSpec *> &queue, QList<PluginSpec *> &circle);
    bool dependenciesReady(PluginSpec *spec, int neededState);
    void loadPlugins();
    void nextDelayedInitialize();
    void shutdown();
    void readSettings();
    void writeSettings();

    PluginManager *q;
    QList<QObject *> allObjects; // guarded by lock
    mutable QReadWriteLock lock;
    // Becomes null by itself once the object's owner deletes it, so it can be tested before use.
    QPointer<QSettings> settings;
    // Owned by the manager, so a plain pointer is enough here.
    QSettings *globalSettings = nullptr;

    QStringList pluginPaths;
    QList<PluginSpec *> pluginSpecs;
    QList<PluginSpec *> loadQueue;
    QStringList arguments;
    QStringList disabledPlugins;
    QList<PluginSpec *> delayedInitializeQueue;
    QTimer *delayedInitializeTimer = nullptr;
    bool loaded = false;
    bool shutDown = false;
};

} // namespace Modulix
