// The editor manager with fake factories and editors: the open road (line-number suffixes,
// factory choice, re-opening, auto-save copies, failures), placement in views, splits and
// duplicates, the navigation history, closing with vetoes and save prompts, and the current
// editor. The core creates process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <core/ieditorfactory.h>
#include <core/iexternaleditor.h>
#include <core/infobar.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <unprivilegedrun.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using Core::Internal::EditorView;
using Core::Internal::SplitterOrView;

namespace {

// Saving touches no disk: it counts the call, clears the modified flag and reports success, so a
// close that saves can go on. Tests set m_modified by hand to make a document look changed.
class FakeDocument : public TestKit::TestDocument
{
public:
    explicit FakeDocument(const QString &fileName)
        : TestKit::TestDocument(fileName, QLatin1String("text/plain"))
    {
    }
    bool isModified() const override { return m_modified; }
    bool save(QString *, const QString &, bool) override
    {
        ++m_saves;
        m_modified = false;
        return true;
    }
    bool m_modified = false;
    int m_saves = 0;
};

// Editor and factory refer to each other. The FakeEditor methods that look into the factory are
// therefore defined further down, after FakeFactory is complete.
class FakeFactory;

// An editor around a plain line edit. The document is shared between an editor and its duplicates,
// while the widget, the line and the counters belong to one editor. It takes its id and its
// ability to duplicate from the factory, so the factory must outlive it.
class FakeEditor : public TestKit::TestEditorBase
{
public:
    // Without a document the editor starts empty, and document() returns null until openFile() or
    // createFromContents() has succeeded.
    FakeEditor(FakeFactory *factory, const QSharedPointer<FakeDocument> &document = {});
    // The editor owns its widget, even while a view has it as a child. If a view deleted the
    // widget first, m_widget would dangle here and be deleted twice.
    ~FakeEditor() override { delete m_widget; }

    bool openFile(
        QString *errorString, const QString &fileName, const QString &realFileName) override;
    // The text "refuse" stands for contents the editor cannot take. Any other text is accepted but
    // not kept, and the new document has an empty file name.
    bool createFromContents(const QString &contents) override
    {
        if (contents == QLatin1String("refuse"))
            return false;
        m_document.reset(new FakeDocument(QString()));
        return true;
    }
    IDocument *document() override { return m_document.data(); }
    Id id() const override;
    bool canDuplicate() const override;
    // The duplicate gets a widget of its own and holds the same document through the shared
    // pointer. The line is not copied, so it starts at 0, and the factory's m_created does not
    // count it.
    IEditor *createDuplicate(QWidget *) override
    {
        auto duplicate = new FakeEditor(m_factory, m_document);
        duplicate->m_displayName = m_displayName;
        return duplicate;
    }
    QByteArray saveState() const override { return "line=" + QByteArray::number(m_line); }
    // Reads back what saveState() wrote: "line=" is five characters long, so for "line=5" mid(5)
    // yields "5" and the line becomes 5. Other states leave the line alone, but they are recorded
    // and accepted too.
    bool restoreState(const QByteArray &state) override
    {
        m_restoredStates.append(state);
        if (state.startsWith("line="))
            m_line = state.mid(5).toInt();
        return true;
    }
    int currentLine() const override { return m_line; }
    void gotoLine(int line, int) override
    {
        m_line = line;
        ++m_gotoCalls;
    }
    // This stays an invalid id unless a test sets m_preferredMode. activationFlags() relies on
    // that to see the fallback to the edit mode.
    Id preferredModeType() const override { return m_preferredMode; }

    // Not owned. cleanup() closes the editors before it deletes the factories, so that id() and
    // canDuplicate() do not follow a dangling pointer.
    FakeFactory *m_factory;
    QLineEdit *m_widget;
    QSharedPointer<FakeDocument> m_document;
    // The path the contents would be read from. It differs from the document's file name when an
    // auto-save copy is restored.
    QString m_realFileName;
    QList<QByteArray> m_restoredStates;
    int m_line = 0;
    int m_gotoCalls = 0;
    Id m_preferredMode;
};

// Serves the MIME types it is given and uses its id as display name too, so the rows of the Open
// With dialog can be compared with the ids. The public fields are switches and counters for the
// tests.
class FakeFactory : public IEditorFactory
{
public:
    FakeFactory(const char *id, const QStringList &types, bool canDuplicate = true)
        : m_id(id)
        , m_types(types)
        , m_canDuplicate(canDuplicate)
    {
    }
    QStringList mimeTypes() const override { return m_types; }
    Id id() const override { return m_id; }
    QString displayName() const override { return m_id.toString(); }
    // Counts the editors asked of the factory, including those whose openFile() fails afterwards.
    // The parent becomes the QObject parent of the editor, not of its widget.
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new FakeEditor(this);
        editor->setParent(parent);
        ++m_created;
        return editor;
    }

    Id m_id;
    QStringList m_types;
    bool m_canDuplicate;
    // Off by default, so names with no file behind them open as well, such as "suffix.vxs+7" in
    // lineNumberSuffix(). The history test turns it on to make deleted files fail.
    bool m_requireExisting = false;
    int m_created = 0;
};

// The line edit is created without a parent. Until a view takes it in, the editor's destructor is
// what frees it.
FakeEditor::FakeEditor(FakeFactory *factory, const QSharedPointer<FakeDocument> &document)
    : m_factory(factory)
    , m_widget(new QLineEdit)
    , m_document(document)
{
    setWidget(m_widget);
    setContext(Context("Test.FakeEditor"));
}

// Fails for a path with "broken" anywhere in it, directories included, and for a vanished file if
// the factory requires existing ones. On failure errorString must point to a string, and the
// document stays as it was.
bool FakeEditor::openFile(
    QString *errorString, const QString &fileName, const QString &realFileName)
{
    m_realFileName = realFileName;
    if (fileName.contains(QLatin1String("broken"))
        || (m_factory->m_requireExisting && !QFile::exists(realFileName))) {
        *errorString = QLatin1String("The file is broken.");
        return false;
    }
    // The document gets the user's file name even when the contents come from realFileName. A
    // restored auto-save copy thus still belongs to the file itself.
    m_document.reset(new FakeDocument(fileName));
    m_displayName = QFileInfo(fileName).fileName();
    return true;
}

Id FakeEditor::id() const
{
    return m_factory->id();
}

bool FakeEditor::canDuplicate() const
{
    return m_factory->m_canDuplicate;
}

// An outside program for the source type, which adds a row to the Open With dialog.
// openWithChooser() asks for its id alone, so launching has nothing to do but report success.
class FakeExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/x-vx-source") }; }
    Id id() const override { return Id("Test.External"); }
    QString displayName() const override { return QLatin1String("Outside Program"); }
    bool launchEditor(const QString &, QString *) override { return true; }
};

// Refuses to let one editor close and agrees for the others. With m_refused left null, no real
// editor is refused. The pointer is compared but not followed.
class VetoListener : public ICoreListener
{
public:
    bool editorAboutToClose(IEditor *editor) override { return editor != m_refused; }
    IEditor *m_refused = nullptr;
};

EditorManager *em()
{
    return EditorManager::instance();
}

// An unchecked cast, valid only for editors that came from a FakeFactory. Null stays null, so
// callers can cast first and verify the result after.
FakeEditor *fake(IEditor *editor)
{
    return static_cast<FakeEditor *>(editor);
}

} // namespace

