// Keyboard mapping schemes (".kms"), as the Keyboard options page imports them.

#include "fuzzing.h"

#include <core/actionmanager/commandsfile.h>

#include <QKeySequence>

namespace {
QString s_schemeFile;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    s_schemeFile = Fuzzing::scratchDirectory() + QLatin1String("/scheme.kms");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!Fuzzing::writeFile(s_schemeFile, Fuzzing::bytes(data, size)))
        return 0;
    QString error;
    QStringList warnings;
    const QMap<QString, QKeySequence> keys
        = Core::Internal::CommandsFile(s_schemeFile).importCommands(&error, &warnings);
    // What the page does with each entry: show it and compare it with the others.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        it.value().toString(QKeySequence::NativeText);
        it.value().matches(QKeySequence(QLatin1String("Ctrl+S")));
    }
    return 0;
}
