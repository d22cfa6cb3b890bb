#pragma once

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/actionmanager_p.h>
#include <modulix/pluginmanager.h>

#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// What the action manager needs around it until the real main window exists: a plugin manager
// with user settings in a temporary directory, a plain main window and the manager itself.
class ActionManagerFixture
{
public:
    ActionManagerFixture()
        : settings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat)
    {
        pluginManager.setSettings(&settings);
        window.resize(640, 480);
        manager.reset(new Core::ActionManager);
        registry()->setMainWindow(&window);
    }

    ~ActionManagerFixture()
    {
        manager.reset();
        pluginManager.setSettings(nullptr);
    }

    static Core::Internal::ActionManagerPrivate *registry()
    {
        return Core::Internal::ActionManagerPrivate::instance();
    }

    // Recreates the manager, as a restart does; commands must be registered again.
    void restart()
    {
        manager.reset();
        manager.reset(new Core::ActionManager);
        registry()->setMainWindow(&window);
    }

    QTemporaryDir dir;
    QSettings settings;
    Modulix::PluginManager pluginManager;
    QMainWindow window;
    std::unique_ptr<Core::ActionManager> manager;
};
