// The open editors model: rows sorted by display name, restored rows filled in place,
// duplicates kept apart, the three user roles, and lookups over thousands of rows that answer
// what a walk over the rows from the top would.

#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsmodel.h>
#include <coretestdoubles.h>

#include <core/documentmanager.h>
#include <utils/hostosinfo.h>

#include <QRandomGenerator>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;

namespace {

// The modified flag is a plain field, and setting it emits nothing. A test that changes it sees
// the effect when it next asks the model for data.
class ModifiableDocument : public TestKit::TestDocument
{
public:
    using TestKit::TestDocument::TestDocument;
    bool isModified() const override { return m_modified; }
    // How many follow the document's renames.
    int renameFollowers() const
    {
        // receivers() is protected in QObject, so it is reached from inside a subclass. It counts
        // connections, so an object connected twice counts as two.
        return receivers(SIGNAL(fileNameChanged(QString, QString)));
    }
    bool m_modified = false;
};

// File name and display name are set independently, because the model looks rows up by the first
// and sorts them by the second. The document is held by a shared pointer so that several editors
// can show the same one.
class NamedEditor : public TestKit::TestEditorBase
{
public:
    NamedEditor(const QString &fileName, const QString &displayName)
        : m_document(new ModifiableDocument(fileName))
    {
        m_displayName = displayName;
    }
    // Shares the given document, so a rename made through one editor is seen by the others as
    // well.
    NamedEditor(const QSharedPointer<ModifiableDocument> &document, const QString &displayName)
        : m_document(document)
    {
        m_displayName = displayName;
    }
    IDocument *document() override { return m_document.data(); }
    Id id() const override { return Id("Test.NamedEditor"); }
    void emitChanged() { emit changed(); }
    void rename(const QString &fileName)
    {
        // The new name is stored before either signal goes out, so a slot that asks the document
        // already gets it. The old one travels as the first argument.
        const QString old = m_document->m_fileName;
        m_document->m_fileName = fileName;
        emit m_document->fileNameChanged(old, fileName);
        emit m_document->changed();
    }

    QSharedPointer<ModifiableDocument> m_document;
};

// Reads through data() as a view does, so the text of a modified document would include its
// trailing asterisk.
QStringList displayNames(const OpenEditorsModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

} // namespace

class tst_OpenEditorsModel : public QObject
{
    Q_OBJECT

private slots:
    void shape();
    void sortedByDisplayName();
    void restoredRowIsFilledInPlace();
    void roles();
    void restoredRowOfMissingFileIsLocked();
    void duplicates();
    void restoredRowsRemovedBottomUp();
    void namesThatShareTheirStartSortAsStrings_data();
    void namesThatShareTheirStartSortAsStrings();
    void newRowsArePlacedByTheNamesOthersHaveNow();
    void rowsStayInOrderWhereverTheyComeAndGo_data();
    void rowsStayInOrderWhereverTheyComeAndGo();
    void lookupsOverThousandsOfRowsMatchTheRowOrder();
    void normalisedNamesOfEveryShapeMatchTheRowWalk_data();
    void normalisedNamesOfEveryShapeMatchTheRowWalk();
    void renamesAreSeenWhicheverSignalReportsThem_data();
    void renamesAreSeenWhicheverSignalReportsThem();
    void anEditorWithTwoRowsIsNoLongerFollowedOnceOneGoes();
};

void tst_OpenEditorsModel::shape()
{
    OpenEditorsModel model;
    NamedEditor editor(QLatin1String("/p/a.cpp"), QLatin1String("a.cpp"));
    model.addEditor(&editor);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.rowCount(), 1);
    // The model is a flat list: a row has no children, and no row has a parent.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QVERIFY(!model.index(0, 2).isValid());
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.parent(model.index(0, 0)).isValid());
    QVERIFY(!QIcon(model.lockedIcon()).isNull());
    QVERIFY(!QIcon(model.unlockedIcon()).isNull());
    // A null editor is ignored rather than given an empty row.
    model.addEditor(nullptr);
    QCOMPARE(model.rowCount(), 1);
}

