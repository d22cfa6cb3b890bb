// The editor area's settings, its state stream (split layout included) and auto-save passes: the
// interval read from the settings database, the editor states taken over from the user settings,
// and failures reported once, one box at a time, none lost.

#include <core/editormanager/editormanager.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <core/settingsdatabase.h>
#include <modulix/pluginmanager.h>

#include <corestarter.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

// A modified document that writes its copy with plain file I/O, or fails with a set error.
class ModifiedDocument : public TestKit::TestDocument
{
public:
    using TestKit::TestDocument::TestDocument;
    // A set failure is checked before the file is touched, so a failing document leaves no copy
    // behind. Otherwise the four bytes "copy" are written, whatever the file held.
    bool save(QString *errorString, const QString &fileName, bool) override
    {
        if (!m_failure.isEmpty()) {
            *errorString = m_failure;
            return false;
        }
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("copy");
        return true;
    }
    bool isModified() const override { return m_modified; }
    // Constant, so m_modified alone decides whether this document asks for a copy.
    bool shouldAutoSave() const override { return true; }

    // True from the start: each document opened here is due for a copy in the next pass unless a
    // test clears the flag.
    bool m_modified = true;
    QString m_failure;
};

class Editor : public TestKit::TestEditorBase
{
public:
    Editor() { setWidget(new QWidget); }
    ~Editor() override { delete widget(); }
    bool openFile(QString *, const QString &fileName, const QString &realFileName) override
    {
        // The name the content is to be read from. It differs from fileName when the auto-save
        // copy is loaded instead, and nothing else in this editor shows which was chosen.
        m_realFileName = realFileName;
        // The document takes the file's own name even when the content comes from the copy.
        m_document.reset(new ModifiedDocument(fileName, QLatin1String("text/x-vx-autosaved")));
        m_displayName = QFileInfo(fileName).fileName();
        return true;
    }
    IDocument *document() override { return m_document.data(); }
    Id id() const override { return Id("Test.AutoSave.Editor"); }
    ModifiedDocument *doc() { return m_document.data(); }

    QScopedPointer<ModifiedDocument> m_document;
    QString m_realFileName;
};

class Factory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return {QLatin1String("text/x-vx-autosaved")}; }
    // The same id as Editor::id(), so the editor and its factory can be matched by it.
    Id id() const override { return Id("Test.AutoSave.Editor"); }
    QString displayName() const override { return QLatin1String("Auto-save"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new Editor;
        editor->setParent(parent);
        return editor;
    }
};

EditorManager *em()
{
    return EditorManager::instance();
}

// Runs one pass by hand rather than waiting minutes for the interval. Invoked by name from the
// object's own thread, the slot runs directly, so the pass is over when this returns. An unknown
// name makes invokeMethod() return false.
void runAutoSave()
{
    QVERIFY(QMetaObject::invokeMethod(em(), "autoSave"));
}

// Records of the saved split layout, as the editor area writes them.
QByteArray record(const QByteArray &tag)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << tag;
    return bytes;
}

// Both children are stored as nested byte arrays, each with its own length. Around the children,
// 28 bytes are added: 12 for the tag, 4 for the orientation, 4 for the empty field and 4 for each
// child's length. Two "empty" records thus give 28 + 9 + 9 = 46 bytes.
QByteArray splitRecord(const QByteArray &first, const QByteArray &second,
    qint32 orientation = Qt::Horizontal)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QByteArray("splitter") << orientation << QByteArray() << first << second;
    return bytes;
}

// A tree split evenly: 2^levels views.
QByteArray balancedLayout(int levels)
{
    QByteArray node = record("empty");
    for (int i = 0; i < levels; ++i)
        node = splitRecord(node, node, i % 2 ? Qt::Vertical : Qt::Horizontal);
    return node;
}

// An outer stream with no remembered editor states and an entry count of 0, so that only the
// layout can make restoreState() accept or refuse it.
QByteArray editorAreaState(const QByteArray &layout)
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << QByteArray("EditorManagerV4") << QVariantMap() << qint32(0) << layout;
    return state;
}

// Counts the leaves of the split tree. An area without splits has just the root, which is a view
// itself, and gives 1; a single split turns the root into a splitter with two views below it and
// gives 2.
int viewCount()
{
    Internal::SplitterOrView *root = em()->topSplitterOrView();
    QList<Internal::SplitterOrView *> nodes = root->findChildren<Internal::SplitterOrView *>();
    // findChildren() returns descendants only, so the root has to be added.
    nodes.append(root);
    int views = 0;
    for (Internal::SplitterOrView *node : qAsConst(nodes)) {
        if (!node->isSplitter())
            ++views;
    }
    return views;
}

} // namespace

