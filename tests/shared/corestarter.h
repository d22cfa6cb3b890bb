#pragma once

// Header-only: only the suites that link the core include it.

#include <core/coreplugin.h>
#include <modulix/pluginmanager.h>

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace TestKit {

// Starts the core plugin the way the plugin manager does, with the user and system settings in
// a directory the test owns. The steps are separate so a suite can register its own objects,
// or check the core, between them. The core creates process-wide singletons: a suite that
// starts it needs its own executable.
class CoreStarter
{
public:
    CoreStarter() = default;
    ~CoreStarter()
    {
        stop();
        deletePluginManager();
    }

    // Creates the plugin manager, hands it the settings files under settingsDirectory
    // ("config/Veltranix.ini", "system/Veltranix.ini") and runs the core's first initialisation.
    bool initialize(const QString &settingsDirectory, QString *errorMessage)
    {
        m_pluginManager = new Modulix::PluginManager;
        const QDir dir(settingsDirectory);
        Modulix::PluginManager::setSettings(new QSettings(
            dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat));
        Modulix::PluginManager::setGlobalSettings(new QSettings(
            dir.filePath(QLatin1String("system/Veltranix.ini")), QSettings::IniFormat));
        m_plugin = new Core::Internal::CorePlugin;
        return m_plugin->initializePlugin(QStringList(), errorMessage);
    }

    // The rest of the start-up, once every plugin would have been initialised.
    bool finishStartup()
    {
        m_plugin->allPluginsInitialized();
        return m_plugin->initializeLater();
    }

    // Shuts the core down and deletes it; the plugin manager stays until
    // deletePluginManager().
    void stop()
    {
        if (!m_plugin)
            return;
        m_plugin->prepareShutdown();
        delete m_plugin;
        m_plugin = nullptr;
    }

    void deletePluginManager()
    {
        delete m_pluginManager;
        m_pluginManager = nullptr;
    }

    Core::Internal::CorePlugin *plugin() const { return m_plugin; }

private:
    Q_DISABLE_COPY(CoreStarter)

    Modulix::PluginManager *m_pluginManager = nullptr;
    Core::Internal::CorePlugin *m_plugin = nullptr;
};

} // namespace TestKit
