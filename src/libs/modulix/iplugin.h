#pragma once

#include "modulix_global.h"

#include <QObject>
#include <QStringList>

namespace Modulix {

class PluginSpec;
class PluginSpecPrivate;

// Base of every plugin object. The plugin manager drives it through initializePlugin(),
// allPluginsInitialized(), initializeLater(), prepareShutdown() and deletion; remote commands may
// arrive at any time in between.
class MODULIX_EXPORT IPlugin : public QObject
{
    Q_OBJECT

public:
    enum ShutdownFlag { SynchronousShutdown = 0, AsynchronousShutdown = 1 };

    IPlugin();
    ~IPlugin() override;

public slots:
    virtual bool initializePlugin(const QStringList &arguments, QString *errorString) = 0;
    virtual void allPluginsInitialized() = 0;
    virtual bool initializeLater() { return false; }
    virtual int prepareShutdown() { return SynchronousShutdown; }
    virtual void handleRemoteCommand(const QStringList &options, const QStringList &arguments)
    {
        Q_UNUSED(options)
        Q_UNUSED(arguments)
    }

public:
    PluginSpec *pluginSpec() const { return m_spec; }

    // Pool helpers: the object stays owned by the caller.
    void addObject(QObject *obj);
    void removeObject(QObject *obj);
    // The plugin manager deletes auto-released objects when this plugin is unloaded,
    // in the reverse order in which they were added.
    void addAutoReleasedObject(QObject *obj);

signals:
    void asynchronousShutdownFinished();

private:
    friend class PluginManager;
    friend class PluginSpecPrivate;
    PluginSpec *m_spec = nullptr;
    QList<QObject *> m_autoReleasedObjects;
};

} // namespace Modulix