// The core starts once for the whole suite, while the factories are new for each test and data
// row. The temporary directory and the files in it last until the end, and a view's navigation
// history can carry over from one test to the next.
class tst_EditorManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lineNumberSuffix_data();
    void lineNumberSuffix();
    void factoryChoice_data();
    void factoryChoice();
    void largeTextFileIsNotText();
    void reopeningActivatesTheSameEditor();
    void autoSaveCopy_data();
    void autoSaveCopy();
    void olderAutoSaveCopySurvivesAFailedOpen();
    void failuresAreReported_data();
    void failuresAreReported();
    void failuresInABatchAreCollected();
    void registrationAndRecentFiles();
    void openEditorWithContents_data();
    void openEditorWithContents();
    void activationFlags();
    void currentEditorChangedOncePerChange();
    void splitDuplicatesAndCloses();
    void splitWithoutDuplicatesLeavesSecondHalfEmpty();
    void openingInOtherViewDuplicatesOrMoves_data();
    void openingInOtherViewDuplicatesOrMoves();
    void closeDuplicateKeepsTheDocument();
    void removeAllSplitsKeepsCurrentEditor();
    void gotoOtherSplitWraps();
    void viewRefillOrder();
    void manyEditorsInOneView();
    void historyBackAndForwardReopenClosedFiles();
    void closeWithVetoAndSavePrompt_data();
    void closeWithVetoAndSavePrompt();
    void closingManyKeepsTheOrderOfItsAnswers();
    void splitLayoutRoundTrip();
    void deepSplitsStayCheap();
    void openWithChooser_data();
    void openWithChooser();

private:
    QString makeFile(const QString &name, const QByteArray &data = "x\n");

    // Declared before m_core, so it is destroyed after it: members go in reverse order, and the
    // core was started on this path.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // Some mode other than Edit, for tests that check whether an action switches modes. The suite
    // owns it and deletes it in cleanupTestCase(), after the core has stopped.
    TestKit::TestMode *m_otherMode = nullptr;
    FakeFactory *m_sources = nullptr;
    FakeFactory *m_plain = nullptr;
    FakeFactory *m_binary = nullptr;
    // The factory whose editors cannot be duplicated. With it a split leaves its second half
    // empty, and opening in another view moves the editor.
    FakeFactory *m_single = nullptr;
};

// Creates or overwrites a file in the temporary directory and returns its absolute path. On
// failure the result is empty, which openEditor() turns into a null editor, so the caller's check
// on the editor fails.
QString tst_EditorManager::makeFile(const QString &name, const QByteArray &data)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return QFileInfo(fileName).absoluteFilePath();
}

void tst_EditorManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QSignalSpy stores signal arguments as QVariant. Without the registration, the editor list
    // sent by editorsClosed could not be recorded and compared.
    qRegisterMetaType<QList<Core::IEditor *>>();
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // Adds the types behind the vxs, vxh and vxu file names. Without them the factories' source
    // type would match no file.
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA_DIR "/editormanager.mimetypes.xml"), &error),
        qPrintable(error));
    m_otherMode = new TestKit::TestMode;
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
    // isVisible() is true only if all parents of a widget are visible too. manyEditorsInOneView()
    // therefore needs a window that is really shown, with the edit mode active.
    ICore::mainWindow()->show();
    ModeManager::activateMode(Id("Edit"));
}

void tst_EditorManager::cleanupTestCase()
{
    // The editor area goes with editors still open, one of them duplicated in a split: each
    // editor deletes its own widget, which the views must not have deleted before.
    FakeFactory last("Test.Last", { QLatin1String("text/x-vx-source") });
    Modulix::PluginManager::addObject(&last);
    QPointer<IEditor> open = EditorManager::openEditor(makeFile(QLatin1String("last.vxs")));
    QVERIFY(open);
    em()->split();
    QCOMPARE(em()->visibleEditors().size(), 2);
    // The mode leaves the object pool before the core stops, but the object itself is deleted
    // afterwards.
    Modulix::PluginManager::removeObject(m_otherMode);
    m_core.stop();
    QVERIFY(!open);
    Modulix::PluginManager::removeObject(&last);
    delete m_otherMode;
    // The plugin manager goes last, because the removeObject() calls above still need it.
    m_core.deletePluginManager();
}

// Runs before each test and each data row, so counters and switches such as m_created and
// m_requireExisting start afresh.
void tst_EditorManager::init()
{
    m_sources = new FakeFactory("Test.Sources", { QLatin1String("text/x-vx-source") });
    m_plain = new FakeFactory("Test.Plain", { QLatin1String("text/plain") });
    m_binary = new FakeFactory("Test.Binary", { QLatin1String("application/octet-stream") });
    m_single = new FakeFactory("Test.Single", { QLatin1String("text/x-vx-single") }, false);
    // The plain text factory enters the pool before the one for sources. A source file that still
    // gets Test.Sources therefore shows that a closer type counts for more than the place in the
    // pool.
    for (QObject *o : { static_cast<QObject *>(m_plain), static_cast<QObject *>(m_sources),
             static_cast<QObject *>(m_binary), static_cast<QObject *>(m_single) }) {
        Modulix::PluginManager::addObject(o);
    }
}

// The order matters: the splits go first, then the editors, and then the factories the editors
// point to. Tests that mark a document as modified reset the flag themselves before they get here.
void tst_EditorManager::cleanup()
{
    em()->removeAllSplits();
    QVERIFY(em()->closeAllEditors(false));
    QVERIFY(!EditorManager::currentEditor());
    for (FakeFactory *f : { m_plain, m_sources, m_binary, m_single }) {
        Modulix::PluginManager::removeObject(f);
        delete f;
    }
    DocumentManager::instance()->clearRecentFiles();
}

void tst_EditorManager::lineNumberSuffix_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QString>("openedSuffix"); // what stays on the file name
    QTest::addColumn<int>("line"); // -2: gotoLine not called

    QTest::newRow(":12") << ":12" << true << "" << 12;
    QTest::newRow("+7") << "+7" << true << "" << 7;
    // A colon with no digits after it still counts as a suffix. It is cut off, and the line
    // becomes 0.
    QTest::newRow("lone colon") << ":" << true << "" << 0;
    // The text after the colon is not a number, so it stays part of the name. gotoLine() is still
    // called, with -1 for "no line".
    QTest::newRow(":x12") << ":x12" << true << ":x12" << -1;
    // 99999999999 is beyond 2147483647, the largest 32-bit int. The suffix is not taken for a line
    // and stays on the name.
    QTest::newRow("too large") << ":99999999999" << true << ":99999999999" << -1;
    QTest::newRow("no suffix") << "" << true << "" << -1;
    // Without the flag the name is taken literally and gotoLine() is not called at all, which -2
    // tells apart from a call with -1.
    QTest::newRow("+7 without the flag") << "+7" << false << "+7" << -2;
}

void tst_EditorManager::lineNumberSuffix()
{
    QFETCH(QString, suffix);
    QFETCH(bool, allow);
    QFETCH(QString, openedSuffix);
    QFETCH(int, line);
    const QString fileName = makeFile(QLatin1String("suffix.vxs"));
    const EditorManager::OpenEditorFlags flags
        = allow ? EditorManager::AllowLineNumberSuffix : EditorManager::NoFlags;
    // A name that keeps its suffix is no source file by name; the plain text factory takes it.
    auto editor = fake(EditorManager::openEditor(fileName + suffix, Id(), flags));
    // The names that keep their suffix have no file on disk. They open all the same, since
    // m_requireExisting is off.
    QVERIFY(editor);
    QCOMPARE(editor->document()->fileName(), fileName + openedSuffix);
    if (line == -2) {
        QCOMPARE(editor->m_gotoCalls, 0);
    } else {
        // One call is expected even for a name without a suffix, as long as the flag is set.
        QCOMPARE(editor->m_gotoCalls, 1);
        QCOMPARE(editor->m_line, line);
    }
    // Digits need a ':' or '+' before them to count as a line. The name "/p/12" has neither, so
    // the suffix is empty and the string passed in is left unchanged.
    QString digitsOnly = QLatin1String("/p/12");
    QCOMPARE(EditorManager::splitLineNumber(&digitsOnly), QString());
    QCOMPARE(digitsOnly, QLatin1String("/p/12"));
}