void tst_OpenEditorsModel::sortedByDisplayName()
{
    OpenEditorsModel model;
    NamedEditor b(QLatin1String("/p/b.cpp"), QLatin1String("b.cpp"));
    NamedEditor upper(QLatin1String("/p/A.cpp"), QLatin1String("A.cpp"));
    NamedEditor lower(QLatin1String("/p/a.cpp"), QLatin1String("a.cpp"));
    NamedEditor other(QLatin1String("/q/a.cpp"), QLatin1String("a.cpp"));
    NamedEditor unsaved1(QString(), QLatin1String("unnamed"));
    NamedEditor unsaved2(QString(), QLatin1String("unnamed"));
    // The two editors named "unnamed" have empty file names. An empty name matches no existing
    // row, so both are added.
    for (NamedEditor *editor : { &b, &upper, &lower, &other, &unsaved1, &unsaved2 })
        model.addEditor(editor);
    // The comparison is case sensitive by character code: 'A' (65) comes before 'a' (97), so
    // "A.cpp" stands above both "a.cpp" rows.
    QCOMPARE(displayNames(model),
        (QStringList { "A.cpp", "a.cpp", "a.cpp", "b.cpp", "unnamed", "unnamed" }));
    // Among equal names the earlier one stays first; unsaved documents each get a row.
    QCOMPARE(model.editorAt(1), &lower);
    QCOMPARE(model.editorAt(2), &other);
    QCOMPARE(
        model.editors(), (QList<IEditor *> { &upper, &lower, &other, &b, &unsaved1, &unsaved2 }));

    // A renamed editor updates its text but keeps its place.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The row is not moved when its text changes, so from here on the rows need not be in sorted
    // order.
    upper.m_displayName = QLatin1String("z.cpp");
    upper.emitChanged();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QLatin1String("z.cpp"));

    // Adding the same file again changes nothing.
    model.addEditor(&b);
    // The file name "/p/b.cpp" already has a row, and the count stays at six.
    QCOMPARE(model.rowCount(), 6);
    model.removeEditor(&lower);
    QCOMPARE(model.findEditor(&lower), -1);
    QCOMPARE(model.rowCount(), 5);
    // Removal also ends the connection to the editor's signal; without that, this would reach a
    // model that no longer has the row.
    lower.emitChanged(); // no longer followed
    QCOMPARE(changed.count(), 1);
}

void tst_OpenEditorsModel::restoredRowIsFilledInPlace()
{
    OpenEditorsModel model;
    NamedEditor b(QLatin1String("/p/b.cpp"), QLatin1String("b.cpp"));
    model.addEditor(&b);
    // A restored row has a file name, a display name and an id but no editor, which is how
    // firstRestoredEditor() can tell it apart.
    model.addRestoredEditor(QLatin1String("/p/c.cpp"), QLatin1String("c.cpp"), Id("Kind.C"));
    QCOMPARE(model.firstRestoredEditor(), model.index(1, 0));
    QCOMPARE(model.index(1, 0).data(Qt::UserRole + 2).value<Id>(), Id("Kind.C"));
    QVERIFY(!model.index(1, 0).data(Qt::UserRole).value<IEditor *>());

    // Opened under a display name that would sort elsewhere, it keeps its row.
    NamedEditor c(QLatin1String("/p/c.cpp"), QLatin1String("a.cpp"));
    // The match is by file name. The row stays at 1 even though "a.cpp" would sort above "b.cpp"
    // at 0, and the total remains two.
    model.addEditor(&c);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.editorAt(1), &c);
    QVERIFY(!model.firstRestoredEditor().isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Filling the row must also connect it to the new editor; the change is reported for row 1,
    // where the editor now is.
    c.emitChanged();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
}

void tst_OpenEditorsModel::roles()
{
    OpenEditorsModel model;
    NamedEditor editor(QLatin1String("/p/a.cpp"), QLatin1String("a.cpp"));
    NamedEditor unsaved(QString(), QLatin1String("untitled"));
    model.addEditor(&editor);
    model.addEditor(&unsaved);
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QLatin1String("a.cpp"));
    // No signal is emitted here, so the asterisk below shows that the text is worked out when it
    // is asked for and not stored in the row.
    editor.m_document->m_modified = true;
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QLatin1String("a.cpp*"));
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), QLatin1String("/p/a.cpp"));
    QCOMPARE(row.data(Qt::UserRole).value<IEditor *>(), &editor);
    QCOMPARE(row.data(Qt::UserRole + 1).toString(), QLatin1String("/p/a.cpp"));
    QCOMPARE(row.data(Qt::UserRole + 2).value<Id>(), Id("Test.NamedEditor"));
    // Without a file name the tooltip falls back to the display name, while the file name role
    // stays empty.
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), QLatin1String("untitled"));
    QCOMPARE(model.index(1, 0).data(Qt::UserRole + 1).toString(), QString());

    // Column 1 carries the user roles only.
    const QModelIndex close = model.index(0, 1);
    // The second column shows neither text nor tooltip but still answers the editor role, so the
    // editor can be found from an index in either column.
    QVERIFY(!close.data(Qt::DisplayRole).isValid());
    QVERIFY(!close.data(Qt::ToolTipRole).isValid());
    QCOMPARE(close.data(Qt::UserRole).value<IEditor *>(), &editor);
    QVERIFY(!row.data(Qt::UserRole + 3).isValid());
    QVERIFY(!QModelIndex().data().isValid());
}

