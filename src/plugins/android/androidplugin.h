#pragma once

#include <modulix/iplugin.h>

namespace Android {

// The Android plugin: makes the settings singleton, hands the Android factories to the object
// pool and makes sure the device manager knows the Android device.
class AndroidPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    AndroidPlugin();
    ~AndroidPlugin() override;

    bool initializePlugin(const QStringList &arguments, QString *errorMessage) override;
    void allPluginsInitialized() override;
};

} // namespace Android
