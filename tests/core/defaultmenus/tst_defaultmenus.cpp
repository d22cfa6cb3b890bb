// The menu bar, menus, commands and keys the main window registers at start-up, and the
// return-to-editor logic behind Escape. The main window creates process-wide singletons, so
// this suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actioncontainer_p.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/coreplugin.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/findplaceholder.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/ieditorfactory.h>
#include <core/imode.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>
#include <core/plugindialog.h>
#include <core/rightpane.h>
#include <core/versiondialog.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Core;

using TestKit::TestDocument;
using TestKit::TestMode;

namespace {

// An editor whose focus ends up in a line edit inside its widget, which lets the Escape tests tell
// whether the focus really came back to the editor.
class TestEditor : public TestKit::TestEditorBase
{
public:
    explicit TestEditor(QWidget *parent)
    {
        setParent(parent);
        auto w = new QWidget;
        m_edit = new QLineEdit(w);
        // Focus given to the outer widget goes on to the line edit, so the checks look at m_edit
        // and not at the widget.
        w->setFocusProxy(m_edit);
        setWidget(w);
        setContext(Context("Test.Editor"));
    }
    // The widget is created without a parent, so the editor deletes it here, and the line edit
    // goes with it as its child. The document is a member and is released after this body has run.
    ~TestEditor() override { delete widget(); }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        // Opening succeeds whatever the name, without reading the file. A second call replaces the
        // document, and before the first one document() returns null.
        m_document.reset(new TestDocument(fileName));
        return true;
    }
    IDocument *document() override { return m_document.data(); }

    QScopedPointer<TestDocument> m_document;
    QLineEdit *m_edit;
};

class TestEditorFactory : public IEditorFactory
{
public:
    Id id() const override { return Id("Test.EditorFactory"); }
    QString displayName() const override { return QLatin1String("Test Editor"); }
    QStringList mimeTypes() const override
    {
        return QStringList(QLatin1String("application/octet-stream"));
    }
    // Documents come from the editors made below, so this factory has none to offer by itself.
    IDocument *open(const QString &) override { return nullptr; }
    IEditor *createEditor(QWidget *parent) override { return new TestEditor(parent); }
};

// Lists a menu as a user would read it, for comparison with the expected rows. Disabled entries
// are kept and hidden ones left out.
QStringList entriesOf(QMenu *menu)
{
    QStringList rc;
    for (QAction *action : menu->actions()) {
        // Tested before the visibility, so a separator is listed even when hidden. That is how the
        // Help menu can end in "--" with nothing after it.
        if (action->isSeparator())
            rc.append(QLatin1String("--"));
        else if (action->isVisible())
            rc.append(action->text());
    }
    return rc;
}

} // namespace

// One core serves the whole suite, and QtTest runs the slots in the order declared here, so that
// order matters. The menu contents are compared before pluginItemsFollowTheCoreItems() adds to
// them, and the last two Escape tests use the editor that escapeMovesFocusToEditor() leaves open.
class tst_DefaultMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuBar();
    void menuEntries_data();
    void menuEntries();
    void menuGroups_data();
    void menuGroups();
    void defaultKeys_data();
    void defaultKeys();
    void enabledStates();
    void pluginItemsFollowTheCoreItems();
    void sidebarButtonFollowsCommand();
    void fullScreenToggles();
    void helpMenuOpensDialogs();
    void escapeShortcutIsRegistered();
    void escapeSwitchesToEditMode();
    void escapeMovesFocusToEditor();
    void escapeUnmaximizesOutputPane();
    void escapeHidesPanes();

private:
    // Declared before the core, so the directory with its settings is removed only after the core
    // helper is destroyed.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    TestEditorFactory m_factory;
    // Created once the core is initialised and deleted by hand in cleanupTestCase(), where its
    // place in the order matters.
    TestMode *m_otherMode = nullptr;
};