void tst_OpenEditorsModel::restoredRowOfMissingFileIsLocked()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QLatin1String("here.txt"));
    QFile file(existing);
    // The file is created on disk, since the lock icon depends on whether the file of the restored
    // row exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    OpenEditorsModel model;
    model.addRestoredEditor(
        dir.filePath(QLatin1String("gone.txt")), QLatin1String("gone.txt"), Id());
    model.addRestoredEditor(existing, QLatin1String("here.txt"), Id());
    // "gone.txt" sorts before "here.txt", so the missing file is row 0 and the existing one row 1.
    const QIcon gone = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon here = model.index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    // QIcon cannot be compared directly; equal cache keys mean that both refer to the same icon
    // data.
    QCOMPARE(gone.cacheKey(), model.lockedIcon().cacheKey());
    QVERIFY(here.isNull());
}

void tst_OpenEditorsModel::duplicates()
{
    OpenEditorsModel model;
    NamedEditor original(QLatin1String("/p/a.cpp"), QLatin1String("a.cpp"));
    NamedEditor duplicate(original.m_document, QLatin1String("a.cpp"));
    NamedEditor other(QLatin1String("/p/b.cpp"), QLatin1String("b.cpp"));
    model.addEditor(&original);
    // The second argument marks the editor as a duplicate: it is recorded without a row of its
    // own, so three editors give two rows.
    model.addEditor(&duplicate, true);
    model.addEditor(&other);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.isDuplicate(&duplicate));
    QVERIFY(!model.isDuplicate(&original));
    QVERIFY(!model.isDuplicate(nullptr));
    // A duplicate is located through its document and yields the row of the original.
    QCOMPARE(model.indexOf(&duplicate), model.index(0, 0));
    QCOMPARE(model.originalForDuplicate(&duplicate), &original);
    QCOMPARE(model.duplicatesFor(&original), QList<IEditor *> { &duplicate });
    QVERIFY(model.duplicatesFor(&other).isEmpty());
    QCOMPARE(model.displayNameForDocument(original.document()), QLatin1String("a.cpp"));

    // The two trade places: the duplicate takes over row 0 and the former original becomes a
    // duplicate. The number of rows does not change.
    model.makeOriginal(&duplicate);
    QCOMPARE(model.editorAt(0), &duplicate);
    QVERIFY(!model.isDuplicate(&duplicate));
    QVERIFY(model.isDuplicate(&original));
    QCOMPARE(model.indexOf(&original), model.index(0, 0));
    // The row now follows the new original.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The former original no longer owns a row, so its signal must be disconnected, and the new
    // owner's must be connected in its stead.
    original.emitChanged();
    QCOMPARE(changed.count(), 0);
    duplicate.emitChanged();
    QCOMPARE(changed.count(), 1);

    // Removing a duplicate drops its record and leaves the rows alone, hence still two.
    model.removeEditor(&original);
    QVERIFY(!model.isDuplicate(&original));
    QCOMPARE(model.rowCount(), 2);
}

void tst_OpenEditorsModel::restoredRowsRemovedBottomUp()
{
    OpenEditorsModel model;
    NamedEditor open(QLatin1String("/p/b.cpp"), QLatin1String("b.cpp"));
    model.addRestoredEditor(QLatin1String("/p/a.cpp"), QLatin1String("a.cpp"), Id());
    model.addEditor(&open);
    model.addRestoredEditor(QLatin1String("/p/c.cpp"), QLatin1String("c.cpp"), Id());
    // The rows are a (0, restored), b (1, open) and c (2, restored). The restored ones are listed
    // from the bottom, so c comes first.
    QCOMPARE(model.restoredEditors().size(), 2);
    QCOMPARE(model.restoredEditors().first().fileName(), QLatin1String("/p/c.cpp"));

    QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    model.removeAllRestoredEditors();
    QCOMPARE(removed.count(), 2);
    // Argument 1 of the signal is the first removed row. Going bottom up gives 2 and then 0;
    // removing a at 0 first would have shifted c from 2 to 1.
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    QCOMPARE(removed.at(1).at(1).toInt(), 0);
    QCOMPARE(model.editors(), QList<IEditor *> { &open });
}

