// The user settings file as the INI reader takes it: any bytes, every value of every key read
// through to its last entry, and what was read written out and read once more.

#include "fuzzing.h"

#include <utils/inisettings.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QSettings::SettingsMap map = Utils::IniSettings::parse(Fuzzing::bytes(data, size));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        Fuzzing::touchValue(it.value());
    // A save of what was read keeps every key.
    const QSettings::SettingsMap again
        = Utils::IniSettings::parse(Utils::IniSettings::serialize(map));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!again.contains(it.key())) {
            fprintf(stderr, "the key %s was lost by a save\n", qPrintable(it.key()));
            abort();
        }
    }
    for (auto it = again.cbegin(); it != again.cend(); ++it)
        Fuzzing::touchValue(it.value());
    return 0;
}
