// The editor manager's commands and what the user reaches them by: the Ctrl+Tab document
// switcher, the "Open Documents" pane, the context-menu actions for one entry, the enabled
// states and texts of the close commands, the window title, the "CurrentDocument" variables and
// the status strip of the current view.
// The core creates process-wide singletons, so this suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/editormanager/openeditorsview.h>
#include <core/editormanager/openeditorswindow.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <core/variablemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <utils/proxyaction.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSharedPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace Core;
using Core::Internal::OpenEditorsWidget;
using Core::Internal::OpenEditorsWindow;

namespace {

// Document whose modified state is a plain public flag. A test sets it directly through the
// current editor's document instead of typing into the widget.
class FakeDocument : public TestKit::TestDocument
{
public:
    explicit FakeDocument(const QString &fileName)
        : TestKit::TestDocument(fileName, QLatin1String("text/x-vx-source"))
    {
    }
    bool isModified() const override { return m_modified; }
    bool m_modified = false;
};

// Editor over a single line edit. Duplicates share one FakeDocument through the QSharedPointer but
// each has a line edit of its own, so a change of m_modified shows in all of them.
class FakeEditor : public TestKit::TestEditorBase
{
public:
    FakeEditor()
        : m_widget(new QLineEdit)
    {
        setWidget(m_widget);
        setContext(Context("Test.FakeEditor"));
    }
    // The line edit belongs to the editor and dies with it; a QWidget under destruction also takes
    // itself out of any parent. The document lives on until the last editor sharing it is gone.
    ~FakeEditor() override { delete m_widget; }

    // Fails only when the file does not exist; the content is never read. On failure the document
    // and the display name stay as they were, and only the error text is set.
    bool openFile(QString *errorString, const QString &fileName, const QString &) override
    {
        if (!QFile::exists(fileName)) {
            *errorString = QLatin1String("The file is gone.");
            return false;
        }
        m_document.reset(new FakeDocument(fileName));
        // The bare file name without its directory: the tests compare against this text, for
        // example "a.vxs".
        m_displayName = QFileInfo(fileName).fileName();
        return true;
    }
    // Null until openFile() has succeeded or createDuplicate() has handed over a document.
    IDocument *document() override { return m_document.data(); }
    // Same id as FakeFactory::id() and as the one the tests pass to addRestoredEditor(), which
    // ties a restored entry to this kind of editor.
    Id id() const override { return Id("Test.Sources"); }
    bool canDuplicate() const override { return true; }
    IEditor *createDuplicate(QWidget *) override
    {
        // The copy never goes through openFile(); it takes over the document pointer and the name,
        // so it works even if the file has since been removed.
        auto duplicate = new FakeEditor;
        duplicate->m_document = m_document;
        duplicate->m_displayName = m_displayName;
        return duplicate;
    }

    QLineEdit *m_widget;
    QSharedPointer<FakeDocument> m_document;
};

class FakeFactory : public IEditorFactory
{
public:
    // The same type name that FakeDocument gives to its base class. The two have to be changed
    // together.
    QStringList mimeTypes() const override { return { QLatin1String("text/x-vx-source") }; }
    Id id() const override { return Id("Test.Sources"); }
    QString displayName() const override { return QLatin1String("Sources"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new FakeEditor;
        editor->setParent(parent);
        return editor;
    }
};

EditorManager *em()
{
    return EditorManager::instance();
}

// Column 0 of the top-level rows, from top to bottom, so a comparison checks the order of the
// switcher as well as its content.
QStringList rowTexts(QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Without a current editor this gives an empty string, so a comparison with a file name fails
// cleanly instead of dereferencing null.
QString currentName()
{
    IEditor *editor = EditorManager::currentEditor();
    return editor ? editor->displayName() : QString();
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase() and cleanupTestCase() once,
// init() and cleanup() around each test function and again for each of its data rows. A slot
// ending in _data fills the table for its namesake. The helpers stand outside the slots section so
// that they are not run as tests.
class tst_EditorCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void historyCommandsServeDesignMode_data();
    void historyCommandsServeDesignMode();
    void advancedMenuGroups();
    void quickSwitchSteps_data();
    void quickSwitchSteps();
    void switcherListsRestoredEntriesLast();
    void switcherKeys();
    void closedDocumentLeavesTheSwitcher();
    void restoredEntryThatFailsIsDropped();
    void paneActivatesAndCloses();
    void paneFollowsTheCurrentEditor();
    void shownPaneScrollsToTheCurrentEditor();
    void focusMovesToAnEditorWithoutTabStops();
    void contextMenuKeepsItsEntry();
    void contextMenuOnNoEntry();
    void closeTextsAndStates();
    void windowTitle();
    void variables();
    void statusStrip();

private:
    QString makeFile(const QString &name);
    void openThree();

    // Declared first and therefore destroyed last: the directory with the test files and the path
    // given to the core outlives the other members.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // A plain member, not a heap object. It is registered by address, so cleanupTestCase() has to
    // unregister it before the test object goes away.
    FakeFactory m_factory;
};

// Writes a two-byte file into the temporary directory and returns its absolute path, or an empty
// string when opening or writing fails. An existing file of that name is overwritten, so tests can
// reuse names such as a.vxs.
QString tst_EditorCommands::makeFile(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    // The write is tried only after a successful open, and its result must be the full two bytes.
    if (!file.open(QIODevice::WriteOnly) || file.write("x\n") != 2)
        return QString();
    return QFileInfo(fileName).absoluteFilePath();
}

// Documents used in the order a, b, c; c is current.
void tst_EditorCommands::openThree()
{
    // Each open makes its editor the current one, so the history afterwards reads c, b, a from
    // newest to oldest. The expected orders in the switcher tests start from this.
    for (const char *name : { "a.vxs", "b.vxs", "c.vxs" })
        QVERIFY(EditorManager::openEditor(makeFile(QLatin1String(name))));
    QCOMPARE(currentName(), QLatin1String("c.vxs"));
}

void tst_EditorCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    // Has to come first: the MIME database used next is reached through ICore.
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA_DIR "/editorcommands.mimetypes.xml"), &error),
        qPrintable(error));
    // Registered after the core is initialized but before startup is finished, so the factory is
    // already in the object pool when finishStartup() runs.
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    ICore::mainWindow()->show();
    // The tests count on edit mode and its editor context being active.
    // historyCommandsServeDesignMode() leaves that context for a moment and puts it back.
    ModeManager::activateMode(Id("Edit"));
}