void tst_OpenEditorsModel::namesThatShareTheirStartSortAsStrings_data()
{
    // Which of the names goes in first, second, ...: from the start, from the end, or every
    // third one in turn.
    QTest::addColumn<QStringList>("names");
    // The stride sets the order of insertion: 1 from the start, -1 from the end, 3 every third
    // name. Several names occur twice, to test that equal names keep the order in which they were
    // added.
    QTest::addColumn<int>("stride");
    const QStringList shortStarts { "abcdefgh", "abcdefg", "abcdefghi", "abcdefghij", "abcdefgh",
        "abcdefgz", "abcdefghz", "abcdefgha", "ABCDEFGH", "abcdefg\u00e4", "abcdefgh\u00e4",
        "abcdefgi", "a", "", "b", "abcdefghi", "abcdefgh\U0001F600", "abcdefgh\uFFFF",
        "abcdefgh\U0001F600x", "abcdefghabcdefgh", "abcdefghabcdefg", "abcdefghabcdefgi" };
    // Forty characters in common, as the files of one module have, and names that part from
    // them before, at and after the fortieth.
    const QString stem = QStringLiteral("androiddeployconfigurationfactorywidget_");
    // QString compares UTF-16 units. U+1F600 starts with the unit D83D and so sorts before U+FFFF,
    // although its code point is higher. The stem cut to 39 characters plus "z" differs at the
    // fortieth: 'z' (122) is above '_' (95), so it sorts after the names that begin with the whole
    // stem.
    const QStringList longStarts { stem, stem + "a", stem + "b", stem + "ab", stem.left(39),
        stem.left(39) + "z", stem + "\u00e4", stem + "\U0001F600", stem + "\uFFFF",
        stem.left(20) + "x", stem + "a" + stem, stem + "a" + stem.left(39) + "x", "", "a",
        stem.toUpper(), stem + "aa", stem + "a", stem, stem.left(8), stem.left(9) + "zz",
        stem.left(38) + "~", stem + "ba", stem + "b\u00e4" };
    QTest::newRow("as listed") << shortStarts << 1;
    QTest::newRow("backwards") << shortStarts << -1;
    QTest::newRow("every third") << shortStarts << 3;
    QTest::newRow("long start, as listed") << longStarts << 1;
    QTest::newRow("long start, backwards") << longStarts << -1;
    QTest::newRow("long start, every third") << longStarts << 3;
}

void tst_OpenEditorsModel::namesThatShareTheirStartSortAsStrings()
{
    QFETCH(QStringList, names);
    QFETCH(int, stride);
    OpenEditorsModel model;
    std::vector<std::unique_ptr<NamedEditor>> editors;
    QList<IEditor *> expected;
    for (int i = 0; i < names.size(); ++i) {
        // Three and the 22 or 23 names have no common divisor: every third takes each name once.
        const int at = stride < 0 ? names.size() - 1 - i : (i * stride) % names.size();
        // The file name is made from the position, not from the display name, so names that occur
        // twice still get a row each.
        editors.emplace_back(new NamedEditor(QStringLiteral("/p/%1.cpp").arg(at), names.at(at)));
        int row = 0;
        // Steps over smaller and equal names, so a new row goes below those of the same name.
        while (row < expected.size() && !(names.at(at) < expected.at(row)->displayName()))
            ++row;
        expected.insert(row, editors.back().get());
        model.addEditor(editors.back().get());
        // The whole order is compared after each insertion, so a misplaced row is reported at the
        // name that caused it.
        QCOMPARE(model.editors(), expected);
    }
}

void tst_OpenEditorsModel::newRowsArePlacedByTheNamesOthersHaveNow()
{
    OpenEditorsModel model;
    NamedEditor d(QLatin1String("/p/d.cpp"), QLatin1String("d"));
    NamedEditor m(QLatin1String("/p/m.cpp"), QLatin1String("m"));
    NamedEditor x(QLatin1String("/p/x.cpp"), QLatin1String("x"));
    NamedEditor mm(QLatin1String("/p/mm.cpp"), QLatin1String("mm"));
    for (NamedEditor *editor : { &d, &m, &x })
        model.addEditor(editor);
    // Still in order under its new name.
    m.setDisplayName(QLatin1String("n"));
    // The row changes from m to n without moving. Placed by the old name, "mm" would go below it
    // to row 2; by the current name it belongs above it, at row 1.
    m.emitChanged();
    model.addEditor(&mm);
    QCOMPARE(model.editors(), (QList<IEditor *> { &d, &mm, &m, &x }));
}

void tst_OpenEditorsModel::rowsStayInOrderWhereverTheyComeAndGo_data()
{
    // Where the i-th new name sorts: its number among the names added so far.
    QTest::addColumn<int>("pattern");
    QTest::newRow("always at the top") << 0;
    QTest::newRow("always at the bottom") << 1;
    QTest::newRow("at either end in turn") << 2;
    QTest::newRow("always in the middle") << 3;
}

