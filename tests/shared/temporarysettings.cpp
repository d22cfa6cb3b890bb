/*
 * Swaps a temporary INI file in as the plugin manager's settings for the lifetime of the object.
 * The constructor remembers the previous settings and the destructor puts them back, working on
 * whichever manager instance exists, its own or one found already there.
 */
#include "temporarysettings.h"

#include <modulix/pluginmanager.h>

#include <QDir>
#include <QFileInfo>

namespace TestKit {

TemporarySettings::TemporarySettings()
{
    if (!Modulix::PluginManager::instance())
        m_ownPluginManager.reset(new Modulix::PluginManager);
    m_previousSettings = Modulix::PluginManager::settings();
    const QString dir = m_dir.path() + QLatin1String("/Corlith");
    QDir().mkpath(dir);
    m_settings = new QSettings(dir + QLatin1String("/Veltranix.ini"), QSettings::IniFormat);
    Modulix::PluginManager::setSettings(m_settings);
    QDir().mkpath(userResourcePath());
}

TemporarySettings::~TemporarySettings()
{
    // The previous settings return only if the manager still uses the ones set here; settings
    // installed by someone else in the meantime stay.
    if (Modulix::PluginManager::instance()
        && Modulix::PluginManager::settings() == m_settings.data())
        Modulix::PluginManager::setSettings(m_previousSettings);
    // A manager created here goes before the settings object it was given, so it never holds a
    // deleted one.
    m_ownPluginManager.reset();
    delete m_settings.data();
}

bool TemporarySettings::isValid() const
{
    return m_dir.isValid() && m_settings;
}

QString TemporarySettings::path() const
{
    return m_dir.path();
}

QSettings *TemporarySettings::settings() const
{
    return m_settings;
}

QString TemporarySettings::userResourcePath() const
{
    // path() of the file name gives its directory, so the result is "Corlith/veltranix" below the
    // temporary directory.
    return QFileInfo(m_dir.path() + QLatin1String("/Corlith/Veltranix.ini")).path()
        + QLatin1String("/veltranix");
}

Modulix::PluginManager *TemporarySettings::pluginManager() const
{
    return Modulix::PluginManager::instance();
}

void TemporarySettings::useGlobalSettings() const
{
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        path() + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));
}

} // namespace TestKit
