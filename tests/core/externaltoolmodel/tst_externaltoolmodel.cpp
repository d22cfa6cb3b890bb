// The tree of categories and tools behind the "External Tools" options page: structure, texts
// and flags, renaming, adding, removing, reverting and drag and drop, each under
// QAbstractItemModelTester.

#include <core/dialogs/externaltoolmodel.h>
#include <core/externaltool.h>
#include <utils/hostosinfo.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Core::Internal::ExternalTool;
using Core::Internal::ExternalToolModel;

namespace {

// Id and display name are the same text, so the lists that names() reads also tell which tool sits
// where. With a preset, the file name is set before the copy is made, so the preset carries it
// too, and the copy is taken before setPreset(), so the preset has no preset of its own. For "b1"
// both records hold "/preset/b1.xml".
ExternalTool *makeTool(const QString &name, bool withPreset = false)
{
    auto tool = new ExternalTool;
    tool->setId(name);
    tool->setDisplayName(name);
    if (withPreset) {
        tool->setFileName("/preset/" + name + ".xml");
        tool->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(*tool)));
    }
    return tool;
}

// Reads the display text of column 0 row by row, so it checks rowCount(), index() and data()
// together. With the default parent it lists the categories, with a category index the tools below
// it.
QStringList names(const ExternalToolModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList result;
    for (int row = 0; row < model.rowCount(parent); ++row)
        result << model.index(row, 0, parent).data().toString();
    return result;
}

} // namespace

class tst_ExternalToolModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void structureAndTexts();
    void flags();
    void renameTool();
    void renameCategory_data();
    void renameCategory();
    void addCategory();
    void addTool();
    void removeAndRevert();
    void dragAndDrop_data();
    void dragAndDrop();
    void badDrops();