void tst_OpenEditorsModel::rowsStayInOrderWhereverTheyComeAndGo()
{
    QFETCH(int, pattern);
    const int count = 300;
    // Within a pattern the numbers are all different, which the checks by name rely on. Pattern 2
    // gives 5000, 5001, 4998, 5003, ending at alternate ends; pattern 3 gives 0, 8999, 2, 8997, so
    // each later name falls between those already there.
    const auto numberFor = [&](int i) {
        switch (pattern) {
        case 0:
            return count - i;
        case 1:
            return i;
        case 2:
            return i % 2 ? 5000 + i : 5000 - i;
        default:
            return i % 2 ? 9000 - i : i;
        }
    };
    OpenEditorsModel model;
    std::vector<std::unique_ptr<NamedEditor>> editors;
    QStringList expected;
    const auto check = [&](const char *step) {
        // The texts go through data() and the editors through editorAt(), so a row whose two
        // answers come apart is noticed as well.
        QVERIFY2(displayNames(model) == expected, step);
        for (int row = 0; row < expected.size(); ++row)
            QVERIFY2(model.editorAt(row)->displayName() == expected.at(row), step);
    };
    for (int i = 0; i < count; ++i) {
        // Padding to four digits makes string order equal number order. Without it "n10.cpp" would
        // sort before "n9.cpp".
        const QString name = QStringLiteral("n%1.cpp").arg(numberFor(i), 4, 10, QLatin1Char('0'));
        editors.emplace_back(new NamedEditor(QLatin1String("/p/") + name, name));
        model.addEditor(editors.back().get());
        expected.insert(std::upper_bound(expected.begin(), expected.end(), name), name);
        // findEditor must return the new row at once, after the rows below it have shifted down by
        // one.
        QCOMPARE(model.findEditor(editors.back().get()), expected.indexOf(name));
        check("adding");
    }
    // Rows go from the top, the bottom, and a third of the way from either in turn, until none
    // is left.
    for (int step = 0; !expected.isEmpty(); ++step) {
        const int size = expected.size();
        // The four positions stay within range down to the last row: for size 1 all are 0, for
        // size 2 they are 0, 1, 0, 1.
        const int rows[] = { 0, size - 1, size / 3, size - 1 - size / 3 };
        const int row = rows[step % 4];
        model.removeEditor(model.editorAt(row));
        expected.removeAt(row);
        check("removing");
    }
    QCOMPARE(model.rowCount(), 0);
    // The model was emptied row by row and is filled again with editors it has seen before, so
    // nothing kept from removed rows may affect the new ones.
    for (int i = 0; i < 40; ++i) {
        model.addEditor(editors.at(i).get());
        const QString name = editors.at(i)->displayName();
        expected.insert(std::upper_bound(expected.begin(), expected.end(), name), name);
    }
    check("adding again");
}

QTEST_MAIN(tst_OpenEditorsModel)

#include "tst_openeditorsmodel.moc"

namespace {

// What the model answers, worked out by walking its rows from the top.
struct RowWalk
{
    // The first row from the top wins when several have the name, and -1 means none. Names are
    // compared as they are spelled, without normalising them.
    int findFileName(const QList<OpenEditorsModel::Entry> &entries, const QString &name) const
    {
        for (int row = 0; row < entries.size(); ++row) {
            if (entries.at(row).fileName() == name)
                return row;
        }
        return -1;
    }
    int findEditor(const QList<OpenEditorsModel::Entry> &entries, IEditor *editor) const
    {
        for (int row = 0; row < entries.size(); ++row) {
            if (entries.at(row).editor == editor)
                return row;
        }
        return -1;
    }
    // Normalises the name of each row anew and collects the matches in row order. Restored rows
    // have no editor and are passed over.
    QList<IEditor *> editorsForFixedName(
        const QList<OpenEditorsModel::Entry> &entries, const QString &fixed) const
    {
        QList<IEditor *> result;
        for (const OpenEditorsModel::Entry &e : entries) {
            if (e.editor && e.editor->document()
                && DocumentManager::fixFileName(e.fileName(), DocumentManager::KeepLinkNames)
                    == fixed)
                result.append(e.editor);
        }
        return result;
    }
    // Stops at the first row whose name is greater. Among a, b, b, c a new "b" gets row 3. If the
    // rows are out of order, the first greater one from the top still decides.
    int insertionRow(const QList<OpenEditorsModel::Entry> &entries, const QString &display) const
    {
        int row = 0;
        while (row < entries.size() && !(display < entries.at(row).displayName()))
            ++row;
        return row;
    }
};

} // namespace

