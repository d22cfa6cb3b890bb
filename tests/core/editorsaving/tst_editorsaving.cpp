// The editor manager's saving road: Save, Save As (also onto a file that another editor shows),
// the read-only prompt and its three ways out, Revert to Saved, opening through a version
// control, the enabled states and texts of the save commands and the read-only warning in the
// document's info bar. Documents write real files. The core creates process-wide singletons, so
// this suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/infobar.h>
#include <core/iversioncontrol.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <filedocument.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>
#include <unprivilegedrun.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Core;
using TestKit::FileDocument;
using TestKit::ModalSequence;

namespace {

// An editor over a FileDocument; unnamed documents come from createFromContents.
class SavingEditor : public TestKit::TestEditorBase
{
public:
    // The editor has its widget and context from the start, but document() stays null until
    // createFromContents() or openFile() has run.
    SavingEditor()
        : m_widget(new QLineEdit)
    {
        setWidget(m_widget);
        setContext(Context("Test.SavingEditor"));
    }
    // The editor owns both its widget and its document. A test that keeps a FileDocument pointer
    // must therefore not use it after the editor has been closed and deleted.
    ~SavingEditor() override
    {
        delete m_widget.data();
        delete m_document;
    }

    // The document gets a proposed name but no file name, which is what makes a later save ask for
    // one. The contents are kept as UTF-8 bytes.
    bool createFromContents(const QString &contents) override
    {
        m_document = new FileDocument;
        m_document->m_contents = contents.toUtf8();
        m_document->m_proposedFileName = QLatin1String("proposed.txt");
        return true;
    }
    // The document is built on realFileName and then carries fileName, so the two may differ.
    // Nothing here checks the file, and the error string is left alone because this method has no
    // failing path.
    bool openFile(QString *, const QString &fileName, const QString &realFileName) override
    {
        m_document = new FileDocument(realFileName);
        m_document->m_fileName = fileName;
        m_displayName = QFileInfo(fileName).fileName();
        return true;
    }
    IDocument *document() override { return m_document; }
    Id id() const override { return Id("Test.Saving"); }

    FileDocument *m_document = nullptr;
    // A guarded pointer, because a parent widget may delete the line edit before the editor goes.
    // The pointer is then null and the delete in the destructor does nothing.
    QPointer<QLineEdit> m_widget;
};

// Makes SavingEditor the editor for plain text. Its id equals SavingEditor::id(), and the tests
// pass the same id to openEditorWithContents() and expect it next to the file name in the recent
// files, so the three must change together.
class SavingFactory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/plain") }; }
    Id id() const override { return Id("Test.Saving"); }
    QString displayName() const override { return QLatin1String("Saving"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new SavingEditor;
        editor->setParent(parent);
        return editor;
    }
};

// Owns one directory tree; opening a file makes it writable, or fails when told so.
class FakeVersionControl : public IVersionControl
{
public:
    FakeVersionControl(const QString &topLevel, bool autoOpen)
        : m_topLevel(topLevel)
        , m_autoOpen(autoOpen)
    {
    }
    QString displayName() const override { return QLatin1String("FakeVcs"); }
    bool supportsFileName(const QString &) const override { return true; }
    // The slash is appended before the prefix test so that a sibling is not taken for a
    // subdirectory: with the top level ".../vcs1", the directory ".../vcs1/sub" is owned but
    // ".../vcs10" is not. The numbered directories of this suite do reach such pairs. topLevel may
    // be null and is left unwritten when the answer is no.
    bool ownsDirectory(const QString &directory, QString *topLevel) const override
    {
        if (directory != m_topLevel && !directory.startsWith(m_topLevel + QLatin1Char('/')))
            return false;
        if (topLevel)
            *topLevel = m_topLevel;
        return true;
    }
    bool managesFile(const QString &, const QString &) const override { return true; }
    // Opening for edit is the one operation on offer, and a test can withdraw it at run time
    // through m_canOpen.
    bool canPerform(VcsOperation operation) const override
    {
        return operation == OpenOperation && m_canOpen;
    }
    // The request is recorded before its outcome is decided, so m_opened counts refused attempts
    // as well. On success the write bit is added to the permissions the file already has. On Unix,
    // Qt maps WriteUser and WriteOwner to the same bit when setting, which is why
    // isWritableByOwner() sees the change.
    bool openForEdit(const QString &fileName) override
    {
        m_opened.append(fileName);
        if (!m_openSucceeds)
            return false;
        return QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteUser);
    }
    // With AutoOpenForEdit set, the editor manager is expected to call openForEdit() without
    // showing the read-only prompt.
    SettingsFlags settingsFlags() const override
    {
        return m_autoOpen ? SettingsFlags(AutoOpenForEdit) : SettingsFlags();
    }
    bool addFile(const QString &) override { return false; }
    bool deleteFile(const QString &) override { return false; }
    bool moveFile(const QString &, const QString &) override { return false; }
    bool createRepository(const QString &) override { return false; }
    bool checkoutRepository(const QString &, const QByteArray &) override { return false; }
    QString repositoryUrl(const QString &) override { return QString(); }
    QString createSnapshot(const QString &) override { return QString(); }
    QStringList snapshots(const QString &) override { return QStringList(); }
    bool restoreSnapshot(const QString &, const QString &) override { return false; }
    bool removeSnapshot(const QString &, const QString &) override { return false; }
    bool annotate(const QString &, int) override { return false; }