void tst_EditorManager::factoryChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("editorId");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("exact type") << "a.vxs" << QByteArray() << QByteArray("Test.Sources");
    QTest::newRow("parent type") << "a.vxh" << QByteArray() << QByteArray("Test.Sources");
    QTest::newRow("grandparent type") << "a.txt" << QByteArray() << QByteArray("Test.Plain");
    QTest::newRow("by id") << "b.vxs" << QByteArray("Test.Plain") << QByteArray("Test.Plain");
    // An id no factory has is no error: the choice falls back to the file's type.
    QTest::newRow("unknown id") << "c.vxs" << QByteArray("No.Such") << QByteArray("Test.Sources");
    // makeFile() writes the text "x\n" here too, so the binary type must come from the file name
    // and not from the contents.
    QTest::newRow("binary") << "lib.so" << QByteArray() << QByteArray("Test.Binary");
}

void tst_EditorManager::factoryChoice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, editorId);
    QFETCH(QByteArray, expected);
    const QString fileName = makeFile(name);
    IEditor *editor
        = EditorManager::openEditor(fileName, editorId.isEmpty() ? Id() : Id(editorId.constData()));
    QVERIFY(editor);
    QCOMPARE(editor->id(), Id(expected.constData()));

    // Two factories for one type: the one first in the pool wins; the parents' come after.
    FakeFactory second("Test.SecondSources", { QLatin1String("text/x-vx-source") });
    // The factory lives on the stack and must leave the pool before this function returns. It is
    // removed ahead of the comparisons, because a failing QCOMPARE returns at once and would leave
    // a dangling pointer in the pool.
    Modulix::PluginManager::addObject(&second);
    // The header type has no factory of its own. The search starts one level up with the source
    // type, where m_sources and second are registered in that order, and ends with plain text.
    const MimeType source = ICore::mimeDatabase()->findByType(QLatin1String("text/x-vx-header"));
    const QList<IEditorFactory *> all = EditorManager::editorFactories(source, false);
    const QList<IEditorFactory *> best = EditorManager::editorFactories(source, true);
    Modulix::PluginManager::removeObject(&second);
    QCOMPARE(all, (QList<IEditorFactory *> { m_sources, &second, m_plain }));
    // With true, the list stops at the first match, so neither the second factory for the same
    // type nor the parent's is in it.
    QCOMPARE(best, (QList<IEditorFactory *> { m_sources }));
}

void tst_EditorManager::largeTextFileIsNotText()
{
    // With 0 the file has exactly the maximum size and still opens as text. One byte more makes it
    // binary, so the limit itself is included.
    for (qint64 extra : { 0, 1 }) {
        const QString fileName = makeFile(QString::fromLatin1("large%1.txt").arg(extra));
        QFile file(fileName);
        QVERIFY(file.resize(EditorManager::maxTextFileSize() + extra)); // sparse, costs nothing
        IEditor *editor = EditorManager::openEditor(fileName);
        QVERIFY(editor);
        QCOMPARE(editor->id(), Id(extra ? "Test.Binary" : "Test.Plain"));
    }
    // 48 * 1024 * 1024 bytes, that is 48 MiB.
    QCOMPARE(EditorManager::maxTextFileSize(), qint64(50331648));
}

void tst_EditorManager::reopeningActivatesTheSameEditor()
{
    const QString fileName = makeFile(QLatin1String("again.vxs"));
    bool isNew = false;
    IEditor *first = EditorManager::openEditor(fileName, Id(), EditorManager::NoFlags, &isNew);
    QVERIFY(isNew);
    IEditor *other = EditorManager::openEditor(makeFile(QLatin1String("other.vxs")));
    QCOMPARE(EditorManager::currentEditor(), other);

    // Nothing here creates a directory "sub", so the match has to come from cleaning up the path
    // as text, where "./sub/../" drops out, and not from resolving it on disk.
    const QString spelt = m_dir.filePath(QLatin1String("./sub/../again.vxs"));
    // isNew is still true from the first call, so the check below also proves that the manager
    // writes false into it.
    IEditor *second = EditorManager::openEditor(spelt, Id(), EditorManager::NoFlags, &isNew);
    QVERIFY(!isNew);
    QCOMPARE(second, first);
    QCOMPARE(EditorManager::currentEditor(), first);
    // One editor for again.vxs and one for other.vxs. The third call asked the factory for
    // nothing.
    QCOMPARE(m_sources->m_created, 2);
    // On Linux a name in other case is another file.
    QVERIFY(!em()->hasEditor(m_dir.filePath(QLatin1String("AGAIN.vxs"))));
    QVERIFY(em()->hasEditor(spelt));
}

void tst_EditorManager::autoSaveCopy_data()
{
    QTest::addColumn<int>("copyAge"); // seconds relative to the file; 0: no copy
    QTest::addColumn<QByteArray>("fileData");
    QTest::addColumn<QByteArray>("copyData");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("copyKept");
    const QByteArray text("x\n");
    QTest::newRow("newer copy") << 10 << text << text << false << true << true;
    QTest::newRow("older copy") << -10 << text << text << false << false << false;
    QTest::newRow("equally old copy") << 0 << text << text << false << false << false;
    // A copy written on a full disk holds nothing; the file is what the user has.
    QTest::newRow("newer empty copy") << 10 << text << QByteArray() << false << false << false;
    // An empty copy is passed over only if the file has contents. Here the file is empty too, so
    // nothing can be lost and the newer copy is restored.
    QTest::newRow("newer empty copy of an empty file")
        << 10 << QByteArray() << QByteArray() << false << true << true;
    // A copy that cannot be read is not used, but it is not deleted either, since it may hold work
    // the user can still rescue.
    QTest::newRow("newer unreadable copy") << 10 << text << text << true << false << true;
}

// The copy is written in each row, and an age of 0 gives it the very time of the file.
// m_realFileName shows which of the two was read, while the document's name must be the file's in
// both cases.
void tst_EditorManager::autoSaveCopy()
{
    QFETCH(int, copyAge);
    QFETCH(QByteArray, fileData);
    QFETCH(QByteArray, copyData);
    QFETCH(bool, unreadable);
    QFETCH(bool, restored);
    QFETCH(bool, copyKept);
    // For root the permission bits do not block reading, so the copy would be readable after all
    // and the row would test nothing.
    if (unreadable)
        VX_RUN_WITHOUT_ROOT();
    const QString fileName = makeFile(QLatin1String("saved.vxs"), fileData);
    const QString copy = makeFile(QLatin1String("saved.vxs.autosave"), copyData);
    // The base time lies 100 seconds back, so that a copy 10 seconds newer is still in the past,
    // 90 seconds ago. Both times are set explicitly, as two files written in a row could otherwise
    // carry the same time or differ by chance.
    const QDateTime fileTime = QDateTime::currentDateTime().addSecs(-100);
    QFile f(fileName);
    // setFileTime() works only on an open file.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(fileTime, QFileDevice::FileModificationTime));
    f.close();
    QFile c(copy);
    QVERIFY(c.open(QIODevice::ReadWrite));
    QVERIFY(c.setFileTime(fileTime.addSecs(copyAge), QFileDevice::FileModificationTime));
    c.close();
    // This has to come after the time was set, because opening the copy with ReadWrite would fail
    // without the read permission.
    if (unreadable)
        QVERIFY(QFile::setPermissions(copy, QFile::WriteOwner));

    auto editor = fake(EditorManager::openEditor(fileName));
    QVERIFY(editor);
    QCOMPARE(editor->document()->fileName(), fileName);
    // The file name stays the same in all rows. Only the path handed over for reading tells
    // whether the copy was used.
    QCOMPARE(editor->m_realFileName, restored ? copy : fileName);
    QCOMPARE(
        editor->document()->infoBar()->containsInfo(QLatin1String("RestoredAutoSave")), restored);
    QCOMPARE(QFile::exists(copy), copyKept);

    // This row leaves its copy on disk, so the test gives the permissions back and removes it
    // before the next test runs.
    if (unreadable) {
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::remove(copy));
    }
    // Re-opening an open file does not look at copies again.
    if (restored) {
        QVERIFY(em()->closeAllEditors(false));
        QVERIFY(!QFile::exists(copy)); // the document took its copy along
    }
}

