// The settings database opened on whatever file is there: a damaged or foreign SQLite file,
// a file that is no database at all, or one whose stored values decode to odd variants. An
// input that is no SQLite file is taken as the bytes of one stored value instead, so that the
// fuzzer works on the encoded values directly; every value of every key is read through to its
// last entry.

#include "fuzzing.h"

#include <core/settingsdatabase.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

QString s_directory;
QString s_fileName;

// Reads keys the way the components do: by group, one child at a time.
void readGroup(Core::SettingsDatabase &db, int depth)
{
    const QStringList children = db.childKeys();
    for (const QString &child : children) {
        db.contains(child);
        const QVariant value = db.value(child, QStringLiteral("default"));
        Fuzzing::touchValue(value);
        value.toStringList();
        if (depth < 3) {
            db.beginGroup(child);
            readGroup(db, depth + 1);
            db.endGroup();
        }
    }
}

// The keys in the file, also those in groups that hold no key of their own name.
QStringList storedKeys()
{
    QStringList keys;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), QLatin1String("keys"));
        db.setDatabaseName(s_fileName);
        QSqlQuery query(db);
        if (db.open() && query.exec(QLatin1String("SELECT key FROM settings"))) {
            while (query.next())
                keys << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String("keys"));
    return keys;
}

void readEveryKey(Core::SettingsDatabase &db)
{
    readGroup(db, 0);
    for (const QString &key : storedKeys())
        Fuzzing::touchValue(db.value(key));
}

// A database as the settings write it, holding the input as the encoded value of a key the
// editors read at start-up.
bool writeValueDatabase(const QByteArray &payload)
{
    QFile::remove(s_fileName);
    bool ok = false;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), QLatin1String("writer"));
        db.setDatabaseName(s_fileName);
        QSqlQuery query(db);
        ok = db.open() && query.exec(QLatin1String("PRAGMA synchronous=OFF"))
            && query.exec(QLatin1String(
                "CREATE TABLE settings (key PRIMARY KEY ON CONFLICT REPLACE, value)"))
            && query.prepare(QLatin1String("INSERT INTO settings VALUES (?, ?)"));
        if (ok) {
            query.addBindValue(QLatin1String("EditorManager/DocumentStates"));
            query.addBindValue(QByteArray(QByteArray("\0VxVariant\1", 11) + payload));
            ok = query.exec();
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String("writer"));
    return ok;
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
    const QByteArray input = Fuzzing::bytes(data, size);
    const bool isDatabase = input.startsWith(QByteArray("SQLite format 3\0", 16));
    if (isDatabase ? !Fuzzing::writeFile(s_fileName, input) : !writeValueDatabase(input))
        return 0;
    {
        Core::SettingsDatabase db(s_directory, QLatin1String("Veltranix"));
        readEveryKey(db);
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
    readEveryKey(again);
    return 0;
}