void tst_OpenEditorsModel::lookupsOverThousandsOfRowsMatchTheRowOrder()
{
    // Seeded: a failure names the seed and repeats with it.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Passed as the message of the checks below, so that a failing one prints it.
    const QByteArray seedText = "seed " + QByteArray::number(seed);

    OpenEditorsModel model;
    RowWalk walk;
    std::vector<std::unique_ptr<NamedEditor>> editors;
    const auto nameFor = [&] {
        // Few distinct display names, so that equal names and their order matter.
        return QStringLiteral("file%1.cpp").arg(random.bounded(400));
    };
    for (int i = 0; i < 5000; ++i) {
        // The running number makes each file name unique, so each editor gets its own row, while
        // the files are spread over 37 directories.
        editors.emplace_back(new NamedEditor(QStringLiteral("/p/d%1/n%2.cpp").arg(i % 37).arg(i), nameFor()));
        // For i = 0, 9, 18 and so on up to 4995, a row without an editor goes in, so lookups have
        // to cope with both kinds mixed.
        if (i % 9 == 0) {
            model.addRestoredEditor(QStringLiteral("/p/r/restored%1.cpp").arg(i), nameFor(),
                Id("Test.NamedEditor"));
        }
        // Taken after the restored row went in and before the editor does, so the expected row is
        // worked out from the rows the model is about to search.
        const QList<OpenEditorsModel::Entry> before = model.entries();
        const int expectedRow = walk.insertionRow(before, editors.back()->displayName());
        model.addEditor(editors.back().get());
        QCOMPARE(model.findEditor(editors.back().get()), expectedRow);
    }
    // A restored row is opened in place.
    auto opened = std::make_unique<NamedEditor>(QStringLiteral("/p/r/restored9.cpp"), QStringLiteral("other.cpp"));
    // restored9 was added when i was 9. This editor is kept outside the vector, so the renames and
    // removals below do not touch it.
    model.addEditor(opened.get());

    // Renames, and display names changing so that the rows are out of order for a while.
    for (int i = 0; i < 300; ++i) {
        NamedEditor *e = editors.at(random.bounded(int(editors.size()))).get();
        if (i % 2) {
            // The directory before ".." changes each time, but "/p/renamed/1/../x7.cpp" and
            // "/p/renamed/3/../x7.cpp" share one normalised name. With 150 renames over 50 names,
            // different spellings are bound to meet under the same one.
            e->rename(QStringLiteral("/p/renamed/%1/../x%2.cpp").arg(i).arg(random.bounded(50)));
        } else {
            // The row stays where it is under its new name, so the rows are no longer sorted when
            // the late editors are added.
            e->setDisplayName(nameFor());
            e->emitChanged();
        }
    }
    // The picks are random and may hit an editor that was already removed; removing it again has
    // to be harmless.
    for (int i = 0; i < 200; ++i)
        model.removeEditor(editors.at(random.bounded(int(editors.size()))).get());
    for (int i = 0; i < 100; ++i) {
        editors.emplace_back(new NamedEditor(QStringLiteral("/p/late/n%1.cpp").arg(i), nameFor()));
        // With rows out of order, a plain binary search could end elsewhere. The model has to give
        // the row the walk finds: just above the first greater name, or the end if there is none.
        const int expectedRow = walk.insertionRow(model.entries(), editors.back()->displayName());
        model.addEditor(editors.back().get());
        QVERIFY2(model.findEditor(editors.back().get()) == expectedRow, seedText);
    }

    // One snapshot is enough for the rest, because the code below only queries the model.
    const QList<OpenEditorsModel::Entry> entries = model.entries();
    for (int i = 0; i < int(editors.size()); i += 7) {
        IEditor *e = editors.at(i).get();
        const QString name = e->document()->fileName();
        // The sample includes editors that may have been removed, for which both sides give -1.
        QVERIFY2(model.findEditor(e) == walk.findEditor(entries, e), seedText);
        QVERIFY2(model.findFileName(name) == walk.findFileName(entries, name), seedText);
        const QString fixed = DocumentManager::fixFileName(name, DocumentManager::KeepLinkNames);
        QVERIFY2(model.editorsForFixedName(fixed) == walk.editorsForFixedName(entries, fixed),
            seedText);
        // An editor that has a row and is no duplicate is its own original; one without a row
        // yields null.
        QVERIFY2(model.originalForDuplicate(e) == (walk.findEditor(entries, e) >= 0 ? e : nullptr),
            seedText);
    }
    // The same steps as when the restored rows were added, so each of them is looked up, including
    // restored9, which now has an editor.
    for (int i = 0; i < 5000; i += 9) {
        const QString restored = QStringLiteral("/p/r/restored%1.cpp").arg(i);
        QVERIFY2(model.findFileName(restored) == walk.findFileName(entries, restored), seedText);
    }
    // Renamed documents are found under their new names only, each normalised name once.
    const QString fixed = DocumentManager::fixFileName(
        QStringLiteral("/p/renamed/1/../x7.cpp"), DocumentManager::KeepLinkNames);
    QVERIFY2(model.editorsForFixedName(fixed) == walk.editorsForFixedName(entries, fixed), seedText);
    // n0 may have been renamed or removed at random, so the walk decides whether its first name is
    // still found.
    QVERIFY2(model.findFileName(QStringLiteral("/p/d0/n0.cpp"))
            == walk.findFileName(entries, QStringLiteral("/p/d0/n0.cpp")),
        seedText);
}

