// What the SDK's "android list target" prints, as the Android settings read the targets from
// it. The input is the tool's standard output, handed to the reader directly (a tool started
// per input would allow a few inputs a second); the scratch SDK holds the installed platforms.

#include "fuzzing.h"

#include <android/androidconfigurations.h>
#include <modulix/pluginmanager.h>
#include <utils/filename.h>

#include <QSettings>

using Android::Internal::AndroidConfigurations;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    const QString root = Fuzzing::scratchDirectory();
    new Modulix::PluginManager;
    Modulix::PluginManager::setSettings(
        new QSettings(root + QLatin1String("/config/Veltranix.ini"), QSettings::IniFormat));
    Modulix::PluginManager::setGlobalSettings(
        new QSettings(root + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));

    const QString sdk = root + QLatin1String("/sdk");
    QDir().mkpath(sdk + QLatin1String("/platforms/android-8"));
    QDir().mkpath(sdk + QLatin1String("/platforms/android-17"));

    Android::Internal::AndroidSettings settings = AndroidConfigurations::instance().settings();
    settings.sdkLocation = Utils::FileName::fromString(sdk);
    AndroidConfigurations::instance().setSettings(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray output = Fuzzing::bytes(data, size);
    const AndroidConfigurations &configurations = AndroidConfigurations::instance();
    const QStringList targets = AndroidConfigurations::sdkTargetsFromOutput(output, 0);
    for (const QString &target : targets)
        configurations.closestInstalledPlatform(target);
    if (!qEnvironmentVariableIsEmpty("VX_FUZZ_VERBOSE"))
        fprintf(stderr, "targets: %s\n", qPrintable(targets.join(QLatin1String(", "))));
    AndroidConfigurations::sdkTargetsFromOutput(output, 9);
    return 0;
}