void tst_EditorCommands::cleanupTestCase()
{
    // The editors go first, while the factory and the core still exist; the factory is then taken
    // out of the pool before the core stops, and the plugin manager is deleted last.
    em()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_EditorCommands::init()
{
    // The title addition is kept by the editor manager even when no editor is open, so what
    // windowTitle() sets would otherwise show up in later tests.
    em()->setWindowTitleAddition(QString());
}

void tst_EditorCommands::cleanup()
{
    // All tests share one core, so each has to leave it empty for the next: no popup, one view, no
    // editors, no restored entries. closeTextsAndStates(), windowTitle() and variables() begin
    // with checks that hold only in that state.
    em()->windowPopup()->hide();
    em()->removeAllSplits();
    QVERIFY(em()->closeAllEditors(false));
    // Restored entries are rows without an editor behind them, so they are removed in a step of
    // their own.
    em()->openedEditorsModel()->removeAllRestoredEditors();
}

void tst_EditorCommands::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");

    // The trailing space is part of the expected text: with no document open, no file name follows
    // the word. closeTextsAndStates() shows the same action with a name filled in.
    QTest::newRow("close") << "Veltranix.Close"
                           << "Ctrl+W"
                           << "File"
                           << "Close ";
    QTest::newRow("close alternative") << "Veltranix.Close_Alternative"
                                       << "Ctrl+F4"
                                       << ""
                                       << "";
    QTest::newRow("close all") << "Veltranix.CloseAll"
                               << "Ctrl+Shift+W"
                               << "File"
                               << "Close All";
    QTest::newRow("close others") << "Veltranix.CloseOthers"
                                  << ""
                                  << "File"
                                  << "Close Others";
    QTest::newRow("previous") << "Veltranix.GotoPreviousInHistory"
                              << "Ctrl+Tab"
                              << "Window"
                              << "Previous Open Document in History";
    QTest::newRow("next") << "Veltranix.GotoNextInHistory"
                          << "Ctrl+Shift+Tab"
                          << "Window"
                          << "Next Open Document in History";
    QTest::newRow("back") << "Veltranix.GoBack"
                          << "Alt+Left"
                          << "Window"
                          << "Go Back";
    QTest::newRow("forward") << "Veltranix.GoForward"
                             << "Alt+Right"
                             << "Window"
                             << "Go Forward";
    // The split commands, with the keys the user knows them by.
    QTest::newRow("split") << "Veltranix.Split"
                           << "Ctrl+E,2"
                           << "Window"
                           << "Split";
    QTest::newRow("split side by side") << "Veltranix.SplitSideBySide"
                                        << "Ctrl+E,3"
                                        << "Window"
                                        << "Split Side by Side";
    QTest::newRow("remove current split") << "Veltranix.RemoveCurrentSplit"
                                          << "Ctrl+E,0"
                                          << "Window"
                                          << "Remove Current Split";
    QTest::newRow("remove all splits") << "Veltranix.RemoveAllSplits"
                                       << "Ctrl+E,1"
                                       << "Window"
                                       << "Remove All Splits";
    QTest::newRow("next split") << "Veltranix.GotoOtherSplit"
                                << "Ctrl+E,o"
                                << "Window"
                                << "Go to Next Split";
}