// An older copy is deleted when its file opens, as autoSaveCopy() shows. If the open fails, the
// copy may be the last readable version and has to stay. The "broken" in the name makes
// FakeEditor::openFile() fail.
void tst_EditorManager::olderAutoSaveCopySurvivesAFailedOpen()
{
    const QString fileName = makeFile(QLatin1String("broken.vxs"));
    const QString copy = makeFile(QLatin1String("broken.vxs.autosave"));
    QFile c(copy);
    QVERIFY(c.open(QIODevice::ReadWrite));
    QVERIFY(c.setFileTime(
        QDateTime::currentDateTime().addSecs(-1000), QFileDevice::FileModificationTime));
    c.close();
    // The answerer has to be in place before the open, because the message box blocks openEditor()
    // until someone closes it.
    TestKit::ModalDialogAnswerer *answerer
        = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Ok));
    QVERIFY(!EditorManager::openEditor(fileName));
    QVERIFY(answerer->hasAnswered());
    QVERIFY(QFile::exists(copy));
}

void tst_EditorManager::failuresAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // %1: the file name

    // None of the four factories serves this type, not even as a parent type, so the failure comes
    // from the manager before any editor is created.
    QTest::newRow("no factory") << "nobody.vxu"
                                << "Cannot Open File"
                                << "Cannot open the file:\n%1: no editor is installed for files "
                                   "of type \"application/x-vx-unserved\".";
    // Here a factory is found and the editor itself refuses. The box shows the text from
    // FakeEditor::openFile() unchanged, without the file name.
    QTest::newRow("editor fails") << "broken.txt"
                                  << "File Error"
                                  << "The file is broken.";
}

void tst_EditorManager::failuresAreReported()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QString fileName = makeFile(name);
    QString seenTitle;
    QString seenText;
    // The captured locals outlive the dialog, since openEditor() returns only after it is closed.
    // A failing check in here leaves just the lambda, so the title and text are compared outside.
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    QVERIFY(!EditorManager::openEditor(fileName));
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenText, text.replace(QLatin1String("%1"), fileName));
    // A failed open must leave no trace: no row in the model and no entry among the recent files.
    QVERIFY(em()->openedEditors().isEmpty());
    QVERIFY(DocumentManager::recentFiles().isEmpty());

    // An empty name fails without a word.
    QVERIFY(!EditorManager::openEditor(QString()));
    QVERIFY(!QApplication::activeModalWidget());
}

// While a collector exists, failures go to it and no message box appears. No answerer is set up
// here, so a box would block the test.
void tst_EditorManager::failuresInABatchAreCollected()
{
    const QString nobody = makeFile(QLatin1String("batch.vxu"));
    const QString broken = makeFile(QLatin1String("broken-batch.txt"));
    QStringList reasons;
    {
        OpenFailureCollector outer;
        {
            OpenFailureCollector inner; // nested: the outer one gathers
            QVERIFY(!EditorManager::openEditor(nobody));
            // The inner collector stays empty although the failure happened in its scope. Its
            // reason comes out of the outer one, ahead of the reason for the second file.
            QVERIFY(inner.takeReasons().isEmpty());
        }
        QVERIFY(!EditorManager::openEditor(broken));
        QVERIFY(!QApplication::activeModalWidget());
        // Taken before the scope ends, because the reasons live in the collector.
        reasons = outer.takeReasons();
    }
    QCOMPARE(reasons.size(), 2);
    QVERIFY(reasons.at(0).startsWith(nobody + QLatin1String(": no editor")));
    // A collected reason starts with the path, which the single message box for the same error
    // leaves out. In a batch the user could not tell the files apart otherwise.
    QCOMPARE(reasons.at(1), broken + QLatin1String(": The file is broken."));
}

void tst_EditorManager::registrationAndRecentFiles()
{
    QSignalSpy created(em(), &EditorManager::editorCreated);
    QSignalSpy opened(em(), &EditorManager::editorOpened);
    // b is opened before a, so the order a, b expected below can only come from sorting by name.
    const QString b = makeFile(QLatin1String("b.vxs"));
    const QString a = makeFile(QLatin1String("a.vxs"));
    IEditor *eb = EditorManager::openEditor(b);
    IEditor *ea = EditorManager::openEditor(a);
    QCOMPARE(created.count(), 2);
    QCOMPARE(created.at(0).at(1).toString(), b);
    QCOMPARE(opened.count(), 2);
    // The model lists by display name; the manager's editors follow it.
    QCOMPARE(em()->openedEditors(), (QList<IEditor *> { ea, eb }));
    QCOMPARE(em()->openedEditorsModel()->rowCount(), 2);
    QCOMPARE(em()->editorsForDocument(ea->document()), QList<IEditor *> { ea });
    // The file opened last comes first, together with the id of the factory that opened it.
    QCOMPARE(
        DocumentManager::recentFiles().first(), DocumentManager::RecentFile(a, Id("Test.Sources")));
    QVERIFY(DocumentManager::modifiedDocuments().isEmpty());
    // The flag is set without any signal, so the manager has to ask the documents at the time of
    // the call. It is reset below to leave cleanup() no modified document.
    fake(ea)->m_document->m_modified = true;
    QCOMPARE(DocumentManager::modifiedDocuments(), QList<IDocument *> { ea->document() });
    fake(ea)->m_document->m_modified = false;
}

void tst_EditorManager::openEditorWithContents_data()
{
    QTest::addColumn<QString>("pattern"); // "<null>" for no pattern
    QTest::addColumn<QString>("title");
    // The dollar sign becomes the first number not in use. unnamed1.vxs and unnamed2.vxs are open,
    // so the result is 3, which also shows that the file suffix is ignored in the comparison.
    QTest::newRow("numbered") << "unnamed$"
                              << "unnamed3";
    // An empty pattern works like "unnamed$".
    QTest::newRow("empty pattern") << ""
                                   << "unnamed3";
    // Without a dollar sign the title is taken as it is, even though unnamed1.vxs is open.
    QTest::newRow("no dollar") << "unnamed1"
                               << "unnamed1";
    QTest::newRow("no pattern") << "<null>"
                                << "own name";
}

