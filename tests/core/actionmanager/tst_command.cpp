/*
 * Checks how a command chooses, from the active context, which registered action or shortcut is
 * live, and how its proxy action, key, label, attributes and flag follow that choice. A test
 * registers actions or shortcuts under a string id, switches the active context with setContext(),
 * then looks at the command, at the proxy's target through current(), or at signal spies. The
 * manager is reached through static calls, so state lives outside the test object, and init() and
 * cleanup() rebuild the fixture around every test. The order of ids in a context is its priority,
 * which is why ctx() takes an ordered list.
 */
#include "actionmanagerfixture.h"

#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <utils/proxyaction.h>

#include <QAction>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

using namespace Core;

// Qt Test runs the private slots as tests, in declaration order, except init() and cleanup(),
// which it calls around them, and the slots ending in _data, which supply rows to their namesake.
// A test moved out of this section would no longer run.
class tst_Command : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultKeySequence();
    void keySetBeforeDefaultStays();
    void firstMatchingContextWins_data();
    void firstMatchingContextWins();
    void fallsBackWhenCurrentActionIsDestroyed();
    void unregisteringRetargets();
    void handlerMayUnregisterItsCommand();
    void secondActionForTakenIdWarnsAndWins();
    void emptyContextIsIdZero();
    void activeStateFollowsCurrentAction();
    void proxyShowsEachOfLookalikeActions();
    void label_data();
    void label();
    void shortcutLabelFromWhatsThis();
    void attributesReachProxy();
    void combinedAttributesReachProxy();
    void shortcutStoresAttributesOnly();
    void flags();
    void shortcutFollowsContext();
    void deletedShortcutIsForgotten();

private:
    // Held by pointer so that it can be torn down and rebuilt between tests. The shortcut tests
    // also use its window as the parent that owns their QShortcut objects.
    std::unique_ptr<ActionManagerFixture> f;
};

// Keeps the names in the order given, which decides the match: with actions registered for both
// ids, { "C.Y", "C.X" } selects the one for C.Y.
static Context ctx(std::initializer_list<const char *> names)
{
    Context c;
    for (const char *n : names)
        c.add(n);
    return c;
}

// Replaces the active context as a whole: after C.X, setting C.Z leaves a command registered for
// C.X inactive.
static void setContext(const Context &c)
{
    ActionManagerFixture::registry()->setActiveContext(c);
}

// Gives the real action behind the proxy, or null when no registered context matches. The cast is
// unchecked and the result is dereferenced, so use it for action commands only: a shortcut command
// has a null action().
static QAction *current(Command *c)
{
    return static_cast<Utils::ProxyAction *>(c->action())->action();
}

void tst_Command::init()
{
    // Also runs before each data row, so rows and tests can reuse an id such as "Test.Cmd" without
    // meeting an earlier registration.
    f.reset(new ActionManagerFixture);
}

void tst_Command::cleanup()
{
    // Runs after the test function has returned, so actions that were local to it are already
    // destroyed while the fixture still exists. The manager has to cope with registered actions
    // that die first.
    f.reset();
}