void tst_EditorCommands::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QString, menu);
    QFETCH(QString, text);
    Command *cmd = ActionManager::command(Id(id.toUtf8().constData()));
    QVERIFY2(cmd, qPrintable(id));
    // QKeySequence reads a comma as the break between strokes, so "Ctrl+E,2" means Ctrl+E followed
    // by 2, and both strokes have to match.
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence(key));
    // A command that is in no menu is checked for having a shortcut object, and the test ends
    // there; its text column is not compared.
    if (menu.isEmpty()) {
        QVERIFY(cmd->shortcut());
        return;
    }
    // The menu column is the last part of the container id: "File" gives "Veltranix.Menu.File".
    ActionContainer *container
        = ActionManager::actionContainer(Id(("Veltranix.Menu." + menu).toUtf8().constData()));
    // Looks for the command's own action object, so another menu entry with the same text would
    // not pass.
    QVERIFY(container->menu()->actions().contains(cmd->action()));
    QCOMPARE(cmd->action()->text(), text);
}

void tst_EditorCommands::historyCommandsServeDesignMode_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("back") << "Veltranix.GoBack";
    QTest::newRow("forward") << "Veltranix.GoForward";
    QTest::newRow("previous") << "Veltranix.GotoPreviousInHistory";
    QTest::newRow("next") << "Veltranix.GotoNextInHistory";
}

// Design mode shows editors too: the history commands must reach the editor area from there.
void tst_EditorCommands::historyCommandsServeDesignMode()
{
    QFETCH(QString, id);
    Command *cmd = ActionManager::command(Id(id.toUtf8().constData()));
    QVERIFY(cmd);
    // The command's action is a proxy that stands in for whichever action is registered for an
    // active context. Its action() is null while no active context has one.
    auto proxy = qobject_cast<Utils::ProxyAction *>(cmd->action());
    QVERIFY(proxy);
    // Out of the edit mode's editor context, into the design mode's.
    const Context editor("Core.EditorManager");
    const Context design("Core.DesignMode");
    // The first argument is the context to remove, the second the one to add. The three calls go
    // from editor to neither, then to design, then back to editor.
    ICore::updateAdditionalContexts(editor, Context());
    // The pointer is turned into a bool at once, because the proxy's target changes with the next
    // context switch.
    const bool servedNowhere = proxy->action();
    ICore::updateAdditionalContexts(Context(), design);
    const bool servedInDesign = proxy->action();
    // The editor context is restored before anything is verified: a failing QVERIFY returns from
    // the function and would leave the later tests without it.
    ICore::updateAdditionalContexts(design, editor);
    QVERIFY(!servedNowhere);
    QVERIFY(servedInDesign);
}

void tst_EditorCommands::advancedMenuGroups()
{
    ActionContainer *advanced = ActionManager::actionContainer(Id("Veltranix.Menu.Edit.Advanced"));
    QVERIFY(advanced);
    QCOMPARE(advanced->menu()->title(), QLatin1String("Ad&vanced"));
    ActionContainer *edit = ActionManager::actionContainer(Id("Veltranix.Menu.Edit"));
    // A submenu appears in its parent menu as its menuAction(), so that is what has to be found
    // there.
    QVERIFY(edit->menu()->actions().contains(advanced->menu()->menuAction()));
    // A command put into a later group goes after the earlier ones, behind a separator.
    const Context editor("Core.EditorManager");
    auto format = new QAction(QLatin1String("Format"), ICore::mainWindow());
    auto font = new QAction(QLatin1String("Font"), ICore::mainWindow());
    // Font is added before Format on purpose. If the order of insertion decided, Font would come
    // first; the check below passes only when the groups decide.
    advanced->addCommand(
        ActionManager::registerAction(font, "Test.Font", editor), "Veltranix.Group.Edit.Font");
    advanced->addCommand(ActionManager::registerAction(format, "Test.Format", editor),
        "Veltranix.Group.Edit.Format");
    const QList<QAction *> actions = advanced->menu()->actions();
    const int formatAt = actions.indexOf(ActionManager::command("Test.Format")->action());
    const int fontAt = actions.indexOf(ActionManager::command("Test.Font")->action());
    // indexOf() gives -1 for an action that is not found, so both parts together prove that both
    // actions are in the menu. They also make fontAt at least 1, which the index fontAt - 1 below
    // needs.
    QVERIFY(formatAt >= 0 && fontAt > formatAt);
    QVERIFY(actions.at(fontAt - 1)->isSeparator());
}

void tst_EditorCommands::quickSwitchSteps_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("activated");
    // The steps start at the current document in the list c, b, a: one step reaches b, two reach
    // a, and the third runs past the end and comes back to c.
    QTest::newRow("once") << 1 << "b.vxs";
    QTest::newRow("twice") << 2 << "a.vxs";
    QTest::newRow("three times wraps") << 3 << "c.vxs";
}