private:
    // Finds the row through the order of the keys in tools(), which the model's rows are expected
    // to follow. An empty name finds the uncategorized entry in row 0. The index is worked out
    // afresh on each call, so call it again after rows have moved.
    QModelIndex category(const QString &name) const;

    // Declared before the tester that watches it, so the tester is destroyed first even if
    // cleanup() did not run.
    std::unique_ptr<ExternalToolModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void tst_ExternalToolModel::init()
{
    m_model.reset(new ExternalToolModel);
    // Attached while the model is still empty, so filling it below is checked as well. In QtTest
    // mode a broken model rule fails the running test.
    m_tester.reset(new QAbstractItemModelTester(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    // The fixture for each test: two tools without a category, four in A for moves in both
    // directions, one with a preset in B, and an empty C. The expected rows further down depend on
    // this layout.
    m_model->setTools({
        { QString(), { makeTool("u1"), makeTool("u2") } },
        { "A", { makeTool("a1"), makeTool("a2"), makeTool("a3"), makeTool("a4") } },
        { "B", { makeTool("b1", true) } },
        { "C", {} },
    });
}

void tst_ExternalToolModel::cleanup()
{
    // The tester goes first, since it is connected to the model.
    m_tester.reset();
    m_model.reset();
}

QModelIndex tst_ExternalToolModel::category(const QString &name) const
{
    return m_model->index(m_model->tools().keys().indexOf(name), 0);
}

void tst_ExternalToolModel::structureAndTexts()
{
    // The category stored under the empty name is shown as "Uncategorized"; the others show their
    // own key.
    QCOMPARE(names(*m_model), QStringList({ "Uncategorized", "A", "B", "C" }));
    const QModelIndex uncategorized = m_model->index(0, 0);
    QCOMPARE(uncategorized.data(Qt::ToolTipRole).toString(),
        QString("Tools that will appear directly under the External Tools menu."));
    QCOMPARE(uncategorized.data(Qt::EditRole).toString(), QString("Uncategorized"));
    QVERIFY(!category("A").data(Qt::ToolTipRole).isValid());
    QCOMPARE(names(*m_model, category("A")), QStringList({ "a1", "a2", "a3", "a4" }));

    const QModelIndex a2 = m_model->index(1, 0, category("A"));
    QCOMPARE(m_model->toolForIndex(a2)->id(), QString("a2"));
    QCOMPARE(a2.parent(), category("A"));
    // A tool is a leaf with no rows, yet it still reports one column. Indexes past the last column
    // or row come back invalid: A has rows 0 to 3, and the top level also has four rows.
    QCOMPARE(m_model->rowCount(a2), 0);
    QCOMPARE(m_model->columnCount(a2), 1);
    QVERIFY(!m_model->index(0, 1, category("A")).isValid());
    QVERIFY(!m_model->index(4, 0, category("A")).isValid());
    QVERIFY(!m_model->index(4, 0).isValid());
    // Starts as true so that the check below proves the call wrote false. The flag is needed
    // because an empty name is also the real name of the uncategorized entry, so the returned
    // string alone cannot say "not a category".
    bool found = true;
    QVERIFY(m_model->categoryForIndex(a2, &found).isEmpty());
    QVERIFY(!found);
    QCOMPARE(m_model->categoryForIndex(category("B"), &found), QString("B"));
    QVERIFY(found);
    // badDrops() builds its payloads under this same type name.
    QCOMPARE(m_model->mimeTypes(), QStringList({ "application/veltranix-externaltool-config" }));
    QCOMPARE(m_model->supportedDropActions(), Qt::MoveAction);
}

void tst_ExternalToolModel::flags()
{
    // The values are sums of Qt::ItemFlag bits. A tool has 0x27 = 32 + 4 + 2 + 1: enabled,
    // draggable, editable, selectable, but no drop target. Categories swap dragging for dropping
    // (8): 0x2b when they can be renamed, 0x29 for the uncategorized entry, which cannot. The
    // invalid index has no flags, so nothing can be dropped beside the categories.
    QCOMPARE(int(m_model->flags(m_model->index(0, 0, category("A")))), 0x27);
    QCOMPARE(int(m_model->flags(m_model->index(0, 0))), 0x29);
    QCOMPARE(int(m_model->flags(category("A"))), 0x2b);
    QCOMPARE(int(m_model->flags(QModelIndex())), 0);
}

void tst_ExternalToolModel::renameTool()
{
    const QModelIndex a1 = m_model->index(0, 0, category("A"));
    // Counts the notifications: the three refused edits (empty name, unchanged name, a role other
    // than the edit role) must emit none, the accepted one exactly one.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(!m_model->setData(a1, QString()));
    QVERIFY(!m_model->setData(a1, QString("a1")));
    QVERIFY(!m_model->setData(a1, QString("x"), Qt::DisplayRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_model->setData(a1, QString("Renamed")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_model->toolForIndex(a1)->displayName(), QString("Renamed"));
}

void tst_ExternalToolModel::renameCategory_data()
{
    // Each row renames one category and gives the full order expected afterwards. Categories are
    // sorted by name, so a rename may have to move the row: "0" sorts before "A" and lands in row
    // 1, while "Ba" still sits between "A" and "C" and stays in row 2.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("categories");

    QTest::newRow("own name") << "B"
                              << "B" << false << QStringList({ "Uncategorized", "A", "B", "C" });
    QTest::newRow("existing name")
        << "B"
        << "C" << false << QStringList({ "Uncategorized", "A", "B", "C" });
    QTest::newRow("empty") << "B"
                           << "" << false << QStringList({ "Uncategorized", "A", "B", "C" });
    QTest::newRow("downwards") << "B"
                               << "D" << true << QStringList({ "Uncategorized", "A", "C", "D" });
    QTest::newRow("upwards") << "C"
                             << "0" << true << QStringList({ "Uncategorized", "0", "A", "B" });
    QTest::newRow("same row") << "B"
                              << "Ba" << true << QStringList({ "Uncategorized", "A", "Ba", "C" });
}

void tst_ExternalToolModel::renameCategory()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Taken before the rename. The list holds pointers, so the comparison at the end shows that
    // the very same tool objects are now under the new name, not copies of them.
    const QList<ExternalTool *> tools = m_model->tools().value(from);
    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsAboutToBeMoved);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QTEST(m_model->setData(category(from), to), "accepted");
    QTEST(names(*m_model), "categories");
    // Holds for the refused and the accepted renames alike, including the one that keeps its row.
    QCOMPARE(changed.count(), 0);
    if (to == "D") {
        QCOMPARE(moved.count(), 1);
        // Arguments 1 and 4 are the first source row and the destination row. The destination is
        // counted before the move: B leaves row 2 and goes in front of row 4, the end of the list,
        // and so ends up in row 3. Destination 3 would mean its present place, which Qt refuses as
        // a move.
        QCOMPARE(moved.first().at(1).toInt(), 2);
        QCOMPARE(moved.first().at(4).toInt(), 4);
    }
    if (QTest::currentDataTag() == QLatin1String("downwards")
        || QTest::currentDataTag() == QLatin1String("same row"))
        QCOMPARE(m_model->tools().value(to), tools);
}

void tst_ExternalToolModel::addCategory()
{
    // A name that is taken gets a number, starting at 1. The returned index must already point to
    // the sorted place: after Uncategorized, A, B, C and "New Category" the second one is in row
    // 5.
    const QModelIndex first = m_model->addCategory();
    QCOMPARE(first, category("New Category"));
    const QModelIndex second = m_model->addCategory();
    QCOMPARE(second, category("New Category1"));
    QCOMPARE(second.row(), 5);
    const QModelIndex third = m_model->addCategory();
    QCOMPARE(third.data().toString(), QString("New Category2"));
    QCOMPARE(names(*m_model),
        QStringList(
            { "Uncategorized", "A", "B", "C", "New Category", "New Category1", "New Category2" }));
}

void tst_ExternalToolModel::addTool()
{
    const QModelIndex a3 = m_model->index(2, 0, category("A"));
    // Given a tool, the new one goes directly behind it: a3 is in row 2, so the result is row 3
    // and a4 moves down.
    const QModelIndex added = m_model->addTool(a3);
    QCOMPARE(added.row(), 3);
    QCOMPARE(added.parent(), category("A"));
    QCOMPARE(names(*m_model, category("A")), QStringList({ "a1", "a2", "a3", "New Tool", "a4" }));
    ExternalTool *tool = m_model->toolForIndex(added);
    QCOMPARE(tool->category(), QString("A"));
    QCOMPARE(tool->description(), QString("This tool prints a line of useful text"));
    // With no id, no file and no preset, the new tool is a pure user tool that has not been stored
    // yet.
    QVERIFY(tool->id().isEmpty());
    QVERIFY(tool->fileName().isEmpty());
    QVERIFY(!tool->preset());
    QCOMPARE(tool->executables(), QStringList({ "echo" }));
    QCOMPARE(tool->arguments(), QString("Useful text"));

    // A category index is accepted too and the tool goes into that category. C was empty, hence
    // row 0.
    const QModelIndex onCategory = m_model->addTool(category("C"));
    QCOMPARE(onCategory.row(), 0);
    QCOMPARE(names(*m_model, category("C")), QStringList({ "New Tool" }));

    // On Windows the new tool prints through the command interpreter.
    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOsWindows);
    ExternalTool *windowsTool = m_model->toolForIndex(m_model->addTool(category("C")));
    // Reset before the comparisons, because a failing QCOMPARE leaves the function at once and the
    // override would stay on for later tests.
    Utils::HostOsInfo::resetHostOs();
    QCOMPARE(windowsTool->executables(), QStringList({ "cmd" }));
    QCOMPARE(windowsTool->arguments(), QString("/c echo Useful text"));
}

void tst_ExternalToolModel::removeAndRevert()
{
    // A preset tool cannot be removed, a user tool cannot be reverted: only soft assertions.
    const QModelIndex b1 = m_model->index(0, 0, category("B"));
    // The refused removal must leave the row in place; b1 is used again below.
    m_model->removeTool(b1);
    QCOMPARE(names(*m_model, category("B")), QStringList({ "b1" }));
    const QModelIndex a2 = m_model->index(1, 0, category("A"));
    // Reverting a tool without a preset leaves it as it is, so the removal that follows still
    // finds a2 under the same index.
    m_model->revertTool(a2);
    m_model->removeTool(a2);
    QCOMPARE(names(*m_model, category("A")), QStringList({ "a1", "a3", "a4" }));

    ExternalTool *tool = m_model->toolForIndex(b1);
    // Holds a reference of its own, so the preset can still be compared after the revert.
    const QSharedPointer<ExternalTool> preset = tool->preset();
    tool->setDisplayName("Edited");
    tool->setFileName("/user/b1.xml");
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->revertTool(b1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(*tool == *preset);
    QCOMPARE(tool->fileName(), QString("/preset/b1.xml"));
    // The preset has no preset itself, so copying it over the tool wholesale would lose this link
    // and a second revert would have nothing to go back to.
    QCOMPARE(tool->preset(), preset);
}

void tst_ExternalToolModel::dragAndDrop_data()
{
    // "from" and "pos" name the dragged tool, "to" and "row" the drop place. Row -1 means a drop
    // on the category itself, which appends. The empty name is the uncategorized entry.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("fromAfter");
    QTest::addColumn<QStringList>("toAfter");

    QTest::newRow("onto another category")
        << "A" << 0 << "C" << -1 << QStringList({ "a2", "a3", "a4" }) << QStringList({ "a1" });
    QTest::newRow("into another category at a row")
        << "A" << 3 << "" << 1 << QStringList({ "a1", "a2", "a3" })
        << QStringList({ "u1", "a4", "u2" });
    QTest::newRow("row past the end appends")
        << "A" << 0 << "" << 99 << QStringList({ "a2", "a3", "a4" })
        << QStringList({ "u1", "u2", "a1" });
    // Dropped on the mark between a3 and a4 (row 3 of the list as the view sees it).
    QTest::newRow("downwards in its category")
        << "A" << 0 << "A" << 3 << QStringList({ "a2", "a3", "a1", "a4" })
        << QStringList({ "a2", "a3", "a1", "a4" });
    // Moving up, nothing is taken out ahead of the target, so row 1 is also the final row of a4.
    // Moving down, as in the case before, drop row 3 becomes final row 2 once a1 has left row 0.
    QTest::newRow("upwards in its category")
        << "A" << 3 << "A" << 1 << QStringList({ "a1", "a4", "a2", "a3" })
        << QStringList({ "a1", "a4", "a2", "a3" });
    QTest::newRow("onto its own category")
        << "A" << 0 << "A" << -1 << QStringList({ "a2", "a3", "a4", "a1" })
        << QStringList({ "a2", "a3", "a4", "a1" });
}

void tst_ExternalToolModel::dragAndDrop()
{
    QFETCH(QString, from);
    QFETCH(int, pos);
    QFETCH(QString, to);
    QFETCH(int, row);
    const QModelIndex source = m_model->index(pos, 0, category(from));
    ExternalTool *tool = m_model->toolForIndex(source);
    // mimeData() hands over a new object that the caller must delete.
    std::unique_ptr<QMimeData> data(m_model->mimeData({ source }));
    QVERIFY(data);
    // The drop does the whole move: the tool has left its old place when the call returns, with no
    // separate removal of the source row.
    QVERIFY(m_model->dropMimeData(data.get(), Qt::MoveAction, row, 0, category(to)));
    QTEST(names(*m_model, category(from)), "fromAfter");
    QTEST(names(*m_model, category(to)), "toAfter");
    QCOMPARE(tool->category(), QString()); // the record itself is not changed by a move
}

void tst_ExternalToolModel::badDrops()
{
    // Only tools can be dragged: with no index, or with just a category, there is no data at all.
    QVERIFY(!m_model->mimeData({}));
    QVERIFY(!m_model->mimeData({ category("A") }));

    const QModelIndex a1 = m_model->index(0, 0, category("A"));
    std::unique_ptr<QMimeData> data(m_model->mimeData({ a1 }));
    // Refused in turn: an action other than move, no data, and a tool as the drop target.
    QVERIFY(!m_model->dropMimeData(data.get(), Qt::CopyAction, -1, 0, category("C")));
    QVERIFY(!m_model->dropMimeData(nullptr, Qt::MoveAction, -1, 0, category("C")));
    QVERIFY(!m_model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, a1));

    // Writes the drag format by hand, a category name followed by a 32-bit position, so that
    // positions and names can be sent that mimeData() would not produce for this tree.
    const auto payload = [](const QString &category, qint32 pos) {
        auto md = new QMimeData;
        QByteArray ba;
        QDataStream stream(&ba, QIODevice::WriteOnly);
        stream << category << pos;
        md->setData("application/veltranix-externaltool-config", ba);
        return std::unique_ptr<QMimeData>(md);
    };
    // A has positions 0 to 3, so 4 is the first one past the end. An unknown category, a negative
    // position and data without the expected format are refused as well.
    QVERIFY(!m_model->dropMimeData(payload("A", 4).get(), Qt::MoveAction, -1, 0, category("C")));
    QVERIFY(!m_model->dropMimeData(payload("Gone", 0).get(), Qt::MoveAction, -1, 0, category("C")));
    QVERIFY(!m_model->dropMimeData(payload("A", -1).get(), Qt::MoveAction, -1, 0, category("C")));
    QMimeData empty;
    QVERIFY(!m_model->dropMimeData(&empty, Qt::MoveAction, -1, 0, category("C")));
    // Refusing is not enough: a rejected drop must also leave the tree exactly as it was.
    QCOMPARE(names(*m_model), QStringList({ "Uncategorized", "A", "B", "C" }));
    QCOMPARE(names(*m_model, category("A")), QStringList({ "a1", "a2", "a3", "a4" }));
    QVERIFY(names(*m_model, category("C")).isEmpty());
}

// The model is used without widgets or a screen, so a core application is enough.
QTEST_GUILESS_MAIN(tst_ExternalToolModel)

#include "tst_externaltoolmodel.moc"
