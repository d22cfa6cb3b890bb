// Opens N small files (100 and 5,000 by default) through Core::EditorManager with a minimal
// editor factory, then closes them all, and splits the editor area 100 times; prints the time
// per file for both sizes (so the growth from 100 to 5,000 shows) and the time per split.
// Beside it, in the same run, a bare Qt peer does the same work for each file: it looks at the
// file, watches it, makes a widget in a stacked widget, keeps a sorted list view of the names with a hash
// for lookups and selects the current row, then takes all of it down again.
//
//   bench_editormanager [small] [large] [splits]

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Core;

namespace {

QTextStream out(stdout);

class BenchEditor : public TestKit::TestEditorBase
{
public:
    BenchEditor()
        : m_widget(new QWidget)
    {
        setWidget(m_widget);
    }
    ~BenchEditor() override { delete m_widget; }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_document.reset(new TestKit::TestDocument(fileName));
        return true;
    }
    IDocument *document() override { return m_document.data(); }
    Id id() const override { return Id("Bench.Editor"); }
    bool canDuplicate() const override { return true; }
    IEditor *createDuplicate(QWidget *) override { return new BenchEditor(m_document); }

private:
    explicit BenchEditor(const QSharedPointer<TestKit::TestDocument> &document)
        : m_widget(new QWidget)
        , m_document(document)
    {
        setWidget(m_widget);
    }
    QWidget *m_widget;
    QSharedPointer<TestKit::TestDocument> m_document;
};

class BenchFactory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/x-vx-bench") }; }
    Id id() const override { return Id("Bench.Editor"); }
    QString displayName() const override { return QLatin1String("Bench"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new BenchEditor;
        editor->setParent(parent);
        return editor;
    }
};

struct Round
{
    double openPerFile = 0; // microseconds
    double closePerFile = 0;
    double settleAfterOpen = 0; // milliseconds, in all
    double settleAfterClose = 0;
};

// Lets the event loop turn once between opening and closing and after closing, untimed in the
// per-file figures, on both sides alike: a program runs its event loop after any batch of work.
// Without it the events Qt posts for each new widget pile up over thousands of files, and every
// widget deleted then searches them all, a cost of the harness rather than of either side. The
// turn itself (polishing, the deferred layouts and scrolls, one paint of the window) is timed on
// its own and printed.
double settle()
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

QStringList makeFiles(const QTemporaryDir &dir, const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = dir.filePath(QString::fromLatin1("%1%2-%3.vxb").arg(prefix).arg(count).arg(i));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write("x\n");
        names << name;
    }
    return names;
}

Round openAndClose(const QTemporaryDir &dir, int count)
{
    const QStringList names = makeFiles(dir, QLatin1String("n"), count);
    QElapsedTimer timer;
    timer.start();
    for (const QString &name : qAsConst(names))
        EditorManager::openEditor(name);
    Round round;
    round.openPerFile = timer.nsecsElapsed() / 1000.0 / count;
    round.settleAfterOpen = settle();
    const int opened = EditorManager::instance()->openedEditors().size();
    timer.restart();
    EditorManager::instance()->closeAllEditors(false);
    round.closePerFile = timer.nsecsElapsed() / 1000.0 / count;
    round.settleAfterClose = settle();
    if (opened != count)
        out << "opened " << opened << " of " << count << "\n";
    return round;
}

// The same per-file work in plain Qt.
class BarePeer
{
public:
    BarePeer()
    {
        auto layout = new QVBoxLayout(&m_window);
        layout->addWidget(&m_list);
        layout->addWidget(&m_stack);
        m_list.setModel(&m_model);
        m_list.setUniformRowHeights(true);
        m_list.setHeaderHidden(true);
        m_window.resize(800, 600);
        m_window.show();
    }

    Round openAndClose(const QStringList &names)
    {
        QElapsedTimer timer;
        timer.start();
        for (const QString &name : names) {
            if (m_widgets.contains(name))
                continue;
            const QFileInfo info(name);
            if (!info.exists())
                continue;
            m_watcher.addPath(name);
            auto widget = new QWidget;
            m_widgets.insert(name, widget);
            m_stack.addWidget(widget);
            const QString display = info.fileName();
            const auto it = std::upper_bound(m_sorted.begin(), m_sorted.end(), display);
            const int row = int(it - m_sorted.begin());
            m_sorted.insert(it, display);
            m_model.insertRow(row, new QStandardItem(display));
            m_stack.setCurrentWidget(widget);
            const QModelIndex index = m_model.index(row, 0);
            m_list.setCurrentIndex(index);
            m_list.selectionModel()->select(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_list.scrollTo(index, QAbstractItemView::EnsureVisible);
        }
        Round round;
        round.openPerFile = timer.nsecsElapsed() / 1000.0 / names.size();
        round.settleAfterOpen = settle();
        timer.restart();
        for (const QString &name : names) {
            QWidget *widget = m_widgets.take(name);
            if (!widget)
                continue;
            const QString display = QFileInfo(name).fileName();
            const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), display);
            const int row = int(it - m_sorted.begin());
            m_sorted.erase(it);
            m_model.removeRow(row);
            m_stack.removeWidget(widget);
            delete widget;
            m_watcher.removePath(name);
        }
        round.closePerFile = timer.nsecsElapsed() / 1000.0 / names.size();
        round.settleAfterClose = settle();
        return round;
    }