    // Kept without a trailing slash, since ownsDirectory() compares it whole and adds the slash
    // itself.
    QString m_topLevel;
    bool m_autoOpen;
    // Whether opening is offered at all; m_openSucceeds decides how an attempt ends once it is
    // made. Clearing this one leads to the plain read-only warning, clearing the other to an error
    // window.
    bool m_canOpen = true;
    bool m_openSucceeds = true;
    // The file names passed to openForEdit(), in call order and with repeats, so a test can check
    // both which file was opened and how often.
    QStringList m_opened;
};

EditorManager *em()
{
    return EditorManager::instance();
}

// A file that cannot be opened gives the same empty result as an empty file. Comparing against
// non-empty bytes therefore also proves that the file exists.
QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isWritableByOwner(const QString &fileName)
{
    return QFile::permissions(fileName) & QFile::WriteOwner;
}

// Null for an unregistered id. The menu test relies on this: looking up a null action in the
// menu's list gives index -1 or a count of 0, which fails its checks.
QAction *commandAction(const char *id)
{
    Command *cmd = ActionManager::command(Id(id));
    return cmd ? cmd->action() : nullptr;
}

// The labels and buttons the info bar of the current view shows.
QStringList infoBarTexts()
{
    QStringList texts;
    // The whole editor manager is searched, so labels of other kinds turn up too and are told
    // apart by the bold "Warning:" they start with. Visibility is asked relative to the editor
    // manager, which leaves out labels in hidden views without depending on the main window being
    // on screen.
    for (QLabel *label : em()->findChildren<QLabel *>()) {
        if (label->isVisibleTo(em()) && label->text().startsWith(QLatin1String("<b>Warning:")))
            texts << label->text();
    }
    return texts;
}

// Gives the first button with exactly this text that is visible within the editor manager, or
// null. Callers verify the result before they click.
QToolButton *infoBarButton(const QString &text)
{
    for (QToolButton *button : em()->findChildren<QToolButton *>()) {
        if (button->text() == text && button->isVisibleTo(em()))
            return button;
    }
    return nullptr;
}

} // namespace

// One core serves the whole run, so the tests share its editors, recent files and registered
// objects. cleanup() resets these after every test function and every data row; files on disk
// stay, which is why makeFile() has to cope with leftovers.
class tst_EditorSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void commandsAreRegistered();
    void saveCommandTexts_data();
    void saveCommandTexts();
    void saveWritesAndRemembers();
    void saveWithoutNameAsksForOne();
    void saveFailureIsReported();
    void saveAsOntoOpenFile_data();
    void saveAsOntoOpenFile();
    void saveAsCancelled();
    void makeFileWritableOutcomes_data();
    void makeFileWritableOutcomes();
    void saveReadOnlyFile_data();
    void saveReadOnlyFile();
    void revertToSaved_data();
    void revertToSaved();
    void readOnlyWarningOncePerChange();
    void readOnlyWarningWithVersionControl();
    void autoOpeningVersionControlOnEveryFlip();
    void vcsOpenFailureIsReported();

private:
    // The name is relative to m_path and may contain directories, which are created. An empty
    // string comes back if the file could not be written completely.
    QString makeFile(const QString &name, const QByteArray &data = "on disk\n");
    // A fresh directory for a version control: the manager remembers answers per directory.
    QString freshDirectory();
    SavingEditor *open(const QString &fileName);
    FakeVersionControl *addVersionControl(const QString &topLevel, bool autoOpen);

    // Declared before m_core and so destroyed after it: the settings directory given to the core
    // lies inside and has to outlast it.
    QTemporaryDir m_dir;
    QString m_path;
    TestKit::CoreStarter m_core;
    SavingFactory m_factory;
    // The test owns these objects. They are registered with the plugin manager while a test runs,
    // and cleanup() takes them out again and deletes them.
    QList<FakeVersionControl *> m_versionControls;
    // The number of the latest fresh directory. Tests rebuild the relative path "vcs%1/..." from
    // it for makeFile(), so they must do that before freshDirectory() is called again.
    int m_directories = 0;
};

QString tst_EditorSaving::makeFile(const QString &name, const QByteArray &data)
{
    const QString fileName = m_path + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // An earlier row may have left this file read-only, and then opening it for writing would
    // fail. For a file that does not exist yet the call fails harmlessly, so its result is
    // ignored.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(fileName);
    // WriteOnly truncates, so a file reused from an earlier row holds just the new data.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return fileName;
}

QString tst_EditorSaving::freshDirectory()
{
    // The counter is raised first, so the directories are vcs1, vcs2 and so on, and no two tests
    // or rows share one.
    const QString directory = m_path + QString::fromLatin1("/vcs%1").arg(++m_directories);
    QDir().mkpath(directory);
    return directory;
}

SavingEditor *tst_EditorSaving::open(const QString &fileName)
{
    // The cast is unchecked. It holds because the tests open .txt files and SavingFactory is the
    // factory registered for plain text. A null result stays null through the cast, so callers can
    // still verify it.
    return static_cast<SavingEditor *>(EditorManager::openEditor(fileName));
}

// Register the version control before opening a file below topLevel, so that the editor manager
// can find it from the first look at that file on.
FakeVersionControl *tst_EditorSaving::addVersionControl(const QString &topLevel, bool autoOpen)
{
    auto vc = new FakeVersionControl(topLevel, autoOpen);
    m_versionControls.append(vc);
    Modulix::PluginManager::addObject(vc);
    return vc;
}

