// Registers and unregisters N watched documents (10,000 by default) with Core::DocumentManager
// and, in the same run and on the same files, adds and removes the paths on a bare
// QFileSystemWatcher; then measures, over R rounds (200 by default) each, alternating, the time
// from an outside write to the manager's changedFile handling, beside the bare watcher's
// fileChanged, with both watching every file. Prints both figures and their ratios.
//
//   bench_documentmanager [documents] [rounds]
//
// The kernel's inotify watch limit (fs.inotify.max_user_watches) must exceed the document count.

#include <core/documentmanager.h>
#include <core/idocument.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <vector>

using Core::DocumentManager;

namespace {

QTextStream out(stdout);

class BenchDocument : public Core::IDocument
{
public:
    explicit BenchDocument(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    bool isModified() const override { return false; }
    bool canSaveAs() const override { return true; }
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &) override { }

private:
    QString m_fileName;
};

bool append(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("x\n") == 2;
}

// Writes the file and waits until the watcher's fileChanged has been delivered to every
// receiver connected before `seen`; returns the nanoseconds, or -1 after a second.
qint64 latency(QFileSystemWatcher *watcher, const QString &fileName)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool seen = false;
    QMetaObject::Connection c = QObject::connect(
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
    return seen ? ns : -1;
}

double median(std::vector<qint64> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2] / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 200;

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

    QMainWindow window;
    new DocumentManager(&window);
    std::vector<BenchDocument *> documents;
    documents.reserve(count);
    for (const QString &name : qAsConst(names))
        documents.push_back(new BenchDocument(name));

    QElapsedTimer timer;
    timer.start();
    for (BenchDocument *document : documents)
        DocumentManager::addDocument(document);
    const qint64 managerAdd = timer.nsecsElapsed();
    QFileSystemWatcher *managerWatcher
        = DocumentManager::instance()->findChild<QFileSystemWatcher *>();
    const int managerWatched = managerWatcher ? managerWatcher->files().size() : 0;

    QFileSystemWatcher bare;
    timer.restart();
    for (const QString &name : qAsConst(names))
        bare.addPath(name);
    const qint64 bareAdd = timer.nsecsElapsed();

    // Latency with every file watched by both, in alternating rounds so that neither gets the
    // warmer machine: the manager's own slot runs first, the measuring lambda after it.
    std::vector<qint64> managerLatency;
    std::vector<qint64> bareLatency;
    for (int i = 0; i < 2 * rounds; ++i) {
        const QString &name = names.at((i * 7919) % count);
        const qint64 ns = latency(i % 2 ? &bare : managerWatcher, name);
        if (ns >= 0)
            (i % 2 ? bareLatency : managerLatency).push_back(ns);
    }

    timer.restart();
    for (BenchDocument *document : documents)
        DocumentManager::removeDocument(document);
    const qint64 managerRemove = timer.nsecsElapsed();
    timer.restart();
    for (const QString &name : qAsConst(names))
        bare.removePath(name);
    const qint64 bareRemove = timer.nsecsElapsed();

    qDeleteAll(documents);

    const auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 1); };
    const auto ratio
        = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << "documents: " << count << " (manager watched " << managerWatched << ")\n";
    out << "add:    manager " << ms(managerAdd) << " ms, bare watcher " << ms(bareAdd)
        << " ms, ratio " << ratio(managerAdd, bareAdd) << "\n";
    out << "remove: manager " << ms(managerRemove) << " ms, bare watcher " << ms(bareRemove)
        << " ms, ratio " << ratio(managerRemove, bareRemove) << "\n";
    const double managerMedian = median(managerLatency);
    const double bareMedian = median(bareLatency);
    out << "write to changedFile, median of " << managerLatency.size() << ": manager "
        << QString::number(managerMedian, 'f', 1) << " us, bare watcher (" << bareLatency.size()
        << ") " << QString::number(bareMedian, 'f', 1) << " us, ratio "
        << ratio(managerMedian, bareMedian) << "\n";
    return 0;
}
