// What "qmake -query" prints, as the Qt versions read their properties from it. A property
// read is one line's text after its name, without a line break.

#include "fuzzing.h"

#include <versiona/baseqtversion.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray output = Fuzzing::bytes(data, size);
    for (const char *name : { "QT_INSTALL_PREFIX", "QT_INSTALL_LIBS", "QT_INSTALL_PLUGINS",
             "QT_INSTALL_IMPORTS", "QT_VERSION", "QMAKE_XSPEC", "" }) {
        const QString value = Versiona::BaseQtVersion::queryProperty(output, name);
        if (value.contains(QLatin1Char('\n'))) {
            fprintf(stderr, "the property %s holds a line break\n", name);
            abort();
        }
    }
    return 0;
}
