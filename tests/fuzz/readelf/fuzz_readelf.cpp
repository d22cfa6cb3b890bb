// What "readelf -d -W" prints about a library, as the Android layers read the libraries it
// needs from it (the deployment order of the Qt libraries, the libraries a package bundles).
// A name read never holds a line break.

#include "fuzzing.h"

#include <android/androidmanager.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList needed
        = Android::Internal::AndroidManager::neededLibrariesFromOutput(Fuzzing::bytes(data, size));
    for (const QString &name : needed) {
        if (name.contains(QLatin1Char('\n'))) {
            fprintf(stderr, "a library name holds a line break: %s\n", qPrintable(name));
            abort();
        }
    }
    return 0;
}