void tst_EditorSaving::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The temporary path may lead through a symbolic link, as on macOS. The tests compare file
    // names as plain strings, so they start from the resolved path.
    m_path = QDir(m_dir.path()).canonicalPath();
    QString error;
    QVERIFY2(m_core.initialize(m_path + QLatin1String("/settings"), &error), qPrintable(error));
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA_DIR "/editorsaving.mimetypes.xml"), &error),
        qPrintable(error));
    // The factory is added between initialize() and finishStartup(), so it is already known when
    // startup completes and the first file is opened.
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    ICore::mainWindow()->show();
    ModeManager::activateMode(Id("Edit"));
}

// The order matters: editors go first, while the core that manages them is alive, and the factory
// is deregistered while the plugin manager still exists. The factory is a member of this object,
// so the plugin manager must not be left holding it.
void tst_EditorSaving::cleanupTestCase()
{
    em()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_EditorSaving::cleanup()
{
    // Many tests leave modified documents behind, and no ModalSequence is waiting here to answer a
    // question. The close has to go through without asking.
    QVERIFY(em()->closeAllEditors(false));
    // Each version control leaves the plugin manager before it is deleted, so that no lookup can
    // reach a dead object. The editors are closed by then, so their documents no longer need it.
    for (FakeVersionControl *vc : qAsConst(m_versionControls)) {
        Modulix::PluginManager::removeObject(vc);
        delete vc;
    }
    m_versionControls.clear();
    // The recent files belong to the process, and an entry from one test could satisfy the check
    // of the next.
    DocumentManager::instance()->clearRecentFiles();
}

void tst_EditorSaving::commandsAreRegistered()
{
    Command *revert = ActionManager::command(Id("Veltranix.RevertToSaved"));
    QVERIFY(revert);
    QCOMPARE(revert->label(), QLatin1String("Revert File to Saved"));
    QVERIFY(revert->hasAttribute(Command::FollowActionText));
    QCOMPARE(revert->defaultKeySequence(), QKeySequence());
    // In the File menu, in the save group: after Save All, before the close group's Close.
    QMenu *file = ActionManager::actionContainer(Id("Veltranix.Menu.File"))->menu();
    const QList<QAction *> items = file->actions();
    const int revertAt = items.indexOf(revert->action());
    const int saveAllAt = items.indexOf(commandAction("Veltranix.SaveAll"));
    const int closeAt = items.indexOf(commandAction("Veltranix.Close"));
    // A missing action has index -1. Requiring saveAllAt to be at least 0 and the other two to be
    // larger therefore proves that all three are in the menu as well as their order.
    QVERIFY(revertAt > saveAllAt && saveAllAt >= 0);
    QVERIFY(closeAt > revertAt);
    // Save keeps the main window's key; both commands are in the File menu once.
    QCOMPARE(ActionManager::command(Id("Veltranix.Save"))->keySequence(),
        QKeySequence(QKeySequence::Save));
    QCOMPARE(items.count(commandAction("Veltranix.Save")), 1);
    QCOMPARE(items.count(commandAction("Veltranix.SaveAs")), 1);
}

void tst_EditorSaving::saveCommandTexts_data()
{
    QTest::addColumn<QString>("document"); // "none", "unnamed", "file"
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("revert");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("saveAsEnabled");
    QTest::addColumn<bool>("revertEnabled");

    // The doubled and trailing blanks are intended: without an editor the quoted name is empty and
    // the blanks around its place remain, so "Save \"draft\" &As..." becomes "Save  &As...".
    QTest::newRow("no editor") << "none" << false << "&Save "
                               << "Save  &As..."
                               << "Revert  to Saved" << false << false << false;
    // Together the rows give the rule for the enabled states: Save needs a modified document, Save
    // As needs just a document, and Revert needs a modified document that also has a file.
    QTest::newRow("unsaved document") << "unnamed" << true << "&Save \"draft\""
                                      << "Save \"draft\" &As..."
                                      << "Revert \"draft\" to Saved" << true << true << false;
    QTest::newRow("unmodified file") << "file" << false << "&Save \"texts.txt\""
                                     << "Save \"texts.txt\" &As..."
                                     << "Revert \"texts.txt\" to Saved" << false << true << false;
    QTest::newRow("modified file") << "file" << true << "&Save \"texts.txt\""
                                   << "Save \"texts.txt\" &As..."
                                   << "Revert \"texts.txt\" to Saved" << true << true << true;
}

void tst_EditorSaving::saveCommandTexts()
{
    QFETCH(QString, document);
    QFETCH(bool, modified);
    QFETCH(QString, save);
    QFETCH(QString, saveAs);
    QFETCH(QString, revert);
    QFETCH(bool, saveEnabled);
    QFETCH(bool, saveAsEnabled);
    QFETCH(bool, revertEnabled);

    if (document == QLatin1String("unnamed")) {
        QString title = QStringLiteral("draft");
        IEditor *editor = EditorManager::openEditorWithContents(Id("Test.Saving"), &title);
        QVERIFY(editor);
        // The texts and states follow the current editor, so the new one is made current
        // explicitly before its document is changed.
        EditorManager::activateEditor(editor);
        static_cast<FileDocument *>(editor->document())->m_modified = modified;
    } else if (document == QLatin1String("file")) {
        SavingEditor *editor = open(makeFile(QLatin1String("texts.txt")));
        QVERIFY(editor);
        editor->m_document->m_modified = modified;
    }
    // The tests write m_modified straight into the document, which sends no signal. The commands
    // must be told to look again, or they would still show the state from before.
    em()->updateActions();
    // The commands' actions are the ones in the File menu; they follow the editor manager's.
    QAction *saveAction = commandAction("Veltranix.Save");
    QAction *saveAsAction = commandAction("Veltranix.SaveAs");
    QAction *revertAction = commandAction("Veltranix.RevertToSaved");
    QCOMPARE(saveAction->text(), save);
    QCOMPARE(saveAsAction->text(), saveAs);
    QCOMPARE(revertAction->text(), revert);
    QCOMPARE(saveAction->isEnabled(), saveEnabled);
    QCOMPARE(saveAsAction->isEnabled(), saveAsEnabled);
    QCOMPARE(revertAction->isEnabled(), revertEnabled);
}

void tst_EditorSaving::saveWritesAndRemembers()
{
    const QString fileName = makeFile(QLatin1String("plain.txt"));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    // Opening the file may already have listed it. With the list emptied here, the entry checked
    // below can come from the save alone.
    DocumentManager::instance()->clearRecentFiles();
    editor->m_document->m_contents = "saved\n";
    editor->m_document->setModified(true);
    // No answers are queued. The sequence is here to record window titles, and the empty list
    // afterwards shows that a plain save opens no window.
    ModalSequence windows;
    // Triggering the command is what Ctrl+S and the menu entry do.
    em()->updateActions();
    // A disabled QAction ignores trigger(), so the update just before is needed for the command to
    // have noticed that the document is modified.
    commandAction("Veltranix.Save")->trigger();
    QCOMPARE(windows.titles, QStringList());
    QCOMPARE(contentsOf(fileName), QByteArray("saved\n"));
    QVERIFY(!editor->m_document->isModified());
    // One save reads the permissions again exactly once.
    QCOMPARE(editor->m_document->m_permissionChecks, 1);
    QCOMPARE(DocumentManager::recentFiles().value(0).first, fileName);
    QCOMPARE(DocumentManager::recentFiles().value(0).second, Id("Test.Saving"));

    // The document is unmodified by now, yet saveEditor() writes it again: the count of saves goes
    // from 1 to 2. Skipping unmodified documents is left to the enabled state of the command.
    QVERIFY(em()->saveEditor(editor));
    QCOMPARE(editor->m_document->m_saves.size(), 2);

    // Nothing to save without a current editor.
    QVERIFY(em()->closeAllEditors(false));
    QVERIFY(!em()->saveDocument());
    QVERIFY(!em()->saveDocumentAs());
    QCOMPARE(windows.titles, QStringList());
}

void tst_EditorSaving::saveWithoutNameAsksForOne()
{
    QString title = QStringLiteral("unnamed");
    IEditor *editor = EditorManager::openEditorWithContents(Id("Test.Saving"), &title);
    QVERIFY(editor);
    auto document = static_cast<FileDocument *>(editor->document());
    document->m_modified = true;
    document->m_contents = "unnamed\n";
    // Gives the document a directory to propose, since it has no file whose directory could serve.
    document->m_defaultPath = m_path;

    // Cancelled: nothing saved, nothing closed.
    {
        // The inner block ends this sequence before the next one is created, so the rejection and
        // the chosen file cannot mix.
        ModalSequence windows;
        windows.thenReject();
        QVERIFY(!em()->saveDocument(document));
        QCOMPARE(windows.titles, QStringList(QStringLiteral("Save File As")));
        QVERIFY(document->m_saves.isEmpty());
        QCOMPARE(em()->openedEditors().size(), 1);
    }
    const QString target = m_path + QLatin1String("/named.txt");
    ModalSequence windows;
    windows.thenChooseFile(target);
    QVERIFY(em()->saveDocument(document));
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save File As")));
    QCOMPARE(document->fileName(), target);
    QCOMPARE(contentsOf(target), QByteArray("unnamed\n"));
    // The file is remembered under the name chosen in the dialog, which the document did not have
    // when the save began.
    QCOMPARE(DocumentManager::recentFiles().value(0).first, target);
}

void tst_EditorSaving::saveFailureIsReported()
{
    const QString fileName = makeFile(QLatin1String("failing.txt"));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    editor->m_document->m_modified = true;
    // The document reports this error although its file is writable. That leads to the error
    // window and not to the read-only prompt, which the exact list of titles confirms.
    editor->m_document->m_saveError = QStringLiteral("The disk is full.");
    ModalSequence windows;
    QVERIFY(!em()->saveDocument(editor->m_document));
    QCOMPARE(windows.titles, QStringList(QStringLiteral("File Error")));
    QCOMPARE(windows.texts.value(0), QStringLiteral("Error while saving file: The disk is full."));
    QVERIFY(editor->m_document->isModified());
}

void tst_EditorSaving::saveAsOntoOpenFile_data()
{
    QTest::addColumn<bool>("otherModified");
    QTest::addColumn<QString>("answer"); // the answer to the overwrite question, if asked
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("otherClosed");

    // The five rows fix the order of work: ask first if the other editor has changes, then save,
    // and close the other editor only once the save has succeeded. Closing it earlier would lose
    // its changes in the two rows where the save fails.
    QTest::newRow("unmodified other editor closes without a question")
        << false << QString() << false << true << true;
    QTest::newRow("modified other editor: overwrite")
        << true << "Overwrite" << false << true << true;
    QTest::newRow("modified other editor: cancel") << true << "Cancel" << false << false << false;
    QTest::newRow("save fails: the other editor keeps its changes")
        << true << "Overwrite" << true << false << false;
    QTest::newRow("save fails: unmodified other editor stays too")
        << false << QString() << true << false << false;
}

void tst_EditorSaving::saveAsOntoOpenFile()
{
    QFETCH(bool, otherModified);
    QFETCH(QString, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, saved);
    QFETCH(bool, otherClosed);

    const QString target = makeFile(QLatin1String("target.txt"), "target\n");
    // The guarded pointer becomes null when the editor is deleted, which is how the test finds out
    // whether the other editor was closed.
    QPointer<SavingEditor> other = open(target);
    QVERIFY(other);
    other->m_document->m_modified = otherModified;
    SavingEditor *editor = open(makeFile(QLatin1String("source.txt"), "source\n"));
    QVERIFY(editor);
    editor->m_document->m_contents = "source\n";
    if (saveFails)
        editor->m_document->m_saveError = QStringLiteral("Cannot write.");

    ModalSequence windows;
    // The answers are used in the order of the windows: the file dialog, its own question about
    // the existing file, and then, if the other editor is modified, the editor manager's question.
    windows.thenChooseFile(target);
    windows.thenClick(QStringLiteral("Yes")); // "An item named ... already exists"
    if (!answer.isEmpty())
        windows.thenClick(answer);
    const bool result = em()->saveDocumentAs(editor->m_document);
    QCOMPARE(result, saved);
    QStringList expected { QStringLiteral("Save File As"), QStringLiteral("Overwrite?") };
    if (!answer.isEmpty())
        expected << QStringLiteral("Overwrite Modified File");
    if (saveFails)
        expected << QStringLiteral("File Error");
    QCOMPARE(windows.titles, expected);
    if (!answer.isEmpty()) {
        // Index 2 is the third window: the file dialog is 0, its overwrite question 1 and the
        // question about the modified editor 2.
        QCOMPARE(windows.texts.value(2),
            QStringLiteral("The file <i>%1</i> is open in another editor with unsaved changes. "
                           "Saving under this name overwrites the file and closes that editor, "
                           "and its changes are lost.")
                .arg(QDir::toNativeSeparators(target)));
    }
    // Both files start with different contents, so this tells which one won. After a cancelled or
    // failed save the target must still hold "target\n".
    QCOMPARE(contentsOf(target), QByteArray(saved ? "source\n" : "target\n"));
    QCOMPARE(other.isNull(), otherClosed);
    if (!otherClosed) {
        QCOMPARE(other->m_document->isModified(), otherModified);
        QVERIFY(em()->openedEditors().contains(other.data()));
    }
    // The document takes the new name only together with a successful save; otherwise it goes on
    // belonging to source.txt.
    QCOMPARE(editor->m_document->fileName() == target, saved);
}

void tst_EditorSaving::saveAsCancelled()
{
    const QString target = makeFile(QLatin1String("kept.txt"));
    QPointer<SavingEditor> other = open(target);
    SavingEditor *editor = open(makeFile(QLatin1String("mine.txt")));
    QVERIFY(other && editor);
    ModalSequence windows;
    windows.thenReject();
    // Without an argument the current editor is meant, which is the one opened last, mine.txt.
    QVERIFY(!em()->saveDocumentAs());
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save File As")));
    QVERIFY(other);
    QCOMPARE(em()->openedEditors().size(), 2);
    QVERIFY(editor->m_document->m_saves.isEmpty());
}

void tst_EditorSaving::makeFileWritableOutcomes_data()
{
    QTest::addColumn<QString>("vcs"); // "", "manual", "auto", "refusing"
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("answer");
    // The outcome travels as an int, since a test data column of the enum's own type would need it
    // registered as a meta type.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("message"); // text of the second window
    QTest::addColumn<bool>("writable");

    const QString prompt = QStringLiteral("File Is Read Only");
    QTest::newRow("make writable")
        << "" << true << "Make Writable" << int(EditorManager::MadeWritable)
        << QStringList { prompt } << QString() << true;
    // A missing file is used to make setting the permissions fail. Unlike a protected file, this
    // also works when the tests run as root.
    QTest::newRow("permissions cannot be set")
        << "" << false << "Make Writable" << int(EditorManager::Failed)
        << QStringList { prompt, QStringLiteral("Cannot Set Permissions") }
        << "Cannot set permissions to writable." << false;
    QTest::newRow("cancel") << "" << true << "Cancel" << int(EditorManager::Failed)
                            << QStringList { prompt } << QString() << false;
    // "writable" describes the locked file. Saving under another name leaves it read-only, so
    // false is the expected value of a successful outcome here.
    QTest::newRow("save as") << "" << true << "Save As..." << int(EditorManager::SavedAs)
                             << QStringList { prompt, QStringLiteral("Save File As") } << QString()
                             << false;
    QTest::newRow("open with version control") << "manual" << true << "Open with VCS (FakeVcs)"
                                               << int(EditorManager::OpenedWithVersionControl)
                                               << QStringList { prompt } << QString() << true;
    QTest::newRow("version control refuses")
        << "refusing" << true << "Open with VCS (FakeVcs)" << int(EditorManager::Failed)
        << QStringList { prompt, QStringLiteral("Cannot Open File") }
        << "Cannot open the file for editing with SCC." << false;
    QTest::newRow("version control opens by itself")
        << "auto" << true << QString() << int(EditorManager::OpenedWithVersionControl)
        << QStringList() << QString() << true;
}

void tst_EditorSaving::makeFileWritableOutcomes()
{
    QFETCH(QString, vcs);
    QFETCH(bool, fileExists);
    QFETCH(QString, answer);
    QFETCH(int, outcome);
    QFETCH(QStringList, titles);
    QFETCH(QString, message);
    QFETCH(bool, writable);

    const QString directory = freshDirectory();
    FakeVersionControl *vc = nullptr;
    if (!vcs.isEmpty()) {
        vc = addVersionControl(directory, vcs == QLatin1String("auto"));
        vc->m_openSucceeds = vcs != QLatin1String("refusing");
    }
    const QString fileName = directory + QLatin1String("/locked.txt");
    if (fileExists) {
        // This must name the same file as fileName: if m_directories is 4, both are m_path +
        // "/vcs4/locked.txt". The check guards against a file that could not be created.
        QVERIFY(!makeFile(QString::fromLatin1("vcs%1/locked.txt").arg(m_directories)).isEmpty());
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadUser));
    }
    // The document belongs to no editor. makeFileWritable() works on the document alone, down to
    // saving it under another name.
    FileDocument document(fileName);
    document.m_contents = "changed\n";
    ModalSequence windows;
    // An empty answer stands for a row in which no window is expected, so nothing is queued.
    if (!answer.isEmpty())
        windows.thenClick(answer);
    if (answer == QLatin1String("Save As..."))
        windows.thenChooseFile(directory + QLatin1String("/other.txt"));
    QCOMPARE(int(EditorManager::makeFileWritable(&document)), outcome);
    QCOMPARE(windows.titles, titles);
    if (!message.isEmpty())
        QCOMPARE(windows.texts.value(1), message);
    // Permissions of a file that does not exist mean nothing, so the row without one skips this
    // check.
    if (fileExists)
        QCOMPARE(isWritableByOwner(fileName), writable);
    // Every way that got at the file reads its permissions again (save-as after its save).
    QCOMPARE(document.m_permissionChecks > 0, outcome != EditorManager::Failed);
    // The refusing version control is included, because FakeVersionControl notes the request
    // before it declines. The comparison with a one-element list also rules out a second attempt.
    if (vc && !answer.startsWith(QLatin1String("Cancel")))
        QCOMPARE(vc->m_opened, QStringList(fileName));
    if (answer == QLatin1String("Save As...")) {
        QCOMPARE(contentsOf(directory + QLatin1String("/other.txt")), QByteArray("changed\n"));
        QCOMPARE(document.fileName(), directory + QLatin1String("/other.txt"));
    }
    QCOMPARE(int(EditorManager::makeFileWritable(nullptr)), int(EditorManager::Failed));
}

