// What the SDK's tools print about devices, as the Android plugin reads it: the input is taken
// as the output of "adb devices", of "android list avd" and of "adb shell getprop
// ro.build.version.sdk" in turn. Every entry read has a serial without line breaks.

#include "fuzzing.h"

#include <android/androidconfigurations.h>
#include <android/androiddeviceentry.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidDeviceEntry;

static void checkEntries(const QVector<AndroidDeviceEntry> &entries, const char *what)
{
    for (const AndroidDeviceEntry &entry : entries) {
        if (entry.serial.contains(QLatin1Char('\n'))) {
            fprintf(stderr, "%s: a serial holds a line break\n", what);
            abort();
        }
        entry.isReady();
    }
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray output = Fuzzing::bytes(data, size);
    QVector<AndroidDeviceEntry> devices = AndroidConfigurations::devicesFromOutput(output);
    checkEntries(devices, "adb devices");
    QVector<AndroidDeviceEntry> avds = AndroidConfigurations::avdsFromOutput(output);
    checkEntries(avds, "android list avd");
    std::sort(avds.begin(), avds.end(), &AndroidConfigurations::lessByApiLevel);
    AndroidConfigurations::apiLevelFromOutput(output);
    return 0;
}
