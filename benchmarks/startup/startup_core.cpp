// Starts the IDE the way the host program does (plugin manager, settings, plugin path, plugin
// loading through the library exports) and reports on stdout as soon as the core says the
// window is open. The settings live in the directory given as the first argument.

#include "residentmemory.h"

#include <core/icore.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSettings>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString settingsDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();

    Modulix::PluginManager pluginManager;
    Modulix::PluginManager::setSettings(new QSettings(
        settingsDir + QLatin1String("/config/Corlith/Veltranix.ini"), QSettings::IniFormat));
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        settingsDir + QLatin1String("/system/Corlith/Veltranix.ini"), QSettings::IniFormat));
    Modulix::PluginManager::setPluginPaths(
        QStringList(QLatin1String(VX_BUILD_DIR "/lib/veltranix/plugins")));

    bool opened = false;
    // The core interface exists once the plugin object is constructed, which happens inside
    // loadPlugins(); follow the pool to catch it before the core opens.
    QObject::connect(&pluginManager, &Modulix::PluginManager::objectAdded, [&opened](QObject *obj) {
        auto core = qobject_cast<Core::ICore *>(obj);
        if (!core)
            return;
        QObject::connect(core, &Core::ICore::coreOpened, [&opened] {
            opened = true;
            QTextStream(stdout) << "opened" << Qt::endl
                                << "resident " << residentMemoryKiB() << Qt::endl;
        });
    });
    Modulix::PluginManager::loadPlugins();

    int result = opened ? 0 : 1;
    if (!opened)
        QTextStream(stderr) << "core did not open: " << Modulix::PluginManager::errorSummary()
                            << '\n';
    if (Core::ICore::mainWindow())
        Core::ICore::mainWindow()->close();
    Modulix::PluginManager::shutdown();
    return result;
}
