/*
 * Checks how menus and menu bars made through the action manager order their items, and how a
 * menu's own entry is enabled or hidden according to its content. Items reach the widget at once,
 * so order is compared directly after adding. The enabled and visible state is recomputed in a
 * deferred update, so tests call flushUpdates before looking at it. Each test works on a new
 * fixture with the context "C.X" active, and takes its commands from one helper that parents their
 * actions to a shared owner. The separator counter outlives the fixtures, which is why
 * initTestCase has to look at it first.
 */
#include "actionmanagerfixture.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actioncontainer_p.h>
#include <core/actionmanager/command.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace Core;
using Core::Internal::ActionContainerPrivate;

class tst_ActionContainer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, but init and cleanup around each test function and each data
    // row, so every row starts with an empty manager.
    void initTestCase();
    void init();
    void cleanup();

    void freshContainerHasDefaultGroups();
    void groupOrder_data();
    void groupOrder();
    void insertSubMenuPlacesBeforeButListsLast();
    void separatorsShareOneCounter();
    void updatesAreCoalesced();
    void inactiveMenus_data();
    void inactiveMenus();
    void activatedCommandEnablesMenu();
    void subMenuChangeUpdatesSubMenuOnly();
    void menuBarBehaviour();
    void missingGroup();
    void clearEmptiesNestedMenus();
    void destroyedItemLeavesEveryGroup();
    void menuCyclesAreRefused();

private:
    // The default context is the one init activates; pass another to get a command that stays
    // inactive until the test switches contexts.
    Command *command(const QString &text, const char *context = "C.X");

    std::unique_ptr<ActionManagerFixture> f;
    // Parent of the QActions the tests create. Children are kept in order of creation, so
    // constLast() right after command() is the action behind the command just made.
    QObject *m_actionOwner = nullptr;
    // Not reset between tests, so command ids go on counting through the whole run.
    int m_commandCount = 0;
};

