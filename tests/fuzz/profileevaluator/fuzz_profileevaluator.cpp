// A mkspec's or project's qmake file as the Qt version factories (the Android one among them)
// read its variables: any text, then the variables they ask for.

#include "fuzzing.h"

#include <versiona/profileevaluator.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Versiona::ProFileEvaluator evaluator;
    evaluator.readContents(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    for (const char *variable : { "QMAKE_PLATFORM", "CONFIG", "TEMPLATE", "TARGET", "QT",
             "ANDROID_PACKAGE_SOURCE_DIR", "QMAKE_CXX", "" })
        evaluator.value(QLatin1String(variable));
    evaluator.setValues(QStringLiteral("CONFIG"), { QStringLiteral("x") });
    return 0;
}