void tst_EditorCommands::quickSwitchSteps()
{
    QFETCH(int, presses);
    QFETCH(QString, activated);
    openThree();
    OpenEditorsWindow *popup = em()->windowPopup();
    if (presses == 1) {
        // The key combination is already released: no popup, the previous document at once.
        QAction *action = ActionManager::command("Veltranix.GotoPreviousInHistory")->action();
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY(!popup->isVisible());
    } else {
        // Several steps need one list that stays as it is. Triggering the action repeatedly would
        // complete a switch each time and reorder the history, so the popup is filled once and
        // stepped by hand.
        popup->fillFromHistories(em()->topSplitterOrView()->view(), em()->currentEditorView(),
            em()->openedEditorsModel());
        QCOMPARE(rowTexts(popup->editorList()), QStringList({ "c.vxs", "b.vxs", "a.vxs" }));
        for (int i = 0; i < presses; ++i)
            popup->selectNextRow();
        // Only this call switches the editor; the steps before it just move the selection in the
        // popup.
        popup->selectAndHide();
    }
    QCOMPARE(currentName(), activated);
}

void tst_EditorCommands::switcherListsRestoredEntriesLast()
{
    // History is now c, b, a. Opening a again below moves it to the front, giving a, c, b, and the
    // restored entry follows because it has never been used in a view.
    openThree();
    em()->openedEditorsModel()->addRestoredEditor(
        m_dir.filePath("restored.vxs"), QLatin1String("restored.vxs"), Id("Test.Sources"));
    EditorManager::openEditor(m_dir.filePath("a.vxs"));
    OpenEditorsWindow *popup = em()->windowPopup();
    popup->fillFromHistories(
        em()->topSplitterOrView()->view(), em()->currentEditorView(), em()->openedEditorsModel());
    QCOMPARE(
        rowTexts(popup->editorList()), QStringList({ "a.vxs", "c.vxs", "b.vxs", "restored.vxs" }));
    // A fresh fill selects the current editor's row, which is why one step back wraps to the last
    // row.
    QCOMPARE(popup->editorList()->currentItem()->text(0), QLatin1String("a.vxs"));
    // Ctrl+Shift+Tab from a fresh fill: the last row.
    popup->selectPreviousRow();
    QCOMPARE(popup->editorList()->currentItem()->text(0), QLatin1String("restored.vxs"));
    // The row shows just the display name; the tooltip carries the full path.
    QCOMPARE(popup->editorList()->currentItem()->toolTip(0), m_dir.filePath("restored.vxs"));

    // With two panes, documents used only in the other pane come after this pane's, and a
    // modified one is marked.
    static_cast<FakeDocument *>(EditorManager::currentEditor()->document())->m_modified = true;
    // The flag is set before the split and the panes share the document, so a.vxs would get its
    // asterisk from either pane. That makes the count below a real check against listing it twice.
    em()->split();
    em()->gotoOtherSplit();
    EditorManager::openEditor(m_dir.filePath("b.vxs"));
    popup->fillFromHistories(
        em()->topSplitterOrView()->view(), em()->currentEditorView(), em()->openedEditorsModel());
    const QStringList rows = rowTexts(popup->editorList());
    // b was opened in the pane that is now current, so it leads the list although the other pane
    // used a.
    QCOMPARE(rows.first(), QLatin1String("b.vxs"));
    QCOMPARE(rows.count(QLatin1String("a.vxs*")), 1); // shown in both panes, listed once
    QCOMPARE(rows.last(), QLatin1String("restored.vxs"));
}