// One core serves all tests, and cleanup() puts the editor area back to one view without editors
// after each of them. documentStatesMoveToTheDatabase() comes first, as it looks at what start-up
// did with the old settings.
class tst_EditorAutoSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void documentStatesMoveToTheDatabase();
    void intervalFromTheDatabase_data();
    void intervalFromTheDatabase();
    void intervalSetter();
    void copyForModifiedDocumentsOnly();
    void failureReportedOnceInOneBox();
    void failuresNameTheirFiles();
    void copyPastTheTextLimitIsNotLoaded_data();
    void copyPastTheTextLimitIsNotLoaded();
    void stateRoundTripsWithSplits();
    void badStreamChangesNothing_data();
    void badStreamChangesNothing();
    void largeSplitLayoutRestores();

private:
    Editor *open(const QString &name);

    // Declared before m_core, so the directory outlives the core that keeps its settings there.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    Factory m_factory;
};

void tst_EditorAutoSave::initTestCase()
{
    QVERIFY(m_dir.isValid());
    {
        // An older version's user settings hold the editor states.
        QSettings old(m_dir.filePath("config/Veltranix.ini"), QSettings::IniFormat);
        QVariantMap states;
        states.insert(QLatin1String("/old/file.cpp"), QByteArray("old state"));
        old.setValue(QLatin1String("EditorManager/DocumentStates"), states);
    }
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // Ties the *.vxas pattern to the type that Factory lists, so opening such a file leads to this
    // suite's editor.
    QByteArray xml = "<?xml version=\"1.0\"?>"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\"text/x-vx-autosaved\"><comment>Auto-saved</comment>"
                     "<glob pattern=\"*.vxas\"/></mime-type></mime-info>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(&buffer, &error), qPrintable(error));
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
}

void tst_EditorAutoSave::cleanupTestCase()
{
    // Editors are closed while the core is still running and the factory is still registered.
    QVERIFY(em()->closeAllEditors(false));
    m_core.stop();
    Modulix::PluginManager::removeObject(&m_factory);
}

// Runs after each test, failed ones included, so splits and editors left by one test do not reach
// the next.
void tst_EditorAutoSave::cleanup()
{
    em()->removeAllSplits();
    QVERIFY(em()->closeAllEditors(false));
}

// Creates the file empty, truncating an existing one, and opens it. Returns null if the file can't
// be created or if the editor that opens is not this suite's, so callers check the result.
Editor *tst_EditorAutoSave::open(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.close();
    return dynamic_cast<Editor *>(EditorManager::openEditor(fileName));
}

void tst_EditorAutoSave::documentStatesMoveToTheDatabase()
{
    // Start-up alone has to remove the key from the user settings; no test has called
    // readSettings() so far.
    QVERIFY(!ICore::settings()->contains(QLatin1String("EditorManager/DocumentStates")));
    // Saving puts the states held in memory into the database, where the entry from the old file
    // must turn up unchanged.
    em()->saveSettings();
    const QVariantMap states = ICore::settingsDatabase()
                                   ->value(QLatin1String("EditorManager/DocumentStates"))
                                   .toMap();
    QCOMPARE(states.value(QLatin1String("/old/file.cpp")).toByteArray(), QByteArray("old state"));

    // When both stores hold the key, the database wins and the user settings' copy goes anyway.
    ICore::settings()->setValue(QLatin1String("EditorManager/DocumentStates"),
                                QVariantMap{{QLatin1String("/stale"), QByteArray("x")}});
    em()->readSettings();
    QVERIFY(!ICore::settings()->contains(QLatin1String("EditorManager/DocumentStates")));
    // Saved again so that the comparison shows what readSettings() kept in memory. Equality with
    // the earlier map proves that "/stale" was not merged in.
    em()->saveSettings();
    QCOMPARE(ICore::settingsDatabase()->value(QLatin1String("EditorManager/DocumentStates")).toMap(),
             states);
}

// Accepted values run from 1 to 1440 minutes, which is 24 * 60. A larger number is cut down to
// 1440, while zero, negative numbers and text that isn't a number give the default of 5.
void tst_EditorAutoSave::intervalFromTheDatabase_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("one minute") << QVariant(1) << 1;
    QTest::newRow("beyond the old limit") << QVariant(100) << 100;
    QTest::newRow("a day") << QVariant(1440) << 1440;
    QTest::newRow("more than a day") << QVariant(100000) << 1440;
    QTest::newRow("zero") << QVariant(0) << 5;
    QTest::newRow("negative") << QVariant(-3) << 5;
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 5;
}