// Flushes pending deferred updates.
static void flushUpdates()
{
    // The second call picks up work that was queued while the first one was running.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Reads the widget's action list, which is the order of display. A sub-menu appears as its title,
// the text of its menu action, and a separator as "-".
static QStringList screenOrder(const QWidget *widget)
{
    QStringList result;
    for (const QAction *a : widget->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

// Lets data rows use short names: "One" is a default group, "G1" becomes "Test.Group.G1", and an
// empty name gives the null id.
static Id groupId(const QString &name)
{
    if (name.isEmpty())
        return Id();
    if (name == QLatin1String("One"))
        return "Veltranix.Group.Default.One";
    if (name == QLatin1String("Two"))
        return "Veltranix.Group.Default.Two";
    if (name == QLatin1String("Three"))
        return "Veltranix.Group.Default.Three";
    return Id(QLatin1String("Test.Group.") + name);
}

// Registers a new action under a fresh id on each call, "Test.Command.1", then "Test.Command.2".
// Only the command is returned; a test that must change the action itself finds it through
// m_actionOwner.
Command *tst_ActionContainer::command(const QString &text, const char *context)
{
    auto a = new QAction(text, m_actionOwner);
    const Id id(QStringLiteral("Test.Command.%1").arg(++m_commandCount));
    return ActionManager::registerAction(a, id, Context(context));
}

void tst_ActionContainer::initTestCase()
{
    // Before anything else in this process makes a separator.
    ActionManagerFixture fixture;
    // A new manager does not restart the separator numbering. Only here can the exact number 1 be
    // expected; later tests work relative to the number they find.
    ActionContainer *menu = ActionManager::createMenu("Test.First");
    Command *sep = menu->addSeparator(Context("C.X"));
    QCOMPARE(sep->id().toString(), QStringLiteral("Test.First.Separator.1"));
}

void tst_ActionContainer::init()
{
    f.reset(new ActionManagerFixture);
    m_actionOwner = new QObject;
    // Without an active context the commands made with the default argument would be inactive, and
    // the menus holding them would count as empty.
    f->registry()->setActiveContext(Context("C.X"));
}

void tst_ActionContainer::cleanup()
{
    // The manager goes first, while the registered actions still exist; their owner deletes them
    // afterwards.
    f.reset();
    delete m_actionOwner;
    m_actionOwner = nullptr;
}

void tst_ActionContainer::freshContainerHasDefaultGroups()
{
    // The cast to the private class gives access to groups(), isUpdatePending() and the other
    // internals that the public interface does not offer.
    auto menu = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Menu"));
    QCOMPARE(menu->groups().size(), 3);
    QCOMPARE(menu->groups().at(0).id, Id("Veltranix.Group.Default.One"));
    QCOMPARE(menu->groups().at(1).id, Id("Veltranix.Group.Default.Two"));
    QCOMPARE(menu->groups().at(2).id, Id("Veltranix.Group.Default.Three"));
    QCOMPARE(menu->inactiveBehavior(), ActionContainer::Disable);
    QCOMPARE(ActionManager::createMenuBar("Test.Bar")->inactiveBehavior(), ActionContainer::Show);
    // The test has to delete the menu bar itself. Menus need no such step, as they are children of
    // the fixture's window.
    delete ActionManager::actionContainer("Test.Bar")->menuBar();
}

void tst_ActionContainer::groupOrder_data()
{
    QTest::addColumn<bool>("menuBar");
    // Groups set up before the items: "G" appends the group G, "G<H" inserts G before H.
    QTest::addColumn<QStringList>("groups");
    // Items in the order of addition: "text@group" adds a command, "[text]@group" a sub-menu,
    // "-@group" a separator; an empty group is the null id.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // Added as c, a, b but shown as a, b, c: the null group puts b between the groups One and
    // Three.
    QTest::newRow("null group is Default.Two")
        << false << none << QStringList { "c@Three", "a@One", "b@" }
        << QStringList { "a", "b", "c" };
    // x is added first, yet y goes before it, because the default group Two precedes the appended
    // G1.
    QTest::newRow("appended groups come after the defaults")
        << false << QStringList { "G1" } << QStringList { "x@G1", "y@" }
        << QStringList { "y", "x" };
    // With c in place, a finds G2 empty and goes before c, the first item of G3. Then b goes
    // before c too, and a2 before b, now the first item of G2.
    QTest::newRow("goes before the first item of the next non-empty group")
        << false << QStringList { "G1", "G2", "G3" }
        << QStringList { "c@G3", "a@G1", "b@G2", "a2@G1" } << QStringList { "a", "a2", "b", "c" };
    // b2 finds nothing in G3 to go before, so it lands at the end, behind b.
    QTest::newRow("empty groups behind: appended at the end")
        << false << QStringList { "G1", "G2", "G3" } << QStringList { "b@G2", "a@G1", "b2@G2" }
        << QStringList { "a", "b", "b2" };
    QTest::newRow("later group added first")
        << false << QStringList { "G1", "G2" } << QStringList { "late@G2", "early@G1" }
        << QStringList { "early", "late" };
    // G1 is put before the existing G2, so a precedes b although it is added later. Naming the
    // unknown group Missing as the anchor must not disturb the others.
    QTest::newRow("inserted group") << false << QStringList { "G2", "G1<G2", "X<Missing" }
                                    << QStringList { "b@G2", "a@G1" } << QStringList { "a", "b" };
    // A separator takes its place by group like other items.
    QTest::newRow("separator alone shows")
        << false << none << QStringList { "a@One", "-@Two", "b@Three" }
        << QStringList { "a", "-", "b" };
    // Sub-menus and commands share one order: cmd goes before sub, and then first goes before cmd.
    QTest::newRow("sub-menus and commands")
        << false << QStringList { "G1" } << QStringList { "[sub]@G1", "cmd@Three", "[first]@One" }
        << QStringList { "first", "cmd", "sub" };
    // File and Edit are appended behind the default groups, so extra, which has no group, comes
    // out in front of both menus.
    QTest::newRow("menu bar: default group before later menus")
        << true << QStringList { "File", "Edit" }
        << QStringList { "[Edit]@Edit", "[File]@File", "extra@" }
        << QStringList { "extra", "File", "Edit" };
}

// Builds one container from the textual row: all groups first, then the items in the given order,
// and finally one comparison of the displayed order.
void tst_ActionContainer::groupOrder()
{
    QFETCH(bool, menuBar);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);

    ActionContainer *c = menuBar ? ActionManager::createMenuBar("Test.Container")
                                 : ActionManager::createMenu("Test.Container");
    for (const QString &g : qAsConst(groups)) {
        // "G1<G2" splits into G1 and G2. insertGroup takes the anchor first and the new group
        // second, hence the swapped indexes below.
        const QStringList parts = g.split(QLatin1Char('<'));
        if (parts.size() == 2)
            c->insertGroup(groupId(parts.at(1)), groupId(parts.at(0)));
        else
            c->addGroup(groupId(g));
    }
    for (const QString &item : qAsConst(items)) {
        // "[sub]@G1" gives the text "[sub]" and the group "G1"; "b@" gives "b" and an empty group
        // name, which groupId turns into the null id.
        const QString text = item.section(QLatin1Char('@'), 0, 0);
        const Id group = groupId(item.section(QLatin1Char('@'), 1));
        if (text == QLatin1String("-")) {
            c->addSeparator(Context("C.X"), group);
        } else if (text.startsWith(QLatin1Char('['))) {
            // Drops the brackets: "[sub]" has 5 characters, so mid(1, 3) leaves "sub".
            const QString title = text.mid(1, text.size() - 2);
            ActionContainer *sub
                = ActionManager::createMenu(Id(QLatin1String("Test.Sub.") + title));
            // The title is what screenOrder reports for a sub-menu, so it must be set for the
            // comparison to work.
            sub->menu()->setTitle(title);
            c->addSubMenu(sub, group);
        } else {
            c->addCommand(command(text), group);
        }
    }
    QWidget *widget = menuBar ? static_cast<QWidget *>(c->menuBar()) : c->menu();
    // No flush is needed here, since only the state of a container is deferred, not the placing of
    // its items.
    QCOMPARE(screenOrder(widget), expected);
    if (menuBar)
        delete c->menuBar();
}

void tst_ActionContainer::insertSubMenuPlacesBeforeButListsLast()
{
    auto menu = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Menu"));
    ActionContainer *first = ActionManager::createMenu("Test.Sub.First");
    first->menu()->setTitle(QStringLiteral("first"));
    ActionContainer *second = ActionManager::createMenu("Test.Sub.Second");
    second->menu()->setTitle(QStringLiteral("second"));
    menu->addCommand(command(QStringLiteral("top")), "Veltranix.Group.Default.One");
    menu->addSubMenu(first);
    // Puts second in front of first without naming a group; it joins the group that first is in.
    menu->insertSubMenu(first, second);
    QCOMPARE(screenOrder(menu->menu()), (QStringList { "top", "second", "first" }));
    // A group lists its items in the order they were added, which here differs from the screen.
    // Don't take the items of a group as the order of display.
    const QList<QObject *> listed = menu->groups().at(1).items;
    QCOMPARE(listed, (QList<QObject *> { first, second }));
}

void tst_ActionContainer::separatorsShareOneCounter()
{
    ActionContainer *a = ActionManager::createMenu("Test.A");
    ActionContainer *b = ActionManager::createMenu("Test.B");
    QAction *sepAction = nullptr;
    // The optional last argument hands out the separator's own QAction, which is checked below.
    Command *s1 = a->addSeparator(Context("C.X"), Id(), &sepAction);
    Command *s2 = b->addSeparator(Context("C.X"));

    const QString prefix = QStringLiteral("Test.A.Separator.");
    QVERIFY(s1->id().toString().startsWith(prefix));
    // For example, "Test.A.Separator.7" gives 7.
    const int n = s1->id().toString().mid(prefix.size()).toInt();
    QVERIFY(n > 1); // the first of the process was made in initTestCase
    // The second separator sits in another menu and still gets the next number, so the counter
    // belongs to no single container.
    QCOMPARE(s2->id().toString(), QStringLiteral("Test.B.Separator.%1").arg(n + 1));

    QVERIFY(sepAction);
    QVERIFY(sepAction->isSeparator());
    // The container owns the separator action, so the caller must not delete it.
    QCOMPARE(sepAction->parent(), a);
    QCOMPARE(ActionManager::command(s1->id()), s1);
    QVERIFY(s1->action()->isSeparator());
    // The context "C.X" is active, yet the separator's command is not. This agrees with menus that
    // hold only separators counting as inactive.
    QVERIFY(!s1->isActive());
}

// Counts the deferred updates that reach a container.
class UpdateCounter : public QObject
{
public:
    // Sees events before the container does and returns false, so that they are still delivered
    // and the update really runs.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A queued call arrives as MetaCall and a timer as Timer; counting both keeps the test
        // independent of how the update is deferred.
        if (event->type() == QEvent::MetaCall || event->type() == QEvent::Timer)
            ++count;
        return false;
    }
    int count = 0;
};

void tst_ActionContainer::updatesAreCoalesced()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    Command *c = command(QStringLiteral("a"));
    menu->addCommand(c);
    // Adding the command schedules an update of its own. It has to be done before the counter is
    // installed, or it would be counted as well.
    flushUpdates();
    QVERIFY(menu->menu()->menuAction()->isEnabled());

    UpdateCounter counter;
    menu->installEventFilter(&counter);
    QAction *a = static_cast<QAction *>(m_actionOwner->children().constLast());
    // The action starts enabled; i = 0 disables it, i = 1 enables it, and i = 20 disables it last.
    // No step repeats the previous state, so each one is a real change.
    for (int i = 0; i < 21; ++i)
        a->setEnabled(i % 2 == 1); // 21 changes of the active state, ending disabled
    QVERIFY(static_cast<ActionContainerPrivate *>(menu)->isUpdatePending());
    QVERIFY(menu->menu()->menuAction()->isEnabled()); // nothing before the next turn
    flushUpdates();
    // All 21 changes end in a single update, which sees only the final state.
    QCOMPARE(counter.count, 1);
    QVERIFY(!menu->menu()->menuAction()->isEnabled());
    QVERIFY(!static_cast<ActionContainerPrivate *>(menu)->isUpdatePending());
}

