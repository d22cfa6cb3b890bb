// The Android directory's heavier operations:
// - retargeting the Java sources: 2,000 files (unless given as the first argument) of 60 lines
//   with two platform regions each, commented out for a low platform, restored for a high one,
//   and a pass that changes nothing;
// - the load order of the Qt libraries: 120 libraries (unless given as the second argument)
//   built with gcc, each needing up to three earlier ones, ordered with the system's readelf;
//   and the level assignment alone on made-up records of 120 and 10,000 libraries.
// Run with QT_QPA_PLATFORM=offscreen on a machine without display.

#include <android/androidmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using Android::Internal::AndroidManager;

namespace {

// The stream is built at the first call and shared by every function here. Its text collects in a
// buffer, so main() flushes it at the end.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Builds the text once and writes the same bytes to each file, so that every file costs a pass the
// same work.
void writeJavaFiles(const QString &root, int count)
{
    QByteArray content = "package org.example.bench;\npublic class C {\n";
    for (int region = 0; region < 2; ++region) {
        // The same marker line opens and closes a region, with ten methods between the two.
        content += "    // @ANDROID-11\n";
        for (int i = 0; i < 10; ++i)
            content += "    void api" + QByteArray::number(region * 10 + i) + "() { call(); }\n";
        content += "    // @ANDROID-11\n";
    }
    for (int i = 0; i < 34; ++i)
        content += "    int field" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    content += "}\n";
    for (int i = 0; i < count; ++i) {
        // A hundred files share a directory: file 250 goes to src/p2/C250.java.
        const QString dir = root + QString::fromLatin1("/src/p%1").arg(i / 100);
        QDir().mkpath(dir);
        QFile file(dir + QString::fromLatin1("/C%1.java").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
}

void benchRetarget(int count)
{
    QTemporaryDir dir;
    writeJavaFiles(dir.path(), count);
    // The order matters, since each pass works on the files as the pass before left them. The
    // second and third passes depend on the first having commented the regions out.
    const struct
    {
        const char *what;
        int level;
    } passes[] = { { "comment out (android-8)", 8 }, { "nothing to change (android-8)", 8 },
        { "restore (android-14)", 14 }, { "nothing to change (android-14)", 14 } };
    for (const auto &pass : passes) {
        QElapsedTimer timer;
        timer.start();
        const int rewritten = AndroidManager::retargetJavaSources(dir.path(), pass.level);
        out() << "retarget " << count << " Java files, " << pass.what << ": " << timer.elapsed()
              << " ms, " << rewritten << " rewritten\n";
    }
}

// Makes the libraries in dir and returns false as soon as a wave has a failed build. The fixed
// seed gives the same dependencies on every run with the same count.
bool buildLibraries(const QString &dir, int count)
{
    QRandomGenerator random(42);
    QList<QStringList> needed;
    for (int i = 0; i < count; ++i) {
        QStringList libs;
        // Library 1 draws 0 or 1 needs, library 2 up to 2, later ones up to 3. Each need is an
        // index below i, so there are no cycles.
        const int deps = i == 0 ? 0 : int(random.bounded(std::min(i, 3) + 1));
        for (int d = 0; d < deps; ++d)
            libs << dir
                    + QString::fromLatin1("/libQtBench%1.so")
                          .arg(random.bounded(i), 3, 10, QLatin1Char('0'));
        // Two draws can hit the same library, which leaves fewer needs than were drawn.
        libs.removeDuplicates();
        needed << libs;
    }
    // Built in waves, so that every library's needs exist before it.
    const int parallel = 8;
    for (int start = 0; start < count;) {
        QList<QProcess *> running;
        int end = start;
        while (end < count && running.size() < parallel) {
            bool ready = true;
            for (const QString &lib : needed.at(end))
                ready = ready && QFile::exists(lib);
            // Stopping here instead of skipping ahead keeps the wave a gapless range from start to
            // end, so the next wave can simply go on at end.
            if (!ready)
                break;
            const QString name
                = QString::fromLatin1("libQtBench%1.so").arg(end, 3, 10, QLatin1Char('0'));
            const QString source = dir + QString::fromLatin1("/src%1.c").arg(end);
            QFile file(source);
            file.open(QIODevice::WriteOnly);
            file.write("int f" + QByteArray::number(end) + "(void) { return 0; }\n");
            file.close();
            auto gcc = new QProcess;
            // The sources call nothing from each other, so --no-as-needed is what makes the linker
            // record the listed libraries as needed. The soname makes that record a bare file name
            // instead of the path given here.
            gcc->start(QLatin1String("gcc"),
                QStringList { QLatin1String("-shared"), QLatin1String("-fPIC"), QLatin1String("-o"),
                    dir + QLatin1Char('/') + name, QLatin1String("-Wl,-soname,") + name,
                    QLatin1String("-Wl,--no-as-needed"), source }
                    + needed.at(end));
            running << gcc;
            ++end;
        }
        // An empty wave means that the library at start lacks a need. No later wave could change
        // that, so it counts as a failure instead of looping forever.
        bool ok = !running.isEmpty();
        for (QProcess *gcc : running) {
            // With ok as the last operand, each process is still waited for after another has
            // failed. One that outlasts the minute is killed by the delete.
            ok = gcc->waitForFinished(60000) && gcc->exitCode() == 0 && ok;
            delete gcc;
        }
        if (!ok)
            return false;
        start = end;
    }
    // Only the libraries stay in the directory that benchLevels() has ordered.
    for (const QString &source : QDir(dir).entryList({ QLatin1String("*.c") }))
        QFile::remove(dir + QLatin1Char('/') + source);
    return true;
}

// Without readelf or a working gcc both parts are left out, also the one on made-up records, which
// needs neither.
void benchLevels(int count)
{
    const QString readelf = QStandardPaths::findExecutable(QLatin1String("readelf"));
    QTemporaryDir dir;
    if (readelf.isEmpty() || !buildLibraries(dir.path(), count)) {
        out() << "library levels: cannot build the libraries or find readelf\n";
        return;
    }
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QStringList names
            = AndroidManager::librariesByLevel(Utils::FileName::fromString(readelf), dir.path());
        out() << "levels of " << count << " gcc-built libraries with readelf: " << timer.elapsed()
              << " ms (" << names.size() << " ordered)\n";
    }

    for (int records : { 120, 10000 }) {
        QRandomGenerator random(7);
        AndroidManager::QtLibraryRecordMap map;
        for (int i = 0; i < records; ++i) {
            AndroidManager::QtLibraryRecord record;
            // Record 0 gets no dependencies, as there is no earlier one to draw. The others name
            // only earlier records, so the graph has no cycles.
            for (int d = 0; d < 3 && i > 0; ++d)
                record.dependencies << QString::fromLatin1("lib%1.so").arg(random.bounded(i));
            map.insert(QString::fromLatin1("lib%1.so").arg(i), record);
        }
        QElapsedTimer timer;
        timer.start();
        // One sweep over the whole map is timed. Records that already have a level when their turn
        // comes are passed over.
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->level == -1)
                AndroidManager::assignLibraryLevel(it.key(), map);
        }
        // The division drops the fraction: 1,999 ns prints as 1 us.
        out() << "level assignment alone, " << records
              << " records: " << timer.nsecsElapsed() / 1000 << " us\n";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Arguments go by position, so a library count needs a file count before it: "500 40" means
    // 500 files and 40 libraries. Text that is not a number counts as 0, not as the default.
    const int javaFiles = arguments.size() > 1 ? arguments.at(1).toInt() : 2000;
    const int libraries = arguments.size() > 2 ? arguments.at(2).toInt() : 120;
    benchRetarget(javaFiles);
    benchLevels(libraries);
    out().flush();
    return 0;
}