void tst_EditorSaving::saveReadOnlyFile_data()
{
    QTest::addColumn<bool>("autoOpeningVcs");
    QTest::addColumn<QString>("answer");
    // Applies to the save that follows the prompt. The first save fails in all rows, because the
    // file is read-only.
    QTest::addColumn<bool>("secondSaveFails");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("titles");

    const QString prompt = QStringLiteral("File Is Read Only");
    QTest::newRow("make writable and save again")
        << false << "Make Writable" << false << true << QStringList { prompt };
    QTest::newRow("second save fails too") << false << "Make Writable" << true << false
                                           << QStringList { prompt, QStringLiteral("File Error") };
    QTest::newRow("cancel") << false << "Cancel" << false << false << QStringList { prompt };
    QTest::newRow("save as") << false << "Save As..." << false << true
                             << QStringList { prompt, QStringLiteral("Save File As") };
    QTest::newRow("version control opens without asking")
        << true << QString() << false << true << QStringList();
}

void tst_EditorSaving::saveReadOnlyFile()
{
    // The document manager tells a read-only file by failing to open it for writing, which
    // root never does.
    VX_RUN_WITHOUT_ROOT();
    QFETCH(bool, autoOpeningVcs);
    QFETCH(QString, answer);
    QFETCH(bool, secondSaveFails);
    QFETCH(bool, saved);
    QFETCH(QStringList, titles);

    const QString directory = freshDirectory();
    FakeVersionControl *vc = autoOpeningVcs ? addVersionControl(directory, true) : nullptr;
    const QString fileName
        = makeFile(QString::fromLatin1("vcs%1/readonly.txt").arg(m_directories), "old\n");
    // From here on a write to the file really fails. The contents "old\n" and "new\n" then show
    // whether the save got through in the end.
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadUser));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    FileDocument *document = editor->m_document;
    document->m_contents = "new\n";
    document->m_modified = true;

    const QString other = directory + QLatin1String("/elsewhere.txt");
    ModalSequence windows;
    if (!answer.isEmpty()) {
        // The step runs while the prompt is open, between the two saves. Setting the error any
        // earlier would give the first save a different reason to fail than the read-only file.
        // The captured locals live until the test function ends, so the references stay valid.
        windows.then([&](QWidget *widget) {
            // The first save failed on the read-only file; the second one is to fail as well.
            if (secondSaveFails)
                document->m_saveError = QStringLiteral("Still locked.");
            ModalSequence::clickButton(widget, answer);
        });
    }
    if (answer == QLatin1String("Save As..."))
        windows.thenChooseFile(other);
    QCOMPARE(em()->saveDocument(document), saved);
    QCOMPARE(windows.titles, titles);
    // Window 0 is the prompt and window 1 the error, whose text comes from the second save and not
    // from the first.
    if (secondSaveFails)
        QCOMPARE(windows.texts.value(1), QStringLiteral("Error while saving file: Still locked."));
    if (answer == QLatin1String("Save As...")) {
        QCOMPARE(contentsOf(other), QByteArray("new\n"));
        QCOMPARE(contentsOf(fileName), QByteArray("old\n"));
    } else {
        QCOMPARE(contentsOf(fileName), QByteArray(saved ? "new\n" : "old\n"));
    }
    // Saving elsewhere counts as saved too, so the document is unmodified after every successful
    // way out.
    QCOMPARE(document->isModified(), !saved);
    if (vc)
        QCOMPARE(vc->m_opened, QStringList(fileName));
    // Some platforms refuse to delete read-only files, and the temporary directory has to be
    // removable at the end.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

