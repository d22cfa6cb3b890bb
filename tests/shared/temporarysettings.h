#pragma once

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace Modulix {
class PluginManager;
}

namespace TestKit {

// A throw-away settings file and user resource directory for one test. Creates a plugin manager
// when there is none, hands it the settings, and on destruction gives the manager back its
// previous settings (or deletes the manager it created).
//
// The settings object may be deleted by the code under test (the core's main window deletes the
// user settings it was handed); it is deleted here only if it still exists.
class TemporarySettings
{
public:
    TemporarySettings();
    ~TemporarySettings();

    bool isValid() const;
    // The root of the temporary directory.
    QString path() const;
    QSettings *settings() const;
    // The user resource directory beside the settings file ("veltranix"), created.
    QString userResourcePath() const;
    Modulix::PluginManager *pluginManager() const;
    // Hands the plugin manager a system settings file "system/Veltranix.ini" below path() as
    // its global settings (the manager owns it).
    void useGlobalSettings() const;

private:
    Q_DISABLE_COPY(TemporarySettings)

    QTemporaryDir m_dir;
    std::unique_ptr<Modulix::PluginManager> m_ownPluginManager;
    QPointer<QSettings> m_settings;
    QPointer<QSettings> m_previousSettings;
};

} // namespace TestKit