private:
    QWidget m_window;
    QTreeView m_list;
    QStackedWidget m_stack;
    QStandardItemModel m_model;
    QStringList m_sorted;
    QHash<QString, QWidget *> m_widgets;
    QFileSystemWatcher m_watcher;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int small = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const int large = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
    const int splits = argc > 3 ? QByteArray(argv[3]).toInt() : 100;

    QTemporaryDir dir;
    TestKit::CoreStarter core;
    QString error;
    if (!core.initialize(dir.path(), &error)) {
        out << error << "\n";
        return 1;
    }
    QByteArray xml = "<?xml version=\"1.0\"?><mime-info "
                     "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\"text/x-vx-bench\"><glob pattern=\"*.vxb\"/></mime-type>"
                     "</mime-info>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    ICore::mimeDatabase()->addMimeTypes(&buffer, &error);
    BenchFactory factory;
    Modulix::PluginManager::addObject(&factory);
    core.finishStartup();
    ICore::mainWindow()->show();

    // A few files first on each side, untimed: the first ones opened in the process pay for
    // what is made once (the first look-ups, lazily made objects, the first polish), which the
    // side measured second would otherwise be spared.
    const int warmUp = 10;
    openAndClose(dir, warmUp);
    const Round first = openAndClose(dir, small);
    const Round second = openAndClose(dir, large);
    Round bareFirst;
    Round bareSecond;
    {
        BarePeer peer;
        peer.openAndClose(makeFiles(dir, QLatin1String("w"), warmUp));
        bareFirst = peer.openAndClose(makeFiles(dir, QLatin1String("b"), small));
        bareSecond = peer.openAndClose(makeFiles(dir, QLatin1String("b"), large));
    }

    // Splits: each one splits the current pane, whose editor is duplicated into the new half.
    QFile file(dir.filePath(QLatin1String("split.vxb")));
    file.open(QIODevice::WriteOnly);
    file.close();
    EditorManager::openEditor(file.fileName());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < splits; ++i)
        EditorManager::instance()->split(i % 2 ? Qt::Vertical : Qt::Horizontal);
    const double perSplit = timer.nsecsElapsed() / 1000.0 / splits;
    const int visible = EditorManager::instance()->visibleEditors().size();
    timer.restart();
    EditorManager::instance()->removeAllSplits();
    const double removeAll = timer.nsecsElapsed() / 1e6;
    EditorManager::instance()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&factory);

    const auto us = [](double v) { return QString::number(v, 'f', 1); };
    out << small << " files: open " << us(first.openPerFile) << " us/file, close "
        << us(first.closePerFile) << " us/file\n";
    out << large << " files: open " << us(second.openPerFile) << " us/file, close "
        << us(second.closePerFile) << " us/file\n";
    out << "growth of the per-file time from " << small << " to " << large << " files: open x"
        << us(first.openPerFile > 0 ? second.openPerFile / first.openPerFile : 0) << ", close x"
        << us(first.closePerFile > 0 ? second.closePerFile / first.closePerFile : 0) << "\n";
    const auto ratio = [](double a, double b) { return QString::number(b > 0 ? a / b : 0, 'f', 2); };
    out << "bare peer, " << small << " files: open " << us(bareFirst.openPerFile)
        << " us/file, close " << us(bareFirst.closePerFile) << " us/file\n";
    out << "bare peer, " << large << " files: open " << us(bareSecond.openPerFile)
        << " us/file, close " << us(bareSecond.closePerFile) << " us/file\n";
    out << "against the peer: " << small << " files open x" << ratio(first.openPerFile, bareFirst.openPerFile)
        << ", close x" << ratio(first.closePerFile, bareFirst.closePerFile) << "; " << large
        << " files open x" << ratio(second.openPerFile, bareSecond.openPerFile) << ", close x"
        << ratio(second.closePerFile, bareSecond.closePerFile) << "\n";
    const auto ms = [](double v) { return QString::number(v, 'f', 2); };
    out << "event-loop turn after opening and after closing, ms: " << small << " files "
        << ms(first.settleAfterOpen) << " / " << ms(first.settleAfterClose) << ", " << large
        << " files " << ms(second.settleAfterOpen) << " / " << ms(second.settleAfterClose)
        << "; bare peer " << ms(bareFirst.settleAfterOpen) << " / "
        << ms(bareFirst.settleAfterClose) << " and " << ms(bareSecond.settleAfterOpen) << " / "
        << ms(bareSecond.settleAfterClose) << "\n";
    out << splits << " splits: " << us(perSplit) << " us/split (" << visible
        << " panes), removing all splits " << us(removeAll) << " ms\n";
    return 0;
}
