// Settings files of nested values ("android.xml" and its kind): reading them, and writing what
// was read, which must read back.

#include "fuzzing.h"

#include <utils/persistentsettings.h>

namespace {
QString s_input;
QString s_written;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    s_input = Fuzzing::scratchDirectory() + QLatin1String("/input.xml");
    s_written = Fuzzing::scratchDirectory() + QLatin1String("/written.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The same file serves each input; writeFile truncates it, so a short input keeps no tail of a
    // longer one before it.
    if (!Fuzzing::writeFile(s_input, Fuzzing::bytes(data, size)))
        return 0;
    Utils::PersistentSettingsReader reader;
    if (!reader.load(s_input))
        return 0;
    const QVariantMap values = reader.restoreValues();

    QString error;
    // A failed save ends the input without a crash; only a save that reports success must read
    // back.
    if (!Utils::PersistentSettingsWriter(s_written, QLatin1String("AndroidConfiguration"))
             .save(values, &error))
        return 0;
    Utils::PersistentSettingsReader again;
    if (!again.load(s_written)) {
        fprintf(stderr, "a written file does not read back: %s\n", qPrintable(again.errorString()));
        abort();
    }
    // QMap returns its keys sorted, so order cannot cause a mismatch. Only top-level keys are
    // compared: {a: 1} read back as {a: 2} passes, as {} it aborts.
    if (again.restoreValues().keys() != values.keys()) {
        fprintf(stderr, "keys lost between writing and reading\n");
        abort();
    }
    return 0;
}