void tst_EditorManager::openEditorWithContents()
{
    QFETCH(QString, pattern);
    QFETCH(QString, title);
    EditorManager::openEditor(makeFile(QLatin1String("unnamed1.vxs")));
    EditorManager::openEditor(makeFile(QLatin1String("unnamed2.vxs")));
    QString p = pattern;
    QSignalSpy changed(em(), &EditorManager::currentEditorChanged);
    IEditor *current = EditorManager::currentEditor();
    // The pattern is passed by pointer and works both ways: the manager writes the finished title
    // back into p. With nullptr there is no title to build, and the test names the editor itself.
    IEditor *editor = EditorManager::openEditorWithContents(Id("Test.Sources"),
        pattern == QLatin1String("<null>") ? nullptr : &p, QLatin1String("text"));
    if (pattern == QLatin1String("<null>")) {
        QVERIFY(editor);
        editor->setDisplayName(QLatin1String("own name"));
    }
    QVERIFY(editor);
    if (pattern != QLatin1String("<null>")) {
        QCOMPARE(editor->displayName(), title);
        QCOMPARE(p, title);
    }
    // Neither placed nor made current.
    QCOMPARE(EditorManager::currentEditor(), current);
    QCOMPARE(changed.count(), 0);
    QVERIFY(em()->openedEditors().contains(editor));

    // Two ways to get null: the editor refuses the contents, or the id is unknown. Unlike
    // openEditor(), there is no fallback to another factory, because there is no file whose type
    // could decide.
    QVERIFY(!EditorManager::openEditorWithContents(
        Id("Test.Sources"), nullptr, QLatin1String("refuse")));
    QVERIFY(!EditorManager::openEditorWithContents(Id("No.Such"), nullptr, QLatin1String("text")));
}

void tst_EditorManager::activationFlags()
{
    const QString a = makeFile(QLatin1String("flags-a.vxs"));
    const QString b = makeFile(QLatin1String("flags-b.vxs"));
    // Starts outside the edit mode, so that a mode switch nobody asked for would be noticed.
    ModeManager::activateMode(m_otherMode->id());
    IEditor *ea = EditorManager::openEditor(a);
    QCOMPARE(ModeManager::currentMode()->id(), m_otherMode->id()); // no mode switch asked
    QCOMPARE(EditorManager::currentEditor(), ea);

    // Not activated: the current editor stays.
    IEditor *eb = EditorManager::openEditor(b, Id(), EditorManager::DoNotActivate);
    QVERIFY(eb);
    QCOMPARE(EditorManager::currentEditor(), ea);

    EditorView *view = em()->currentEditorView();
    const int before = view->navigationHistory().size();
    // With the flag, the switch from ea to eb leaves the history as long as it was.
    EditorManager::activateEditor(eb, EditorManager::NoHistoryEntry);
    QCOMPARE(EditorManager::currentEditor(), eb);
    QCOMPARE(view->navigationHistory().size(), before);
    EditorManager::activateEditor(ea);
    // The new entry is for eb, the editor being left, and not for ea, the one being activated.
    QCOMPARE(view->navigationHistory().size(), before + 1);
    QCOMPARE(view->navigationHistory().last().document.data(), eb->document());

    // The preferred mode, or the edit mode for an invalid one.
    EditorManager::activateEditor(eb, EditorManager::SwitchToPreferredMode);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QVERIFY(!EditorManager::activateEditor(nullptr));
}

void tst_EditorManager::currentEditorChangedOncePerChange()
{
    QSignalSpy changed(em(), &EditorManager::currentEditorChanged);
    IEditor *a = EditorManager::openEditor(makeFile(QLatin1String("cur-a.vxs")));
    IEditor *b = EditorManager::openEditor(makeFile(QLatin1String("cur-b.vxs")));
    // Opening an editor makes it current in one step, so two openings give two signals and no
    // extra change to none in between.
    QCOMPARE(changed.count(), 2);
    EditorManager::activateEditor(b);
    QCOMPARE(changed.count(), 2); // already current

    // A focus change to another widget leaves the current editor.
    QLineEdit other;
    IContext otherContext;
    otherContext.setWidget(&other);
    // The signal is emitted by hand in place of a real focus change. The context belongs to no
    // editor, so b stays current. An editor is itself a context, so passing a further down makes
    // it the current one.
    emit ICore::instance()->contextAboutToChange(&otherContext);
    QCOMPARE(EditorManager::currentEditor(), b);
    emit ICore::instance()->contextAboutToChange(a);
    QCOMPARE(EditorManager::currentEditor(), a);
    QCOMPARE(changed.count(), 3);

    changed.clear();
    QVERIFY(em()->closeAllEditors(false));
    // The view is refilled without activation: one change, to none.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<IEditor *>(), static_cast<IEditor *>(nullptr));
}

void tst_EditorManager::splitDuplicatesAndCloses()
{
    const QString fileName = makeFile(QLatin1String("split.vxs"));
    IEditor *editor = EditorManager::openEditor(fileName);
    em()->split();
    QVERIFY(em()->hasSplitter());
    QSplitter *splitter = em()->topSplitterOrView()->splitter();
    // split() without an argument stacks the halves, which in Qt is a vertical splitter.
    QCOMPARE(splitter->orientation(), Qt::Vertical);
    const QList<IEditor *> visible = em()->visibleEditors();
    QCOMPARE(visible.size(), 2);
    QCOMPARE(visible.first(), editor);
    QCOMPARE(visible.last()->document(), editor->document());
    QVERIFY(em()->openedEditorsModel()->isDuplicate(visible.last()));
    QCOMPARE(em()->openedEditors(), QList<IEditor *> { editor }); // one row per document
    QCOMPARE(EditorManager::currentEditor(), editor);
    // Once split, the pane's own view is hidden and the splitter takes its place. isVisibleTo()
    // asks about the view alone, whether or not the window is shown.
    QVERIFY(!em()->topSplitterOrView()->view()->isVisibleTo(em()->topSplitterOrView()));

    // Closing the registered editor closes the duplicate too.
    QSignalSpy closed(em(), &EditorManager::editorsClosed);
    // A QPointer turns null when its object is deleted, so the check after closing does not touch
    // freed memory.
    QPointer<IEditor> duplicate = visible.last();
    em()->closeEditor(editor);
    QVERIFY(!duplicate);
    // The editor and its duplicate are announced together in one signal. The split itself remains,
    // with two empty halves.
    QCOMPARE(closed.count(), 1);
    QVERIFY(em()->visibleEditors().isEmpty());
    QVERIFY(em()->hasSplitter());
}

void tst_EditorManager::splitWithoutDuplicatesLeavesSecondHalfEmpty()
{
    const QString fileName = makeFile(QLatin1String("single.vxs"));
    // The id picks the factory although the file is a source file by name. The one for sources
    // would allow a duplicate.
    IEditor *editor = EditorManager::openEditor(fileName, Id("Test.Single"));
    em()->splitSideBySide();
    QCOMPARE(em()->topSplitterOrView()->splitter()->orientation(), Qt::Horizontal);
    QCOMPARE(em()->visibleEditors(), QList<IEditor *> { editor });
    SplitterOrView *second
        = em()->topSplitterOrView()->nextLeaf(em()->topSplitterOrView()->firstLeaf());
    QVERIFY(second);
    QCOMPARE(second->view()->editorCount(), 0);
    QCOMPARE(em()->topSplitterOrView()->firstEmptyLeaf(), second);

    // The empty half becomes current by Go to Next Split; the editor stays current.
    em()->gotoOtherSplit();
    QCOMPARE(em()->currentSplitterOrView(), second);
    QCOMPARE(EditorManager::currentEditor(), editor);
    // Remove Current Split with the empty view current removes it.
    em()->removeCurrentSplit();
    QVERIFY(!em()->hasSplitter());
    QCOMPARE(em()->visibleEditors(), QList<IEditor *> { editor });
}

void tst_EditorManager::openingInOtherViewDuplicatesOrMoves_data()
{
    QTest::addColumn<bool>("duplicable");
    QTest::newRow("duplicated") << true;
    QTest::newRow("moved") << false;
}

