// The Open Documents model with N entries (10,000 by default): the cost of adding the last one,
// finding entries by file name and by editor, and removing an entry, beside a bare peer in the
// same run: a list model sorted by display name with hashes from file name and editor to entry.
// The peer does what every such model must: it reads the names from the editor, announces the
// rows it inserts and removes, and follows the editor's changed() while the row is there.
// Both run twice: with short display names, and with names that share a long start, as the
// files of one module do.
//
//   bench_openeditorsmodel [entries]

#include <core/editormanager/openeditorsmodel.h>
#include <coretestdoubles.h>

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QSharedPointer>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Core;

namespace {

class BenchEditor : public TestKit::TestEditorBase
{
public:
    BenchEditor(const QString &fileName, const QString &displayName)
        : m_document(fileName)
    {
        m_displayName = displayName;
    }
    IDocument *document() override { return &m_document; }

    TestKit::TestDocument m_document;
};

QString fileNameOf(int i)
{
    return QStringLiteral("/p/project/src/dir%1/file%2.cpp").arg(i % 97).arg(i);
}

QString displayNameOf(int i, const QString &sharedStart)
{
    return sharedStart + QStringLiteral("file%1.cpp").arg((i * 7919) % 100003);
}

struct Figures
{
    double add = 0; // ns per operation, over the last `probe` operations
    double findName = 0;
    double findEditor = 0;
    double remove = 0;
};

// The peer: rows sorted by display name, hashes from file name and from editor to row entry.
class BarePeer : public QAbstractListModel
{
public:
    struct Row
    {
        QString fileName;
        QString displayName;
        IEditor *editor;
        QMetaObject::Connection connection;
    };

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return rows.at(size_t(index.row()))->displayName;
    }

    void add(IEditor *editor)
    {
        const QString fileName = editor->document()->fileName();
        if (byName.contains(fileName))
            return;
        auto row = new Row { fileName, editor->displayName(), editor, {} };
        const auto it = std::upper_bound(rows.begin(), rows.end(), row->displayName,
            [](const QString &n, const Row *r) { return n < r->displayName; });
        const int at = int(it - rows.begin());
        beginInsertRows(QModelIndex(), at, at);
        rows.insert(it, row);
        byName.insert(fileName, row);
        byEditor.insert(editor, row);
        row->connection = connect(editor, &IEditor::changed, this, [this, row] {
            const QModelIndex i = index(rowOf(row));
            emit dataChanged(i, i);
        });
        endInsertRows();
    }
    int rowOf(Row *row) const
    {
        auto it = std::lower_bound(rows.begin(), rows.end(), row->displayName,
            [](const Row *r, const QString &n) { return r->displayName < n; });
        while (it != rows.end() && *it != row)
            ++it;
        return it == rows.end() ? -1 : int(it - rows.begin());
    }
    int find(const QString &fileName) const
    {
        Row *row = byName.value(fileName);
        return row ? rowOf(row) : -1;
    }
    int findEditor(IEditor *editor) const
    {
        Row *row = byEditor.value(editor);
        return row ? rowOf(row) : -1;
    }
    void remove(IEditor *editor)
    {
        Row *row = byEditor.take(editor);
        if (!row)
            return;
        const int at = rowOf(row);
        beginRemoveRows(QModelIndex(), at, at);
        rows.erase(rows.begin() + at);
        byName.remove(row->fileName);
        endRemoveRows();
        disconnect(row->connection);
        delete row;
    }
    ~BarePeer() override { qDeleteAll(rows); }

    std::vector<Row *> rows;
    QHash<QString, Row *> byName;
    QHash<IEditor *, Row *> byEditor;
};

template <typename F> double nsPer(int count, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        f(i);
    return double(timer.nsecsElapsed()) / count;
}

// The figures of one side: the last `probe` editors added, lookups, and removals.
template <typename Add, typename FindName, typename FindEditor, typename Remove>
Figures measure(const std::vector<std::unique_ptr<BenchEditor>> &editors, int probe, int *checksum,
    Add add, FindName findName, FindEditor findEditor, Remove remove)
{
    const int n = int(editors.size());
    for (int i = 0; i < n - probe; ++i)
        add(editors[i].get());
    Figures f;
    f.add = nsPer(probe, [&](int i) { add(editors[n - probe + i].get()); });
    f.findName = nsPer(probe * 10, [&](int i) { *checksum += findName(fileNameOf((i * 31) % n)); });
    f.findEditor = nsPer(probe * 10, [&](int i) { *checksum += findEditor(editors[(i * 31) % n].get()); });
    f.remove = nsPer(probe, [&](int i) { remove(editors[(i * 37) % n].get()); });
    return f;
}

// Fills the model and the peer with the same n editors and prints their figures under label.
void run(int n, const QString &sharedStart, const QString &label, QTextStream &out)
{
    const int probe = 2000; // the figures are for the last entries, with about n in the model
    std::vector<std::unique_ptr<BenchEditor>> editors;
    for (int i = 0; i < n; ++i)
        editors.emplace_back(new BenchEditor(fileNameOf(i), displayNameOf(i, sharedStart)));

    int checksum = 0;
    Figures model;
    {
        OpenEditorsModel m;
        model = measure(editors, probe, &checksum, [&m](IEditor *e) { m.addEditor(e); },
            [&m](const QString &name) { return m.findFileName(name); },
            [&m](IEditor *e) { return m.findEditor(e); }, [&m](IEditor *e) { m.removeEditor(e); });
    }
    Figures bare;
    {
        BarePeer p;
        bare = measure(editors, probe, &checksum, [&p](IEditor *e) { p.add(e); },
            [&p](const QString &name) { return p.find(name); },
            [&p](IEditor *e) { return p.findEditor(e); }, [&p](IEditor *e) { p.remove(e); });
    }
    // The peer's find builds the name too; so does the model's caller.
    const auto us = [](double ns) { return QString::number(ns / 1000.0, 'f', 2); };
    const QString pad = QString(label.size(), QLatin1Char(' '));
    out << label << "add            " << qSetFieldWidth(8) << us(model.add) << qSetFieldWidth(12) << us(bare.add) << qSetFieldWidth(0) << "\n";
    out << pad << "find by name   " << qSetFieldWidth(8) << us(model.findName) << qSetFieldWidth(12) << us(bare.findName) << qSetFieldWidth(0) << "\n";
    out << pad << "find by editor " << qSetFieldWidth(8) << us(model.findEditor) << qSetFieldWidth(12) << us(bare.findEditor) << qSetFieldWidth(0) << "\n";
    out << pad << "remove         " << qSetFieldWidth(8) << us(model.remove) << qSetFieldWidth(12) << us(bare.remove) << qSetFieldWidth(0) << "\n";
    out << pad << "(checksum " << checksum << ")\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTextStream out(stdout);
    out << n << " entries, microseconds per operation:\n";
    out << "                                  model      bare peer\n";
    run(n, QString(), QStringLiteral("short names:       "), out);
    // Forty characters in common before the names differ.
    run(n, QStringLiteral("androiddeployconfigurationfactorywidget_"),
        QStringLiteral("long shared start: "), out);
    return 0;
}