void tst_OpenEditorsModel::normalisedNamesOfEveryShapeMatchTheRowWalk_data()
{
    QTest::addColumn<int>("host");
    // The host type decides how names are normalised, so the same list of names is tested under
    // two sets of rules.
    QTest::newRow("linux") << int(Utils::HostOsInfo::HostOsLinux);
    // Backslashes and one case for all names.
    QTest::newRow("windows") << int(Utils::HostOsInfo::HostOsWindows);
}

void tst_OpenEditorsModel::normalisedNamesOfEveryShapeMatchTheRowWalk()
{
    QFETCH(int, host);
    struct HostGuard
    {
        // The destructor puts the real host type back even if a failed check returns early.
        // Otherwise the override would leak into the tests that follow.
        ~HostGuard() { Utils::HostOsInfo::resetHostOs(); }
    } guard;
    // Set before the model and its rows exist, so that model, queries and walk all normalise by
    // the same rules.
    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOs(host));

    // "/p/a.cpp", "/p/x/../a.cpp" and "/p//a.cpp" come down to one normalised name, which accounts
    // for the three editors the last check asks for. Relative, empty and directory names are
    // included for their edge cases.
    const QStringList names { "/p/a.cpp", "/p/A.cpp", "/q/a.cpp", "/p/x/../a.cpp", "/p//a.cpp",
        "/p/./b.cpp", "/p/dir/", "/p/dir/.", "/p/dir/..", "/p/dir", "/p/dir/../..", "rel/a.cpp",
        "a.cpp", "./a.cpp", "/p/back\\a.cpp", "C:/P/A.CPP", "/p/\u00c4.cpp", "/p/\u00e4.cpp", "" };
    OpenEditorsModel model;
    std::vector<std::unique_ptr<NamedEditor>> editors;
    for (const QString &name : names) {
        // All editors have the same display name, so the rows keep the order of this list.
        editors.emplace_back(new NamedEditor(name, QLatin1String("n")));
        model.addEditor(editors.back().get());
    }
    model.addRestoredEditor(QLatin1String("/p/restored.cpp"), QLatin1String("r"), Id());
    // Rows are told apart by the name as spelled, so names that normalise alike still get separate
    // rows. The one extra is the restored row.
    QCOMPARE(model.rowCount(), names.size() + 1);

    // Some queries are not in normalised form themselves, and one names the restored row. The
    // model must answer them as the walk does, by exact comparison and without normalising the
    // query.
    QStringList queries { "/P/A.CPP", "/p/restored.cpp", "\\p\\a.cpp", "a.cpp", "/p", "/", "" };
    for (const QString &name : names)
        queries << name << DocumentManager::fixFileName(name, DocumentManager::KeepLinkNames);
    RowWalk walk;
    const QList<OpenEditorsModel::Entry> entries = model.entries();
    for (const QString &query : qAsConst(queries)) {
        QVERIFY2(model.editorsForFixedName(query) == walk.editorsForFixedName(entries, query),
            qPrintable(query));
    }
    // The walk finds something for most of them: the check above compares more than empty lists.
    QVERIFY(model.editorsForFixedName(DocumentManager::fixFileName(
                                          QLatin1String("/p/a.cpp"), DocumentManager::KeepLinkNames))
                .size()
        >= 3);
}

void tst_OpenEditorsModel::renamesAreSeenWhicheverSignalReportsThem_data()
{
    QTest::addColumn<bool>("reportsName");
    QTest::addColumn<bool>("reportsChange");
    // A document may report a rename through either signal. Each row limits the test to one
    // combination, so the model cannot rely on the other signal arriving.
    QTest::newRow("fileNameChanged") << true << false;
    QTest::newRow("changed") << false << true;
    QTest::newRow("both") << true << true;
}