void tst_Command::defaultKeySequence()
{
    QAction a(QStringLiteral("Save"));
    Command *c = ActionManager::registerAction(&a, "Test.Save", Context("C.Global"));
    QVERIFY(c);
    // The key has to be empty here, as a default becomes the active key only when none is set.
    QVERIFY(c->keySequence().isEmpty());
    QSignalSpy spy(c, &Command::keySequenceChanged);

    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(c->defaultKeySequence(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(c->keySequence(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(spy.count(), 1);
    // The key is set on the proxy, which menus show.
    QCOMPARE(c->action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    // The second default is recorded but does not touch the active key: Ctrl+S was taken from the
    // first one, so it stays and the signal count remains 1.
    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+T")));
    QCOMPARE(c->defaultKeySequence(), QKeySequence(QStringLiteral("Ctrl+T")));
    QCOMPARE(c->keySequence(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(spy.count(), 1);
}

void tst_Command::keySetBeforeDefaultStays()
{
    QAction a(QStringLiteral("Run"));
    Command *c = ActionManager::registerAction(&a, "Test.Run", Context("C.Global"));
    c->setKeySequence(QKeySequence(Qt::Key_F5));
    // F5 was set explicitly, so this default is stored for defaultKeySequence() and nothing more.
    // The order of the two calls is the point of the test.
    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(c->keySequence(), QKeySequence(Qt::Key_F5));
    QCOMPARE(c->defaultKeySequence(), QKeySequence(QStringLiteral("Ctrl+S")));
}

void tst_Command::firstMatchingContextWins_data()
{
    QTest::addColumn<Context>("effective");
    QTest::addColumn<QString>("expected"); // text of the current action, empty for none

    // In the test, A is registered for C.X and B for C.Y. The ids are tried from the front and
    // those without an action are skipped, so { C.Z, C.Y } passes over C.Z and gives B.
    QTest::newRow("Y before X") << ctx({ "C.Y", "C.X" }) << "B";
    QTest::newRow("X before Y") << ctx({ "C.X", "C.Y" }) << "A";
    QTest::newRow("X only") << ctx({ "C.X" }) << "A";
    QTest::newRow("unrelated first") << ctx({ "C.Z", "C.Y" }) << "B";
    QTest::newRow("nothing matches") << ctx({ "C.Z" }) << QString();
    QTest::newRow("empty") << Context() << QString();
}

void tst_Command::firstMatchingContextWins()
{
    QFETCH(Context, effective);
    QFETCH(QString, expected);

    QAction a(QStringLiteral("A"));
    QAction b(QStringLiteral("B"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    // A second registration under the same id has to return the same command, which then holds
    // both actions, told apart by context.
    QCOMPARE(ActionManager::registerAction(&b, "Test.Cmd", Context("C.Y")), c);
    QSignalSpy aSpy(&a, &QAction::triggered);
    QSignalSpy bSpy(&b, &QAction::triggered);

    setContext(effective);
    // A command for actions reports the active context here, not the one its actions were
    // registered with. A shortcut command differs, see shortcutFollowsContext().
    QCOMPARE(c->context(), effective);
    QAction *cur = current(c);
    QCOMPARE(cur ? cur->text() : QString(), expected);
    QCOMPARE(c->isActive(), !expected.isEmpty());
    QCOMPARE(c->action()->isEnabled(), !expected.isEmpty());

    // The trigger has to reach the current action and no other: for "Y before X" bSpy gets 1 and
    // aSpy 0, and with no match both stay at 0.
    c->action()->trigger();
    QCOMPARE(aSpy.count(), expected == QLatin1String("A") ? 1 : 0);
    QCOMPARE(bSpy.count(), expected == QLatin1String("B") ? 1 : 0);
}

void tst_Command::fallsBackWhenCurrentActionIsDestroyed()
{
    QAction a(QStringLiteral("A"));
    // On the heap because the test deletes it while it is still registered.
    auto b = new QAction(QStringLiteral("B"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    ActionManager::registerAction(b, "Test.Cmd", Context("C.Y"));
    const Context yx = ctx({ "C.Y", "C.X" });
    setContext(yx);
    QCOMPARE(current(c), b);

    delete b;
    // Until the next re-targeting the proxy has no action, and so is disabled.
    QVERIFY(!c->action()->isEnabled());
    // The context is the same as before, yet setting it must repeat the lookup. C.Y now leads to a
    // destroyed action, so the search has to go on to C.X and find A.
    setContext(yx);
    QCOMPARE(current(c), &a);
    QVERIFY(c->isActive());
    QSignalSpy aSpy(&a, &QAction::triggered);
    c->action()->trigger();
    QCOMPARE(aSpy.count(), 1);
}

void tst_Command::unregisteringRetargets()
{
    QAction a(QStringLiteral("A"));
    QAction b(QStringLiteral("B"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    ActionManager::registerAction(&b, "Test.Cmd", Context("C.Y"));
    setContext(ctx({ "C.Y", "C.X" }));
    QCOMPARE(current(c), &b);
    // Unlike destruction, unregistering picks the new target at once, with no setContext() in
    // between. The command itself survives because A is still registered under the id.
    ActionManager::unregisterAction(&b, "Test.Cmd");
    QCOMPARE(ActionManager::command("Test.Cmd"), c);
    QCOMPARE(current(c), &a);
}

// An editor's action that closes the editor, whose destructor unregisters that same action:
// the menu entry goes while it is still being triggered.
void tst_Command::handlerMayUnregisterItsCommand()
{
    QAction a(QStringLiteral("Close"));
    Command *c = ActionManager::registerAction(&a, "Test.CloseSelf", Context("C.X"));
    setContext(ctx({ "C.X" }));
    // A QPointer turns null when its object is destroyed, so the check after the trigger can see
    // that the proxy is gone without touching freed memory.
    QPointer<QAction> proxy = c->action();
    int calls = 0;
    connect(&a, &QAction::triggered, this, [&] {
        ++calls;
        ActionManager::unregisterAction(&a, "Test.CloseSelf");
    });
    // This was the command's only action, so unregistering it in the handler takes away the
    // command and the proxy before trigger() returns. Nothing below may use c, and code that runs
    // after the handler must not rely on the proxy.
    proxy->trigger();
    QCOMPARE(calls, 1);
    QVERIFY(!proxy);
    QVERIFY(!ActionManager::command("Test.CloseSelf"));
}

void tst_Command::secondActionForTakenIdWarnsAndWins()
{
    QAction a(QStringLiteral("First"));
    a.setObjectName(QStringLiteral("first"));
    QAction b(QStringLiteral("Second"));
    b.setObjectName(QStringLiteral("second"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", ctx({ "C.X", "C.W" }));
    setContext(ctx({ "C.X", "C.W" }));

    // The warning prints the number of the id before its name, so the expected text is built from
    // uniqueIdentifier() and not from a fixed number. The actions appear as object name, slash,
    // text.
    const Id x("C.X");
    const QString expected = QStringLiteral("addOverrideAction second/Second: Action first/First "
                                            "is already registered for context %1 C.X.")
                                 .arg(x.uniqueIdentifier());
    // Has to come before the registration that warns. Qt Test compares the whole text and fails
    // the test if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
    // C.X is already active, so B must become current at registration. Only the C.X entry is
    // replaced; A keeps C.W.
    ActionManager::registerAction(&b, "Test.Cmd", Context("C.X"));
    QCOMPARE(current(c), &b);
    // The first action still answers for its other id.
    setContext(Context("C.W"));
    QCOMPARE(current(c), &a);
}

void tst_Command::emptyContextIsIdZero()
{
    QAction a(QStringLiteral("A"));
    // An empty context does not mean "everywhere": the action is filed under id 0. With C.X active
    // it is not found, and it becomes current once the active list contains 0.
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context());
    setContext(Context("C.X"));
    QVERIFY(!current(c));
    Context zero;
    zero.add(0);
    setContext(zero);
    QCOMPARE(current(c), &a);
}

void tst_Command::activeStateFollowsCurrentAction()
{
    QAction a(QStringLiteral("A"));
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.X"));
    // The command starts inactive, so the first matching context is one change of state and the
    // count goes from 0 to 1.
    QSignalSpy spy(c, &Command::activeStateChanged);
    setContext(Context("C.X"));
    QVERIFY(c->isActive());
    QCOMPARE(spy.count(), 1);

    a.setEnabled(false);
    QVERIFY(!c->isActive());
    QCOMPARE(spy.count(), 2);
    // Being active takes both an enabled and a visible action. Enabling alone would make the
    // command active again, but hiding the action makes it inactive until it is shown.
    a.setEnabled(true);
    a.setVisible(false);
    QVERIFY(!c->isActive());
    a.setVisible(true);
    QVERIFY(c->isActive());

    spy.clear();
    setContext(Context("C.X")); // the same state again: no signal
    QCOMPARE(spy.count(), 0);
    setContext(Context("C.Z"));
    QVERIFY(!c->isActive());
    QCOMPARE(spy.count(), 1);
}

// Actions that differ in one property only, switched by context changes: the proxy shows the
// property of the current one every time.
void tst_Command::proxyShowsEachOfLookalikeActions()
{
    // The three share their text and are all checkable; only B is checked and only D is disabled.
    // An update skipped because the actions look equal would leave the previous one's state on the
    // proxy.
    QAction a(QStringLiteral("&Toggle"));
    QAction b(QStringLiteral("&Toggle"));
    QAction d(QStringLiteral("&Toggle"));
    for (QAction *x : { &a, &b, &d })
        x->setCheckable(true);
    b.setChecked(true);
    d.setEnabled(false);
    Command *c = ActionManager::registerAction(&a, "Test.Cmd", Context("C.A"));
    ActionManager::registerAction(&b, "Test.Cmd", Context("C.B"));
    ActionManager::registerAction(&d, "Test.Cmd", Context("C.D"));
    c->setAttribute(Command::FollowActionText);
    c->setKeySequence(QKeySequence(QStringLiteral("Ctrl+T")));
    // The expected base has no ampersand: the tooltip drops the mnemonic of "&Toggle", while the
    // proxy's text keeps it.
    const QString toolTip = Utils::ProxyAction::stringWithAppendedShortcut(
        QStringLiteral("Toggle"), QKeySequence(QStringLiteral("Ctrl+T")));
    // Going from A to B keeps the command active and sends nothing. A round therefore gives one
    // signal on reaching A and one on reaching the disabled D, which makes 4 for two rounds.
    QSignalSpy active(c, &Command::activeStateChanged);

    // The first round starts with no current action and the second with D, so the second also
    // checks that the proxy is enabled again when A follows a disabled action.
    for (int round = 0; round < 2; ++round) {
        setContext(ctx({ "C.A", "Global Context" }));
        QCOMPARE(current(c), &a);
        QVERIFY(c->action()->isEnabled());
        QVERIFY(!c->action()->isChecked());
        QCOMPARE(c->action()->toolTip(), toolTip);
        setContext(ctx({ "C.B", "Global Context" }));
        QCOMPARE(current(c), &b);
        QVERIFY(c->action()->isChecked());
        QCOMPARE(c->action()->text(), QStringLiteral("&Toggle"));
        QCOMPARE(c->action()->toolTip(), toolTip);
        setContext(ctx({ "C.D", "Global Context" }));
        QCOMPARE(current(c), &d);
        QVERIFY(!c->action()->isEnabled());
        QVERIFY(!c->isActive());
        QVERIFY(!c->action()->isChecked());
    }
    // Active, inactive, in each round.
    QCOMPARE(active.count(), 4);

    // What the current action changes meanwhile shows; so does what a lookalike had changed
    // while it was not current.
    setContext(ctx({ "C.A", "Global Context" }));
    a.setChecked(true);
    QVERIFY(c->action()->isChecked());
    b.setChecked(false);
    setContext(ctx({ "C.B", "Global Context" }));
    QVERIFY(!c->action()->isChecked());
    // The new text reaches the proxy because FollowActionText was set above and B is current.
    b.setText(QStringLiteral("&Toggle All"));
    QCOMPARE(c->action()->text(), QStringLiteral("&Toggle All"));
}

void tst_Command::label_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("expected");

    // The label is taken from the default text, then from the action's text without its mnemonic,
    // then from the id. "&Build" gives "Build", "&&" stands for one real ampersand, and a lone "&"
    // leaves nothing, so the id is used.
    QTest::newRow("default text wins") << "Build All"
                                       << "&Build"
                                       << "Build All";
    QTest::newRow("mnemonic removed") << QString() << "&Build"
                                      << "Build";
    QTest::newRow("double ampersand kept once") << QString() << "Find && Replace"
                                                << "Find & Replace";
    QTest::newRow("lone ampersand gives id") << QString() << "&"
                                             << "Test.Label";
    QTest::newRow("no text gives id") << QString() << QString() << "Test.Label";
}

void tst_Command::label()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, actionText);
    QFETCH(QString, expected);
    QAction a(actionText);
    Command *c = ActionManager::registerAction(&a, "Test.Label", Context("C.X"));
    // Rows without a default text skip the call, so they test a command whose default was never
    // set, not one set to an empty string.
    if (!defaultText.isEmpty())
        c->setDefaultText(defaultText);
    QCOMPARE(c->label(), expected);
}

void tst_Command::shortcutLabelFromWhatsThis()
{
    auto sc = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    QCOMPARE(c->label(), QStringLiteral("Test.Shortcut"));
    // Set after registration on purpose: the label has to be read from the shortcut when asked
    // for, not copied when it was registered. While the text is empty the id serves as label.
    sc->setWhatsThis(QStringLiteral("Jump to definition"));
    QCOMPARE(c->label(), QStringLiteral("Jump to definition"));
}

void tst_Command::attributesReachProxy()
{
    QAction a(QStringLiteral("Undo"));
    Command *c = ActionManager::registerAction(&a, "Test.Undo", Context("C.X"));
    auto proxy = static_cast<Utils::ProxyAction *>(c->action());
    // Makes the action current, so that its later text change has a way to the proxy.
    setContext(Context("C.X"));

    c->setAttribute(Command::FollowActionText);
    QVERIFY(c->hasAttribute(Command::FollowActionText));
    QVERIFY(proxy->hasAttribute(Utils::ProxyAction::UpdateText));
    a.setText(QStringLiteral("Undo Typing"));
    QCOMPARE(proxy->text(), QStringLiteral("Undo Typing"));

    QVERIFY(!c->hasAttribute(Command::KeyboardPageExcluded));
    // This attribute is checked on the command alone. It has to survive the removal of
    // FollowActionText below, so removing must clear just the bits it is given.
    c->setAttribute(Command::KeyboardPageExcluded);
    QVERIFY(c->hasAttribute(Command::KeyboardPageExcluded));

    c->removeAttribute(Command::FollowActionText);
    QVERIFY(!c->hasAttribute(Command::FollowActionText));
    QVERIFY(!proxy->hasAttribute(Utils::ProxyAction::UpdateText));
    QVERIFY(c->hasAttribute(Command::KeyboardPageExcluded));
}

void tst_Command::combinedAttributesReachProxy()
{
    QAction a(QStringLiteral("Maximize"));
    Command *c = ActionManager::registerAction(&a, "Test.Max", Context("C.X"));
    auto proxy = static_cast<Utils::ProxyAction *>(c->action());

    // The two values joined are no longer a single enumerator, hence the cast. The command has to
    // translate bit by bit: a comparison with single values would match neither, and the proxy
    // would get nothing.
    c->setAttribute(Command::Attribute(Command::FollowActionText | Command::FollowActionIcon));
    QVERIFY(proxy->hasAttribute(Utils::ProxyAction::UpdateText));
    QVERIFY(proxy->hasAttribute(Utils::ProxyAction::UpdateIcon));
    QVERIFY(!proxy->hasAttribute(Utils::ProxyAction::Hide));

    c->removeAttribute(Command::Attribute(Command::FollowActionText | Command::FollowActionIcon));
    QVERIFY(!proxy->hasAttribute(Utils::ProxyAction::UpdateText));
    QVERIFY(!proxy->hasAttribute(Utils::ProxyAction::UpdateIcon));
}

void tst_Command::shortcutStoresAttributesOnly()
{
    auto sc = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    // A shortcut command has no proxy to pass the attribute on to, so setting it must work with a
    // null action().
    c->setAttribute(Command::FollowActionText);
    QVERIFY(c->hasAttribute(Command::FollowActionText));
    QVERIFY(!c->action());
}

void tst_Command::flags()
{
    QAction a(QStringLiteral("A"));
    QAction b(QStringLiteral("B"));
    Command *c = ActionManager::registerAction(&a, "Test.Flag", Context("C.X"));
    QVERIFY(!c->isFlagged());
    // The last argument flags this registration. One flagged action is enough for isFlagged()
    // without a context; with a context, at least one of its ids must belong to a flagged action,
    // so C.X gives false and { C.X, C.Y } true.
    ActionManager::registerAction(&b, "Test.Flag", Context("C.Y"), true);
    setContext(Context("C.X"));
    QCOMPARE(current(c), &a);
    QVERIFY(c->isFlagged()); // whichever action is current
    QVERIFY(!c->isFlagged(Context("C.X")));
    QVERIFY(c->isFlagged(Context("C.Y")));
    QVERIFY(c->isFlagged(ctx({ "C.X", "C.Y" })));

    auto sc = new QShortcut(&f->window);
    Command *s = ActionManager::registerShortcut(sc, "Test.FlagShortcut", Context("C.X"), true);
    QVERIFY(s->isFlagged());
    // For a shortcut the flag covers the whole command, so even a context it was not registered
    // for gives true.
    QVERIFY(s->isFlagged(Context("C.Unrelated")));
}

void tst_Command::shortcutFollowsContext()
{
    auto sc = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(sc, "Test.Shortcut", ctx({ "C.X", "C.Y" }));
    QCOMPARE(c->shortcut(), sc);
    QCOMPARE(c->context(), ctx({ "C.X", "C.Y" }));
    QVERIFY(!sc->isEnabled()); // nothing current at registration
    QSignalSpy spy(c, &Command::activeStateChanged);

    setContext(Context("C.Y"));
    QVERIFY(sc->isEnabled());
    QVERIFY(c->isActive());
    QCOMPARE(spy.count(), 1);
    // C.Z matches nothing but C.X does, and one match anywhere in the list keeps the shortcut
    // enabled.
    setContext(ctx({ "C.Z", "C.X" }));
    QCOMPARE(spy.count(), 1); // still enabled: no signal
    setContext(Context("C.Z"));
    QVERIFY(!sc->isEnabled());
    QVERIFY(!c->isActive());
    QCOMPARE(spy.count(), 2);
    // The registration context stays, whatever the effective one is.
    QCOMPARE(c->context(), ctx({ "C.X", "C.Y" }));

    // With no proxy in between, the key has to be set on the QShortcut itself.
    c->setDefaultKeySequence(QKeySequence(QStringLiteral("Ctrl+J")));
    QCOMPARE(sc->key(), QKeySequence(QStringLiteral("Ctrl+J")));
    QCOMPARE(c->keySequence(), QKeySequence(QStringLiteral("Ctrl+J")));
}

void tst_Command::deletedShortcutIsForgotten()
{
    auto sc = new QShortcut(&f->window);
    Command *c = ActionManager::registerShortcut(sc, "Test.Shortcut", Context("C.X"));
    setContext(Context("C.X"));
    QVERIFY(c->isActive());
    delete sc; // the plugin deletes its own shortcut
    // C.X is still the active context, so the command turns inactive because the shortcut is gone,
    // not because of a switch.
    QVERIFY(!c->shortcut());
    QVERIFY(!c->isActive());
    setContext(Context("C.Z")); // must not touch the deleted shortcut
    setContext(Context("C.X"));
    // The command keeps a key given meanwhile, for the shortcut registered next.
    c->setKeySequence(QKeySequence(QStringLiteral("Ctrl+K")));
    QCOMPARE(c->keySequence(), QKeySequence(QStringLiteral("Ctrl+K")));
}

QTEST_MAIN(tst_Command)

#include "tst_command.moc"