void tst_EditorCommands::switcherKeys()
{
    openThree();
    OpenEditorsWindow *popup = em()->windowPopup();
    popup->fillFromHistories(
        em()->topSplitterOrView()->view(), em()->currentEditorView(), em()->openedEditorsModel());
    // Moves from c to b before the popup is shown, so Return has something other than the current
    // document to activate.
    popup->selectNextRow();
    popup->show();
    QTRY_VERIFY(popup->isVisible());
    QTreeWidget *list = popup->editorList();

    // Return activates and leaves the popup open.
    QTest::keyPress(list, Qt::Key_Return, Qt::ControlModifier);
    // The popup keeps its own selection on b, so the next step below goes on to a.
    QCOMPARE(currentName(), QLatin1String("b.vxs"));
    QVERIFY(popup->isVisible());

    // Releasing the modifier chooses the selected row and hides the popup.
    popup->selectNextRow();
    // As the window system reports it: the state before the release, which QKeyEvent turns
    // into "no modifier left" for a modifier key.
    QKeyEvent ctrlReleased(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    // sendEvent() delivers synchronously, so the result can be checked right after it without
    // waiting.
    QCoreApplication::sendEvent(list, &ctrlReleased);
    QVERIFY(!popup->isVisible());
    QCOMPARE(currentName(), QLatin1String("a.vxs"));

    // A release while Ctrl is still held changes nothing; Escape hides without choosing.
    popup->fillFromHistories(
        em()->topSplitterOrView()->view(), em()->currentEditorView(), em()->openedEditorsModel());
    // The history now starts with a, so this step selects another document. Only then does finding
    // a still current at the end prove that Escape chose nothing.
    popup->selectNextRow();
    popup->show();
    // Tab is not a modifier key, so QKeyEvent reports Ctrl as still held, unlike the release of
    // Ctrl itself above.
    QKeyEvent tabReleased(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::sendEvent(list, &tabReleased);
    QVERIFY(popup->isVisible());
    QTest::keyPress(list, Qt::Key_Escape, Qt::ControlModifier);
    QVERIFY(!popup->isVisible());
    QCOMPARE(currentName(), QLatin1String("a.vxs"));
}

void tst_EditorCommands::closedDocumentLeavesTheSwitcher()
{
    openThree();
    OpenEditorsWindow *popup = em()->windowPopup();
    popup->fillFromHistories(
        em()->topSplitterOrView()->view(), em()->currentEditorView(), em()->openedEditorsModel());
    popup->selectNextRow(); // b
    popup->show();
    QList<IEditor *> b = em()->editorsForFileName(m_dir.filePath("b.vxs"));
    // No split was made, so b has exactly one editor, and closing that one closes the document.
    QCOMPARE(b.size(), 1);
    QVERIFY(em()->closeEditors(b, false));
    // Polled, because the row may disappear only after the event loop has run. The other rows keep
    // their order.
    QTRY_COMPARE(rowTexts(popup->editorList()), QStringList({ "c.vxs", "a.vxs" }));
    // Choosing whatever is current now works on a live document.
    popup->selectAndHide();
    // Which of the remaining rows gets selected is left open; the test asks only that some
    // document is current and that it is not the closed one.
    QVERIFY(!currentName().isEmpty());
    QVERIFY(currentName() != QLatin1String("b.vxs"));
}

void tst_EditorCommands::restoredEntryThatFailsIsDropped()
{
    OpenEditorsModel *model = em()->openedEditorsModel();
    // No file of this name is ever created, so FakeEditor::openFile() fails when the entry is
    // chosen.
    model->addRestoredEditor(
        m_dir.filePath("deleted.vxs"), QLatin1String("deleted.vxs"), Id("Test.Sources"));
    OpenEditorsWindow *popup = em()->windowPopup();
    popup->fillFromHistories(em()->topSplitterOrView()->view(), em()->currentEditorView(), model);
    QCOMPARE(rowTexts(popup->editorList()), QStringList({ "deleted.vxs" }));
    // No editor is open whose row the fill could select, so the entry is made current by hand.
    popup->editorList()->setCurrentItem(popup->editorList()->topLevelItem(0));
    // The open road reports the failure in a box; answer it.
    QTimer::singleShot(0, [] {
        // Runs inside the event loop of the message box, while selectAndHide() below is still
        // waiting for an answer. The timer therefore has to be started before that call, or the
        // test would hang. Without a box it does nothing.
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    popup->selectAndHide();
    // A failed entry has to leave both the popup's list and the model behind it; findFileName()
    // gives -1 for a name it does not find.
    QCOMPARE(popup->editorList()->topLevelItemCount(), 0);
    QCOMPARE(model->findFileName(m_dir.filePath("deleted.vxs")), -1);
}

void tst_EditorCommands::paneActivatesAndCloses()
{
    openThree();
    OpenEditorsWidget pane;
    pane.resize(300, 300);
    pane.show();
    // The row rectangles used for the mouse events are meaningful only once the pane is on screen
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QTreeView *list = pane.editorList();
    OpenEditorsModel *model = em()->openedEditorsModel();
    // Looks the row up by name each time, since closing a document shifts the rows below it. A
    // name that is not in the model gives -1, which the test also uses to prove that a document is
    // closed.
    const auto rowOf = [model](const char *name) {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == QLatin1String(name))
                return row;
        }
        return -1;
    };

    // Pressing a row in the name column activates at once.
    QModelIndex a = model->index(rowOf("a.vxs"), 0);
    // visualRect() is in viewport coordinates, so the events go to the viewport and not to the
    // tree view itself.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(a).center());
    QCOMPARE(currentName(), QLatin1String("a.vxs"));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualRect(a).center());

    // Pressing the close column only arms it; the click closes the document.
    QModelIndex bClose = model->index(rowOf("b.vxs"), 1);
    // Kept as a point so that press and release hit the same spot; after the release the row of b
    // no longer exists.
    const QPoint closeAt = list->visualRect(bClose).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, closeAt);
    QCOMPARE(model->rowCount(), 3);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, closeAt);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(rowOf("b.vxs"), -1);

    // Shift+Delete does nothing here; Delete closes the current row; Return activates.
    list->setFocus();
    list->setCurrentIndex(model->index(rowOf("c.vxs"), 0));
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(model->rowCount(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(currentName(), QLatin1String("c.vxs"));
    // Makes a the current row while c stays the current editor, so the Delete below shows that the
    // key goes by the pane's row and not by the editor.
    list->setCurrentIndex(model->index(rowOf("a.vxs"), 0));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(rowOf("a.vxs"), -1);
    // Backspace acts as Delete does. Only c is left, and it has become the current row after a was
    // removed, so the model ends up empty.
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(model->rowCount(), 0);
}

void tst_EditorCommands::paneFollowsTheCurrentEditor()
{
    openThree();
    OpenEditorsWidget pane;
    // This pane is never shown, so what follows also proves that the selection keeps up while the
    // pane is hidden.
    QTreeView *list = pane.editorList();
    QVERIFY(!list->selectionModel()->hasSelection()); // nothing selected at creation
    EditorManager::openEditor(m_dir.filePath("a.vxs"));
    QCOMPARE(list->currentIndex().data().toString(), QLatin1String("a.vxs"));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    // A duplicate becoming current selects its original's row.
    em()->split();
    // The test does not assume which pane holds the duplicate. Two steps visit both panes, so the
    // duplicate must be current once.
    bool sawDuplicate = false;
    for (int i = 0; i < 2; ++i) {
        em()->gotoOtherSplit();
        sawDuplicate |= em()->openedEditorsModel()->isDuplicate(EditorManager::currentEditor());
        QCOMPARE(list->currentIndex().data().toString(), QLatin1String("a.vxs"));
    }
    QVERIFY(sawDuplicate);
    // With no current editor left, the pane has to drop its selection instead of keeping the last
    // row.
    em()->closeAllEditors(false);
    QVERIFY(!list->selectionModel()->hasSelection());
}

// A shown pane with more rows than it can show: the current editor's row is selected as soon as
// the editor opens, and is scrolled into view once the event loop turns; a row the user makes
// current before then keeps the view.
void tst_EditorCommands::shownPaneScrollsToTheCurrentEditor()
{
    OpenEditorsWidget pane;
    // Much too low for 40 rows, so the list has to scroll.
    pane.resize(200, 120);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QTreeView *list = pane.editorList();
    // QRect::contains() asks for the whole row rectangle, so a row that is cut off at the edge
    // does not count as shown.
    const auto shows = [list](const QModelIndex &index) {
        return list->viewport()->rect().contains(list->visualRect(index));
    };
    for (int i = 0; i < 40; ++i) {
        // Padded to two digits: 7 gives f07.vxs. The order by name is then the same as the order
        // of opening, and row 20 is f20.vxs either way.
        const QString name = QString::fromLatin1("f%1.vxs").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(EditorManager::openEditor(makeFile(name)));
        // Checked without letting the event loop run: the selection has to follow immediately, and
        // only the scrolling may come later.
        QCOMPARE(list->currentIndex().data().toString(), name);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list->selectionModel()->selectedRows().first().data().toString(), name);
    }
    QTRY_VERIFY(shows(list->currentIndex()));
    // Guards the next step: if the first row were still visible here, scrolling back to it would
    // prove nothing.
    QVERIFY(!shows(list->model()->index(0, 0)));

    // Back to the first row, which lies above the shown ones.
    QVERIFY(EditorManager::openEditor(m_dir.filePath(QLatin1String("f00.vxs"))));
    QCOMPARE(list->currentIndex().row(), 0);
    QTRY_VERIFY(shows(list->model()->index(0, 0)));

    // The last row becomes the editor's, then the user moves to the middle before the event
    // loop turns: the view stays on the user's row.
    QVERIFY(EditorManager::openEditor(m_dir.filePath(QLatin1String("f39.vxs"))));
    const QModelIndex middle = list->model()->index(20, 0);
    list->setCurrentIndex(middle);
    // Making a row current through the view scrolls to it at once, before the delayed scroll for
    // f39.vxs has had its turn.
    QVERIFY(shows(middle));
    // Gives the pending scroll its chance to run. If it still went to the editor's row, the middle
    // row would leave the view.
    QCoreApplication::processEvents();
    QVERIFY(shows(middle));
    QCOMPARE(list->currentIndex(), middle);
}