void tst_EditorManager::openingInOtherViewDuplicatesOrMoves()
{
    QFETCH(bool, duplicable);
    const Id kind(duplicable ? "Test.Sources" : "Test.Single");
    const QString shown = makeFile(QLatin1String("shown.vxs"));
    const QString hidden = makeFile(QLatin1String("hidden.vxs"));
    // Opened before the other one, so it lies behind it in the same view: open but not visible.
    // The "moved" row needs such an editor to refill the left view.
    IEditor *hiddenEditor = EditorManager::openEditor(hidden, kind);
    IEditor *editor = EditorManager::openEditor(shown, kind);
    em()->splitSideBySide();
    SplitterOrView *left = em()->topSplitterOrView()->firstLeaf();
    SplitterOrView *right = em()->topSplitterOrView()->nextLeaf(left);
    QCOMPARE(left->view()->currentEditor(), editor);
    if (duplicable) // the split itself made a duplicate; start from an empty right half
        em()->emptyView(right->view());
    QCOMPARE(right->view()->editorCount(), 0);

    IEditor *placed = em()->openEditor(right->view(), shown, kind);
    QVERIFY(placed);
    QCOMPARE(right->view()->currentEditor(), placed);
    QCOMPARE(EditorManager::currentEditor(), placed);
    if (duplicable) {
        QVERIFY(placed != editor);
        QCOMPARE(placed->document(), editor->document());
        QCOMPARE(left->view()->currentEditor(), editor);
        // The new one is the document's registered editor now.
        QCOMPARE(em()->openedEditorsModel()->indexOf(editor).data(Qt::UserRole).value<IEditor *>(),
            placed);
    } else {
        // An editor that cannot be duplicated is taken out of the left view and placed in the
        // right one, so the pointer is the same as before.
        QCOMPARE(placed, editor);
        // The left view shows an editor that was visible nowhere.
        QCOMPARE(left->view()->currentEditor(), hiddenEditor);
    }
}

void tst_EditorManager::closeDuplicateKeepsTheDocument()
{
    const QString fileName = makeFile(QLatin1String("dup.vxs"));
    IEditor *editor = EditorManager::openEditor(fileName);
    // The changes belong to the document, which both editors share. Closing one of them loses
    // nothing, so a prompt would be wrong, and with no answerer set up it would block the test.
    fake(editor)->m_document->m_modified = true;
    em()->split();
    IEditor *duplicate = em()->visibleEditors().last();
    QPointer<IEditor> guard = editor;

    // Closing the registered one alone: the duplicate takes its place, no save prompt.
    em()->closeDuplicate(editor);
    QVERIFY(!guard);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(em()->openedEditors(), QList<IEditor *> { duplicate });
    QVERIFY(!em()->openedEditorsModel()->isDuplicate(duplicate));
    QCOMPARE(DocumentManager::modifiedDocuments(), QList<IDocument *> { duplicate->document() });
    fake(duplicate)->m_document->m_modified = false;
}

void tst_EditorManager::removeAllSplitsKeepsCurrentEditor()
{
    const QString fileName = makeFile(QLatin1String("all.vxs"));
    IEditor *editor = EditorManager::openEditor(fileName);
    em()->split();
    // Splits a pane that already is a half, which gives three visible editors on one document.
    em()->split(); // the current leaf again
    QCOMPARE(em()->visibleEditors().size(), 3);
    // Make a duplicate current, then collapse everything.
    IEditor *duplicate = em()->visibleEditors().last();
    // The first editor is the registered one. With a duplicate current, collapsing the splits has
    // to keep the duplicate, close the rest and register the duplicate as the document's editor.
    EditorManager::activateEditor(duplicate);
    QCOMPARE(EditorManager::currentEditor(), duplicate);
    QSignalSpy changed(em(), &EditorManager::currentEditorChanged);
    em()->removeAllSplits();
    QVERIFY(!em()->hasSplitter());
    QCOMPARE(EditorManager::currentEditor(), duplicate);
    QCOMPARE(em()->visibleEditors(), QList<IEditor *> { duplicate });
    QCOMPARE(em()->openedEditors(), QList<IEditor *> { duplicate });
    QVERIFY(em()->openedEditorsModel()->duplicatesFor(duplicate).isEmpty());
    Q_UNUSED(editor)
}

void tst_EditorManager::gotoOtherSplitWraps()
{
    IEditor *a = EditorManager::openEditor(makeFile(QLatin1String("wrap-a.vxs")));
    em()->splitSideBySide();
    SplitterOrView *first = em()->topSplitterOrView()->firstLeaf();
    SplitterOrView *second = em()->topSplitterOrView()->nextLeaf(first);
    IEditor *b = em()->openEditor(second->view(), makeFile(QLatin1String("wrap-b.vxs")));
    QCOMPARE(EditorManager::currentEditor(), b);
    // nextLeaf() ends with null at the last leaf. The wrap to the first one is the work of
    // gotoOtherSplit().
    QVERIFY(!em()->topSplitterOrView()->nextLeaf(second));
    em()->gotoOtherSplit();
    QCOMPARE(EditorManager::currentEditor(), a);
    em()->gotoOtherSplit();
    QCOMPARE(EditorManager::currentEditor(), b);
}

void tst_EditorManager::viewRefillOrder()
{
    // A view that loses its visible editor shows its most recently used remaining one.
    IEditor *a = EditorManager::openEditor(makeFile(QLatin1String("refill-a.vxs")));
    IEditor *b = EditorManager::openEditor(makeFile(QLatin1String("refill-b.vxs")));
    IEditor *c = EditorManager::openEditor(makeFile(QLatin1String("refill-c.vxs")));
    // After this the order of use is a, c, b, latest first. Closing a must bring up c, although b
    // was opened first, and closing c then brings up b.
    EditorManager::activateEditor(a);
    EditorView *view = em()->currentEditorView();
    QCOMPARE(view->editorCount(), 3);
    em()->closeEditor(a);
    QCOMPARE(view->currentEditor(), c);
    QCOMPARE(EditorManager::currentEditor(), c);
    em()->closeEditor(c);
    QCOMPARE(EditorManager::currentEditor(), b);

    // An editor opened elsewhere and visible nowhere fills a view left empty.
    em()->splitSideBySide();
    SplitterOrView *left = em()->topSplitterOrView()->firstLeaf();
    SplitterOrView *right = em()->topSplitterOrView()->nextLeaf(left);
    IEditor *d = em()->openEditor(right->view(), makeFile(QLatin1String("refill-d.vxs")));
    em()->emptyView(left->view()); // b stays open, shown nowhere
    IEditor *e = em()->openEditor(left->view(), makeFile(QLatin1String("refill-e.vxs")));
    em()->closeEditor(e);
    QCOMPARE(left->view()->currentEditor(), b);
    QCOMPARE(right->view()->currentEditor(), d);
}

// A view with many editors keeps the widgets of all of them and shows exactly the current one,
// through switches, closes and new openings in any order.
void tst_EditorManager::manyEditorsInOneView()
{
    // Closed editors turn into null here and check() skips them, so the indexes keep matching the
    // file numbers.
    QList<QPointer<IEditor>> editors;
    for (int i = 0; i < 80; ++i)
        editors.append(EditorManager::openEditor(makeFile(QString::fromLatin1("many-%1.vxs").arg(i))));
    EditorView *view = em()->currentEditorView();
    // Returns a bool instead of using QVERIFY, which would only leave the lambda and let the test
    // run on. The widgets must all sit inside the view, and only the current one may be visible.
    const auto check = [&](IEditor *current) {
        for (IEditor *editor : qAsConst(editors)) {
            if (!editor)
                continue;
            if (!view->isAncestorOf(editor->widget()))
                return false;
            if (editor->widget()->isVisible() != (editor == current))
                return false;
        }
        return view->currentEditor() == current && EditorManager::currentEditor() == current;
    };
    QCOMPARE(view->editorCount(), 80);
    QVERIFY(check(editors.last()));
    for (int i : { 0, 40, 79, 1, 33 }) {
        EditorManager::activateEditor(editors.at(i));
        QVERIFY2(check(editors.at(i)), qPrintable(QString::number(i)));
    }
    // Closes 0, 3, up to 78, which is 27 of the 80 editors and leaves 53. Number 33, current at
    // that moment, is among them, so the view has to refill on the way.
    for (int i = 0; i < 80; i += 3)
        em()->closeEditor(editors.at(i));
    QCOMPARE(view->editorCount(), 53);
    for (int i = 80; i < 120; ++i)
        editors.append(EditorManager::openEditor(makeFile(QString::fromLatin1("many-%1.vxs").arg(i))));
    QVERIFY(check(editors.last()));
    // 2 is no multiple of 3, so this old editor survived the closing above.
    EditorManager::activateEditor(editors.at(2));
    QVERIFY(check(editors.at(2)));
}