void tst_EditorSaving::revertToSaved_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // empty: escape
    QTest::addColumn<bool>("reloadSucceeds");
    // Says that a reload was attempted, not that it worked: the row "reload fails" has true here
    // and expects the error window.
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<QStringList>("titles");

    const QString question = QStringLiteral("Revert to Saved");
    QTest::newRow("unmodified: no question") << false << QString() << true << true << QStringList();
    QTest::newRow("proceed") << true << "Proceed" << true << true << QStringList { question };
    QTest::newRow("cancel") << true << "Cancel" << true << false << QStringList { question };
    QTest::newRow("escape") << true << QString() << true << false << QStringList { question };
    QTest::newRow("reload fails") << true << "Proceed" << false << true
                                  << QStringList { question, QStringLiteral("File Error") };
}

void tst_EditorSaving::revertToSaved()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, reloadSucceeds);
    QFETCH(bool, reloaded);
    QFETCH(QStringList, titles);

    const QString fileName = makeFile(QLatin1String("revert.txt"));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    FileDocument *document = editor->m_document;
    // Set on the document directly, which leaves the file on disk untouched. Nothing has to be
    // undone after the revert.
    document->m_modified = modified;
    document->m_reloadSucceeds = reloadSucceeds;
    document->m_reloadError = QStringLiteral("The file vanished.");
    ModalSequence windows;
    QString defaultButton;
    QString escapeButton;
    QStringList buttons;
    // The step is queued in every row, but in the unmodified one no window opens and it does not
    // run. The three variables then stay empty, and the checks that read them are skipped.
    windows.then([&](QWidget *widget) {
        auto box = qobject_cast<QMessageBox *>(widget);
        // A failing QVERIFY leaves just this lambda, not the test function.
        QVERIFY(box);
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        if (answer.isEmpty())
            box->escapeButton()->click();
        else
            ModalSequence::clickButton(widget, answer);
    });
    em()->updateActions();
    QAction *revert = commandAction("Veltranix.RevertToSaved");
    QCOMPARE(revert->isEnabled(), modified);
    // Called directly and not through the command, because the command is disabled for an
    // unmodified document and triggering it would do nothing. This also shows that revertToSaved()
    // itself reloads an unmodified document without a question.
    em()->revertToSaved();
    QCOMPARE(windows.titles, titles);
    QCOMPARE(document->m_reloads.size(), reloaded ? 1 : 0);
    if (reloaded)
        QCOMPARE(document->m_reloads.first(), QStringLiteral("PerformReload/ContentsChanged"));
    if (modified) {
        QCOMPARE(windows.texts.value(0),
            QStringLiteral("You will lose your current changes if you proceed reverting %1.")
                .arg(QDir::toNativeSeparators(fileName)));
        // The order of buttons in a message box depends on the platform's style, so they are
        // sorted before the comparison.
        buttons.sort();
        QCOMPARE(buttons, QStringList({ "Cancel", "Proceed" }));
        QCOMPARE(defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(escapeButton, QStringLiteral("Cancel"));
    }
    if (!reloadSucceeds)
        QCOMPARE(windows.texts.value(1), QStringLiteral("The file vanished."));

    // A document without a file has nothing to go back to.
    QString title = QStringLiteral("fresh");
    IEditor *unnamed = EditorManager::openEditorWithContents(Id("Test.Saving"), &title);
    EditorManager::activateEditor(unnamed);
    static_cast<FileDocument *>(unnamed->document())->m_modified = true;
    ModalSequence none;
    em()->revertToSaved();
    QCOMPARE(none.titles, QStringList());
    QVERIFY(static_cast<FileDocument *>(unnamed->document())->m_reloads.isEmpty());
}

