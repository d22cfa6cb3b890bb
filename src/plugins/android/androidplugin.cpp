/*
 * Starts up the Android support in one pass: settings, then the factories and the settings page,
 * then the device. All of it happens in initializePlugin, and the later allPluginsInitialized
 * stage has nothing left to do. The plugin class holds no members, so whatever is made here is
 * handed on at once.
 */
#include "androidplugin.h"

#include "androidconfigurations.h"
#include "androidconstants.h"
#include "androiddevice.h"
#include "androiddeployconfigurationfactory.h"
#include "androiddeploystepfactory.h"
#include "androiddevicefactory.h"
#include "androidpackagecreationfactory.h"
#include "androidpackageinstallationfactory.h"
#include "androidqtversionfactory.h"
#include "androidrunconfigurationfactory.h"
#include "androidruncontrolfactory.h"
#include "androidsettingspage.h"
#include "androidtoolchainfactory.h"

#include <buildora/devicemanager.h>
#include <modulix/pluginexport.h>

namespace Android {

AndroidPlugin::AndroidPlugin() = default;

AndroidPlugin::~AndroidPlugin() = default;

bool AndroidPlugin::initializePlugin(const QStringList &arguments, QString *errorMessage)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorMessage)

    // First, so that every factory finds the settings loaded.
    Internal::AndroidConfigurations::instance(this);

    // No pointer to these objects is kept, so the pool is their only holder from here on. A new
    // factory has to be added to this list, or the pool does not learn of it from this plugin.
    addAutoReleasedObject(new Internal::AndroidRunControlFactory);
    addAutoReleasedObject(new Internal::AndroidRunConfigurationFactory);
    addAutoReleasedObject(new Internal::AndroidPackageInstallationFactory);
    addAutoReleasedObject(new Internal::AndroidPackageCreationFactory);
    addAutoReleasedObject(new Internal::AndroidDeployStepFactory);
    addAutoReleasedObject(new Internal::AndroidSettingsPage);
    addAutoReleasedObject(new Internal::AndroidQtVersionFactory);
    addAutoReleasedObject(new Internal::AndroidToolChainFactory);
    addAutoReleasedObject(new Internal::AndroidDeployConfigurationFactory);
    addAutoReleasedObject(new Internal::AndroidDeviceFactory);

    Buildora::DeviceManager *deviceManager = Buildora::DeviceManager::instance(QString());
    // The lookup by the fixed device id keeps a second Android device from being added when the
    // manager already has one.
    if (!deviceManager->find(Core::Id(Constants::ANDROID_DEVICE_ID)))
        deviceManager->addDevice(Buildora::IDevice::Ptr(new Internal::AndroidDevice));
    // Start-up reports success on every path, and errorMessage stays untouched.
    return true;
}

void AndroidPlugin::allPluginsInitialized() { }

} // namespace Android

MODULIX_EXPORT_PLUGIN(Android::AndroidPlugin)