void tst_ActionContainer::inactiveMenus_data()
{
    // Passed as an int, which a test column can hold without registering the enum type, and cast
    // back in the test.
    QTest::addColumn<int>("behavior");
    QTest::addColumn<QString>("content");
    // Tells whether the content holds something usable. It is the same for all three behaviors;
    // what follows from it is decided in the switch of the test.
    QTest::addColumn<bool>("active");

    const struct
    {
        int behavior;
        const char *name;
    } behaviors[] = { { ActionContainer::Disable, "Disable" }, { ActionContainer::Hide, "Hide" },
        { ActionContainer::Show, "Show" } };
    const struct
    {
        const char *content;
        bool active;
    } contents[] = {
        { "nothing", false },
        { "separators", false },
        { "disabled commands", false },
        { "command of another context", false },
        { "enabled command", true },
        { "direct enabled action", true },
        { "direct disabled action", false },
        { "direct separator", false },
        { "empty sub-menu shown anyway", true },
        { "empty sub-menu", false },
        { "empty sub-menu that hides", false },
        { "direct enabled action after commands of another context", true },
        { "sub-menu with enabled command", true },
    };
    // Three behaviors with 13 contents each give 39 rows, named like "Hide, separators".
    for (const auto &b : behaviors) {
        for (const auto &c : contents) {
            QTest::addRow("%s, %s", b.name, c.content)
                << b.behavior << QString::fromLatin1(c.content) << c.active;
        }
    }
}

