// What the SDK's "android list target" prints, as the Android settings read the targets from
// it. The input is the tool's standard output; a small script in a scratch SDK prints it.

#include "fuzzing.h"

#include <android/androidconfigurations.h>
#include <modulix/pluginmanager.h>
#include <utils/filename.h>

#include <QSettings>

using Android::Internal::AndroidConfigurations;

namespace {
QString s_outputFile;
} // namespace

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
    QDir().mkpath(sdk + QLatin1String("/tools"));
    QDir().mkpath(sdk + QLatin1String("/platforms/android-8"));
    QDir().mkpath(sdk + QLatin1String("/platforms/android-17"));
    s_outputFile = root + QLatin1String("/output");
    const QString tool = sdk + QLatin1String("/tools/android");
    Fuzzing::writeFile(tool, "#!/bin/sh\nexec cat \"" + s_outputFile.toLocal8Bit() + "\"\n");
    QFile::setPermissions(
        tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    Android::Internal::AndroidSettings settings = AndroidConfigurations::instance().settings();
    settings.sdkLocation = Utils::FileName::fromString(sdk);
    AndroidConfigurations::instance().setSettings(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!Fuzzing::writeFile(s_outputFile, Fuzzing::bytes(data, size)))
        return 0;
    const AndroidConfigurations &configurations = AndroidConfigurations::instance();
    const QStringList targets = configurations.listSdkTargets(0);
    for (const QString &target : targets)
        configurations.closestInstalledPlatform(target);
    if (!qEnvironmentVariableIsEmpty("VX_FUZZ_VERBOSE"))
        fprintf(stderr, "targets: %s\n", qPrintable(targets.join(QLatin1String(", "))));
    configurations.listSdkTargets(9);
    return 0;
}