void tst_DefaultMenus::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // The mode and the editor factory join the pool between the two start-up steps, as those of a
    // real plugin would before start-up is finished.
    m_otherMode = new TestMode;
    Modulix::PluginManager::addObject(m_otherMode);
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    // The containers update on the first turns of the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void tst_DefaultMenus::cleanupTestCase()
{
    // Shutdown runs in reverse: the test's objects leave the pool and the editors are closed while
    // the core still exists to handle it.
    Modulix::PluginManager::removeObject(&m_factory);
    Modulix::PluginManager::removeObject(m_otherMode);
    EditorManager::instance()->closeAllEditors(false);
    m_core.stop();
    // Deleted only after the core has stopped, so nothing in the running window can still refer to
    // the mode, yet before the plugin manager goes.
    delete m_otherMode;
    m_core.deletePluginManager();
}

void tst_DefaultMenus::menuBar()
{
    QMainWindow *mw = ICore::mainWindow();
    ActionContainer *bar = ActionManager::actionContainer("Veltranix.MenuBar");
    QVERIFY(bar);
    // The container must wrap the window's own menu bar; otherwise items added through it would
    // not be seen by the user.
    QCOMPARE(mw->menuBar(), bar->menuBar());

    QStringList titles;
    for (QAction *action : mw->menuBar()->actions())
        titles.append(action->text());
    // The container also has a View group between Edit and Tools, but no menu has been put into it
    // yet, so no title shows for it.
    QCOMPARE(titles, QStringList({ "&File", "&Edit", "&Tools", "&Window", "&Help" }));
}

void tst_DefaultMenus::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    // The texts are compared literally, blanks included: with no document open, "&Save " keeps its
    // trailing blank and "Save  &As..." its double one.
    QTest::newRow("File") << QString("Veltranix.Menu.File")
                          << QStringList({ "&New File or Project...", "&Open File or Project...",
                                 "Open File &With...", "Recent &Files", "--", "&Save ",
                                 "Save  &As...", "Save A&ll", "Revert  to Saved", "--",
                                 "Close ", "Close All", "Close Others", "--", "&Print...", "--",
                                 "E&xit" });
    QTest::newRow("Edit") << QString("Veltranix.Menu.Edit")
                          << QStringList({ "&Undo", "&Redo", "--", "Cu&t", "&Copy", "&Paste", "--",
                                 "Select &All", "--", "Ad&vanced", "--", "&Go to Line..." });
    QTest::newRow("Tools") << QString("Veltranix.Menu.Tools")
                           << QStringList({ "&External", "--", "&Options..." });
    QTest::newRow("Window") << QString("Veltranix.Menu.Window")
                            << QStringList({ "Full Screen", "Show Sidebar", "&Views",
                                   "Output &Panes", "--", "Split", "Split Side by Side",
                                   "Remove Current Split", "Remove All Splits",
                                   "Go to Next Split", "--", "Previous Open Document in History",
                                   "Next Open Document in History", "Go Back", "Go Forward" });
    // The last separator belongs to the place where plugins add their own entries;
    // pluginItemsFollowTheCoreItems() puts one right after it.
    QTest::newRow("Help") << QString("Veltranix.Menu.Help")
                          << QStringList({ "About &Veltranix...", "About &Plugins...", "--" });
}

void tst_DefaultMenus::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    ActionContainer *container = ActionManager::actionContainer(Id(menu));
    QVERIFY(container);
    // Checked on its own because entriesOf() walks the menu without testing for null.
    QVERIFY(container->menu());
    QCOMPARE(entriesOf(container->menu()), entries);
}