// The focus is in the current editor; a newly opened editor whose widget has nothing to tab to
// takes it over, and so does an older one made current again.
void tst_EditorCommands::focusMovesToAnEditorWithoutTabStops()
{
    ICore::mainWindow()->activateWindow();
    // QApplication::focusWidget() reports a widget only while one of the application's windows is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(ICore::mainWindow()));
    IEditor *first = EditorManager::openEditor(makeFile(QLatin1String("a.vxs")));
    QVERIFY(first);
    first->widget()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first->widget());
    // While connected, every newly created editor loses its focus policy. That covers b and c but
    // not a, which was opened before.
    const QMetaObject::Connection plain = connect(em(), &EditorManager::editorCreated, this,
        [](IEditor *editor) { editor->widget()->setFocusPolicy(Qt::NoFocus); });
    IEditor *second = EditorManager::openEditor(makeFile(QLatin1String("b.vxs")));
    IEditor *third = EditorManager::openEditor(makeFile(QLatin1String("c.vxs")));
    // The context object of the connection lives for the whole run, so it has to be cut by hand,
    // and before the QVERIFY below, which may return early. Later tests would otherwise get
    // editors that cannot be tabbed to.
    disconnect(plain);
    QVERIFY(second && third);
    // NoFocus keeps a widget out of tabbing and clicking only; a setFocus() from code still works
    // on it.
    QCOMPARE(QApplication::focusWidget(), third->widget());
    EditorManager::activateEditor(second);
    QCOMPARE(QApplication::focusWidget(), second->widget());
    EditorManager::activateEditor(first);
    QCOMPARE(QApplication::focusWidget(), first->widget());
}

