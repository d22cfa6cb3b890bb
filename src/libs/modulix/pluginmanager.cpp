/*
 * Keeps a shared pool of objects behind a lock and takes plugins from their description files
 * through loading to shutdown. Static methods forward to the single manager in m_instance.
 * setPluginPaths() reads the specs and works out loadQueue, with dependencies ahead of their
 * dependents; loadPlugins() walks it forwards to load and initialize and backwards to finish, and
 * shutdown() walks it backwards too. Settings must be given before the paths, and paths and
 * arguments before loading, because each step uses what the earlier ones stored. An error stays on
 * its spec and does not stop the other plugins.
 */
#include "pluginmanager.h"
#include "pluginmanager_p.h"

#include "iplugin.h"
#include "pluginexport.h"
#include "pluginspec.h"
#include "pluginspec_p.h"

#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <QWriteLocker>

#include <algorithm>

namespace Modulix {

// Holds the names of the plugins that are switched off.
static const char ignoredPluginsKey[] = "Plugins/Ignored";
// How long a plugin may take to finish an asynchronous shutdown before the plugins are deleted
// anyway; an IDE that never quits is worse than a plugin that is cut short.
static const int asynchronousShutdownTimeoutMs = 30000;

// Looks texts up in the context Modulix::PluginManager; with another context name, existing
// translations would not be found.
static QString tr(const char *text)
{
    return QCoreApplication::translate("Modulix::PluginManager", text);
}

PluginManager *PluginManager::m_instance = nullptr;

PluginManager *PluginManager::instance()
{
    return m_instance;
}

PluginManager::PluginManager()
    : d(new PluginManagerPrivate(this))
{
    // One manager is expected at a time. The check only reports a second one, which then takes
    // over as the instance.
    QTC_CHECK(!m_instance);
    m_instance = this;
}

PluginManager::~PluginManager()
{
    // Does nothing if shutdown() has already run. m_instance is cleared last, so that static calls
    // made while plugins shut down, such as removing objects from the pool, still find the
    // manager.
    d->shutdown();
    delete d;
    if (m_instance == this)
        m_instance = nullptr;
}

PluginManagerPrivate::~PluginManagerPrivate()
{
    qDeleteAll(pluginSpecs);
    delete globalSettings;
    // The pool does not own its objects. Whatever is left is only reported, by class name where an
    // object has no name of its own, and not deleted.
    if (!allObjects.isEmpty()) {
        QStringList names;
        for (QObject *obj : qAsConst(allObjects))
            names << (obj->objectName().isEmpty() ? QLatin1String(obj->metaObject()->className())
                                                  : obj->objectName());
        qWarning() << "PluginManager: objects left in the pool at exit:" << names;
    }
}

// --- object pool ------------------------------------------------------------------------------

void PluginManager::addObject(QObject *obj)
{
    QTC_ASSERT(m_instance, return );
    QTC_ASSERT(obj, return );
    {
        // The inner block releases the lock before objectAdded is emitted, so receivers can call
        // back into the pool.
        QWriteLocker lock(&m_instance->d->lock);
        // An object is in the pool at most once; a second add is refused without a signal.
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
    QTC_ASSERT(m_instance, return );
    QTC_ASSERT(obj, return );
    {
        // Reading is enough for the check, and the lock is released before the signal because
        // receivers may query the pool themselves.
        QReadLocker lock(&m_instance->d->lock);
        if (!m_instance->d->allObjects.contains(obj)) {
            qWarning() << "PluginManager::removeObject(): object not in list:" << obj
                       << obj->objectName();
            return;
        }
    }
    // Receivers still find the object in the pool while they are told about its removal.
    emit m_instance->aboutToRemoveObject(obj);
    QWriteLocker lock(&m_instance->d->lock);
    m_instance->d->allObjects.removeAll(obj);
}

QList<QObject *> PluginManager::allObjects()
{
    if (!m_instance)
        return {};
    // The returned list is a copy taken under the lock, so callers can walk it while the pool
    // changes. It does not keep the objects themselves alive.
    QReadLocker lock(&m_instance->d->lock);
    return m_instance->d->allObjects;
}

QReadWriteLock *PluginManager::listLock()
{
    // Without a manager there is no pool; a process-wide lock keeps the templates' lockers valid.
    static QReadWriteLock noPoolLock;
    QTC_ASSERT(m_instance, return &noPoolLock);
    return &m_instance->d->lock;
}

// Takes no lock itself and returns a reference to the live list, so the caller must hold
// listLock() for as long as it uses the result.
const QList<QObject *> &PluginManager::poolObjectsUnlocked()
{
    static const QList<QObject *> empty;
    return m_instance ? m_instance->d->allObjects : empty;
}

QObject *PluginManager::getObjectByName(const QString &name)
{
    // The lock is held for the whole search. If several objects share the name, the one added
    // first is returned.
    QReadLocker lock(listLock());
    for (QObject *obj : poolObjectsUnlocked()) {
        if (obj->objectName() == name)
            return obj;
    }
    return nullptr;
}

// --- plugins ----------------------------------------------------------------------------------

QByteArray PluginManager::verificationData()
{
    return QByteArray(MODULIX_PLUGIN_VERIFICATION_DATA);
}

void PluginManager::setPluginPaths(const QStringList &paths)
{
    QTC_ASSERT(m_instance, return );
    // Paths are fixed once loading has begun, because reading them again deletes every spec,
    // including those of loaded plugins.
    QTC_ASSERT(!m_instance->d->loaded, return );
    m_instance->d->pluginPaths = paths;
    // The list of switched-off plugins must be read first, as readPluginPaths() uses it to set
    // each spec's enabled flag.
    m_instance->d->readSettings();
    m_instance->d->readPluginPaths();
}

QStringList PluginManager::pluginPaths()
{
    return m_instance ? m_instance->d->pluginPaths : QStringList();
}

QList<PluginSpec *> PluginManager::plugins()
{
    return m_instance ? m_instance->d->pluginSpecs : QList<PluginSpec *>();
}

QList<PluginSpec *> PluginManager::loadQueue()
{
    return m_instance ? m_instance->d->loadQueue : QList<PluginSpec *>();
}

PluginSpec *PluginManager::pluginByName(const QString &name)
{
    // The list is sorted by name with equal names in the order found, so of two good specs with
    // one name the accepted one is returned, not the refused duplicate.
    for (PluginSpec *spec : plugins()) {
        if (spec->name() == name)
            return spec;
    }
    return nullptr;
}

void PluginManager::loadPlugins()
{
    QTC_ASSERT(m_instance, return );
    m_instance->d->loadPlugins();
}

void PluginManager::shutdown()
{
    QTC_ASSERT(m_instance, return );
    m_instance->d->shutdown();
}

bool PluginManager::hasError()
{
    const QList<PluginSpec *> specs = plugins();
    return std::any_of(
        specs.cbegin(), specs.cend(), [](const PluginSpec *spec) { return spec->hasError(); });
}

QString PluginManager::errorSummary()
{
    QStringList lines;
    for (PluginSpec *spec : plugins()) {
        if (!spec->hasError())
            continue;
        // A spec whose file could not be read may have no name, so its file path identifies it
        // instead.
        const QString who
            = spec->name().isEmpty() ? QDir::toNativeSeparators(spec->filePath()) : spec->name();
        // Passing both texts in one arg() call keeps a "%2" inside the name from being taken for a
        // placeholder.
        lines << tr("%1: %2").arg(who, spec->errorString());
    }
    return lines.join(QLatin1Char('\n'));
}

void PluginManager::setArguments(const QStringList &arguments)
{
    QTC_ASSERT(m_instance, return );
    m_instance->d->arguments = arguments;
}

QStringList PluginManager::arguments()
{
    return m_instance ? m_instance->d->arguments : QStringList();
}

void PluginManager::handleRemoteCommand(const QStringList &options, const QStringList &arguments)
{
    // Dependencies get the command before the plugins that need them. Plugins that are not running
    // are skipped.
    for (PluginSpec *spec : loadQueue()) {
        if (spec->state() == PluginSpec::Running && spec->plugin())
            spec->plugin()->handleRemoteCommand(options, arguments);
    }
}

void PluginManagerPrivate::readPluginPaths()
{
    // Starts from nothing, so spec pointers obtained earlier are invalid after this call.
    qDeleteAll(pluginSpecs);
    pluginSpecs.clear();
    loadQueue.clear();

    QStringList specFiles;
    // Files are gathered in the order of the paths and by name within each, which decides who wins
    // when a name occurs twice: the spec from the earlier path is kept.
    for (const QString &path : qAsConst(pluginPaths)) {
        const QDir dir(path);
        const QStringList names
            = dir.entryList(QStringList(QLatin1String("*.pluginspec")), QDir::Files, QDir::Name);
        for (const QString &name : names)
            specFiles << dir.absoluteFilePath(name);
    }

    for (const QString &file : qAsConst(specFiles)) {
        auto spec = new PluginSpec;
        // A spec that fails to read is still added to the list below, so that its error can be
        // shown.
        if (spec->d->read(file)) {
            for (PluginSpec *other : qAsConst(pluginSpecs)) {
                // Only a spec without an error claims its name; a broken one does not block a good
                // one found later.
                if (!other->hasError() && other->name() == spec->name()) {
                    spec->d->reportError(
                        tr("A plugin named \"%1\" was already found in %2")
                            .arg(spec->name(), QDir::toNativeSeparators(other->location())));
                    break;
                }
            }
            // A required plugin is enabled even if the settings list it as switched off.
            if (!spec->hasError())
                spec->d->enabled = spec->isRequired() || !disabledPlugins.contains(spec->name());
        }
        pluginSpecs.append(spec);
    }
    // The stable sort keeps specs with equal names in the order they were found.
    std::stable_sort(pluginSpecs.begin(), pluginSpecs.end(),
        [](const PluginSpec *a, const PluginSpec *b) { return a->name() < b->name(); });
    resolveDependencies();
    loadQueue = computeLoadQueue();
    emit q->pluginsChanged();
}

void PluginManagerPrivate::resolveDependencies()
{
    // Specs with errors, refused duplicates among them, are neither resolved nor offered as a
    // dependency to others.
    QList<PluginSpec *> candidates;
    for (PluginSpec *spec : qAsConst(pluginSpecs)) {
        if (!spec->hasError())
            candidates << spec;
    }
    for (PluginSpec *spec : qAsConst(candidates))
        spec->d->resolveDependencies(candidates);
}

// Every spec ends up in the queue exactly once, including those with errors. The circle list
// starts empty for each spec, since it describes only the path being followed.
QList<PluginSpec *> PluginManagerPrivate::computeLoadQueue()
{
    QList<PluginSpec *> queue;
    for (PluginSpec *spec : qAsConst(pluginSpecs)) {
        QList<PluginSpec *> circle;
        enqueue(spec, queue, circle);
    }
    return queue;
}

// Depth first: a plugin joins the queue after everything it depends on.
bool PluginManagerPrivate::enqueue(
    PluginSpec *spec, QList<PluginSpec *> &queue, QList<PluginSpec *> &circle)
{
    // Already placed, perhaps as a dependency of an earlier plugin.
    if (queue.contains(spec))
        return true;
    // Meeting a spec that is still on the current path means a circle. If A needs B and B needs A,
    // starting at A gives the path A, B and then A again, reported as "A -> B -> A". The chain
    // begins at the first occurrence, so plugins that merely lead into the circle are left out of
    // it.
    if (circle.contains(spec)) {
        QStringList chain;
        for (int i = circle.indexOf(spec); i < circle.size(); ++i)
            chain << circle.at(i)->name();
        chain << spec->name();
        spec->d->reportError(
            tr("Circular dependency detected: %1").arg(chain.join(QLatin1String(" -> "))));
        return false;
    }
    circle.append(spec);
    // A broken spec is queued without following its dependencies. True is returned because the
    // failure is not a circle; dependenciesReady() reports it to the dependents later.
    if (spec->hasError()) {
        queue.append(spec);
        circle.removeLast();
        return true;
    }
    // The loop goes on after a failure, so the remaining dependencies are still queued ahead of
    // this spec.
    for (PluginSpec *dep : spec->dependencySpecs()) {
        if (!enqueue(dep, queue, circle)) {
            // The plugin that closes the circle already carries the full chain as its error, which
            // this more general message must not follow.
            if (!spec->hasError())
                spec->d->reportError(tr("Cannot load plugin because of a circular dependency "
                                        "through %1")
                                         .arg(dep->name()));
        }
    }
    circle.removeLast();
    if (!queue.contains(spec))
        queue.append(spec);
    // False passes the circle on to the caller. In the example above B returns false to A and both
    // end with an error, yet both are queued.
    return !spec->hasError();
}

// Tells whether all dependencies have reached neededState, which relies on the state values
// growing in load order. A failed dependency puts an error on the spec. One that is merely behind
// returns false without an error, so a plugin is skipped quietly when something it needs is
// switched off.
bool PluginManagerPrivate::dependenciesReady(PluginSpec *spec, int neededState)
{
    for (PluginSpec *dep : spec->dependencySpecs()) {
        if (dep->hasError()) {
            spec->d->reportError(
                tr("Cannot load plugin because dependency failed to load: %1(%2)\nReason: %3")
                    .arg(dep->name(), dep->version(), dep->errorString()));
            return false;
        }
        // Switched off by the user, directly or through one of its own dependencies.
        if (dep->state() < neededState)
            return false;
    }
    return true;
}

void PluginManagerPrivate::loadPlugins()
{
    // Loading happens once per manager; a further call is reported and ignored.
    QTC_ASSERT(!loaded, return );
    loaded = true;
    const QByteArray expected = PluginManager::verificationData();

    // Each pass covers the whole queue before the next begins, so all libraries are loaded before
    // the first plugin is initialized. A plugin that fails or is skipped in one pass keeps its
    // lower state and drops out of the later ones.
    for (PluginSpec *spec : qAsConst(loadQueue)) {
        if (spec->hasError() || !spec->isEnabled())
            continue;
        if (!dependenciesReady(spec, PluginSpec::Loaded))
            continue;
        spec->d->loadLibrary(expected);
    }
    for (PluginSpec *spec : qAsConst(loadQueue)) {
        if (spec->hasError() || spec->state() != PluginSpec::Loaded)
            continue;
        if (!dependenciesReady(spec, PluginSpec::Initialized))
            continue;
        spec->d->initializePlugin(arguments);
    }
    // Backwards, so a plugin completes its setup after those that depend on it: with the queue
    // Core, Editor, the Editor goes first. The delayed queue is filled in this order too.
    for (int i = loadQueue.size() - 1; i >= 0; --i) {
        PluginSpec *spec = loadQueue.at(i);
        if (spec->hasError() || spec->state() != PluginSpec::Initialized)
            continue;
        if (spec->d->initializeExtensions())
            delayedInitializeQueue.append(spec);
    }
    emit q->pluginsChanged();

    // initializeLater() runs from the event loop, one plugin per turn, so that the window is up
    // and responsive while the plugins finish their slower work.
    delayedInitializeTimer = new QTimer(q);
    delayedInitializeTimer->setInterval(20);
    QObject::connect(
        delayedInitializeTimer, &QTimer::timeout, q, [this] { nextDelayedInitialize(); });
    delayedInitializeTimer->start();
}

void PluginManagerPrivate::nextDelayedInitialize()
{
    // Plugins that report no work are passed over within the same turn, so they cost no timer
    // interval.
    while (!delayedInitializeQueue.isEmpty()) {
        PluginSpec *spec = delayedInitializeQueue.takeFirst();
        if (spec->d->delayedInitialize())
            return; // the plugin did some work; give the event loop a turn
    }
    delayedInitializeTimer->stop();
    // This code runs inside the timer's own timeout signal, so the timer must not be deleted on
    // the spot.
    delayedInitializeTimer->deleteLater();
    delayedInitializeTimer = nullptr;
    // Reached from the event loop even when no plugin was queued, so the signal never arrives
    // during loadPlugins().
    emit q->initializationDone();
}

void PluginManagerPrivate::shutdown()
{
    // Guards against a second run, as the destructor calls this even after an explicit shutdown.
    if (shutDown)
        return;
    shutDown = true;
    // Plugins still waiting for their delayed step do not get it any more, and initializationDone
    // is not emitted for them.
    if (delayedInitializeTimer) {
        delayedInitializeTimer->stop();
        delete delayedInitializeTimer;
        delayedInitializeTimer = nullptr;
    }
    delayedInitializeQueue.clear();

    QSet<IPlugin *> finished;
    QList<QMetaObject::Connection> connections;
    QEventLoop loop;
    QList<IPlugin *> pending;
    // Dependents are told before the plugins they rely on. Specs without a plugin object were
    // never loaded and have nothing to prepare.
    for (int i = loadQueue.size() - 1; i >= 0; --i) {
        PluginSpec *spec = loadQueue.at(i);
        IPlugin *plugin = spec->plugin();
        if (!plugin)
            continue;
        // Connected before prepareShutdown(), because a plugin may emit the signal from within
        // that call. It is then already in finished and is not added to pending, where it would
        // hold up the exit until the timeout.
        connections << QObject::connect(plugin, &IPlugin::asynchronousShutdownFinished, &loop,
            [&finished, &pending, &loop, plugin] {
                finished.insert(plugin);
                pending.removeAll(plugin);
                if (pending.isEmpty())
                    loop.quit();
            });
        if (spec->d->prepareShutdown() == IPlugin::AsynchronousShutdown
            && !finished.contains(plugin))
            pending.append(plugin);
    }
    // The event loop runs only if someone is still busy. It ends when the last pending plugin
    // reports back or the timeout strikes, so whatever is left in pending afterwards was too slow.
    if (!pending.isEmpty()) {
        QTimer::singleShot(asynchronousShutdownTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        for (IPlugin *plugin : qAsConst(pending))
            qWarning() << "PluginManager: plugin did not finish its shutdown in time:"
                       << (plugin->pluginSpec() ? plugin->pluginSpec()->name() : QString());
    }
    // The connected lambdas refer to local variables of this function, so they are cut off before
    // the plugins are torn down.
    for (const QMetaObject::Connection &c : qAsConst(connections))
        QObject::disconnect(c);

    // Again backwards, so a plugin goes before the ones it depends on.
    for (int i = loadQueue.size() - 1; i >= 0; --i)
        loadQueue.at(i)->d->kill();
}

// --- settings ---------------------------------------------------------------------------------

void PluginManager::setSettings(QSettings *settings)
{
    QTC_ASSERT(m_instance, return );
    m_instance->d->settings = settings;
}

void PluginManager::setGlobalSettings(QSettings *settings)
{
    QTC_ASSERT(m_instance, return );
    // The manager owns the global settings and deletes the previous object, unless the same one is
    // set again. The object given to setSettings() is not deleted here.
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
    if (!m_instance)
        return;
    m_instance->d->writeSettings();
}

void PluginManagerPrivate::readSettings()
{
    // Without settings no plugin counts as switched off.
    disabledPlugins.clear();
    if (settings)
        disabledPlugins = settings->value(QLatin1String(ignoredPluginsKey)).toStringList();
}

void PluginManagerPrivate::writeSettings()
{
    if (!settings)
        return;
    QStringList disabled;
    // Names of plugins that are not installed right now stay switched off for when they return.
    for (const QString &name : qAsConst(disabledPlugins)) {
        if (!PluginManager::pluginByName(name))
            disabled << name;
    }
    // Specs without a name are left out, since the stored list identifies plugins by name alone.
    for (PluginSpec *spec : qAsConst(pluginSpecs)) {
        if (!spec->name().isEmpty() && !spec->isEnabled())
            disabled << spec->name();
    }
    disabled.sort();
    // Two specs may share a name, for example a plugin and its refused duplicate, but the name is
    // stored once.
    disabled.removeDuplicates();
    // With nothing switched off the key is removed rather than stored empty; readSettings() treats
    // a missing key as an empty list.
    if (disabled.isEmpty())
        settings->remove(QLatin1String(ignoredPluginsKey));
    else
        settings->setValue(QLatin1String(ignoredPluginsKey), disabled);
    settings->sync();
}

} // namespace Modulix