void tst_EditorAutoSave::intervalFromTheDatabase()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    SettingsDatabase *db = ICore::settingsDatabase();
    db->setValue(QLatin1String("EditorManager/AutoSaveEnabled"), true);
    db->setValue(QLatin1String("EditorManager/AutoSaveInterval"), stored);
    // Reads the database again in the running editor manager, so each row takes effect without a
    // restart.
    em()->readSettings();
    QCOMPARE(em()->autoSaveInterval(), expected);
    QVERIFY(em()->autoSaveEnabled());
}

// The setter keeps the same bounds as the stored value: 0 falls back to 5, 2000 is cut to 1440 and
// 7 is taken as it is.
void tst_EditorAutoSave::intervalSetter()
{
    em()->setAutoSaveInterval(0);
    QCOMPARE(em()->autoSaveInterval(), 5);
    em()->setAutoSaveInterval(2000);
    QCOMPARE(em()->autoSaveInterval(), 1440);
    em()->setAutoSaveInterval(7);
    QCOMPARE(em()->autoSaveInterval(), 7);
}

void tst_EditorAutoSave::copyForModifiedDocumentsOnly()
{
    Editor *modified = open("modified.vxas");
    Editor *clean = open("clean.vxas");
    QVERIFY(modified && clean);
    // Documents start out modified here, so the clean one has to be made clean before the pass.
    clean->doc()->m_modified = false;

    runAutoSave();
    QVERIFY(QFile::exists(m_dir.filePath("modified.vxas.autosave")));
    QVERIFY(!QFile::exists(m_dir.filePath("clean.vxas.autosave")));

    // Closing the document takes its copy along.
    QVERIFY(em()->closeAllEditors(false));
    QVERIFY(!QFile::exists(m_dir.filePath("modified.vxas.autosave")));
}

// The second failure is provoked from inside the first box's event loop. The answerer handles the
// first box and runs a nested pass there; the timer then waits for the box that may come only
// after the first has closed.
void tst_EditorAutoSave::failureReportedOnceInOneBox()
{
    Editor *first = open("first.vxas");
    Editor *second = open("second.vxas");
    QVERIFY(first && second);
    first->doc()->m_failure = QStringLiteral("The disk is full.");
    // Each reason comes after the name of the file that failed.
    const auto reason = [](Editor *editor, const char *text) -> QString {
        return QDir::toNativeSeparators(editor->doc()->fileName()) + QLatin1String(": ")
            + QLatin1String(text);
    };

    // While the first box is up, the next pass fails for another document: no second box on top
    // of it, but one once it closed.
    QString shownText;
    // Starts as true, so the check below fails if the answerer never gets to run.
    bool stacked = true;
    QString followingText;
    // The next box may take the first one's address: watch for its text, not for a new widget.
    QTimer following;
    following.setInterval(20);
    connect(&following, &QTimer::timeout, this, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Passes over the first box, whose text ends with another reason, and ticks at which no
        // box is up.
        if (!box || !box->text().endsWith(QStringLiteral("Permission denied.")))
            return;
        // Stopped before the click, so no later tick handles the same box again.
        following.stop();
        followingText = box->text();
        QCOMPARE(box->windowTitle(), QStringLiteral("File Error"));
        box->button(QMessageBox::Ok)->click();
    });
    auto answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("File Error"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        shownText = box->text();
        // The second document was sound in the outer pass and fails only from here on. The first
        // still fails in the nested pass too, but it has already been reported.
        second->doc()->m_failure = QStringLiteral("Permission denied.");
        runAutoSave();
        // A box stacked on top would be the active modal widget in place of this one.
        stacked = QApplication::activeModalWidget() != box;
        // Started only now, so the timer can't act while the nested pass is running.
        following.start();
        box->button(QMessageBox::Ok)->click();
    });
    // Both boxes have to be shown and answered before this call returns, because the checks below
    // follow at once.
    runAutoSave();
    following.stop();
    QVERIFY(answerer->hasAnswered());
    // An exact match: the first box names the first document only.
    QCOMPARE(shownText, reason(first, "The disk is full."));
    QVERIFY(!stacked);
    QCOMPARE(followingText, reason(second, "Permission denied."));

    // Later passes with the same failures stay quiet.
    auto quiet = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Ok), 500);
    runAutoSave();
    QVERIFY(!quiet->hasAnswered());
    // Removed so that this watcher isn't still waiting when the box meant for the next one opens.
    delete quiet;

    // Once a copy works again, a new failure of that document is reported again.
    first->doc()->m_failure.clear();
    runAutoSave();
    QVERIFY(QFile::exists(m_dir.filePath("first.vxas.autosave")));
    first->doc()->m_failure = QStringLiteral("The disk is full again.");
    QString againText;
    auto again = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        againText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    runAutoSave();
    QVERIFY(again->hasAnswered());
    QCOMPARE(againText, reason(first, "The disk is full again."));
}

