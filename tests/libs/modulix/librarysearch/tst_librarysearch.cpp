// The programs, plugins and libraries of the build find the libraries they are built on in
// their own folders and the system's, never in the current directory: the host may be started
// from any folder, and a file there named like a library must not be loaded in its place.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <elf.h>

#include <cstring>

// Decoys for the Qt libraries: a file of each name that is no library.
static bool plantDecoys(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QFile decoy(folder + QLatin1Char('/') + name);
        if (!decoy.open(QIODevice::WriteOnly) || decoy.write("not a library\n") <= 0)
            return false;
    }
    return true;
}

static QStringList qtDecoyNames()
{
    QStringList names;
    for (const char *module : { "Core", "Gui", "Widgets", "Xml", "Sql", "Script", "Help",
             "Concurrent", "PrintSupport", "Network", "Test" }) {
        names << QStringLiteral("libQt5%1.so.5").arg(QLatin1String(module));
    }
    return names;
}

// The run path entries (DT_RUNPATH and DT_RPATH) of a 64-bit ELF program or library, or an
// error text. A file that is no such program or library (an object file, a script) gives an
// empty error and no entries.
struct RunPaths
{
    bool isLinked = false;
    QStringList entries;
    QString error;
};

static RunPaths runPaths(const QString &path)
{
    RunPaths result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray data = file.readAll();
    if (data.size() < int(sizeof(Elf64_Ehdr)) || !data.startsWith(ELFMAG))
        return result;
    Elf64_Ehdr header;
    std::memcpy(&header, data.constData(), sizeof header);
    if (header.e_ident[EI_CLASS] != ELFCLASS64
        || (header.e_type != ET_EXEC && header.e_type != ET_DYN)) {
        return result;
    }
    result.isLinked = true;
    const auto fits = [&](quint64 offset, quint64 size) {
        return offset <= quint64(data.size()) && size <= quint64(data.size()) - offset;
    };
    if (header.e_shentsize != sizeof(Elf64_Shdr)
        || !fits(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr))) {
        result.error = QStringLiteral("%1: bad section table").arg(path);
        return result;
    }
    const auto section = [&](int i) {
        Elf64_Shdr s;
        std::memcpy(&s, data.constData() + header.e_shoff + quint64(i) * sizeof s, sizeof s);
        return s;
    };
    for (int i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        if (dynamic.sh_link >= header.e_shnum || !fits(dynamic.sh_offset, dynamic.sh_size)) {
            result.error = QStringLiteral("%1: bad dynamic section").arg(path);
            return result;
        }
        const Elf64_Shdr strings = section(int(dynamic.sh_link));
        if (!fits(strings.sh_offset, strings.sh_size)) {
            result.error = QStringLiteral("%1: bad string table").arg(path);
            return result;
        }
        for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, data.constData() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH)
                continue;
            if (entry.d_un.d_val >= strings.sh_size) {
                result.error = QStringLiteral("%1: bad run path").arg(path);
                return result;
            }
            const char *text = data.constData() + strings.sh_offset + entry.d_un.d_val;
            const QByteArray value(text, int(qstrnlen(text, strings.sh_size - entry.d_un.d_val)));
            // Split by hand: an empty entry must stay visible.
            for (const QByteArray &part : value.split(':'))
                result.entries << QString::fromLocal8Bit(part);
        }
    }
    return result;
}

// The loader searches an empty or relative entry from the current directory; only absolute
// entries and those starting with $ORIGIN are bound to the file's own place.
static bool isSafeEntry(const QString &entry)
{
    return entry.startsWith(QLatin1Char('/')) || entry == QLatin1String("$ORIGIN")
        || entry.startsWith(QLatin1String("$ORIGIN/")) || entry == QLatin1String("${ORIGIN}")
        || entry.startsWith(QLatin1String("${ORIGIN}/"));
}

class tst_LibrarySearch : public QObject
{
    Q_OBJECT

private slots:
    void currentDirectoryIsNotSearched();
    void runPathsAreBoundToTheirFiles();
    void hostLoadsNoLibraryFromItsWorkingFolder();
};

void tst_LibrarySearch::currentDirectoryIsNotSearched()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Decoys for the Qt libraries our libraries need (those this test has not loaded yet).
    QVERIFY(plantDecoys(folder.path(), qtDecoyNames()));

    // The plugins first: each one brings in the libraries it is built on, which then look for
    // theirs in turn.
    QStringList libraries;
    for (const char *dir : { VX_PLUGIN_DIR, VX_LIBRARY_DIR }) {
        const QFileInfoList files = QDir(QString::fromLocal8Bit(dir))
                                        .entryInfoList({ QStringLiteral("*.so") }, QDir::Files,
                                            QDir::Name);
        for (const QFileInfo &file : files)
            libraries << file.absoluteFilePath();
    }
    QVERIFY(libraries.contains(QString::fromLocal8Bit(VX_PLUGIN_DIR "/libCore.so")));
    QVERIFY(libraries.contains(QString::fromLocal8Bit(VX_PLUGIN_DIR "/libAndroid.so")));

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QStringList failures;
    for (const QString &path : qAsConst(libraries)) {
        QLibrary library(path);
        if (!library.load())
            failures << library.errorString();
    }
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// Every program and library built here: the host, the test programs, the benchmarks, the
// plugins and libraries, the plugins the tests load.
void tst_LibrarySearch::runPathsAreBoundToTheirFiles()
{
    const QString build = QString::fromLocal8Bit(VX_BUILD_DIR);
    QStringList checked;
    QStringList failures;
    QDirIterator it(build, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/CMakeFiles/")) || path.endsWith(QLatin1String(".o")))
            continue;
        const RunPaths paths = runPaths(path);
        if (!paths.isLinked)
            continue;
        checked << QDir(build).relativeFilePath(path);
        if (!paths.error.isEmpty())
            failures << paths.error;
        for (const QString &entry : paths.entries) {
            if (!isSafeEntry(entry))
                failures << QStringLiteral("%1: run path entry \"%2\"").arg(path, entry);
        }
    }
    for (const char *expected : { "bin/veltranix", "tests/bin/tst_librarysearch",
             "lib/veltranix/libUtils.so", "lib/veltranix/plugins/libCore.so" }) {
        QVERIFY2(checked.contains(QLatin1String(expected)), expected);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The real host, started in a folder that holds a file named like each library it needs.
void tst_LibrarySearch::hostLoadsNoLibraryFromItsWorkingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList names = qtDecoyNames();
    for (const char *ours : { "Modulix", "Utils", "Aggregation" })
        names << QStringLiteral("lib%1.so").arg(QLatin1String(ours));
    QVERIFY(plantDecoys(folder.path(), names));

    QProcess host;
    host.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    host.setProcessEnvironment(environment);
    host.start(QString::fromLocal8Bit(VX_BUILD_DIR "/bin/veltranix"),
        { QStringLiteral("-version") });
    QVERIFY(host.waitForFinished(60000));
    const QByteArray errors = host.readAllStandardError();
    QVERIFY2(!errors.contains("error while loading shared libraries"), errors.constData());
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_LibrarySearch)
#include "tst_librarysearch.moc"