// Fills one menu according to the content name, runs the deferred updates and checks the menu's
// entry against the behavior.
void tst_ActionContainer::inactiveMenus()
{
    QFETCH(int, behavior);
    QFETCH(QString, content);
    QFETCH(bool, active);

    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->setInactiveBehavior(ActionContainer::InactiveBehavior(behavior));
    if (content == QLatin1String("separators")) {
        menu->addSeparator(Context("C.X"));
        menu->addSeparator(Context("C.X"), "Veltranix.Group.Default.Three");
    } else if (content == QLatin1String("disabled commands")) {
        for (int i = 0; i < 2; ++i) {
            Command *c = command(QStringLiteral("off"));
            // Disabled before it is added, so the menu never holds an active command.
            static_cast<QAction *>(m_actionOwner->children().constLast())->setEnabled(false);
            menu->addCommand(c);
        }
    } else if (content == QLatin1String("command of another context")) {
        menu->addCommand(command(QStringLiteral("elsewhere"), "C.Elsewhere"));
    } else if (content == QLatin1String("enabled command")) {
        menu->addSeparator(Context("C.X"));
        menu->addCommand(command(QStringLiteral("on")));
    } else if (content == QLatin1String("direct enabled action after commands of another context")) {
        // This name also starts with "direct", so its branch must come before the general one
        // below, which would add a disabled action for it.
        for (int i = 0; i < 3; ++i)
            menu->addCommand(command(QStringLiteral("elsewhere%1").arg(i), "C.Elsewhere"));
        menu->menu()->addAction(new QAction(QStringLiteral("direct"), m_actionOwner));
    } else if (content.startsWith(QLatin1String("direct"))) {
        // Goes straight into the QMenu, past the groups and commands of the container; the
        // container has to take such actions into account too.
        auto a = new QAction(QStringLiteral("direct"), m_actionOwner);
        a->setEnabled(content == QLatin1String("direct enabled action"));
        a->setSeparator(content == QLatin1String("direct separator"));
        menu->menu()->addAction(a);
    } else if (content.contains(QLatin1String("sub-menu"))) {
        ActionContainer *sub = ActionManager::createMenu("Test.Sub");
        // With Show the sub-menu's entry stays enabled even when empty, and that alone makes the
        // outer menu active.
        if (content == QLatin1String("empty sub-menu shown anyway"))
            sub->setInactiveBehavior(ActionContainer::Show);
        // Its hidden entry is no item of the menu either.
        if (content == QLatin1String("empty sub-menu that hides"))
            sub->setInactiveBehavior(ActionContainer::Hide);
        if (content == QLatin1String("sub-menu with enabled command"))
            sub->addCommand(command(QStringLiteral("on")));
        menu->addSubMenu(sub);
    }
    flushUpdates();

    // The menu action stands for the menu wherever it is inserted, so the behavior shows in its
    // flags and not in the QMenu itself.
    QAction *entry = menu->menu()->menuAction();
    switch (behavior) {
    // Disable greys the entry out but never hides it.
    case ActionContainer::Disable:
        QCOMPARE(entry->isEnabled(), active);
        QVERIFY(entry->isVisible());
        break;
    // Hide is judged by visibility alone.
    case ActionContainer::Hide:
        QCOMPARE(entry->isVisible(), active);
        break;
    // Show leaves the entry untouched whatever the menu holds.
    case ActionContainer::Show:
        QVERIFY(entry->isEnabled());
        QVERIFY(entry->isVisible());
        break;
    }
}

