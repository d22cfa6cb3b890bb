/*
 * Runs MIME lookups from several threads at once, in two ways. First, four workers call findByFile
 * on one shared MimeDatabase while the main thread keeps adding types to it. Then four workers
 * match files against their own MimeType copies, made from one original. Workers only count
 * mismatches in an atomic; the main thread joins them before comparing that count with zero.
 * initTestCase installs the settings before a database is created.
 */
#include <core/magicrulematcher.h>
#include <core/magicstringrule.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>

#include <modulix/pluginmanager.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Core;

class tst_MimeDatabaseThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findByFileWhileAdding();
    void copiesMatchedFromThreads();

private:
    QString writeFile(const QString &name, const QByteArray &content);

    // Declared first and so destroyed last: QSettings can still write x.ini while it is being
    // destroyed.
    QTemporaryDir m_dir;
    Modulix::PluginManager m_pluginManager;
    QScopedPointer<QSettings> m_settings;
};

void tst_MimeDatabaseThreads::initTestCase()
{
    m_settings.reset(new QSettings(m_dir.filePath(QLatin1String("x.ini")), QSettings::IniFormat));
    Modulix::PluginManager::setSettings(m_settings.data());
}

QString tst_MimeDatabaseThreads::writeFile(const QString &name, const QByteArray &content)
{
    const QString fileName = m_dir.filePath(name);
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return fileName;
}

// Each way of matching has its own score: 50 for the given glob, 40 for the shared digit glob, 60
// for the magic string, which may start at offsets 0 to 16.
static MimeType typeWithRule(const QString &name, const QString &glob, const QString &magic)
{
    MimeType t;
    t.setType(name);
    t.setGlobPatterns(
        { MimeGlobPattern(glob, 50), MimeGlobPattern(QLatin1String("*.[0-9]x"), 40) });
    auto matcher = MagicRuleMatcherPtr::create();
    matcher->setPriority(60);
    matcher->add(QSharedPointer<MagicRule>(new MagicStringRule(magic, 0, 16)));
    t.addMagicMatcher(matcher);
    return t;
}

void tst_MimeDatabaseThreads::findByFileWhileAdding()
{
    MimeDatabase db;
    QString error;
    QVERIFY2(db.addMimeTypes(QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"), &error),
        qPrintable(error));
    MimeType text;
    text.setType(QLatin1String("text/plain"));
    text.setGlobPatterns({ MimeGlobPattern(QLatin1String("*.txt"), 50) });
    db.addMimeType(text);
    db.addMimeType(
        typeWithRule(QLatin1String("x-test/magic"), QLatin1String("*.mg"), QLatin1String("MAGIC")));

    // Parallel to expected, index by index. The names b.noext and d fit no glob, so content
    // decides. The ELF literal is split because E would otherwise be read as part of the hex
    // escape.
    const QStringList files { writeFile(QLatin1String("a.txt"), "text"),
        writeFile(QLatin1String("b.noext"), "xxMAGICxx"),
        writeFile(QLatin1String("c.o"),
            "\x7f"
            "ELF"),
        writeFile(QLatin1String("d"), "plain words") };
    const QStringList expected { "text/plain", "x-test/magic", "application/octet-stream",
        "text/plain" };

    std::atomic<int> failures { 0 };
    std::atomic<int> running { 4 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, as the loop changes it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) {
                // Staggers the workers: at i = 0, worker 1 takes b.noext and worker 3 takes d.
                // matchesData below runs for each file, but its result counts only for k == 1, the
                // type with the MAGIC rule.
                const int k = (i + t) % files.size();
                const MimeType found = db.findByFile(QFileInfo(files.at(k)));
                if (found.type() != expected.at(k))
                    ++failures;
                // Copies handed out may be read and matched here while others add types.
                if (found.matchesData("xxMAGICxx") == 0 && k == 1)
                    ++failures;
            }
            --running;
        });
    }
    // Types come and go in between; none of them claims the test files.
    int added = 0;
    // Names repeat after 50 additions while globs go on: 57 gives x-test/extra7 with *.e57.
    while (running.load() > 0 && added < 2000) {
        db.addMimeType(typeWithRule(QString::fromLatin1("x-test/extra%1").arg(added % 50),
            QString::fromLatin1("*.e%1").arg(added), QLatin1String("NEVER")));
        db.findByType(QLatin1String("x-test/magic"));
        ++added;
    }
    // The workers hold references to db, files and the counters, so they must end before these go
    // out of scope.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
    // Without one addition there was no overlap to test.
    QVERIFY(added > 0);
}

void tst_MimeDatabaseThreads::copiesMatchedFromThreads()
{
    // One type, copied into several threads that match it at once: globs and matchers keep no
    // state of their own while matching.
    const MimeType original = typeWithRule(
        QLatin1String("x-test/shared"), QLatin1String("*.sh[a-z]"), QLatin1String("SHARED"));
    const QString named = writeFile(QLatin1String("f.shx"), "nothing");
    const QString content = writeFile(QLatin1String("f.bin"), "..SHARED..");
    const QString numbered = writeFile(QLatin1String("f.7x"), "nothing");
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Copied on the main thread and captured by value, so each worker matches through its own
        // object.
        const MimeType copy = original;
        threads.emplace_back([&failures, copy, named, content, numbered] {
            for (int i = 0; i < 1000; ++i) {
                if (copy.matchesFile(QFileInfo(named)) != 50)
                    ++failures;
                if (copy.matchesFile(QFileInfo(content)) != 60)
                    ++failures;
                if (copy.matchesFile(QFileInfo(numbered)) != 40)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(tst_MimeDatabaseThreads)

#include "tst_mimedatabasethreads.moc"