void tst_EditorSaving::readOnlyWarningOncePerChange()
{
    const QString fileName = makeFile(QLatin1String("warned.txt"));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    FileDocument *document = editor->m_document;
    InfoBar *infoBar = document->infoBar();
    // The spy is what makes "once per change" testable: the count is 0 while one condition is
    // missing, 1 after the warning appears and 2 after it goes, and repeated updates add nothing.
    QSignalSpy changes(infoBar, &InfoBar::changed);
    const QString id = QStringLiteral("Core.EditorManager.MakeWritable");

    // Read-only alone is no warning; so is modified alone.
    document->m_readOnly = true;
    em()->updateActions();
    document->m_readOnly = false;
    document->m_modified = true;
    em()->updateActions();
    QCOMPARE(changes.count(), 0);

    document->m_readOnly = true;
    em()->updateActions();
    QVERIFY(infoBar->containsInfo(id));
    QVERIFY(document->hasWriteWarning());
    QCOMPARE(changes.count(), 1);
    // The info bar's entry is there at once, but its label may be built later by the event loop,
    // so this comparison is retried.
    QTRY_COMPARE(infoBarTexts(),
        QStringList(QStringLiteral("<b>Warning:</b> You are changing a read-only file.")));
    em()->updateActions();
    em()->updateActions();
    QCOMPARE(changes.count(), 1);

    // The button asks how to make the file writable.
    QToolButton *button = infoBarButton(QStringLiteral("Make Writable"));
    QVERIFY(button);
    ModalSequence windows;
    windows.thenClick(QStringLiteral("Cancel"));
    // The click returns after the prompt has been answered, so the titles are complete on the next
    // line. Cancelling leaves the file as it was and the warning in place.
    button->click();
    QCOMPARE(windows.titles, QStringList(QStringLiteral("File Is Read Only")));

    // The document is still read-only. The warning goes because it needs both conditions.
    document->m_modified = false;
    em()->updateActions();
    QVERIFY(!infoBar->containsInfo(id));
    QCOMPARE(changes.count(), 2);
    em()->updateActions();
    QCOMPARE(changes.count(), 2);
    QTRY_COMPARE(infoBarTexts(), QStringList());
}