void tst_ActionContainer::activatedCommandEnablesMenu()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->addCommand(command(QStringLiteral("a"), "C.Later"));
    flushUpdates();
    QVERIFY(!menu->menu()->menuAction()->isEnabled());

    // The command becomes active during this call, but its menu only schedules an update.
    f->registry()->setActiveContext(Context("C.Later"));
    QVERIFY(!menu->menu()->menuAction()->isEnabled()); // on the next turn
    // Runs the event loop until the entry is enabled or the time is up.
    QTRY_VERIFY(menu->menu()->menuAction()->isEnabled());
}

// A menu reacts to its own commands only. When the state of a sub-menu's entry changes, the menu
// around it is not updated and may show an outdated state until something else schedules it.
void tst_ActionContainer::subMenuChangeUpdatesSubMenuOnly()
{
    ActionContainer *outer = ActionManager::createMenu("Test.Outer");
    ActionContainer *inner = ActionManager::createMenu("Test.Inner");
    outer->addSubMenu(inner);
    inner->addCommand(command(QStringLiteral("a"), "C.Later"));
    flushUpdates();
    QVERIFY(!inner->menu()->menuAction()->isEnabled());
    QVERIFY(!outer->menu()->menuAction()->isEnabled());

    f->registry()->setActiveContext(Context("C.Later"));
    flushUpdates();
    QVERIFY(inner->menu()->menuAction()->isEnabled());
    // Nothing was scheduled for the outer menu, even though its only item has just become enabled.
    QVERIFY(!static_cast<ActionContainerPrivate *>(outer)->isUpdatePending());
    QVERIFY(!outer->menu()->menuAction()->isEnabled());

    // The outer menu catches up at its own next update.
    outer->addCommand(command(QStringLiteral("off"), "C.Elsewhere"));
    // The command added last is inactive itself, so it is the sub-menu's entry that enables the
    // outer menu in this update.
    flushUpdates();
    QVERIFY(outer->menu()->menuAction()->isEnabled());
}