// The limit itself is still allowed: 48 << 20 is 50331648 bytes and is loaded, while 50331649
// bytes are not.
void tst_EditorAutoSave::copyPastTheTextLimitIsNotLoaded_data()
{
    QTest::addColumn<qint64>("copySize");
    QTest::addColumn<bool>("loaded");
    // The text limit is 48 MiB.
    QTest::newRow("at the limit") << (qint64(48) << 20) << true;
    // The + binds tighter than the streaming <<, so 1 is added to the size before the row receives
    // it.
    QTest::newRow("one byte past it") << (qint64(48) << 20) + 1 << false;
    QTest::newRow("300 MB, sparse") << qint64(300) * 1000 * 1000 << false;
}

void tst_EditorAutoSave::copyPastTheTextLimitIsNotLoaded()
{
    QFETCH(qint64, copySize);
    QFETCH(bool, loaded);
    const QString fileName = m_dir.filePath("sized.vxas");
    const QString copyName = fileName + QLatin1String(".autosave");
    {
        // Both files are closed at the end of this scope, before the time of the copy is set.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("small\n");
        QFile copy(copyName);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        // Growing the file with resize() sets its size without writing the content byte by byte,
        // which keeps the large rows quick.
        QVERIFY(copy.resize(copySize));
    }
    // The copy is the newer one.
    QFile copy(copyName);
    // ReadWrite keeps the content, whereas WriteOnly would truncate the copy to nothing. The file
    // has to be open for setFileTime().
    QVERIFY(copy.open(QIODevice::ReadWrite));
    // A full minute ahead, so the copy counts as newer even where file times are coarse.
    QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    copy.close();

    auto editor = dynamic_cast<Editor *>(EditorManager::openEditor(fileName));
    QVERIFY(editor);
    // The real name shows where the content came from: the copy if it was accepted, else the file
    // itself.
    QCOMPARE(editor->m_realFileName, loaded ? copyName : fileName);
    QCOMPARE(editor->document()->fileName(), fileName);
    // A copy that is not loaded stays for the user.
    QVERIFY(QFile::exists(copyName));
    QVERIFY(em()->closeAllEditors(false));
    // The rows share one file name, so nothing may be left for the next. If the copy is already
    // gone, remove() just returns false.
    QFile::remove(copyName);
    QFile::remove(fileName);
}

void tst_EditorAutoSave::failuresNameTheirFiles()
{
    // The same reason for two documents in one pass: only the names tell them apart.
    Editor *first = open("one.vxas");
    Editor *second = open("two.vxas");
    QVERIFY(first && second);
    first->doc()->m_failure = QStringLiteral("No space left on device");
    second->doc()->m_failure = QStringLiteral("No space left on device");
    QString shownText;
    auto answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        shownText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    runAutoSave();
    QVERIFY(answerer->hasAnswered());
    // One box with one line per document, in the order in which they were opened, joined by a line
    // break and without one at the end.
    QCOMPARE(shownText,
        QDir::toNativeSeparators(m_dir.filePath("one.vxas"))
            + QLatin1String(": No space left on device\n")
            + QDir::toNativeSeparators(m_dir.filePath("two.vxas"))
            + QLatin1String(": No space left on device"));
}