void tst_DefaultMenus::menuGroups_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("groups"); // after the three default groups

    // The order counts as much as the names, because a group's position decides where the items
    // put into it appear.
    QTest::newRow("menu bar") << "Veltranix.MenuBar"
                              << QStringList({ "Veltranix.Group.File", "Veltranix.Group.Edit",
                                     "Veltranix.Group.View", "Veltranix.Group.Tools",
                                     "Veltranix.Group.Window", "Veltranix.Group.Help" });
    QTest::newRow("File") << "Veltranix.Menu.File"
                          << QStringList({ "Veltranix.Group.File.New", "Veltranix.Group.File.Open",
                                 "Veltranix.Group.File.Project", "Veltranix.Group.File.Save",
                                 "Veltranix.Group.File.Close", "Veltranix.Group.File.Print",
                                 "Veltranix.Group.File.Other" });
    QTest::newRow("Edit") << "Veltranix.Menu.Edit"
                          << QStringList({ "Veltranix.Group.Edit.UndoRedo",
                                 "Veltranix.Group.Edit.CopyPaste", "Veltranix.Group.Edit.SelectAll",
                                 "Veltranix.Group.Edit.Advanced", "Veltranix.Group.Edit.Find",
                                 "Veltranix.Group.Edit.Other" });
    QTest::newRow("Tools") << "Veltranix.Menu.Tools"
                           << QStringList({ "Veltranix.Group.Tools.Options" });
    QTest::newRow("Window") << "Veltranix.Menu.Window"
                            << QStringList({ "Veltranix.Group.Window.Size",
                                   "Veltranix.Group.Window.Views", "Veltranix.Group.Window.Panes",
                                   "Veltranix.Group.Window.Split",
                                   "Veltranix.Group.Window.Navigate",
                                   "Veltranix.Group.Window.Other" });
    QTest::newRow("Help") << "Veltranix.Menu.Help"
                          << QStringList(
                                 { "Veltranix.Group.Help.Help", "Veltranix.Group.Help.About" });
    // An empty list means that the container has nothing beyond the three default groups.
    QTest::newRow("Recent Files") << "Veltranix.Menu.File.RecentFiles" << QStringList();
    QTest::newRow("Views") << "Veltranix.Menu.Window.Views" << QStringList();
}

// The group ids are what other plugins place their items by.
void tst_DefaultMenus::menuGroups()
{
    QFETCH(QString, container);
    QFETCH(QStringList, groups);
    // The group list is read through the implementation class. The static cast does no check at
    // run time and relies on the containers being of that class.
    auto c = static_cast<Internal::ActionContainerPrivate *>(
        ActionManager::actionContainer(Id(container)));
    QVERIFY2(c, qPrintable(container));
    QStringList ids;
    for (const Internal::Group &group : c->groups())
        ids << group.id.toString();
    // The default groups come first: for the Tools menu the result is three default ids and one of
    // its own, four in all.
    QCOMPARE(ids,
        QStringList({ "Veltranix.Group.Default.One", "Veltranix.Group.Default.Two",
            "Veltranix.Group.Default.Three" })
            + groups);
}