void tst_EditorSaving::readOnlyWarningWithVersionControl()
{
    const QString directory = freshDirectory();
    // This version control can open files but does not do so by itself, so the warning names it
    // and offers a button.
    FakeVersionControl *vc = addVersionControl(directory, false);
    const QString fileName
        = makeFile(QString::fromLatin1("vcs%1/controlled.txt").arg(m_directories));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    FileDocument *document = editor->m_document;
    document->m_readOnly = true;
    document->m_modified = true;
    em()->updateActions();
    const QString id = QStringLiteral("Core.EditorManager.MakeWritable");
    QVERIFY(document->infoBar()->containsInfo(id));
    QTRY_COMPARE(infoBarTexts(),
        QStringList(QStringLiteral("<b>Warning:</b> This file was not opened in FakeVcs yet.")));
    // Raising the warning must not open anything; that waits for the button.
    QVERIFY(vc->m_opened.isEmpty());
    QToolButton *button = infoBarButton(QStringLiteral("Open"));
    QVERIFY(button);
    ModalSequence windows;
    button->click();
    QCOMPARE(vc->m_opened, QStringList(fileName));
    QCOMPARE(windows.titles, QStringList());
    // Opening does not re-read the permissions; the document does when it is told to.
    QCOMPARE(document->m_permissionChecks, 0);

    // The warning is taken down first, because its text is chosen when it appears. Changing
    // m_canOpen under a standing warning would not show in the text checked below.
    document->m_modified = false;
    em()->updateActions();
    QVERIFY(!document->infoBar()->containsInfo(id));

    // A version control that cannot open files: the plain warning.
    vc->m_canOpen = false;
    document->m_modified = true;
    em()->updateActions();
    QTRY_COMPARE(infoBarTexts(),
        QStringList(QStringLiteral("<b>Warning:</b> You are changing a read-only file.")));
}