void tst_EditorAutoSave::stateRoundTripsWithSplits()
{
    Editor *a = open("a.vxas");
    Editor *b = open("b.vxas");
    QVERIFY(a && b);
    // Cleared so that neither document counts as modified when the editors are closed and brought
    // back.
    a->doc()->m_modified = false;
    b->doc()->m_modified = false;
    em()->split();
    const QByteArray state = em()->saveState();
    // The version tag alone has 15 characters, so a longer stream holds more than the tag.
    QVERIFY(state.size() > 15);
    {
        QDataStream stream(state);
        QByteArray magic;
        stream >> magic;
        QCOMPARE(magic, QByteArray("EditorManagerV4"));
    }

    // Splits and editors both go before the restore, and the empty model proves it. Whatever is
    // found afterwards must come from the stream.
    em()->removeAllSplits();
    QVERIFY(em()->closeAllEditors(false));
    QCOMPARE(em()->openedEditorsModel()->rowCount(), 0);

    QVERIFY(em()->restoreState(state));
    QStringList names;
    for (const OpenEditorsModel::Entry &entry : em()->openedEditorsModel()->entries())
        names << entry.displayName();
    QCOMPARE(names.join(","), QStringLiteral("a.vxas,b.vxas"));
    // The split came back with the rest: saving again gives the same stream.
    QCOMPARE(em()->saveState(), state);
    em()->removeAllSplits();
}

void tst_EditorAutoSave::badStreamChangesNothing_data()
{
    QTest::addColumn<QByteArray>("state");
    QByteArray other;
    {
        QDataStream stream(&other, QIODevice::WriteOnly);
        // Well formed throughout; the version tag is the only reason to refuse it.
        stream << QByteArray("EditorManagerV3") << QVariantMap() << qint32(0) << QByteArray();
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("older version") << other;
    // Read as a stream, the first four characters form a length of about 1.85 billion, far beyond
    // the 14 bytes that follow.
    QTest::newRow("garbage") << QByteArray("not a state at all");

    // A valid stream cut off after the entry count.
    QByteArray cut;
    {
        QDataStream stream(&cut, QIODevice::WriteOnly);
        // The count promises three entries, but the stream ends after a single string.
        stream << QByteArray("EditorManagerV4") << QVariantMap() << qint32(3)
               << QStringLiteral("/x");
    }
    QTest::newRow("truncated") << cut;

    // Whole outer items around a split layout that is not.
    QTest::newRow("layout with a bad orientation")
        << editorAreaState(splitRecord(record("empty"), record("empty"), 7));
    // The 5 bytes come off the layout before it is wrapped, so the outer stream stays whole. Of
    // the 120 bytes 115 remain, and the last child announces 46 bytes where 41 are left.
    QTest::newRow("layout cut off") << editorAreaState(balancedLayout(2).chopped(5));
    // The single byte "x" sits two splitters down, too short even for the length of a tag, so the
    // damage shows only when the inner levels are examined.
    QTest::newRow("layout damaged deep inside")
        << editorAreaState(splitRecord(record("empty"), splitRecord(record("empty"), "x")));
    QTest::newRow("layout of an unknown kind") << editorAreaState(record("window"));
    QByteArray chain = record("empty");
    // Only the first child is nested, so 5000 rounds give about 140 kB. It is the depth that is
    // extreme here, which matters to a reader that calls itself for each level.
    for (int i = 0; i < 5000; ++i)
        chain = splitRecord(chain, QByteArray());
    QTest::newRow("layout nested thousands deep") << editorAreaState(chain);
    // Sound in form, but 4096 views would block the window for most of a minute.
    QTest::newRow("layout of 4096 views") << editorAreaState(balancedLayout(12));
}

// A refused stream must have no effect at all, so the checks cover the return value, the open
// editor, the current editor and the number of views.
void tst_EditorAutoSave::badStreamChangesNothing()
{
    QFETCH(QByteArray, state);
    Editor *kept = open("kept.vxas");
    QVERIFY(kept);
    QPointer<IEditor> guard(kept);
    // A modified document: a close would have asked. Nothing may be asked or closed.
    auto asked = TestKit::answerNextModalDialog(TestKit::rejectDialog(), 500);
    QVERIFY(!em()->restoreState(state));
    QVERIFY(!asked->hasAnswered());
    delete asked;
    QVERIFY(guard);
    QCOMPARE(EditorManager::currentEditor(), static_cast<IEditor *>(kept));
    // Still a single view: no part of a damaged layout was built before the refusal.
    QCOMPARE(viewCount(), 1);
}

// The counterpart to the refused 4096 views: 6 levels make 2^6 = 64 views, and each has to be
// there. cleanup() takes the splits away again.
void tst_EditorAutoSave::largeSplitLayoutRestores()
{
    // Many more views than anyone works with still come back whole.
    QVERIFY(em()->restoreState(editorAreaState(balancedLayout(6))));
    QCOMPARE(viewCount(), 64);
}

QTEST_MAIN(tst_EditorAutoSave)
#include "tst_editorautosave.moc"