void tst_ActionContainer::menuBarBehaviour()
{
    ActionContainer *bar = ActionManager::createMenuBar("Test.Bar");
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->setInactiveBehavior(ActionContainer::Hide);
    bar->addSubMenu(menu);
    bar->addSubMenu(ActionManager::createMenuBar("Test.OtherBar")); // refused silently
    // Only the menu was added; a menu bar cannot be an item of another one.
    QCOMPARE(bar->menuBar()->actions().size(), 1);
    // The bar has to be visible first, or the later check that it got hidden would prove nothing.
    bar->menuBar()->show();
    bar->setInactiveBehavior(ActionContainer::Hide);
    flushUpdates();
    // The menu hid its entry; the bar, updated again, has nothing visible left.
    static_cast<ActionContainerPrivate *>(bar)->scheduleUpdate();
    flushUpdates();
    QVERIFY(!bar->menuBar()->isVisible());

    bar->setInactiveBehavior(ActionContainer::Disable);
    menu->menu()->menuAction()->setVisible(true);
    // A visible entry is enough for a bar, even a disabled one, whereas a menu with only a
    // disabled action counts as inactive.
    menu->menu()->menuAction()->setEnabled(false); // disabled entries count
    static_cast<ActionContainerPrivate *>(bar)->scheduleUpdate();
    flushUpdates();
    QVERIFY(bar->menuBar()->isEnabled());

    delete ActionManager::actionContainer("Test.OtherBar")->menuBar();
    delete bar->menuBar();
}

void tst_ActionContainer::missingGroup()
{
    auto menu = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Menu"));
    // Clears any update left from creating the menu, so that the check of isUpdatePending below
    // speaks for addCommand alone.
    flushUpdates();
    // A message announced this way must really appear, or the test fails. The text includes the
    // position of the check in its source file and must be adapted when code there moves.
    QTest::ignoreMessage(QtWarningMsg,
        "\"groupIt != m_groups.constEnd()\" in file "
        "actionmanager/actioncontainer, line 249");
    QTest::ignoreMessage(
        QtDebugMsg, "Can't find group \"Test.Group.Missing\" in container \"Test.Menu\"");
    // An unknown group refuses the item altogether: it is not put into a default group, and no
    // update is scheduled.
    menu->addCommand(command(QStringLiteral("a")), "Test.Group.Missing");
    QVERIFY(menu->menu()->actions().isEmpty());
    QVERIFY(!menu->isUpdatePending());

    QTest::ignoreMessage(QtWarningMsg,
        "\"groupIt != m_groups.constEnd()\" in file "
        "actionmanager/actioncontainer, line 268");
    menu->addSubMenu(ActionManager::createMenu("Test.Sub"), "Test.Group.Missing");
    QTest::ignoreMessage(QtWarningMsg,
        "\"it != m_groups.constEnd()\" in file "
        "actionmanager/actioncontainer, line 216");
    // For an unknown group the result is null, besides the warning.
    QVERIFY(!menu->insertionPoint("Test.Group.Missing"));
    QVERIFY(menu->menu()->actions().isEmpty());
}

// Clearing goes down into sub-menus and removes what was added through the container. It keeps the
// groups, the commands' registration and actions put directly into the QMenu.
void tst_ActionContainer::clearEmptiesNestedMenus()
{
    auto outer = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Outer"));
    auto inner = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Inner"));
    Command *a = command(QStringLiteral("a"));
    Command *b = command(QStringLiteral("b"));
    outer->addCommand(a);
    outer->addSubMenu(inner, "Veltranix.Group.Default.Three");
    inner->addCommand(b);
    auto direct = new QAction(QStringLiteral("direct"), m_actionOwner);
    outer->menu()->addAction(direct);
    flushUpdates();

    outer->clear();
    QCOMPARE(outer->menu()->actions(), QList<QAction *> { direct });
    QVERIFY(inner->menu()->actions().isEmpty());
    QCOMPARE(outer->groups().size(), 3);
    QCOMPARE(inner->groups().size(), 3);
    for (const auto &g : outer->groups())
        QVERIFY(g.items.isEmpty());
    // clear() does not recompute the state itself; it leaves that to the next turn, as adding
    // does.
    QVERIFY(outer->isUpdatePending());
    QCOMPARE(ActionManager::command(a->id()), a);
    flushUpdates();

    // The cleared command no longer drives the menu, and its destruction is not followed.
    static_cast<QAction *>(m_actionOwner->children().first())->setEnabled(false);
    // The first child is the action behind a. Had the menu stayed connected to the command,
    // disabling the action would have scheduled an update.
    QVERIFY(!outer->isUpdatePending());
    // Removing its only action deletes the command, which must not reach the cleared menu either.
    ActionManager::unregisterAction(
        static_cast<QAction *>(m_actionOwner->children().first()), a->id());
    QVERIFY(!outer->isUpdatePending());
}