void tst_DefaultMenus::defaultKeys_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("key");

    // Standard keys are looked up by Qt for the running platform, so these rows expect whatever
    // the platform uses. An empty sequence means that the command has no key by default.
    QTest::newRow("New") << QString("Veltranix.New") << QKeySequence(QKeySequence::New);
    QTest::newRow("Open") << QString("Veltranix.Open") << QKeySequence(QKeySequence::Open);
    QTest::newRow("Open With") << QString("Veltranix.OpenWith") << QKeySequence();
    QTest::newRow("Save") << QString("Veltranix.Save") << QKeySequence(QKeySequence::Save);
    QTest::newRow("Save As") << QString("Veltranix.SaveAs") << QKeySequence();
    QTest::newRow("Save All") << QString("Veltranix.SaveAll") << QKeySequence("Ctrl+Shift+S");
    QTest::newRow("Print") << QString("Veltranix.Print") << QKeySequence(QKeySequence::Print);
    QTest::newRow("Exit") << QString("Veltranix.Exit") << QKeySequence("Ctrl+Q");
    QTest::newRow("Undo") << QString("Veltranix.Undo") << QKeySequence(QKeySequence::Undo);
    QTest::newRow("Redo") << QString("Veltranix.Redo") << QKeySequence(QKeySequence::Redo);
    QTest::newRow("Cut") << QString("Veltranix.Cut") << QKeySequence(QKeySequence::Cut);
    QTest::newRow("Copy") << QString("Veltranix.Copy") << QKeySequence(QKeySequence::Copy);
    QTest::newRow("Paste") << QString("Veltranix.Paste") << QKeySequence(QKeySequence::Paste);
    QTest::newRow("Select All") << QString("Veltranix.SelectAll")
                                << QKeySequence(QKeySequence::SelectAll);
    QTest::newRow("Go to Line") << QString("Veltranix.Goto") << QKeySequence("Ctrl+L");
    QTest::newRow("Options") << QString("Veltranix.Options") << QKeySequence();
    QTest::newRow("Show Sidebar") << QString("Veltranix.ToggleSidebar") << QKeySequence("Alt+0");
    QTest::newRow("Full Screen") << QString("Veltranix.ToggleFullScreen")
                                 << QKeySequence("Ctrl+Shift+F11");
    QTest::newRow("About") << QString("Veltranix.AboutVeltranix") << QKeySequence();
    QTest::newRow("About Plugins") << QString("Veltranix.AboutPlugins") << QKeySequence();
    QTest::newRow("Return to editor")
        << QString("Veltranix.ReturnToEditor") << QKeySequence(Qt::Key_Escape);
}

void tst_DefaultMenus::defaultKeys()
{
    QFETCH(QString, command);
    QFETCH(QKeySequence, key);
    Command *cmd = ActionManager::command(Id(command));
    QVERIFY2(cmd, qPrintable(command));
    // Both are compared because a user can rebind a command. The settings directory is new, so the
    // key in use must still be the default one.
    QCOMPARE(cmd->defaultKeySequence(), key);
    QCOMPARE(cmd->keySequence(), key);
}

void tst_DefaultMenus::enabledStates()
{
    // No editor has been opened at this point, so what is enabled here has to work in the global
    // context. The commands in the second list wait for a more specific one.
    const QStringList enabled { "Veltranix.New", "Veltranix.Open", "Veltranix.OpenWith",
        "Veltranix.SaveAll", "Veltranix.Exit", "Veltranix.Options", "Veltranix.ToggleFullScreen",
        "Veltranix.AboutVeltranix", "Veltranix.AboutPlugins", "Veltranix.ToggleSidebar" };
    const QStringList disabled { "Veltranix.Save", "Veltranix.SaveAs", "Veltranix.Print",
        "Veltranix.Undo", "Veltranix.Redo", "Veltranix.Cut", "Veltranix.Copy", "Veltranix.Paste",
        "Veltranix.SelectAll", "Veltranix.Goto" };
    for (const QString &id : enabled) {
        Command *cmd = ActionManager::command(Id(id));
        // The pointer is tested first, so a command that was not registered fails with its id
        // instead of crashing the suite.
        QVERIFY2(cmd && cmd->action()->isEnabled(), qPrintable(id));
    }
    for (const QString &id : disabled) {
        Command *cmd = ActionManager::command(Id(id));
        QVERIFY2(cmd && !cmd->action()->isEnabled(), qPrintable(id));
    }

    // Nothing in the Edit menu works in the global context alone.
    QVERIFY(
        !ActionManager::actionContainer("Veltranix.Menu.Edit")->menu()->menuAction()->isEnabled());
    QVERIFY(
        ActionManager::actionContainer("Veltranix.Menu.File")->menu()->menuAction()->isEnabled());
    // The Recent Files entry is the main window's to enable, never its container's.
    ActionContainer *recent = ActionManager::actionContainer("Veltranix.Menu.File.RecentFiles");
    QCOMPARE(recent->inactiveBehavior(), ActionContainer::Show);
    QVERIFY(recent->menu()->menuAction()->isVisible());

    // Save and Undo follow the text of the action that a more specific context registers.
    QVERIFY(ActionManager::command("Veltranix.Save")->hasAttribute(Command::FollowActionText));
    QVERIFY(ActionManager::command("Veltranix.Undo")->hasAttribute(Command::FollowActionText));
    // The counterexample: Cut keeps its own text whatever action is behind it.
    QVERIFY(!ActionManager::command("Veltranix.Cut")->hasAttribute(Command::FollowActionText));
}

