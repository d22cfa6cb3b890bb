/*
 * Tests the registry side of the action manager: commands registered and removed by id, key
 * bindings saved and loaded, the label of the presentation mode, and containers found by id. Each
 * test gets a new manager, window and settings from the fixture. Refused calls are checked through
 * the expected warning, an unchanged command list and signal spies that stay at zero. The key
 * binding tests follow a fixed order: register, set the default key, then load or change the
 * binding. Actions local to a test are destroyed before cleanup resets the manager, so it outlives
 * them.
 */
#include "actionmanagerfixture.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/command.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

using namespace Core;

class tst_ActionManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerActionCreatesCommand();
    void kindClashes();
    void secondShortcutIsRefused();
    void shortcutEnabledStateAtRegistration_data();
    void shortcutEnabledStateAtRegistration();
    void emptyShortcutContextStaysDisabled();
    void unregisterLastActionRemovesCommand();
    void unregisterShortcutDeletesIt();
    void badUnregistrations_data();
    void badUnregistrations();
    void keyBindingsRoundTrip();
    void unchangedKeysWriteEmptyArray();
    void unknownBindingIsIgnored();
    void deletedShortcutKeepsItsKey_data();
    void deletedShortcutKeepsItsKey();
    void presentationMode();
    void presentationModeForShortcutsAndLateCommands();
    void containersById();

private:
    // Replaced for every test and data row, so the tests can use the same ids, such as "Test.Cmd",
    // again.
    std::unique_ptr<ActionManagerFixture> f;
};

void tst_ActionManager::init()
{
    f.reset(new ActionManagerFixture);
}

void tst_ActionManager::cleanup()
{
    f.reset();
}

void tst_ActionManager::registerActionCreatesCommand()
{
    // The spies are set up before the registration because the signals are emitted during it.
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);
    QSignalSpy added(ActionManager::instance(), &ActionManager::commandAdded);
    QAction a(QStringLiteral("A"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    QVERIFY(c);
    QCOMPARE(ActionManager::command("Test.Cmd"), c);
    QCOMPARE(ActionManager::commands(), QList<Command *>() << c);
    // The command has an action of its own, which is what the main window gets; the caller's
    // action is only behind it.
    QVERIFY(f->window.actions().contains(c->action()));
    QCOMPARE(c->action()->objectName(), QStringLiteral("Test.Cmd"));
    QCOMPARE(c->action()->shortcutContext(), Qt::ApplicationShortcut);
    QCOMPARE(listChanged.count(), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().toString(), QStringLiteral("Test.Cmd"));

    QAction b(QStringLiteral("B"));
    // A second action for the same id and another context joins the existing command instead of
    // making a new one.
    QCOMPARE(ActionManager::registerAction(&b, "Test.Cmd", Context("C.Y")), c);
    QCOMPARE(ActionManager::commands().size(), 1);
    QCOMPARE(f->window.actions().count(c->action()), 1);
    // Both signals are emitted for each successful registration, even when it creates no command,
    // so commandAdded can arrive twice for one id.
    QCOMPARE(listChanged.count(), 2);
    QCOMPARE(added.count(), 2);
}

void tst_ActionManager::kindClashes()
{
    QAction a(QStringLiteral("A"));
    Command *actionCmd = ActionManager::registerAction(&a, "Test.Action", Context("C.X"));
    auto sc = new QShortcut(&f->window);
    Command *shortcutCmd = ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    // Created after the two valid registrations, so a count other than zero would come from the
    // refused ones.
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);

    auto other = new QShortcut(&f->window);
    other->setObjectName(QStringLiteral("mine"));
    QTest::ignoreMessage(QtWarningMsg,
        "registerShortcut: id \"Test.Action\" is registered "
        "with a different command type.");
    // The two refusals differ: registerShortcut returns the existing command of the wrong kind,
    // while registerAction returns null. Callers must not take a non-null result as success here.
    QCOMPARE(ActionManager::registerShortcut(other, "Test.Action", Context("C.X")), actionCmd);
    QVERIFY(!actionCmd->shortcut());
    // A successful registration sets the object name to the id; a refused one leaves the shortcut
    // as it was.
    QCOMPARE(other->objectName(), QStringLiteral("mine"));

    QAction b(QStringLiteral("B"));
    QTest::ignoreMessage(QtWarningMsg,
        "registerAction: id \"Test.Shortcut\" is registered "
        "with a different command type.");
    // Null must be expected by callers of registerAction whenever the id may belong to a shortcut.
    QVERIFY(!ActionManager::registerAction(&b, "Test.Shortcut", Context("C.X")));
    QVERIFY(!shortcutCmd->action());
    QCOMPARE(shortcutCmd->shortcut(), sc);

    QCOMPARE(ActionManager::commands().size(), 2);
    QCOMPARE(listChanged.count(), 0);
}

