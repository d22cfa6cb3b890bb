// What an outside change costs Core::DocumentManager beside a bare QFileSystemWatcher that
// keeps its names in a set. Each side runs alone, in a process of its own (the benchmark starts
// itself again with "-side manager" or "-side bare"), so that no watcher sees the other's
// writes; the runs alternate and the medians of the runs are printed side by side.
//
// Per run, with N watched files (20,000 by default):
//   - add / remove: registering and unregistering every file (the manager: one document each);
//   - latency: over R rounds (200 by default), the time from an outside write to the side's
//     handling of the watcher's report, median of the rounds;
//   - burst: B files (1,000 by default) written at once, until every report is handled and the
//     reload check that follows has reloaded each one (the manager's own check; the bare side
//     takes a stamp of each changed file, compares and keeps it).
//
//   bench_documentmanager [files] [rounds] [burst] [runs]
//
// The kernel's inotify watch limit (fs.inotify.max_user_watches) must exceed the file count.

#include <core/documentmanager.h>
#include <core/idocument.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMainWindow>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using Core::DocumentManager;

namespace {

QTextStream out(stdout);

class BenchDocument : public Core::IDocument
{
public:
    explicit BenchDocument(const QString &fileName, int *reloads)
        : m_fileName(fileName)
        , m_reloads(reloads)
    {
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    bool isModified() const override { return false; }
    bool canSaveAs() const override { return true; }
    ReloadMode reloadBehavior(ChangeTrigger, ChangeType) const override { return ReloadSilently; }
    bool reload(QString *, ReloadAction, ChangeType) override
    {
        ++*m_reloads;
        return true;
    }
    void rename(const QString &) override { }

private:
    QString m_fileName;
    int *m_reloads;
};

bool append(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("x\n") == 2;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop until done() holds, at most a few seconds; false on the timeout.
bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// One side of the comparison: what it does with the files and the watcher's reports.
class Side
{
public:
    virtual ~Side() = default;
    virtual void add(const QStringList &names) = 0;
    virtual void remove() = 0;
    virtual QFileSystemWatcher *watcher() = 0;
    // The changed files handled by a completed check so far.
    virtual int handled() const = 0;
    // Runs the check at once, as its timer would.
    virtual void check() = 0;
};

class ManagerSide : public Side
{
public:
    ManagerSide()
    {
        new DocumentManager(&m_window);
        // The check runs only while the main window is the active one.
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        waitUntil([this] { return QApplication::activeWindow() == &m_window; });
    }
    ~ManagerSide() override { qDeleteAll(m_documents); }
    void add(const QStringList &names) override
    {
        for (const QString &name : names)
            m_documents.push_back(new BenchDocument(name, &m_reloads));
        for (BenchDocument *document : m_documents)
            DocumentManager::addDocument(document);
    }
    void remove() override
    {
        for (BenchDocument *document : m_documents)
            DocumentManager::removeDocument(document);
    }
    QFileSystemWatcher *watcher() override
    {
        return DocumentManager::instance()->findChild<QFileSystemWatcher *>();
    }
    int handled() const override { return m_reloads; }
    void check() override
    {
        QMetaObject::invokeMethod(
            DocumentManager::instance(), "checkForReload", Qt::DirectConnection);
    }

private:
    QMainWindow m_window;
    std::vector<BenchDocument *> m_documents;
    int m_reloads = 0;
};

// What any program following outside changes does at the least: a set of watched names, the
// reported ones kept for a check 200 ms later, which compares each one's stamp with the last.
class BareSide : public Side
{
public:
    BareSide()
    {
        // The same shown main window as the manager's side: only the handling differs.
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        waitUntil([this] { return QApplication::activeWindow() == &m_window; });
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this](const QString &name) {
            if (!m_names.contains(name))
                return;
            if (m_pending.isEmpty())
                QTimer::singleShot(200, &m_watcher, [this] { check(); });
            m_pending.insert(name);
        });
    }
    void add(const QStringList &names) override
    {
        for (const QString &name : names) {
            m_watcher.addPath(name);
            m_names.insert(name);
            m_stamps.insert(name, stampOf(name));
        }
    }
    void remove() override
    {
        for (const QString &name : qAsConst(m_names))
            m_watcher.removePath(name);
        m_names.clear();
    }
    QFileSystemWatcher *watcher() override { return &m_watcher; }
    int handled() const override { return m_handled; }
    void check() override
    {
        for (const QString &name : qAsConst(m_pending)) {
            const Stamp stamp = stampOf(name);
            Stamp &last = m_stamps[name];
            if (stamp.time != last.time || stamp.permissions != last.permissions) {
                last = stamp;
                ++m_handled;
            }
        }
        m_pending.clear();
    }

private:
    struct Stamp
    {
        QDateTime time;
        QFile::Permissions permissions;
    };
    static Stamp stampOf(const QString &name)
    {
        const QFileInfo info(name);
        return { info.lastModified(), info.permissions() };
    }