void tst_DefaultMenus::pluginItemsFollowTheCoreItems()
{
    const Context global("Global Context");
    QMainWindow *mw = ICore::mainWindow();

    // The menu is added last but goes into the View group, so it has to appear between Edit and
    // Tools and not at the end.
    ActionContainer *view = ActionManager::createMenu("Test.Menu.View");
    view->menu()->setTitle(QLatin1String("View"));
    ActionManager::actionContainer("Veltranix.MenuBar")->addSubMenu(view, "Veltranix.Group.View");

    // The new actions are children of the main window and are deleted along with it.
    auto helpAction = new QAction(QLatin1String("Plugin Help"), mw);
    ActionContainer *help = ActionManager::actionContainer("Veltranix.Menu.Help");
    // registerAction() returns the command that wraps the action, and it is the command that is
    // placed into the group.
    help->addCommand(ActionManager::registerAction(helpAction, "Test.HelpItem", global),
        "Veltranix.Group.Help.About");
    auto saveAction = new QAction(QLatin1String("Save Session"), mw);
    ActionContainer *file = ActionManager::actionContainer("Veltranix.Menu.File");
    file->addCommand(ActionManager::registerAction(saveAction, "Test.SaveItem", global),
        "Veltranix.Group.File.Save");

    QStringList titles;
    for (QAction *action : mw->menuBar()->actions())
        titles.append(action->text());
    QCOMPARE(titles, QStringList({ "&File", "&Edit", "View", "&Tools", "&Window", "&Help" }));

    // mid(2) skips the two About entries, leaving the separator and the new item behind it.
    QCOMPARE(entriesOf(help->menu()).mid(2), QStringList({ "--", "Plugin Help" }));
    const QStringList fileEntries = entriesOf(file->menu());
    // A new item goes to the end of its group, before the separator of the next. Revert is entry 8
    // counted from zero, so the new one is expected at 9. If both were missing, the comparison
    // would be -1 with 0 and still fail.
    QCOMPARE(fileEntries.indexOf(QLatin1String("Save Session")),
        fileEntries.indexOf(QLatin1String("Revert  to Saved")) + 1);
}

void tst_DefaultMenus::sidebarButtonFollowsCommand()
{
    Command *cmd = ActionManager::command("Veltranix.ToggleSidebar");
    QVERIFY(cmd);
    QToolButton *button = nullptr;
    for (QToolButton *b : ICore::statusBar()->findChildren<QToolButton *>()) {
        // The button is recognised by the action it shows, so the test depends on neither an
        // object name nor its position in the status bar.
        if (b->defaultAction() == cmd->action())
            button = b;
    }
    QVERIFY2(button, "no status bar button shows the Show Sidebar command");
    QVERIFY(cmd->action()->isCheckable());
    // The "Open Documents" pane is there from the start, and the side bar shows it.
    QVERIFY(cmd->action()->isChecked());
}

void tst_DefaultMenus::fullScreenToggles()
{
    QMainWindow *mw = ICore::mainWindow();
    QAction *action = ActionManager::command("Veltranix.ToggleFullScreen")->action();
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    action->trigger();
    // The window system may apply the state later, and the check mark follows the window, so both
    // are polled while the event loop runs.
    QTRY_VERIFY(mw->windowState() & Qt::WindowFullScreen);
    QTRY_VERIFY(action->isChecked());
    // Besides testing the way back, this leaves the window in its normal state for the focus tests
    // further down.
    action->trigger();
    QTRY_VERIFY(!(mw->windowState() & Qt::WindowFullScreen));
    QTRY_VERIFY(!action->isChecked());
}