void tst_ActionManager::secondShortcutIsRefused()
{
    auto first = new QShortcut(&f->window);
    auto second = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(first, "Test.Shortcut", Context("C.X"));
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);
    QTest::ignoreMessage(
        QtWarningMsg, "registerShortcut: action already registered, id \"Test.Shortcut\" .");
    // A shortcut command holds one shortcut, unlike an action command, which takes one action per
    // context. The caller gets the command back, but the new shortcut is not attached to it.
    QCOMPARE(ActionManager::registerShortcut(second, "Test.Shortcut", Context("C.X")), c);
    QCOMPARE(c->shortcut(), first);
    QCOMPARE(listChanged.count(), 0);
}

void tst_ActionManager::shortcutEnabledStateAtRegistration_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<bool>("enabledAfter");
    QTest::newRow("current context, enabled") << true << true << true;
    // A matching context does not enable a shortcut that the caller had disabled; registration can
    // only take the enabled state away.
    QTest::newRow("current context, disabled by caller") << true << false << false;
    QTest::newRow("other context") << false << true << false;
}

void tst_ActionManager::shortcutEnabledStateAtRegistration()
{
    QFETCH(bool, current);
    QFETCH(bool, enabledBefore);
    QFETCH(bool, enabledAfter);
    // Set before the registration, so the test sees what registering does and not what a later
    // context change does.
    f->registry()->setActiveContext(Context("C.Current"));
    auto sc = new QShortcut(&f->window);
    sc->setEnabled(enabledBefore);
    ActionManager::registerShortcut(
        sc, "Test.Shortcut", Context(current ? "C.Current" : "C.Elsewhere"));
    QCOMPARE(sc->isEnabled(), enabledAfter);
    QCOMPARE(sc->objectName(), QStringLiteral("Test.Shortcut"));
    // Registering does not take the shortcut away from its parent.
    QCOMPARE(sc->parent(), &f->window);
}

void tst_ActionManager::emptyShortcutContextStaysDisabled()
{
    auto sc = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(sc, "Test.Shortcut", Context());
    // An empty context is replaced by one that holds the single id 0, so the command's context is
    // not empty afterwards.
    Context zero;
    zero.add(0);
    QCOMPARE(c->context(), zero);
    f->registry()->setActiveContext(Context("C.X"));
    // The active context does not contain that id, so the shortcut is not enabled by the switch.
    QVERIFY(!sc->isEnabled());
}

void tst_ActionManager::unregisterLastActionRemovesCommand()
{
    QAction a(QStringLiteral("A"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    // Watches the command's own action; the pointer turns null once that action is deleted.
    QPointer<QAction> proxy = c->action();
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);
    ActionManager::unregisterAction(&a, "Test.Cmd");
    QVERIFY(!ActionManager::command("Test.Cmd"));
    QVERIFY(ActionManager::commands().isEmpty());
    QVERIFY(!proxy);
    // The window drops a deleted action from its list, so no dead entry with a key remains there.
    QVERIFY(f->window.actions().isEmpty());
    QCOMPARE(listChanged.count(), 1);
}

void tst_ActionManager::unregisterShortcutDeletesIt()
{
    // Unregistering deletes the QShortcut although the window is its parent. This differs from
    // unregisterAction, which leaves the caller's action alone.
    QPointer<QShortcut> sc = new QShortcut(&f->window);
    ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);
    ActionManager::unregisterShortcut("Test.Shortcut");
    QVERIFY(!sc);
    QVERIFY(!ActionManager::command("Test.Shortcut"));
    QCOMPARE(listChanged.count(), 1);
}