void tst_OpenEditorsModel::renamesAreSeenWhicheverSignalReportsThem()
{
    QFETCH(bool, reportsName);
    QFETCH(bool, reportsChange);
    OpenEditorsModel model;
    // Two editors with a row each on one document: it has no name yet, so neither row matches.
    NamedEditor first(QString(), QLatin1String("unnamed"));
    NamedEditor second(first.m_document, QLatin1String("unnamed"));
    NamedEditor other(QLatin1String("/p/other.cpp"), QLatin1String("other.cpp"));
    model.addEditor(&first);
    // Added without the duplicate flag. The shared document has an empty name, so this editor gets
    // its own row instead of being matched to the first.
    model.addEditor(&second);
    model.addEditor(&other);
    ModifiableDocument *document = first.m_document.data();
    // The name changes before the signals do their work, and the data row decides which of them
    // are sent.
    const auto rename = [&](const QString &name) {
        const QString old = document->m_fileName;
        document->m_fileName = name;
        if (reportsName)
            emit document->fileNameChanged(old, name);
        if (reportsChange)
            emit document->changed();
    };
    const auto fixed = [](const QString &name) {
        return DocumentManager::fixFileName(name, DocumentManager::KeepLinkNames);
    };

    // In display order "other.cpp" is row 0 and the two "unnamed" rows follow, first above second.
    QCOMPARE(model.rowCount(), 3);
    rename(QLatin1String("/p/old.cpp"));
    // Both rows show the renamed document; the upper one, that of the first editor, is the answer.
    QCOMPARE(model.findFileName(QLatin1String("/p/old.cpp")), model.findEditor(&first));
    rename(QLatin1String("/p/sub/../moved.cpp"));
    // findFileName takes the name exactly as the document spells it, with the "..", whereas
    // editorsForFixedName below takes the normalised form and returns the editors of both rows.
    QCOMPARE(model.findFileName(QLatin1String("/p/sub/../moved.cpp")), model.findEditor(&first));
    QCOMPARE(model.findFileName(QLatin1String("/p/old.cpp")), -1);
    QCOMPARE(model.editorsForFixedName(fixed(QLatin1String("/p/moved.cpp"))),
        (QList<IEditor *> { &first, &second }));
    QVERIFY(model.editorsForFixedName(fixed(QLatin1String("/p/old.cpp"))).isEmpty());

    // Two rows show the document, yet there is one connection to it; a second would make each
    // rename arrive twice.
    QCOMPARE(document->renameFollowers(), 1);
    // The document stays followed while a row still shows it.
    model.removeEditor(&first);
    // Disconnecting as soon as the first row goes would leave the second row findable under its
    // old name only, which the next rename would reveal.
    QCOMPARE(document->renameFollowers(), 1);
    rename(QLatin1String("/p/again.cpp"));
    QCOMPARE(model.findFileName(QLatin1String("/p/again.cpp")), model.findEditor(&second));
    QCOMPARE(model.editorsForFixedName(fixed(QLatin1String("/p/again.cpp"))),
        QList<IEditor *> { &second });
    QVERIFY(model.editorsForFixedName(fixed(QLatin1String("/p/moved.cpp"))).isEmpty());

    // Shown again after no row showed it, it is followed again, once.
    model.removeEditor(&second);
    // With the last row gone the connection has to go too, so the document no longer reports to
    // this model.
    QCOMPARE(document->renameFollowers(), 0);
    model.addEditor(&first);
    QCOMPARE(document->renameFollowers(), 1);
    rename(QLatin1String("/p/last.cpp"));
    QCOMPARE(model.findFileName(QLatin1String("/p/last.cpp")), model.findEditor(&first));
    // The document was called again.cpp when its last row went, and nothing may remain under that
    // name after it is shown again and renamed.
    QCOMPARE(model.findFileName(QLatin1String("/p/again.cpp")), -1);
    // The unrelated document keeps its name and its row through all the renames.
    QCOMPARE(model.findFileName(QLatin1String("/p/other.cpp")), model.findEditor(&other));
}

void tst_OpenEditorsModel::anEditorWithTwoRowsIsNoLongerFollowedOnceOneGoes()
{
    // An editor without a file name matches no row, so adding it twice gives it two rows;
    // removing it lets go of its changed() for both, as disconnecting the signal does.
    OpenEditorsModel model;
    NamedEditor unsaved(QString(), QLatin1String("unnamed"));
    model.addEditor(&unsaved);
    model.addEditor(&unsaved);
    QCOMPARE(model.rowCount(), 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    unsaved.emitChanged();
    // One emission is reported twice, once for each row that holds the editor.
    QCOMPARE(changed.count(), 2);
    model.removeEditor(&unsaved);
    // Removing the editor takes away one of its rows, not both; the other stays although its
    // editor is no longer followed.
    QCOMPARE(model.rowCount(), 1);
    unsaved.emitChanged();
    QCOMPARE(changed.count(), 2);
}
