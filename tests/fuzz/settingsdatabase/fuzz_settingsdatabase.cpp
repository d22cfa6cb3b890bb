// The settings database opened on whatever file is there: a damaged or foreign SQLite file,
// a file that is no database at all, or one whose stored values decode to odd variants.

#include "fuzzing.h"

#include <core/settingsdatabase.h>

#include <QStringList>
#include <QVariant>

namespace {

QString s_directory;
QString s_fileName;

// Reads every key the way the components do: by group, one child at a time.
void readGroup(Core::SettingsDatabase &db, int depth)
{
    const QStringList children = db.childKeys();
    for (const QString &child : children) {
        db.contains(child);
        const QVariant value = db.value(child, QStringLiteral("default"));
        value.toString();
        value.toStringList();
        if (depth < 3) {
            db.beginGroup(child);
            readGroup(db, depth + 1);
            db.endGroup();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    s_directory = Fuzzing::scratchDirectory() + QLatin1String("/settings");
    QDir().mkpath(s_directory);
    s_fileName = s_directory + QLatin1String("/Veltranix.db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile::remove(s_fileName + QLatin1String("-journal"));
    if (!Fuzzing::writeFile(s_fileName, Fuzzing::bytes(data, size)))
        return 0;
    {
        Core::SettingsDatabase db(s_directory, QLatin1String("Veltranix"));
        readGroup(db, 0);
        db.value(QLatin1String("EditorManager/DocumentStates"));
        // Whatever the file is like, a value set in this run is there for the rest of it.
        const QStringList list({ QLatin1String("a"), QString() });
        db.setValue(QLatin1String("Fuzz/List"), list);
        db.setValue(QLatin1String("Fuzz/Number"), 42);
        if (db.value(QLatin1String("Fuzz/List")).toStringList() != list
            || db.value(QLatin1String("Fuzz/Number")).toInt() != 42) {
            fprintf(stderr, "a value set in this run was lost\n");
            abort();
        }
        db.remove(QLatin1String("Fuzz"));
        if (db.contains(QLatin1String("Fuzz/Number"))) {
            fprintf(stderr, "a removed value is still there\n");
            abort();
        }
    }
    // Whatever the first run left behind must open again.
    Core::SettingsDatabase again(s_directory, QLatin1String("Veltranix"));
    readGroup(again, 0);
    return 0;
}