void tst_ActionManager::badUnregistrations_data()
{
    QTest::addColumn<bool>("asShortcut");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");

    // For an unknown id the message comes from a check and includes its position in the source, so
    // it has to follow changes there. A command of the wrong kind gives a message with the id
    // instead.
    QTest::newRow("action, unknown id") << false << "Test.Unknown"
                                        << "\"c\" in file actionmanager/actionmanager, line 361";
    QTest::newRow("shortcut, unknown id") << true << "Test.Unknown"
                                          << "\"c\" in file actionmanager/actionmanager, line 392";
    QTest::newRow("action from a shortcut command")
        << false << "Test.Shortcut"
        << "unregisterAction: id \"Test.Shortcut\" is registered with a different command type.";
    QTest::newRow("shortcut from an action command")
        << true << "Test.Action"
        << "unregisterShortcut: id \"Test.Action\" is registered with a different command "
           "type.";
}

// Each row makes one wrong call and then checks that both commands, the shortcut and the command
// list are as before.
void tst_ActionManager::badUnregistrations()
{
    QFETCH(bool, asShortcut);
    QFETCH(QString, id);
    QFETCH(QString, message);

    QAction a(QStringLiteral("A"));
    Command *actionCmd = ActionManager::registerAction(&a, "Test.Action", Context("C.X"));
    QPointer<QShortcut> sc = new QShortcut(&f->window);
    Command *shortcutCmd = ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    // Makes the action command active, so that the last check can tell whether its action is still
    // attached.
    f->registry()->setActiveContext(Context("C.X"));
    QSignalSpy listChanged(ActionManager::instance(), &ActionManager::commandListChanged);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    if (asShortcut)
        ActionManager::unregisterShortcut(Id(id));
    else
        ActionManager::unregisterAction(&a, Id(id));

    QCOMPARE(listChanged.count(), 0);
    QCOMPARE(ActionManager::commands().size(), 2);
    QCOMPARE(ActionManager::command("Test.Action"), actionCmd);
    QCOMPARE(ActionManager::command("Test.Shortcut"), shortcutCmd);
    // unregisterShortcut would have deleted it, so a live pointer shows the call stopped before
    // that.
    QVERIFY(sc);
    QVERIFY(actionCmd->isActive());
}

// One command of the round trip: the key its plugin sets and the key the user chose, where the
// null string and an empty one mean different things.
struct Binding
{
    const char *id;
    QString defaultKey;
    QString userKey; // what the user made of it; null = untouched
};