void tst_DefaultMenus::helpMenuOpensDialogs()
{
    QMainWindow *mw = ICore::mainWindow();
    QAction *about = ActionManager::command("Veltranix.AboutVeltranix")->action();
    about->trigger();
    // The second request has to find the dialog that is already open; a count of two below would
    // mean that it made another.
    about->trigger();
    QList<Internal::VersionDialog *> dialogs = mw->findChildren<Internal::VersionDialog *>();
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(dialogs.first()->isVisible());
    // Not being modal is also what lets trigger() return while the dialog is open, so no answerer
    // is needed here.
    QVERIFY(!dialogs.first()->isModal());
    // Closed, it goes; the next request makes a new one.
    QPointer<Internal::VersionDialog> first = dialogs.first();
    first->reject();
    // Closing may only schedule the deletion, so the event loop has to run until the pointer turns
    // null.
    QTRY_VERIFY(first.isNull());
    about->trigger();
    dialogs = mw->findChildren<Internal::VersionDialog *>();
    QCOMPARE(dialogs.size(), 1);
    dialogs.first()->reject();

    QString seen;
    // Has to be arranged before the trigger, because a modal dialog blocks the caller until it is
    // closed. The lambda may hold a reference to the local string, as it runs before trigger()
    // returns.
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&seen](QWidget *w) {
        seen = QLatin1String(w->metaObject()->className());
        qobject_cast<QDialog *>(w)->reject();
    });
    ActionManager::command("Veltranix.AboutPlugins")->action()->trigger();
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(seen, QLatin1String("Core::Internal::PluginDialog"));
    // It is gone once the slot returns.
    QVERIFY(mw->findChildren<Internal::PluginDialog *>().isEmpty());
}

// Escape, sent to whatever has the focus in the active main window.
static void pressEscape()
{
    QMainWindow *mw = ICore::mainWindow();
    // Window shortcuts fire only in the active window, and an earlier test or another top-level
    // window may have taken the activation.
    mw->activateWindow();
    // A failure is recorded against the running test but leaves only this helper; the caller
    // carries on with its next check.
    QVERIFY(QTest::qWaitForWindowActive(mw));
    // Without a focus widget the key goes to the window itself, which is enough to reach its
    // shortcuts.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : mw;
    QTest::keyClick(target, Qt::Key_Escape);
}