void tst_EditorCommands::contextMenuKeepsItsEntry()
{
    openThree();
    OpenEditorsModel *model = em()->openedEditorsModel();
    QMenu menu;
    const QModelIndex b = model->index(1, 0);
    // The entry is addressed by row number, so its name is confirmed before the menu is built on
    // it.
    QCOMPARE(b.data().toString(), QLatin1String("b.vxs"));
    em()->addCloseEditorActions(&menu, b);
    em()->addNativeDirActions(&menu, b);
    const QList<QAction *> actions = menu.actions();
    // Three close actions followed by two directory actions, in the order the two calls added
    // them.
    QCOMPARE(actions.size(), 5);
    QCOMPARE(actions.at(0)->text(), QLatin1String("Close \"b.vxs\""));
    QCOMPARE(actions.at(1)->text(), QLatin1String("Close All"));
    QCOMPARE(actions.at(2)->text(), QLatin1String("Close All Except \"b.vxs\""));
    for (QAction *action : actions)
        QVERIFY(action->isEnabled());

    // While the menu is open the row above goes away; the menu still means b.
    QVERIFY(em()->closeEditors(em()->editorsForFileName(m_dir.filePath("a.vxs")), false));
    // Closing a has moved b from row 1 to row 0, and c now sits in row 1. An action that had
    // remembered the row number would close c.
    actions.at(0)->trigger();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QLatin1String("c.vxs"));
}

void tst_EditorCommands::contextMenuOnNoEntry()
{
    openThree();
    QMenu menu;
    // An invalid index stands for a menu opened where there is no entry. The same five actions are
    // added, with general texts in place of the file name.
    em()->addCloseEditorActions(&menu, QModelIndex());
    em()->addNativeDirActions(&menu, QModelIndex());
    const QList<QAction *> actions = menu.actions();
    QCOMPARE(actions.at(0)->text(), QLatin1String("Close Editor"));
    QCOMPARE(actions.at(2)->text(), QLatin1String("Close Other Editors"));
    QVERIFY(!actions.at(0)->isEnabled());
    QVERIFY(actions.at(1)->isEnabled()); // close all: editors are open
    QVERIFY(!actions.at(2)->isEnabled());
    QVERIFY(!actions.at(3)->isEnabled());
    QVERIFY(!actions.at(4)->isEnabled());
    actions.at(0)->trigger(); // a stale or empty entry closes nothing
    QCOMPARE(em()->openedEditors().size(), 3);
}

void tst_EditorCommands::closeTextsAndStates()
{
    QAction *close = ActionManager::command("Veltranix.Close")->action();
    QAction *closeAll = ActionManager::command("Veltranix.CloseAll")->action();
    QAction *closeOthers = ActionManager::command("Veltranix.CloseOthers")->action();
    QAction *previous = ActionManager::command("Veltranix.GotoPreviousInHistory")->action();
    // Holds because cleanup() of the test before has left no editor and no restored entry.
    QVERIFY(!close->isEnabled());
    QCOMPARE(close->text(), QLatin1String("Close "));
    QVERIFY(!closeAll->isEnabled());
    QVERIFY(!previous->isEnabled());

    EditorManager::openEditor(makeFile(QLatin1String("one.vxs")));
    QVERIFY(close->isEnabled());
    QCOMPARE(close->text(), QLatin1String("Close \"one.vxs\""));
    QVERIFY(closeAll->isEnabled());
    // One open document has no others to close, so the action stays disabled and keeps its general
    // text.
    QVERIFY(!closeOthers->isEnabled());
    QCOMPARE(closeOthers->text(), QLatin1String("Close Others"));
    QVERIFY(previous->isEnabled());

    // A restored entry counts as open.
    em()->openedEditorsModel()->addRestoredEditor(
        m_dir.filePath("later.vxs"), QLatin1String("later.vxs"), Id("Test.Sources"));
    // The restored entry was added straight to the model, so the update is asked for explicitly
    // before the states are checked.
    em()->updateActions();
    QVERIFY(closeOthers->isEnabled());
    QCOMPARE(closeOthers->text(), QLatin1String("Close All Except \"one.vxs\""));
}