static const Binding bindings[] = {
    { "Test.Changed", QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+Shift+S") },
    { "Test.Cleared", QStringLiteral("Ctrl+W"), QStringLiteral("") },
    { "Test.Untouched", QStringLiteral("Ctrl+O"), QString() },
    { "Test.AddedKey", QString(), QStringLiteral("F7") },
};

// Plays the part of the plugins at a start. It runs once before and once after the restart, so the
// second manager knows the same ids and defaults.
static void registerBindings(QObject *owner, QWidget *window)
{
    for (const Binding &b : bindings) {
        Command *c = nullptr;
        // Compares the characters, as the id is a plain C string.
        if (qstrcmp(b.id, "Test.AddedKey") == 0) {
            // Shortcut commands take part as well.
            c = ActionManager::registerShortcut(new QShortcut(window), b.id, Context("C.X"));
        } else {
            c = ActionManager::registerAction(
                new QAction(QLatin1String(b.id), owner), b.id, Context("C.X"));
        }
        // Sets the default only; the user's keys are applied separately, by setKeySequence or by
        // loading.
        c->setDefaultKeySequence(QKeySequence(b.defaultKey));
    }
}

// Changes some keys, saves them, restarts the manager and loads them again. Only keys that differ
// from their default are written.
void tst_ActionManager::keyBindingsRoundTrip()
{
    QObject owner;
    registerBindings(&owner, &f->window);
    for (const Binding &b : bindings) {
        // Tests for null and not for empty: a key removed by the user is a change that has to be
        // stored.
        if (!b.userKey.isNull())
            ActionManager::command(b.id)->setKeySequence(QKeySequence(b.userKey));
    }
    f->registry()->saveKeyBindings(&f->settings);
    f->settings.sync();

    // What was written, independent of the order in which commands are walked.
    QMap<QString, QString> written;
    // Returns the number of entries and moves into the array; endArray must follow before other
    // keys are read.
    const int size = f->settings.beginReadArray(QStringLiteral("KeyBindings"));
    for (int i = 0; i < size; ++i) {
        f->settings.setArrayIndex(i);
        written.insert(f->settings.value(QStringLiteral("ID")).toString(),
            f->settings.value(QStringLiteral("Keysequence")).toString());
    }
    f->settings.endArray();
    // "Test.Untouched" is missing on purpose: its key is still the default, so a later change of
    // the default can reach the user.
    QMap<QString, QString> expected;
    expected.insert(QStringLiteral("Test.Changed"), QStringLiteral("Ctrl+Shift+S"));
    expected.insert(QStringLiteral("Test.Cleared"), QString());
    expected.insert(QStringLiteral("Test.AddedKey"), QStringLiteral("F7"));
    QCOMPARE(written, expected);

    // Next start: the commands come back with their defaults, then the bindings apply.
    QObject owner2;
    f->restart();
    // The commands have to be registered before loading, since bindings are applied to the
    // commands that exist at that time.
    registerBindings(&owner2, &f->window);
    // Takes no argument; it reads the settings the fixture gave to the plugin manager, the same
    // ones that were saved to above.
    f->registry()->loadKeyBindings();
    for (const Binding &b : bindings) {
        const QKeySequence key = ActionManager::command(b.id)->keySequence();
        // "Test.Untouched" falls back to its default Ctrl+O, while "Test.Changed" comes back as
        // Ctrl+Shift+S and "Test.AddedKey" as F7.
        QCOMPARE(key, QKeySequence(b.userKey.isNull() ? b.defaultKey : b.userKey));
    }
    // A late default no longer replaces a loaded binding.
    ActionManager::command("Test.Cleared")->setDefaultKeySequence(QKeySequence(Qt::Key_F9));
    // A loaded empty key counts as the user's choice, so F9 becomes the default but not the key in
    // use.
    QVERIFY(ActionManager::command("Test.Cleared")->keySequence().isEmpty());
}

void tst_ActionManager::unchangedKeysWriteEmptyArray()
{
    // A binding saved earlier, which the user has since reset to the default.
    f->settings.beginWriteArray(QStringLiteral("KeyBindings"));
    // Creates the entry that must be gone after saving.
    f->settings.setArrayIndex(0);
    f->settings.setValue(QStringLiteral("ID"), QStringLiteral("Test.Cmd"));
    f->settings.setValue(QStringLiteral("Keysequence"), QStringLiteral("Ctrl+E"));
    f->settings.endArray();

    QAction a(QStringLiteral("A"));
    ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"))
        ->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+S")));
    f->registry()->saveKeyBindings(&f->settings);
    f->settings.sync();
    // Saving has to write an array of size 0. If it skipped writing because there was nothing to
    // store, the old Ctrl+E would come back at the next load.
    QCOMPARE(f->settings.beginReadArray(QStringLiteral("KeyBindings")), 0);
    f->settings.endArray();

    f->registry()->loadKeyBindings();
    // Loading an empty array leaves the default in place.
    QCOMPARE(
        ActionManager::command("Test.Cmd")->keySequence(), QKeySequence(QStringLiteral("Ctrl+S")));
}

void tst_ActionManager::unknownBindingIsIgnored()
{
    // The unknown id comes first, so the test also shows that loading goes on to the entries
    // behind it.
    f->settings.beginWriteArray(QStringLiteral("KeyBindings"));
    f->settings.setArrayIndex(0);
    f->settings.setValue(QStringLiteral("ID"), QStringLiteral("Test.NotRegistered"));
    f->settings.setValue(QStringLiteral("Keysequence"), QStringLiteral("Ctrl+Q"));
    f->settings.setArrayIndex(1);
    f->settings.setValue(QStringLiteral("ID"), QStringLiteral("Test.Cmd"));
    f->settings.setValue(QStringLiteral("Keysequence"), QStringLiteral("Ctrl+E"));
    f->settings.endArray();

    QAction a(QStringLiteral("A"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    f->registry()->loadKeyBindings();
    QCOMPARE(c->keySequence(), QKeySequence(QStringLiteral("Ctrl+E")));
    // Loading makes no command for an id that nobody registered.
    QVERIFY(!ActionManager::command("Test.NotRegistered"));
    QCOMPARE(ActionManager::commands().size(), 1);
}

// Returns the stored bindings as id and key, sorted by id, so tests don't depend on the order of
// writing.
static QMap<QString, QString> writtenBindings(QSettings *settings)
{
    QMap<QString, QString> written;
    const int size = settings->beginReadArray(QStringLiteral("KeyBindings"));
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        written.insert(settings->value(QStringLiteral("ID")).toString(),
            settings->value(QStringLiteral("Keysequence")).toString());
    }
    // Leaves the array again, without which later reads from the same settings would look inside
    // it.
    settings->endArray();
    return written;
}

void tst_ActionManager::deletedShortcutKeepsItsKey_data()
{
    QTest::addColumn<QString>("userKey"); // null: the user kept the default
    QTest::addColumn<QString>("keyAfter"); // the key of the shortcut registered next
    // The two rows differ in what is saved: nothing for the default key, the user's key in the
    // other.
    QTest::newRow("default key") << QString() << QStringLiteral("Ctrl+K");
    QTest::newRow("user's key") << QStringLiteral("Ctrl+Shift+K") << QStringLiteral("Ctrl+Shift+K");
}

// A plugin deletes its QShortcut and later registers a new one under the same id.
void tst_ActionManager::deletedShortcutKeepsItsKey()
{
    QFETCH(QString, userKey);
    QFETCH(QString, keyAfter);
    Command *c = ActionManager::registerShortcut(
        new QShortcut(&f->window), "Test.Shortcut", Context("C.X"));
    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+K")));
    if (!userKey.isNull())
        c->setKeySequence(QKeySequence(userKey));
    // Deletes the shortcut directly, not through unregisterShortcut, so the command stays
    // registered and has to remember its key by itself.
    delete c->shortcut();

    // No cleared binding is written for it.
    f->registry()->saveKeyBindings(&f->settings);
    f->settings.sync();
    QMap<QString, QString> expected;
    // Losing the shortcut must not look like a key the user removed, so the default row expects
    // nothing to be written.
    if (!userKey.isNull())
        expected.insert(QStringLiteral("Test.Shortcut"), userKey);
    QCOMPARE(writtenBindings(&f->settings), expected);

    auto *next = new QShortcut(&f->window);
    // The old shortcut is gone, so the new one is accepted by the same command. With a live one
    // the call would be refused, as in secondShortcutIsRefused.
    QCOMPARE(ActionManager::registerShortcut(next, "Test.Shortcut", Context("C.X")), c);
    QCOMPARE(c->shortcut(), next);
    // The plugin sets its default again, as it does after each registration; this must not replace
    // the user's Ctrl+Shift+K.
    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+K")));
    // The key has to arrive at the new QShortcut as well, not just in the command.
    QCOMPARE(next->key(), QKeySequence(keyAfter));
    QCOMPARE(c->keySequence(), QKeySequence(keyAfter));
}

void tst_ActionManager::presentationMode()
{
    // The window must be on screen, because the label's position is compared with it.
    f->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f->window));
    QAction save(QStringLiteral("Save"));
    QAction plain(QStringLiteral("Plain"));
    Command *saveCmd = ActionManager::registerAction(&save, "Test.Save", Context("C.X"));
    saveCmd->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+S")));
    Command *plainCmd = ActionManager::registerAction(&plain, "Test.Plain", Context("C.X"));
    // The actions of the commands can only be triggered while their context is active.
    f->registry()->setActiveContext(Context("C.X"));

    QVERIFY(!ActionManager::isPresentationModeEnabled());
    ActionManager::setPresentationModeEnabled(true);
    QVERIFY(ActionManager::isPresentationModeEnabled());
    // Held in a QPointer so that its deletion can be seen when the mode is switched off.
    QPointer<QLabel> label = f->registry()->presentationLabel();
    QVERIFY(label);
    QVERIFY(label->windowFlags() & Qt::ToolTip);
    QVERIFY(label->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(label->font().pixelSize(), 45);

    plainCmd->action()->trigger(); // no key: nothing to show
    QVERIFY(!label->isVisible());

    // Triggering a command that has a key shows this key over the window.
    saveCmd->action()->trigger();
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Ctrl+S"));
    // The label is a window of its own, so both centres are converted to screen coordinates. The
    // tolerance below is the sum of both distances: 3 pixels across and 5 down make 8 and still
    // pass.
    const QPoint labelCentre = label->mapToGlobal(label->rect().center());
    const QPoint windowCentre = f->window.mapToGlobal(f->window.rect().center());
    // Window frames may shift the client area by a few pixels.
    QVERIFY2((labelCentre - windowCentre).manhattanLength() <= 8,
        qPrintable(QStringLiteral("label centre %1,%2, window centre %3,%4")
                       .arg(labelCentre.x())
                       .arg(labelCentre.y())
                       .arg(windowCentre.x())
                       .arg(windowCentre.y())));
    // Nobody hides the label here; it has to disappear by itself within the 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 3000);

    ActionManager::setPresentationModeEnabled(true); // same state: nothing happens
    // Enabling twice must not make a second label, which would also leave the pointers to the
    // first one behind.
    QCOMPARE(f->registry()->presentationLabel(), label.data());

    ActionManager::setPresentationModeEnabled(false);
    QVERIFY(!ActionManager::isPresentationModeEnabled());
    // Switching off deletes the label at once, and presentationLabel() returns null from then on.
    QVERIFY(!label);
    saveCmd->action()->trigger(); // disconnected: must not touch the deleted label
    QVERIFY(!f->registry()->presentationLabel());
}

void tst_ActionManager::presentationModeForShortcutsAndLateCommands()
{
    // Switched on while no command exists, so the commands registered below have to be connected
    // at their registration.
    ActionManager::setPresentationModeEnabled(true);
    QLabel *label = f->registry()->presentationLabel();

    QAction late(QStringLiteral("Late"));
    Command *lateCmd = ActionManager::registerAction(&late, "Test.Late", Context("C.X"));
    lateCmd->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+L")));
    f->registry()->setActiveContext(Context("C.X"));
    lateCmd->action()->trigger();
    QCOMPARE(label->text(), QStringLiteral("Ctrl+L"));

    // The key is set on the shortcut itself and no default is given, yet the label must show it.
    auto sc = new QShortcut(QKeySequence(QStringLiteral("Ctrl+J")), &f->window);
    ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    f->window.show();
    // A shortcut only reacts to keys while its window is active, so the test activates the window
    // and waits for that before the key press.
    QApplication::setActiveWindow(&f->window);
    QVERIFY(QTest::qWaitForWindowActive(&f->window));
    QTest::keyClick(&f->window, Qt::Key_J, Qt::ControlModifier);
    // Replaces the Ctrl+L left by the previous trigger.
    QCOMPARE(label->text(), QStringLiteral("Ctrl+J"));
    QVERIFY(label->isVisible());
}

void tst_ActionManager::containersById()
{
    ActionContainer *bar = ActionManager::createMenuBar("Test.MenuBar");
    QVERIFY(bar->menuBar());
    QCOMPARE(bar->menuBar()->objectName(), QStringLiteral("Test.MenuBar"));
    // An id that is taken gives back the existing container, whatever function is called. The
    // caller of createMenu may thus receive a menu bar.
    QCOMPARE(ActionManager::createMenu("Test.MenuBar"), bar); // whatever its kind
    QCOMPARE(ActionManager::createMenuBar("Test.MenuBar"), bar);

    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    QVERIFY(menu->menu());
    QCOMPARE(menu->menu()->objectName(), QStringLiteral("Test.Menu"));
    QCOMPARE(menu->menu()->parent(), &f->window);
    QCOMPARE(ActionManager::actionContainer("Test.Menu"), menu);

    // A command and a container may share an id.
    QAction a(QStringLiteral("A"));
    // Commands and containers are looked up separately, so the same id in both does not clash.
    QVERIFY(ActionManager::registerAction(&a, "Test.Menu", Context("C.X")));
    QCOMPARE(ActionManager::actionContainer("Test.Menu"), menu);

    // Deleting a container removes it from the manager and leaves the others registered.
    delete menu;
    QVERIFY(!ActionManager::actionContainer("Test.Menu"));
    QCOMPARE(ActionManager::actionContainer("Test.MenuBar"), bar);
    delete bar->menuBar(); // the main window would own it

    // Ids are UTF-8: the menu's object name reads as the id does.
    ActionContainer *umlaut = ActionManager::createMenu(Id(u8"T.Men\u00fc"));
    // The id holds the last letter as two bytes of UTF-8, and the name must hold it as the one
    // character 0xfc. Reading the bytes as Latin-1 would give two characters instead.
    QCOMPARE(umlaut->menu()->objectName(), QString(QLatin1String("T.Men")) + QChar(0xfc));
    delete umlaut;
}

QTEST_MAIN(tst_ActionManager)

#include "tst_actionmanager.moc"
