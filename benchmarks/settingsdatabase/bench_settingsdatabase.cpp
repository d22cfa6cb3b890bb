// Writes and reads N keys (10,000 by default) through Core::SettingsDatabase and, in the same
// run and on the same kind of file, through plain QSqlQuery statements, and prints the rates.
//
//   bench_settingsdatabase [keys] [directory]
//
// The directory defaults to a fresh temporary one; pass one on the disk you care about, since
// every write is its own transaction and the rates follow the file system's sync cost.

#include <core/settingsdatabase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using Core::SettingsDatabase;

namespace {

QTextStream out(stdout);

struct Rate
{
    qint64 operations = 0;
    qint64 nsecs = 0;
    double perSecond() const { return nsecs ? operations * 1e9 / double(nsecs) : 0.0; }
};

QStringList makeKeys(int n)
{
    QStringList keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i)
        keys << QStringLiteral("Bench/Group%1/Key%2").arg(i % 50).arg(i);
    return keys;
}

QString valueFor(int i)
{
    return QStringLiteral("value of key number %1").arg(i);
}

template <typename F> Rate measure(qint64 operations, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return Rate { operations, timer.nsecsElapsed() };
}

void report(const char *what, const Rate &store, const Rate &raw)
{
    out << qSetFieldWidth(28) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%14.0f/s %14.0f/s %10.2f", store.perSecond(), raw.perSecond(),
               raw.perSecond() > 0 ? store.perSecond() / raw.perSecond() : 0.0)
        << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? args.at(1).toInt() : 10000;
    if (n <= 0) {
        fprintf(stderr, "usage: bench_settingsdatabase [keys] [directory]\n");
        return 2;
    }
    QTemporaryDir tmp(args.size() > 2 ? args.at(2) + QLatin1String("/bench-XXXXXX") : QString());
    if (!tmp.isValid()) {
        fprintf(stderr, "cannot create a temporary directory\n");
        return 1;
    }

    const QStringList keys = makeKeys(n);
    const int readPasses = 10;
    Rate storeWrite, storeColdRead, storeCachedRead, rawWrite, rawColdRead, rawRead;
    int checksum = 0;

    {
        SettingsDatabase db(tmp.filePath(QLatin1String("store")), QLatin1String("Veltranix"));
        storeWrite = measure(n, [&] {
            for (int i = 0; i < n; ++i)
                db.setValue(keys.at(i), valueFor(i));
        });
    }
    {
        // A restart: the first read of each key comes from the file, later ones from the cache.
        SettingsDatabase db(tmp.filePath(QLatin1String("store")), QLatin1String("Veltranix"));
        storeColdRead = measure(n, [&] {
            for (int i = 0; i < n; ++i)
                checksum += db.value(keys.at(i)).toString().size();
        });
        storeCachedRead = measure(qint64(n) * readPasses, [&] {
            for (int pass = 0; pass < readPasses; ++pass) {
                for (int i = 0; i < n; ++i)
                    checksum += db.value(keys.at(i)).toString().size();
            }
        });
    }

    {
        QSqlDatabase raw
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-raw"));
        raw.setDatabaseName(tmp.filePath(QLatin1String("raw.db")));
        if (!raw.open()) {
            fprintf(stderr, "cannot open the raw database\n");
            return 1;
        }
        QSqlQuery(raw).exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT REPLACE, value)"));
        QSqlQuery insert(raw);
        insert.prepare(QStringLiteral("INSERT INTO settings VALUES (?, ?)"));
        rawWrite = measure(n, [&] {
            for (int i = 0; i < n; ++i) {
                insert.bindValue(0, keys.at(i));
                insert.bindValue(1, valueFor(i));
                insert.exec();
            }
        });
        // A restart for the raw side too: its first read comes from a freshly opened file,
        // like the store's, and only later passes find SQLite's pages in memory.
        insert = QSqlQuery();
        raw.close();
        if (!raw.open()) {
            fprintf(stderr, "cannot reopen the raw database\n");
            return 1;
        }
        QSqlQuery select(raw);
        select.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
        const auto readAll = [&] {
            for (int i = 0; i < n; ++i) {
                select.bindValue(0, keys.at(i));
                if (select.exec() && select.next())
                    checksum += select.value(0).toString().size();
                select.finish();
            }
        };
        rawColdRead = measure(n, readAll);
        rawRead = measure(qint64(n) * readPasses, [&] {
            for (int pass = 0; pass < readPasses; ++pass)
                readAll();
        });
        insert = QSqlQuery();
        select = QSqlQuery();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-raw"));

    out << n << " keys in " << tmp.path() << " (checksum " << checksum << ")\n";
    out << qSetFieldWidth(28) << Qt::left << "" << qSetFieldWidth(0)
        << "  SettingsDatabase       raw QSqlQuery      ratio\n";
    report("writes", storeWrite, rawWrite);
    report("reads, first after restart", storeColdRead, rawColdRead);
    report("reads, cached", storeCachedRead, rawRead);
    out.flush();
    return 0;
}