void tst_EditorSaving::autoOpeningVersionControlOnEveryFlip()
{
    const QString directory = freshDirectory();
    FakeVersionControl *vc = addVersionControl(directory, true);
    const QString fileName = makeFile(QString::fromLatin1("vcs%1/auto.txt").arg(m_directories));
    SavingEditor *editor = open(fileName);
    QVERIFY(editor);
    FileDocument *document = editor->m_document;
    // The flag is set by hand and stays set although the fake makes the real file writable, since
    // nothing here reads the permissions back into it. The two conditions thus change only when
    // the test changes them.
    document->m_readOnly = true;
    document->m_modified = true;
    em()->updateActions();
    QCOMPARE(vc->m_opened.size(), 1);
    // The state has not changed since the last update, so the count has to stay at 1. Without
    // that, every update of the commands would ask the version control again.
    em()->updateActions();
    QCOMPARE(vc->m_opened.size(), 1);
    // Flipping back to no warning opens it once more.
    document->m_modified = false;
    em()->updateActions();
    QCOMPARE(vc->m_opened.size(), 2);
    QVERIFY(!document->infoBar()->containsInfo(QStringLiteral("Core.EditorManager.MakeWritable")));
    // With a version control that opens by itself the file is opened in place of a warning, so no
    // label is left to wait for.
    QCOMPARE(infoBarTexts(), QStringList());
}

void tst_EditorSaving::vcsOpenFailureIsReported()
{
    const QString directory = freshDirectory();
    FakeVersionControl *vc = addVersionControl(directory, false);
    vc->m_openSucceeds = false;
    SavingEditor *editor
        = open(makeFile(QString::fromLatin1("vcs%1/refused.txt").arg(m_directories)));
    QVERIFY(editor);
    ModalSequence windows;
    // Works on the current editor, which is the file just opened, and asks no question first.
    em()->vcsOpenCurrentEditor();
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Cannot Open File")));
    // The wording ends in "VCS" here, while the same failure inside makeFileWritable() ends in
    // "SCC". Both texts are compared literally, so each has to be changed together with its own
    // test.
    QCOMPARE(windows.texts.value(0), QStringLiteral("Cannot open the file for editing with VCS."));
    QCOMPARE(editor->m_document->m_permissionChecks, 0);

    // Without a version control that can open files nothing happens.
    vc->m_canOpen = false;
    em()->vcsOpenCurrentEditor();
    // The single entry is the refused attempt from above. Had the call reached the version control
    // again, there would be two.
    QCOMPARE(vc->m_opened.size(), 1);
    QCOMPARE(windows.titles.size(), 1);
}

// Creates the application object with widget support, which the windows and editors need. The test
// class is declared in this source file, so the moc output has to be included at its end.
QTEST_MAIN(tst_EditorSaving)

#include "tst_editorsaving.moc"