void tst_DefaultMenus::escapeShortcutIsRegistered()
{
    Command *cmd = ActionManager::command("Veltranix.ReturnToEditor");
    QVERIFY(cmd);
    QVERIFY(cmd->shortcut());
    // As a child of the main window, the shortcut works wherever the focus is within that window.
    QCOMPARE(cmd->shortcut()->parent(), ICore::mainWindow());
    QCOMPARE(cmd->shortcut()->key(), QKeySequence(Qt::Key_Escape));
    // It is not in any menu.
    for (QMenu *menu : ICore::mainWindow()->menuBar()->findChildren<QMenu *>()) {
        // If an action carried the same key, Qt would find it ambiguous and Escape would trigger
        // neither of them.
        for (QAction *action : menu->actions())
            QVERIFY(!action->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    }
}

void tst_DefaultMenus::escapeSwitchesToEditMode()
{
    // No editor and no pane: back to the edit mode.
    QVERIFY(!EditorManager::currentEditor());
    // Start from another mode, or a return to the edit mode could not be told from doing nothing.
    ModeManager::activateMode(m_otherMode->id());
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
    pressEscape();
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));

    // Rebound by the user, Escape no longer returns; the new key does.
    Command *cmd = ActionManager::command("Veltranix.ReturnToEditor");
    // Setting a new key replaces the old one, so Escape has to leave the test mode alone and only
    // Ctrl+E returns.
    cmd->setKeySequence(QKeySequence(QLatin1String("Ctrl+E")));
    ModeManager::activateMode(m_otherMode->id());
    pressEscape();
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
    QTest::keyClick(ICore::mainWindow(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    // The core is shared, so the default key has to be back before the Escape tests that follow.
    cmd->setKeySequence(cmd->defaultKeySequence());
}

void tst_DefaultMenus::escapeMovesFocusToEditor()
{
    QMainWindow *mw = ICore::mainWindow();
    mw->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mw));
    ModeManager::activateMode(Id("Edit"));
    // The X characters are replaced to make a unique name, while the suffix stays. The file is
    // deleted at the end of this function, but the editor stays open for the next tests.
    QTemporaryFile file(m_dir.filePath(QLatin1String("XXXXXX.so")));
    QVERIFY(file.open());
    // The cast is unchecked and holds because the suite's own factory makes the editor. A null
    // result stays null and is caught on the next line.
    auto editor = static_cast<TestEditor *>(EditorManager::openEditor(file.fileName()));
    QVERIFY(editor);
    QTRY_VERIFY(editor->m_edit->hasFocus());

    // The focus elsewhere and the right pane shown: Escape only takes the focus back.
    RightPaneWidget::instance()->setShown(true);
    QVERIFY(RightPanePlaceHolder::current());
    QTRY_VERIFY(RightPanePlaceHolder::current()->isVisible());
    // A child of the main window, so the focus leaves the editor but not the window. Being local,
    // it is gone before the window is destroyed.
    QLineEdit elsewhere(mw);
    elsewhere.show();
    elsewhere.setFocus();
    QTRY_VERIFY(elsewhere.hasFocus());
    pressEscape();
    // The focus is expected on the line edit inside the editor, reached through the focus proxy.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor->m_edit));
    QVERIFY(RightPanePlaceHolder::current()->isVisible());

    // With the focus in the editor, the next Escape hides the right pane.
    pressEscape();
    QVERIFY(!RightPanePlaceHolder::current()->isVisible());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

void tst_DefaultMenus::escapeUnmaximizesOutputPane()
{
    OutputPanePlaceHolder *pane = OutputPanePlaceHolder::getCurrent();
    QVERIFY(pane);
    // The pane has to be visible first, as only a shown pane can be seen to survive the Escape
    // below.
    pane->setVisible(true);
    ActionManager::command(Id("Coreplugin.OutputPane.minmax"))->action()->trigger();
    QVERIFY(pane->isMaximized());
    pressEscape();
    QVERIFY(!pane->isMaximized());
    // Unmaximizing ends the handling: the pane itself stays.
    QVERIFY(pane->isVisible());
}

void tst_DefaultMenus::escapeHidesPanes()
{
    // This test needs the editor left open by escapeMovesFocusToEditor(); with no editor, Escape
    // would take another path.
    QVERIFY(EditorManager::currentEditor());
    // Escape first brings the focus back if it is elsewhere, and only then hides panes. So the
    // focus must be in the editor already, on its widget or on a child.
    QTRY_VERIFY(EditorManager::currentEditor()->widget()->hasFocus()
        || EditorManager::currentEditor()->widget()->focusWidget() == QApplication::focusWidget());
    // The place holder sits in a window of its own, so showing it doesn't disturb the main
    // window's layout. pressEscape() makes the main window active again before it sends the key.
    QWidget find;
    auto findPlace = new FindToolBarPlaceHolder(&find, &find);
    FindToolBarPlaceHolder::setCurrent(findPlace);
    find.show();
    QVERIFY(findPlace->isVisible());
    pressEscape();
    QVERIFY(!findPlace->isVisible());
    // One key press hides both the find tool bar and the output pane that the previous test left
    // visible.
    QVERIFY(!OutputPanePlaceHolder::getCurrent()->isVisible());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    // The place holder is deleted with its window at the end of this function, so it must not stay
    // registered as the current one.
    FindToolBarPlaceHolder::setCurrent(nullptr);

    // Nothing left to hide: Escape stays in the edit mode.
    pressEscape();
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

QTEST_MAIN(tst_DefaultMenus)

#include "tst_defaultmenus.moc"