void tst_ActionContainer::destroyedItemLeavesEveryGroup()
{
    auto menu = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.Menu"));
    Command *c = command(QStringLiteral("twice"));
    QAction *registered = static_cast<QAction *>(m_actionOwner->children().constLast());
    menu->addCommand(c, "Veltranix.Group.Default.One");
    // A widget holds an action only once, but the container's groups may list the same command
    // twice, so removal has to search them all.
    menu->addCommand(c, "Veltranix.Group.Default.Three");
    ActionContainer *sub = ActionManager::createMenu("Test.Sub");
    menu->addSubMenu(sub, "Veltranix.Group.Default.One");
    menu->addSubMenu(sub, "Veltranix.Group.Default.Two");
    flushUpdates();

    // Taken while the objects are alive. Afterwards the pointers are only compared, never
    // followed.
    QObject *cmdObject = c;
    QObject *subObject = sub;
    ActionManager::unregisterAction(registered, c->id()); // deletes the command
    delete sub;
    for (const auto &g : menu->groups()) {
        QVERIFY(!g.items.contains(cmdObject));
        QVERIFY(!g.items.contains(subObject));
    }
    // The next update must not meet a deleted item.
    menu->scheduleUpdate();
    flushUpdates();
    // With both items gone the menu is empty, and the default behavior Disable applies.
    QVERIFY(!menu->menu()->menuAction()->isEnabled());
}

// A menu must never contain itself, directly or through others, since updating and clearing walk
// down the sub-menus. With a holding b and b holding c, adding a to any of the three has to fail.
void tst_ActionContainer::menuCyclesAreRefused()
{
    auto a = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.A"));
    auto b = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.B"));
    auto c = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.C"));
    a->addSubMenu(b);
    b->addSubMenu(c);

    // Each refusal logs two warnings: a general one from a check, matched by this pattern, and one
    // that names the two menus.
    const QRegularExpression refused(QStringLiteral("in file actionmanager/actioncontainer"));
    QTest::ignoreMessage(QtWarningMsg, refused);
    QTest::ignoreMessage(QtWarningMsg, "Menu 'Test.A' contains 'Test.A'; not adding it.");
    a->addSubMenu(a);
    QTest::ignoreMessage(QtWarningMsg, refused);
    QTest::ignoreMessage(QtWarningMsg, "Menu 'Test.A' contains 'Test.B'; not adding it.");
    b->addSubMenu(a);
    QTest::ignoreMessage(QtWarningMsg, refused);
    // a contains c only through b, so the search has to follow nested menus. insertSubMenu does
    // the same check as addSubMenu.
    QTest::ignoreMessage(QtWarningMsg, "Menu 'Test.A' contains 'Test.C'; not adding it.");
    c->insertSubMenu(nullptr, a);

    QVERIFY(!b->containsContainer(a));
    QVERIFY(!c->containsContainer(a));
    QVERIFY(a->containsContainer(c));
    // b still holds just c; the refused call left nothing behind.
    QCOMPARE(b->menu()->actions().size(), 1);
    QVERIFY(c->menu()->actions().isEmpty());

    // Updates and clearing end.
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->scheduleUpdate();
    flushUpdates();
    // Recurses from a through b to c, so it would not return if one of the refused calls had
    // closed the circle.
    a->clear();

    // Without a cycle, the same menu may go elsewhere.
    auto d = static_cast<ActionContainerPrivate *>(ActionManager::createMenu("Test.D"));
    d->addSubMenu(c);
    QVERIFY(d->containsContainer(c));
}

QTEST_MAIN(tst_ActionContainer)

#include "tst_actioncontainer.moc"