void tst_EditorManager::historyBackAndForwardReopenClosedFiles()
{
    const QString a = makeFile(QLatin1String("hist-a.vxs"));
    const QString b = makeFile(QLatin1String("hist-b.vxs"));
    auto ea = fake(EditorManager::openEditor(a));
    // Has to happen before b is opened, as the state of a goes into the history when it is left.
    // From there "line=5" reaches the reopened editor further down.
    ea->gotoLine(5, -1);
    IEditor *eb = EditorManager::openEditor(b);
    EditorView *view = em()->currentEditorView();
    QVERIFY(view->canGoBack());

    // Back to a document that is still open.
    em()->goBackInNavigationHistory();
    QCOMPARE(EditorManager::currentEditor(), ea);
    QVERIFY(view->canGoForward());
    em()->goForwardInNavigationHistory();
    QCOMPARE(EditorManager::currentEditor(), eb);

    // Back to a closed document: reopened by name and kind, with its state.
    QVERIFY(em()->closeEditors(QList<IEditor *> { ea }, false));
    ModeManager::activateMode(m_otherMode->id());
    em()->goBackInNavigationHistory();
    auto reopened = fake(EditorManager::currentEditor());
    QVERIFY(reopened);
    QCOMPARE(reopened->document()->fileName(), a);
    QCOMPARE(reopened->m_line, 5);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));

    // Back over entries whose files are gone: each is dropped, the position ends at 0.
    QVERIFY(em()->closeAllEditors(false));
    // From here on a missing file makes openFile() fail. Otherwise the fake editor would happily
    // reopen the deleted files.
    m_sources->m_requireExisting = true;
    const QString x = makeFile(QLatin1String("hist-x.vxs"));
    const QString y = makeFile(QLatin1String("hist-y.vxs"));
    IEditor *ex = EditorManager::openEditor(x);
    IEditor *ey = EditorManager::openEditor(y);
    IEditor *ez = EditorManager::openEditor(makeFile(QLatin1String("hist-z.vxs")));
    view = em()->currentEditorView();
    QVERIFY(em()->closeEditors(QList<IEditor *> { ex, ey }, false));
    QVERIFY(QFile::remove(x));
    QVERIFY(QFile::remove(y));
    QStringList reasons;
    {
        OpenFailureCollector failures; // the failed reopenings are reported, not shown here
        em()->goBackInNavigationHistory();
        reasons = failures.takeReasons();
    }
    // One step back tries y, then x, and collects a reason for each. Both entries must then be
    // gone from the history, or later steps would run into them again.
    QCOMPARE(reasons.size(), 2);
    for (const Internal::DocumentLocation &location : view->navigationHistory()) {
        QVERIFY(location.fileName != x);
        QVERIFY(location.fileName != y);
    }
    // Earlier tests' entries may still open; without them the walk ends at the start.
    IEditor *current = EditorManager::currentEditor();
    QVERIFY(current);
    if (current == ez) {
        QCOMPARE(view->navigationHistoryPosition(), 0);
        QVERIFY(!view->canGoBack());
    } else {
        QVERIFY(QFile::exists(current->document()->fileName()));
    }
}

void tst_EditorManager::closeWithVetoAndSavePrompt_data()
{
    QTest::addColumn<QString>("answer"); // "veto", "cancel", "save", "discard"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("result");
    // The document is left unmodified in this row, so the listener alone decides and no prompt
    // appears.
    QTest::newRow("listener refuses") << "veto" << false << false;
    QTest::newRow("prompt cancelled") << "cancel" << false << false;
    QTest::newRow("saved") << "save" << true << true;
    QTest::newRow("not saved") << "discard" << true << true;
}

void tst_EditorManager::closeWithVetoAndSavePrompt()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, result);
    IEditor *other = EditorManager::openEditor(makeFile(QLatin1String("close-other.vxs")));
    auto editor = fake(EditorManager::openEditor(makeFile(QLatin1String("close.vxs"))));
    // A second reference to the document keeps it alive after its editor is deleted, so that
    // m_saves can still be read.
    QSharedPointer<FakeDocument> document = editor->m_document;
    document->m_modified = answer != QLatin1String("veto");
    VetoListener listener;
    if (answer == QLatin1String("veto"))
        listener.m_refused = editor;
    Modulix::PluginManager::addObject(&listener);
    QPointer<IEditor> guard = editor;

    TestKit::ModalDialogAnswerer *answerer = nullptr;
    if (answer != QLatin1String("veto")) {
        answerer = TestKit::answerNextModalDialog([answer](QWidget *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Save Changes"));
            for (QAbstractButton *button : w->findChildren<QAbstractButton *>()) {
                const QString text = button->text();
                if ((answer == QLatin1String("save") && text == QLatin1String("Save All"))
                    || (answer == QLatin1String("discard") && text == QLatin1String("Do not Save"))
                    || (answer == QLatin1String("cancel") && text == QLatin1String("Cancel"))) {
                    button->click();
                    return;
                }
            }
            QFAIL("no such button");
        });
    }
    const bool ok = em()->closeEditors(QList<IEditor *> { editor, other }, true);
    // The listener lives on the stack and is taken out of the pool before the first check, because
    // a failing check returns at once.
    Modulix::PluginManager::removeObject(&listener);
    if (answerer)
        QVERIFY(answerer->hasAnswered());
    QCOMPARE(ok, result);
    QCOMPARE(guard.isNull(), closed);
    if (answer == QLatin1String("save"))
        QCOMPARE(document->m_saves, 1);
    // A refused editor stays; the others close.
    if (answer == QLatin1String("veto"))
        QCOMPARE(em()->openedEditors(), QList<IEditor *> { editor });
    if (answer == QLatin1String("cancel"))
        QCOMPARE(em()->openedEditors().size(), 2);
    if (guard)
        document->m_modified = false;
}