    QMainWindow m_window;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_names;
    QSet<QString> m_pending;
    QHash<QString, Stamp> m_stamps;
    int m_handled = 0;
};

// Writes the file and waits until the watcher's report has been delivered to the side's handler
// (connected before this); the microseconds, or -1 after a second.
double latency(QFileSystemWatcher *watcher, const QString &fileName)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool seen = false;
    const QMetaObject::Connection c = QObject::connect(
        watcher, &QFileSystemWatcher::fileChanged, &loop, [&](const QString &name) {
            if (name == fileName) {
                seen = true;
                loop.quit();
            }
        });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!append(fileName))
        return -1;
    timeout.start(1000);
    if (!seen)
        loop.exec();
    const qint64 ns = timer.nsecsElapsed();
    QObject::disconnect(c);
    return seen ? ns / 1000.0 : -1;
}

// One side alone; prints "add <ms> remove <ms> latency <us> burst <ms>".
int runSide(const QString &which, int count, int rounds, int burst)
{
    QTemporaryDir dir;
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = dir.filePath(QString::fromLatin1("f%1.txt").arg(i));
        if (!append(name)) {
            out << "cannot create " << name << "\n";
            return 1;
        }
        names.append(name);
    }
    std::unique_ptr<Side> side;
    if (which == QLatin1String("manager"))
        side.reset(new ManagerSide);
    else
        side.reset(new BareSide);

    QElapsedTimer timer;
    timer.start();
    side->add(names);
    const double addMs = timer.nsecsElapsed() / 1e6;
    QFileSystemWatcher *watcher = side->watcher();
    if (!watcher || watcher->files().size() != count) {
        out << "the " << which << " watches " << (watcher ? watcher->files().size() : 0) << " of "
            << count << " files\n";
        return 1;
    }

    std::vector<double> latencies;
    for (int i = 0; i < rounds; ++i) {
        const double us = latency(watcher, names.at((i * 7919) % count));
        if (us >= 0)
            latencies.push_back(us);
    }
    // Whatever the rounds left pending is checked before the burst.
    side->check();
    QCoreApplication::processEvents();

    // The reports of a burst arrive within a few milliseconds, before the check's own timer;
    // the check then runs at once and its time is counted in.
    int reported = 0;
    const QMetaObject::Connection c = QObject::connect(
        watcher, &QFileSystemWatcher::fileChanged, [&reported](const QString &) { ++reported; });
    QSet<QString> burstNames;
    for (int i = 0; i < burst; ++i)
        burstNames.insert(names.at((i * 104729 + 13) % count));
    const int before = side->handled();
    timer.restart();
    for (const QString &name : qAsConst(burstNames))
        append(name);
    const bool allReported = waitUntil([&] { return reported >= burstNames.size(); });
    side->check();
    const double burstMs = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    const int handled = side->handled() - before;

    timer.restart();
    side->remove();
    const double removeMs = timer.nsecsElapsed() / 1e6;

    if (!allReported || handled != burstNames.size()) {
        out << "the " << which << " handled " << handled << " of " << burstNames.size()
            << " changes (" << reported << " reported)\n";
        return 1;
    }
    out << "add " << addMs << " remove " << removeMs << " latency " << median(latencies)
        << " burst " << burstMs << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString side;
    const int sideAt = arguments.indexOf(QLatin1String("-side"));
    if (sideAt >= 0 && sideAt + 1 < arguments.size()) {
        side = arguments.at(sideAt + 1);
        arguments.erase(arguments.begin() + sideAt, arguments.begin() + sideAt + 2);
    }
    const int count = arguments.value(0, QLatin1String("20000")).toInt();
    const int rounds = arguments.value(1, QLatin1String("200")).toInt();
    const int burst = arguments.value(2, QLatin1String("1000")).toInt();
    const int runs = arguments.value(3, QLatin1String("5")).toInt();
    if (!side.isEmpty())
        return runSide(side, count, rounds, burst);

    // figure name -> side -> one value per run
    QMap<QString, QMap<QString, std::vector<double>>> figures;
    for (int run = 0; run < 2 * runs; ++run) {
        // Alternating, so that neither side always gets the warmer machine.
        const QString which
            = (run % 2 == (run / 2) % 2) ? QStringLiteral("manager") : QStringLiteral("bare");
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("-side"), which, QString::number(count), QString::number(rounds),
                QString::number(burst) });
        if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
            out << "the " << which << " run failed: " << child.readAllStandardOutput() << "\n";
            return 1;
        }
        const QStringList fields = QString::fromLocal8Bit(child.readAllStandardOutput())
                                       .simplified()
                                       .split(QLatin1Char(' '));
        for (int i = 0; i + 1 < fields.size(); i += 2)
            figures[fields.at(i)][which].push_back(fields.at(i + 1).toDouble());
    }

    const auto row = [&](const QString &key, const char *label, const char *unit) {
        const double ours = median(figures[key][QStringLiteral("manager")]);
        const double bare = median(figures[key][QStringLiteral("bare")]);
        out << label << ": manager " << QString::number(ours, 'f', 1) << " " << unit
            << ", bare watcher " << QString::number(bare, 'f', 1) << " " << unit << ", ratio "
            << QString::number(bare > 0 ? ours / bare : 0, 'f', 2) << "\n";
    };
    out << "files: " << count << ", rounds: " << rounds << ", burst: " << burst
        << ", runs per side: " << runs << " (medians of the runs, each side in its own process)\n";
    row(QStringLiteral("add"), "add", "ms");
    row(QStringLiteral("remove"), "remove", "ms");
    row(QStringLiteral("latency"), "write to handled report, median", "us");
    row(QStringLiteral("burst"), "burst with its reload check", "ms");
    return 0;
}