void tst_EditorCommands::windowTitle()
{
    QMainWindow *mw = ICore::mainWindow();
    QCOMPARE(mw->windowTitle(), QLatin1String("Veltranix"));
    const QString fileName = makeFile(QLatin1String("titled.vxs"));
    EditorManager::openEditor(fileName);
    QCOMPARE(mw->windowTitle(), QLatin1String("titled.vxs - Veltranix"));
    QCOMPARE(mw->windowFilePath(), fileName);
    em()->setWindowTitleAddition(QLatin1String("Addition"));
    QCOMPARE(em()->windowTitleAddition(), QLatin1String("Addition"));
    // The order is document, addition, application. A missing part takes its separator with it, as
    // the titles before and after this one show.
    QCOMPARE(mw->windowTitle(), QLatin1String("titled.vxs - Addition - Veltranix"));
    em()->closeAllEditors(false);
    // The addition outlives the editors; init() clears it for the next test.
    QCOMPARE(mw->windowTitle(), QLatin1String("Addition - Veltranix"));
    QCOMPARE(mw->windowFilePath(), QString());
}

void tst_EditorCommands::variables()
{
    VariableManager *vm = VariableManager::instance();
    for (const char *name : { "CurrentDocument:FilePath", "CurrentDocument:Path",
             "CurrentDocument:XPos", "CurrentDocument:YPos" }) {
        // Starts as false so that the lookup itself has to set it. The lookup of the unknown name
        // further down starts from true for the same reason.
        bool found = false;
        QCOMPARE(vm->value(name, &found), QString());
        QVERIFY2(found, name); // empty, not unknown
    }
    const QString fileName = makeFile(QLatin1String("vars.vxs"));
    IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    QCOMPARE(vm->value("CurrentDocument:FilePath"), fileName);
    // The directory alone, without the file name and without a trailing slash.
    QCOMPARE(vm->value("CurrentDocument:Path"), QFileInfo(fileName).path());
    // The position variables hold the widget's top left corner in global screen coordinates, not
    // relative to the window, written as decimal text.
    const QPoint corner = editor->widget()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(vm->value("CurrentDocument:XPos"), QString::number(corner.x()));
    QCOMPARE(vm->value("CurrentDocument:YPos"), QString::number(corner.y()));
    bool found = true;
    vm->value("CurrentDocument:Other", &found);
    QVERIFY(!found);
}

void tst_EditorCommands::statusStrip()
{
    openThree();
    Internal::EditorView *view = em()->currentEditorView();
    QVERIFY(view);
    QVERIFY(!view->isStatusBarShown());
    QAction target(QLatin1String("target"), nullptr);
    // The button calls the trigger() slot of the target action, so each click that arrives shows
    // up as one triggered signal.
    QSignalSpy triggered(&target, &QAction::triggered);
    em()->showEditorStatusBar(QLatin1String("Test.Strip"), QLatin1String("Something happened"),
        QLatin1String("Act"), &target, SLOT(trigger()));
    QVERIFY(view->isStatusBarShown());
    // The strip's widgets are private to the view, so the button is found by its text among all
    // tool buttons in there, and the label likewise below.
    QToolButton *button = nullptr;
    for (QToolButton *candidate : view->findChildren<QToolButton *>()) {
        if (candidate->text() == QLatin1String("Act"))
            button = candidate;
    }
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QLatin1String("Act"));
    bool labelShown = false;
    for (QLabel *label : view->findChildren<QLabel *>())
        labelShown |= label->text() == QLatin1String("Something happened");
    QVERIFY(labelShown);
    button->click();
    QCOMPARE(triggered.count(), 1);

    // Shown again without a receiver: the earlier connection is gone.
    em()->showEditorStatusBar(QLatin1String("Test.Strip"), QLatin1String("Again"),
        QLatin1String("Act"), nullptr, nullptr);
    // The pointer found earlier is used again: the second call fills the same button with new
    // content instead of making another. The count staying at 1 shows that the old receiver was
    // disconnected.
    button->click();
    QCOMPARE(triggered.count(), 1);

    // Only the id that is shown hides the strip.
    em()->hideEditorStatusBar(QLatin1String("Other.Strip"));
    // A caller can ask to hide its own strip without knowing whether another one has replaced it
    // in the meantime.
    QVERIFY(view->isStatusBarShown());
    em()->hideEditorStatusBar(QLatin1String("Test.Strip"));
    QVERIFY(!view->isStatusBarShown());
}

// Supplies main() with the application object and runs the slots. The class with Q_OBJECT is
// defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_EditorCommands)

#include "tst_editorcommands.moc"