void tst_EditorManager::closingManyKeepsTheOrderOfItsAnswers()
{
    // Many editors, handed over against their order, some twice, one through its duplicate,
    // and one that a listener keeps: the closed ones are announced in the order they were
    // first named, each duplicate after all the originals, as the one-by-one walk does.
    QList<IEditor *> editors;
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 have no common factor, so the numbers 0 to 59 each come up once, in scattered
        // order: 0, 37, 14, 51 and so on. The zero padding makes sorting by name the same as
        // sorting by number.
        const QString name = QString::fromLatin1("many-%1.vxs").arg((i * 37) % 60, 2, 10, QLatin1Char('0'));
        editors.append(EditorManager::openEditor(makeFile(name)));
        QVERIFY(editors.last());
    }
    IEditor *split = editors.at(7);
    // split() duplicates the current editor, so number 7 has to be activated first.
    QVERIFY(em()->activateEditor(split));
    em()->split();
    QList<IEditor *> duplicates = em()->openedEditorsModel()->duplicatesFor(split);
    QCOMPARE(duplicates.size(), 1);
    VetoListener listener;
    listener.m_refused = editors.at(20);
    Modulix::PluginManager::addObject(&listener);

    QList<IEditor *> handedOver;
    for (int i = editors.size() - 1; i >= 0; --i) {
        handedOver.append(editors.at(i));
        // Names some editors a second time. For i = 55 this is (55 * 7) % 60 = 25, so editor 25
        // appears right after 55, ahead of its own turn, and its first mention counts.
        if (i % 5 == 0)
            handedOver.append(editors.at((i * 7) % editors.size()));
    }
    // The list starts with editors 59, 58 and 57, and the duplicate comes right after them. Its
    // original, number 7, therefore moves up to fourth place in the expected order.
    handedOver.insert(3, duplicates.first());
    QList<IEditor *> expected;
    for (IEditor *editor : qAsConst(handedOver)) {
        IEditor *original = em()->openedEditorsModel()->isDuplicate(editor)
            ? em()->openedEditorsModel()->originalForDuplicate(editor)
            : editor;
        if (original != listener.m_refused && !expected.contains(original))
            expected.append(original);
    }
    // The loop below appends to expected, so it walks over a copy. All of this is worked out
    // before the closing, while the model still knows which editor is whose duplicate.
    const QList<IEditor *> originals = expected;
    for (IEditor *editor : originals)
        expected += em()->openedEditorsModel()->duplicatesFor(editor);

    QSignalSpy closed(em(), &EditorManager::editorsClosed);
    const bool ok = em()->closeEditors(handedOver, false);
    Modulix::PluginManager::removeObject(&listener);
    QVERIFY(!ok); // one stayed
    QCOMPARE(closed.count(), 1);
    // The closed editors are deleted by now. The comparison uses the pointer values alone and must
    // not follow them.
    QCOMPARE(closed.first().first().value<QList<IEditor *>>(), expected);
    QCOMPARE(em()->openedEditors().size(), 1);
    // The refused document stays (a view that lost its editor may show it in a second one).
    QCOMPARE(em()->openedEditors().first()->document(), editors.at(20)->document());
}

void tst_EditorManager::splitLayoutRoundTrip()
{
    const QString a = makeFile(QLatin1String("layout-a.vxs"));
    const QString b = makeFile(QLatin1String("layout-b.vxs"));
    EditorManager::openEditor(a);
    em()->splitSideBySide();
    SplitterOrView *right
        = em()->topSplitterOrView()->nextLeaf(em()->topSplitterOrView()->firstLeaf());
    em()->openEditor(right->view(), b);
    // Saved with b current in the right half, which the restored layout has to bring back.
    const QByteArray state = em()->topSplitterOrView()->saveState();
    {
        // Reads the format field by field: a tag, the orientation, the QSplitter's own state and
        // one byte array per half. A half is a stream of its own, which starts with a tag, the
        // file name and the editor id. A change to this order would break layouts saved earlier.
        QDataStream stream(state);
        QByteArray tag;
        qint32 orientation;
        stream >> tag >> orientation;
        QCOMPARE(tag, QByteArray("splitter"));
        QCOMPARE(orientation, qint32(Qt::Horizontal));
        QByteArray splitterState, first, second;
        stream >> splitterState >> first >> second;
        QDataStream secondStream(second);
        QString fileName;
        QString id;
        secondStream >> tag >> fileName >> id;
        QCOMPARE(tag, QByteArray("currenteditor"));
        QCOMPARE(fileName, b);
        QCOMPARE(id, QLatin1String("Test.Sources"));
    }
    em()->removeAllSplits();
    QVERIFY(em()->closeAllEditors(false));

    // Nothing is open at this point, so both editors have to be reopened from the names in the
    // state.
    em()->topSplitterOrView()->restoreState(state);
    QVERIFY(em()->hasSplitter());
    QCOMPARE(em()->visibleEditors().size(), 2);
    QCOMPARE(EditorManager::currentEditor()->document()->fileName(), b);
}

void tst_EditorManager::openWithChooser_data()
{
    QTest::addColumn<int>("row"); // -1: cancel
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("external");
    QTest::newRow("first, by OK") << 0 << false << QByteArray("Test.Sources") << false;
    QTest::newRow("parent type's, by double click")
        << 1 << true << QByteArray("Test.Plain") << false;
    // Outside programs come after all the editors, so this is the third row, and the external flag
    // has to be set along with the id.
    QTest::newRow("external") << 2 << false << QByteArray("Test.External") << true;
    QTest::newRow("cancelled") << -1 << false << QByteArray() << false;
}

void tst_EditorManager::openWithChooser()
{
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    QFETCH(QByteArray, expected);
    QFETCH(bool, external);
    FakeExternalEditor outside;
    Modulix::PluginManager::addObject(&outside);
    const QString fileName = makeFile(QLatin1String("main.vxs"));
    QStringList rows;
    QString label;
    QString title;
    bool okInitially = false;
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        auto dialog = qobject_cast<QDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        // The children are found by object name, so "label", "editorListWidget" and "buttonBox"
        // must stay as they are in the dialog.
        label = dialog->findChild<QLabel *>(QLatin1String("label"))->text();
        auto list = dialog->findChild<QListWidget *>(QLatin1String("editorListWidget"));
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        auto box = dialog->findChild<QDialogButtonBox *>(QLatin1String("buttonBox"));
        // Recorded before the test selects anything: the first row is preselected and OK is
        // enabled, so pressing Enter would pick the best match.
        okInitially = box->button(QDialogButtonBox::Ok)->isEnabled() && list->currentRow() == 0;
        if (row < 0) {
            // Escape rejects the dialog, which has to come back as an invalid id and a false
            // external flag.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        list->setCurrentRow(row);
        if (doubleClick)
            emit list->itemDoubleClicked(list->item(row));
        else
            box->button(QDialogButtonBox::Ok)->click();
    });
    bool isExternal = false;
    const Id id = em()->getOpenWithEditorId(fileName, &isExternal);
    // The call above returns once the dialog is closed. The external editor is on the stack, so it
    // leaves the pool before any check can end the function.
    Modulix::PluginManager::removeObject(&outside);
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QLatin1String("Open File With..."));
    QCOMPARE(label, QLatin1String("Open file 'main.vxs' with:"));
    QCOMPARE(rows, (QStringList { "Test.Sources", "Test.Plain", "Outside Program" }));
    QVERIFY(okInitially);
    QCOMPARE(id, expected.isEmpty() ? Id() : Id(expected.constData()));
    QCOMPARE(isExternal, external);

    // Nothing serves the type: no dialog, no id.
    QVERIFY(!em()->getOpenWithEditorId(makeFile(QLatin1String("x.vxu")), &isExternal).isValid());
    QVERIFY(!QApplication::activeModalWidget());
}

// If a pane asked its children for their hints twice, 40 nested levels would mean 2^40 calls,
// about a million million. The time limit of two seconds is generous for a linear walk and out of
// reach for a doubling one.
void tst_EditorManager::deepSplitsStayCheap()
{
    // Each split nests in the current pane; the size hints must not double per level.
    EditorManager::openEditor(makeFile(QLatin1String("deep.vxs")));
    for (int i = 0; i < 40; ++i)
        em()->split(i % 2 ? Qt::Vertical : Qt::Horizontal);
    // One editor at the start and one duplicate per split: 1 + 40.
    QCOMPARE(em()->visibleEditors().size(), 41);
    QElapsedTimer timer;
    timer.start();
    const QSize hint = em()->topSplitterOrView()->sizeHint();
    QVERIFY(hint.isValid());
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(hint, em()->topSplitterOrView()->minimumSizeHint());
}

// Provides main() with a QApplication, which the widgets need. The moc file is included after it
// because the test class has Q_OBJECT and is declared in this source file, not in a header.
QTEST_MAIN(tst_EditorManager)

#include "tst_editormanager.moc"
