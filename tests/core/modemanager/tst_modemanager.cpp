/*
 * Exercises the mode manager together with a plugin pool, an action manager and a tab selector,
 * using small test modes. The fixture is rebuilt before each test function and data row and taken
 * down after it, so modes, keys and the log don't carry over. A test puts modes into the plugin
 * pool; the manager picks them up from there, and the test reads the result back from the tabs,
 * the pages, the commands, the signals and currentMode(). Context handlers installed during setup
 * record their calls in a log and keep a model of the active contexts, which lets a test check
 * when a context changes relative to the signals.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/actionmanager_p.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/fancytabwidget.h>
#include <core/id.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <modulix/pluginmanager.h>

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using namespace Core::Internal;

namespace {

// A mode with its own page widget; the page is deleted with the mode.
class TestMode : public IMode
{
public:
    // The id and the context are derived from the name: "Edit" gives "Test.Edit" and
    // "Context.Edit". The helpers below rebuild the id from a name in the same way, so names must
    // be unique within a test.
    TestMode(const QString &name, int priority, const char *type = "Type.Test")
        : m_page(new QWidget)
    {
        setDisplayName(name);
        setId(Id(QString::fromLatin1("Test.") + name));
        setType(Id(type));
        setPriority(priority);
        setContext(Context(qPrintable(QString::fromLatin1("Context.") + name)));
        setWidget(m_page.data());
    }
    ~TestMode() override { delete m_page.data(); }

private:
    // Guarded because the page may get a parent widget that deletes it first. The pointer is then
    // null and the delete in the destructor does nothing.
    QPointer<QWidget> m_page;
};

} // namespace

class tst_ModeManager : public QObject
{
    Q_OBJECT

private slots:
    // The signal spies store IMode pointers as QVariants and the tests read them back with
    // value<IMode *>(), which needs the type registered before the first spy is made.
    void initTestCase() { qRegisterMetaType<IMode *>(); }
    void init();
    void cleanup();

    void orderByPriority_data();
    void orderByPriority();
    void defaultKeysFollowPosition();
    void userKeysSurviveRenumbering();
    void toolTipFollowsKey();
    void shortcutActivatesMode();
    void switchSignalsAndContext();
    void clickSwitchesOnNextEventLoopTurn();
    void activateUnknownMode();
    void activateModeType();
    void disablingCurrentModeFallsBack_data();
    void disablingCurrentModeFallsBack();
    void disabledTabCannotBeActivated();
    void removeMode();
    void removeUnlistedMode();
    void currentIndexPastEnd();
    void actionAreaOrder();
    void addWidgetAboveActionBar();
    void modeBarHidden();
    void setFocusToCurrentMode();

private:
    TestMode *addMode(const QString &name, int priority, const char *type = "Type.Test");
    QStringList listedNames() const;
    static Command *command(const QString &name);
    static QString key(const QString &name);

    // Members are destroyed in reverse order of declaration, which matches the order in cleanup():
    // modes, manager, window, action manager, plugin manager. Keep the two in step when adding a
    // member.
    std::unique_ptr<Modulix::PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<QWidget> m_mainWindow;
    // Not owned here: it is a child of m_mainWindow and is deleted with it.
    FancyTabWidget *m_modeStack = nullptr;
    std::unique_ptr<ModeManager> m_modeManager;
    // Owns the test modes, also while they are in the plugin pool. Holding them by unique_ptr
    // keeps the pointers returned by addMode() valid when the vector grows.
    std::vector<std::unique_ptr<TestMode>> m_modes;
    // Calls in the order they happened: "add X", "remove X" and "context" from the handlers, plus
    // whatever a test connects itself.
    QStringList m_log;
    // Model of the active contexts, most recent first, with "Global Context" at the end from the
    // start.
    Context m_additional;
};

void tst_ModeManager::init()
{
    m_pluginManager.reset(new Modulix::PluginManager);
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new QWidget);
    m_modeStack = new FancyTabWidget(m_mainWindow.get());
    m_modeManager.reset(new ModeManager(m_mainWindow.get(), m_modeStack));
    m_log.clear();
    m_additional = Context("Global Context");
    // The handlers stand in for a main window. They write to members of this object, so these must
    // outlive the manager's last call.
    ModeManager::setContextHandlers(
        [this](IContext *c) { m_log << "add " + static_cast<IMode *>(c)->displayName(); },
        [this](IContext *c) { m_log << "remove " + static_cast<IMode *>(c)->displayName(); },
        [this](const Context &remove, const Context &add) {
            // Old ids go before new ones come in. Switching from Edit to Design turns
            // [Context.Edit, Global Context] into [Global Context] and then [Context.Design,
            // Global Context]. When a mode is activated again, the same id is in both lists;
            // adding first would skip it as present and the removal would then lose it.
            for (int id : remove)
                m_additional.removeAt(m_additional.indexOf(id));
            for (int id : add) {
                if (!m_additional.contains(id))
                    m_additional.prepend(id);
            }
            m_log << "context";
        });
    // Comes after the handlers are in place and before a test pools its modes, so that the "add"
    // calls for those modes are logged.
    ModeManager::init();
}

void tst_ModeManager::cleanup()
{
    // Modes leave the pool while the manager is still alive and before they are deleted, so
    // neither is left with a dangling pointer. Some tests have already removed a mode themselves,
    // hence the check.
    for (const auto &mode : m_modes) {
        if (Modulix::PluginManager::allObjects().contains(mode.get()))
            Modulix::PluginManager::removeObject(mode.get());
    }
    m_modes.clear();
    m_modeManager.reset();
    // Also deletes m_modeStack, so the manager that was given this widget has to be gone by now.
    m_mainWindow.reset();
    m_actionManager.reset();
    m_pluginManager.reset();
}

TestMode *tst_ModeManager::addMode(const QString &name, int priority, const char *type)
{
    // Stored first, so that the mode has an owner before the pool announces it.
    m_modes.emplace_back(new TestMode(name, priority, type));
    TestMode *mode = m_modes.back().get();
    Modulix::PluginManager::addObject(mode);
    return mode;
}

// Reads the names from the tab bar, not from m_modes, so the result is the order the selector
// shows. A page that doesn't belong to its tab adds an extra entry, which makes a comparison with
// the plain list of names fail.
QStringList tst_ModeManager::listedNames() const
{
    QStringList names;
    FancyTabBar *bar = m_modeStack->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        names << bar->tab(i)->text;
        // Tabs and pages must stay in step.
        if (m_modeStack->modesStack()->widget(i)
            != ModeManager::mode(Id(QString::fromLatin1("Test.") + bar->tab(i)->text))->widget())
            names << "<page mismatch>";
    }
    return names;
}

void tst_ModeManager::orderByPriority_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("priorities");
    QTest::addColumn<QStringList>("expected");

    // A and B land in the order they were added; C, added last with the highest priority, moves to
    // the front.
    QTest::newRow("descending by priority") << QStringList { "A", "B",
        "C" } << QList<int> { 90, 89, 100 } << QStringList { "C", "A", "B" };
    QTest::newRow("equal priorities: last added first") << QStringList { "A", "B",
        "C" } << QList<int> { 50, 50, 50 } << QStringList { "C", "B", "A" };
    // C equals B and goes in front of it, but stays behind A with its 70; D with 30 goes last.
    QTest::newRow("newcomer in front of its equals only") << QStringList { "A", "B", "C",
        "D" } << QList<int> { 70, 50, 50, 30 } << QStringList { "A", "C", "B", "D" };
    QTest::newRow("negative priorities")
        << QStringList { "A", "B" } << QList<int> { -5, 0 } << QStringList { "B", "A" };
}

void tst_ModeManager::orderByPriority()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, priorities);
    QFETCH(QStringList, expected);

    // Names and priorities are paired by index, and the order of the calls matters: it decides
    // between equal priorities.
    for (int i = 0; i < names.size(); ++i)
        addMode(names.at(i), priorities.at(i));
    QCOMPARE(listedNames(), expected);
    // A page left over or missing at the end would escape listedNames(), which walks the tabs.
    QCOMPARE(m_modeStack->modesStack()->count(), names.size());
}

Command *tst_ModeManager::command(const QString &name)
{
    // The command id is a fixed prefix followed by the mode id, so A's command is looked up by an
    // id ending in "Test.A".
    return ActionManager::command(Id(QString::fromLatin1("Veltranix.Mode.Test.") + name));
}

QString tst_ModeManager::key(const QString &name)
{
    Command *cmd = command(name);
    return cmd ? cmd->keySequence().toString(QKeySequence::PortableText) : QString("<none>");
}

void tst_ModeManager::defaultKeysFollowPosition()
{
    addMode("A", 90);
    QCOMPARE(key("A"), QString("Ctrl+1"));
    addMode("B", 89);
    // C takes the first position, so the keys of the others move up by one: A from Ctrl+1 to
    // Ctrl+2, B from Ctrl+2 to Ctrl+3.
    addMode("C", 100);
    QCOMPARE(listedNames(), QStringList({ "C", "A", "B" }));
    QCOMPARE(key("C"), QString("Ctrl+1"));
    QCOMPARE(key("A"), QString("Ctrl+2"));
    QCOMPARE(key("B"), QString("Ctrl+3"));
    QCOMPARE(command("A")->defaultKeySequence(), QKeySequence("Ctrl+2"));
    // The command wraps the shortcut that the manager made on the main window.
    QCOMPARE(command("A")->shortcut()->parent(), m_mainWindow.get());
    QCOMPARE(command("A")->shortcut()->key(), QKeySequence("Ctrl+2"));

    // Removing a mode renumbers nothing.
    Modulix::PluginManager::removeObject(ModeManager::mode(Id("Test.C")));
    // A is now the first tab but keeps the key of its former second position.
    QCOMPARE(key("A"), QString("Ctrl+2"));
    QCOMPARE(key("B"), QString("Ctrl+3"));
}

void tst_ModeManager::userKeysSurviveRenumbering()
{
    addMode("A", 50);
    addMode("B", 40);
    // Differs from A's default, Ctrl+1, so it counts as the user's own choice.
    command("A")->setKeySequence(QKeySequence("Ctrl+Alt+A"));
    // A key set back to the default counts as untouched.
    command("B")->setKeySequence(QKeySequence("Ctrl+2"));

    // Shifts both modes by one position. B's key equals its default and follows it to Ctrl+3,
    // while A keeps Ctrl+Alt+A.
    addMode("C", 60);
    QCOMPARE(key("C"), QString("Ctrl+1"));
    QCOMPARE(key("A"), QString("Ctrl+Alt+A"));
    // The default still moves with the position even though the key in use doesn't.
    QCOMPARE(command("A")->defaultKeySequence(), QKeySequence("Ctrl+2"));
    QCOMPARE(key("B"), QString("Ctrl+3"));
}

void tst_ModeManager::toolTipFollowsKey()
{
    addMode("Edit", 50);
    const QString tip = m_modeStack->tabBar()->tabToolTip(0);
    QVERIFY2(tip.contains("Switch to <b>Edit</b> mode"), qPrintable(tip));
    // The tool tip shows the key in the platform's own notation, so the expected text is converted
    // the same way.
    QVERIFY2(
        tip.contains(QKeySequence("Ctrl+1").toString(QKeySequence::NativeText)), qPrintable(tip));

    command("Edit")->setKeySequence(QKeySequence("Ctrl+Alt+E"));
    const QString newTip = m_modeStack->tabBar()->tabToolTip(0);
    QVERIFY2(newTip.contains(QKeySequence("Ctrl+Alt+E").toString(QKeySequence::NativeText)),
        qPrintable(newTip));

    // A mode arriving in front moves the tool tips along with the modes.
    addMode("Welcome", 60);
    QVERIFY(m_modeStack->tabBar()->tabToolTip(0).contains("Welcome"));
    QVERIFY(m_modeStack->tabBar()->tabToolTip(1).contains("Edit"));
}

// The key, pressed on the active window, as the keyboard sends it.
static void pressOn(QWidget *window, const QKeySequence &key)
{
    // key[0] holds the key code and the modifiers in one integer. The mask splits them: Ctrl+2
    // becomes Key_2 with the control modifier. Further chords of a sequence are ignored.
    QTest::keyClick(window, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
        Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
}

void tst_ModeManager::shortcutActivatesMode()
{
    TestMode *a = addMode("A", 50);
    TestMode *b = addMode("B", 40);
    // The mode shortcuts belong to the global context; without a main window nothing else
    // makes it current.
    ActionManagerPrivate::instance()->setActiveContext(Context("Global Context"));
    m_mainWindow->show();
    QApplication::setActiveWindow(m_mainWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));
    // Starts from A, so that reaching B below must come from the key press.
    ModeManager::activateMode(a->id());
    pressOn(m_mainWindow.get(), QKeySequence("Ctrl+2"));
    QCOMPARE(ModeManager::currentMode(), b);
    // A mode arriving in front does not change which mode a shortcut stands for, but its key
    // moves along with the mode's position.
    addMode("C", 60);
    // The order is now C, A, B. B was current and Ctrl+2 used to be its key; now the same key
    // leads to A.
    pressOn(m_mainWindow.get(), QKeySequence("Ctrl+2"));
    QCOMPARE(ModeManager::currentMode(), a);
    pressOn(m_mainWindow.get(), QKeySequence("Ctrl+1"));
    QCOMPARE(ModeManager::currentMode()->displayName(), QString("C"));
}

void tst_ModeManager::switchSignalsAndContext()
{
    TestMode *edit = addMode("Edit", 90);
    TestMode *design = addMode("Design", 80);
    // Drops the "add" entries that pooling the two modes has just written.
    m_log.clear();

    QStringList order;
    connect(m_modeManager.get(), &ModeManager::currentModeAboutToChange, this, [&](IMode *mode) {
        order << "about " + mode->displayName();
        // The new mode is already current, its context not yet in place.
        QCOMPARE(ModeManager::currentMode(), mode);
    });
    connect(m_modeManager.get(), &ModeManager::currentModeChanged, this,
        [&](IMode *mode, IMode *oldMode) {
            // The old mode is null on the first activation, which is logged as "none".
            order << QString("changed %1 from %2")
                         .arg(mode->displayName(),
                             oldMode ? oldMode->displayName() : QString("none"));
            // By the time of this signal the context handler has run, so the new mode's context is
            // in front.
            QCOMPARE(m_additional.at(0), mode->context().at(0));
        });
    // These two connections write to the same log as the context handler, which shows that the
    // context changes between the two signals.
    connect(m_modeManager.get(), &ModeManager::currentModeAboutToChange, this,
        [&] { m_log << "about"; });
    connect(
        m_modeManager.get(), &ModeManager::currentModeChanged, this, [&] { m_log << "changed"; });

    // Receivers may leave out the old mode.
    QVERIFY(QObject::connect(m_modeManager.get(), SIGNAL(currentModeChanged(Core::IMode *)),
        m_modeStack, SLOT(update())));

    ModeManager::activateMode(edit->id());
    QCOMPARE(m_log, QStringList({ "about", "context", "changed" }));
    ModeManager::activateMode(design->id());
    // Activating the current mode again repeats the whole switch.
    ModeManager::activateMode(design->id());
    // Three activations with three entries each; the repeated one is not shortened.
    QCOMPARE(m_log,
        QStringList({ "about", "context", "changed", "about", "context", "changed", "about",
            "context", "changed" }));

    QCOMPARE(order,
        QStringList({ "about Edit", "changed Edit from none", "about Design",
            "changed Design from Edit", "about Design", "changed Design from Design" }));
    // The previous mode's context was replaced, the global one kept last.
    Context expected(qPrintable(QString("Context.Design")));
    // add() puts the id behind the mode's context, giving the expected order [Context.Design,
    // Global Context].
    expected.add("Global Context");
    QCOMPARE(m_additional, expected);
    QCOMPARE(m_modeStack->modesStack()->currentWidget(), design->widget());
}

void tst_ModeManager::clickSwitchesOnNextEventLoopTurn()
{
    addMode("Edit", 90);
    TestMode *design = addMode("Design", 80);
    TestMode *debug = addMode("Debug", 70);
    m_modeStack->resize(400, 800);
    m_mainWindow->show();
    FancyTabBar *bar = m_modeStack->tabBar();
    // Makes sure that there is free space below the last tab; the click outside all tabs further
    // down aims at 2 pixels above the bar's lower edge.
    QVERIFY(bar->tabRect(2).bottom() < bar->height() - 4);

    QSignalSpy about(m_modeManager.get(), &ModeManager::currentModeAboutToChange);
    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // The index changes at once, while the signals wait for the event loop.
    QCOMPARE(m_modeStack->currentIndex(), 1);
    QCOMPARE(about.count(), 0);
    // A second press before the loop turns only changes which index is announced.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(about.count(), 0);

    QTRY_COMPARE(changed.count(), 1);
    // Two clicks give one announcement, for the tab clicked last. Design, clicked first, is not
    // reported.
    QCOMPARE(about.count(), 1);
    QCOMPARE(about.at(0).at(0).value<IMode *>(), debug);
    QCOMPARE(changed.at(0).at(0).value<IMode *>(), debug);
    QCOMPARE(m_additional.at(0), debug->context().at(0));

    // A press outside all tabs does nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, bar->height() - 2));
    // Lets the event loop turn, so that a delayed switch would have shown up before the count is
    // compared.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);

    design->setEnabled(false);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCoreApplication::processEvents();
    // Debug at index 2 stays current: a click on the disabled Design tab at index 1 moves neither
    // the index nor the signals.
    QCOMPARE(m_modeStack->currentIndex(), 2);
    QCOMPARE(changed.count(), 1);
}

void tst_ModeManager::activateUnknownMode()
{
    TestMode *edit = addMode("Edit", 90);
    ModeManager::activateMode(edit->id());
    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);

    // Has to be set before the call that prints the message. It covers one message and fails the
    // test if none arrives, so the warning itself is checked too.
    QTest::ignoreMessage(QtDebugMsg, "Warning, no such mode: \"Nope\"");
    ModeManager::activateMode(Id("Nope"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(ModeManager::currentMode(), edit);

    QTest::ignoreMessage(QtDebugMsg, "Warning, no such mode: \"Nope\"");
    QCOMPARE(ModeManager::mode(Id("Nope")), nullptr);
}

void tst_ModeManager::activateModeType()
{
    TestMode *a = addMode("A", 90, "Type.Edit");
    TestMode *b = addMode("B", 80, "Type.Other");
    TestMode *c = addMode("C", 70, "Type.Other");
    Q_UNUSED(c)
    ModeManager::activateMode(a->id());
    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);

    // Already of that type: nothing, not even a signal.
    ModeManager::activateModeType(Id("Type.Edit"));
    QCOMPARE(changed.count(), 0);

    // B and C both match; B comes first in selector order because 80 is above 70.
    ModeManager::activateModeType(Id("Type.Other"));
    QCOMPARE(ModeManager::currentMode(), b);

    // The scan stops at the first mode of the type even when its tab is disabled.
    ModeManager::activateMode(a->id());
    b->setEnabled(false);
    // Forgets the activations made so far, so that the count below covers the next call alone.
    changed.clear();
    ModeManager::activateModeType(Id("Type.Other"));
    // C has the same type and is enabled, but the scan doesn't go on to it, so A stays current.
    QCOMPARE(ModeManager::currentMode(), a);
    QCOMPARE(changed.count(), 0);

    ModeManager::activateModeType(Id("Type.Missing"));
    QCOMPARE(ModeManager::currentMode(), a);
}

void tst_ModeManager::disablingCurrentModeFallsBack_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("alreadyDisabled");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first other in selector order") << "B" << QStringList() << "A";
    QTest::newRow("skips disabled modes") << "A" << QStringList { "B" } << "C";
    // With nothing else enabled there is no mode to fall back to, so A stays current although its
    // tab is disabled.
    QTest::newRow("only enabled mode stays current") << "A" << QStringList { "B", "C" } << "A";
}

void tst_ModeManager::disablingCurrentModeFallsBack()
{
    QFETCH(QString, current);
    QFETCH(QStringList, alreadyDisabled);
    QFETCH(QString, expected);

    addMode("A", 90);
    addMode("B", 80);
    addMode("C", 70);
    // Must come before the other modes are disabled and before the current one is, since the
    // fallback under test starts from the current mode.
    ModeManager::activateMode(Id("Test." + current));
    for (const QString &name : alreadyDisabled)
        ModeManager::mode(Id("Test." + name))->setEnabled(false);

    IMode *mode = ModeManager::mode(Id("Test." + current));
    mode->setEnabled(false);
    QCOMPARE(ModeManager::currentMode()->displayName(), expected);
    // Holds in all three rows, also where the mode stays current. The tab index is looked up by
    // name.
    QVERIFY(!m_modeStack->isTabEnabled(
        m_modeStack->tabBar()->count() > 0 ? listedNames().indexOf(current) : -1));
    mode->setEnabled(true);
    QVERIFY(m_modeStack->isTabEnabled(listedNames().indexOf(current)));
}

void tst_ModeManager::disabledTabCannotBeActivated()
{
    TestMode *a = addMode("A", 90);
    TestMode *b = addMode("B", 80);
    b->setEnabled(false);
    ModeManager::activateMode(a->id());

    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);
    ModeManager::activateMode(b->id());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(ModeManager::currentMode(), a);

    // A mode pooled while disabled gets a disabled tab.
    TestMode *c = addMode("C", 70);
    // C arrives enabled, as the last of three tabs. Disabling the mode afterwards reaches its tab
    // through the manager.
    QVERIFY(m_modeStack->isTabEnabled(2));
    c->setEnabled(false);
    QVERIFY(!m_modeStack->isTabEnabled(2));
}

void tst_ModeManager::removeMode()
{
    TestMode *a = addMode("A", 90);
    TestMode *b = addMode("B", 80);
    TestMode *c = addMode("C", 70);
    ModeManager::activateMode(a->id());
    m_log.clear();
    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);
    // Would turn null if removing the mode deleted its page.
    QPointer<QWidget> page = b->widget();

    Modulix::PluginManager::removeObject(b);
    QCOMPARE(listedNames(), QStringList({ "A", "C" }));
    // Removing a mode that isn't current calls the remove handler, but changes no context and
    // sends no signal.
    QCOMPARE(m_log, QStringList { "remove B" });
    QCOMPARE(changed.count(), 0);
    QVERIFY(page); // the page belongs to its mode
    QTest::ignoreMessage(QtDebugMsg, "Warning, no such mode: \"Test.B\"");
    // The mode is out of the pool but still owned by m_modes, so asking it for its id is valid.
    QCOMPARE(ModeManager::mode(b->id()), nullptr);

    // C has moved from index 2 to 1; activation by id must find the new position.
    ModeManager::activateMode(c->id());
    QCOMPARE(ModeManager::currentMode(), c);
}

void tst_ModeManager::removeUnlistedMode()
{
    TestMode *a = addMode("A", 90);
    ModeManager::activateMode(a->id());

    // Pooled while no manager followed the pool, then removed.
    m_modeManager.reset();
    // The old manager is deleted in a separate step first. reset(new ...) alone would construct
    // the new one while the old one still exists. m_modeStack keeps pointing to the first widget,
    // so the checks below go through the manager and the log.
    m_modeManager.reset(new ModeManager(m_mainWindow.get(), new FancyTabWidget));
    m_modes.emplace_back(new TestMode("Early", 50));
    Modulix::PluginManager::addObject(m_modes.back().get());
    ModeManager::init();
    m_log.clear();

    Modulix::PluginManager::removeObject(m_modes.back().get());
    // No "remove Early" entry: a mode the manager never listed leaves without a trace.
    QCOMPARE(m_log, QStringList());
    // A is still in the pool as well, but it was pooled before this manager's init(), so the new
    // selector has no mode.
    QCOMPARE(ModeManager::currentMode(), nullptr);

    // A foreign object is ignored both ways.
    QObject plain;
    Modulix::PluginManager::addObject(&plain);
    // The object lives on the stack, so it has to leave the pool before the function ends.
    Modulix::PluginManager::removeObject(&plain);
}

void tst_ModeManager::currentIndexPastEnd()
{
    TestMode *a = addMode("A", 90);
    TestMode *b = addMode("B", 80);
    ModeManager::activateMode(b->id());
    QCOMPARE(m_modeStack->currentIndex(), 1);

    Modulix::PluginManager::removeObject(b);
    // The selector's index still says 1, past the only mode: no current mode, no crash.
    QCOMPARE(m_modeStack->currentIndex(), 1);
    QCOMPARE(ModeManager::currentMode(), nullptr);
    m_modeStack->resize(300, 400);
    QPixmap pixmap(m_modeStack->size());
    // Painting with the index past the end prints this warning. The test fails if it doesn't
    // appear, so rendering must really reach that case.
    QTest::ignoreMessage(QtWarningMsg, "invalid index");
    m_modeStack->render(&pixmap);

    QSignalSpy changed(m_modeManager.get(), &ModeManager::currentModeChanged);
    ModeManager::activateMode(a->id());
    QCOMPARE(changed.count(), 1);
    // The mode that was current before lies past the end now: reported as none.
    QCOMPARE(changed.at(0).at(1).value<IMode *>(), nullptr);
    QCOMPARE(ModeManager::currentMode(), a);
}

void tst_ModeManager::actionAreaOrder()
{
    QAction a10("10", nullptr), a30("30", nullptr), a20("20", nullptr), later("later", nullptr),
        selector("selector", nullptr), equal("equal", nullptr);
    ModeManager::addAction(&a10, 10);
    // Higher priorities go to the front and a newcomer goes before its equals: [10], [30, 10],
    // [30, 20, 10], then [30, equal, 20, 10].
    ModeManager::addAction(&a30, 30);
    ModeManager::addAction(&a20, 20);
    ModeManager::addAction(&equal, 20);
    ModeManager::addProjectSelector(&selector);
    // Its priority puts it before 30, but the project selector keeps the first place even against
    // an action added later.
    ModeManager::addAction(&later, 1000);

    QLayout *layout = m_modeStack->findChild<QWidget *>("actionbar")->findChild<QLayout *>();
    QVERIFY(layout);
    // The outer layout holds the actions layout; find the one holding the buttons.
    QLayout *actions = layout->itemAt(0)->layout();
    QVERIFY(actions);
    QStringList order;
    for (int i = 0; i < actions->count(); ++i) {
        auto button = qobject_cast<QToolButton *>(actions->itemAt(i)->widget());
        QVERIFY(button);
        // The button is identified by its default action, whose text is the name given above.
        order << button->defaultAction()->text();
    }
    QCOMPARE(order, QStringList({ "selector", "later", "30", "equal", "20", "10" }));
}

void tst_ModeManager::addWidgetAboveActionBar()
{
    QWidget *actionBar = m_modeStack->findChild<QWidget *>("actionbar");
    auto first = new QWidget;
    auto second = new QWidget;
    ModeManager::addWidget(first);
    ModeManager::addWidget(second);
    QLayout *corner = m_modeStack->cornerWidgetContainer()->layout();
    // Positions are counted from the end, so items that come before these three don't matter. The
    // action bar stays last and new widgets are inserted right before it, in the order of the
    // calls.
    const int count = m_modeStack->cornerWidgetCount();
    QCOMPARE(corner->itemAt(count - 1)->widget(), actionBar);
    QCOMPARE(corner->itemAt(count - 2)->widget(), second);
    QCOMPARE(corner->itemAt(count - 3)->widget(), first);
}

void tst_ModeManager::modeBarHidden()
{
    ModeManager::setModeBarHidden(true);
    // isHidden() reports the explicit state. The main window is not shown in this test, so
    // isVisible() would be false in either case.
    QVERIFY(m_modeStack->selectionWidget()->isHidden());
    // The status bar stays when the mode bar goes.
    QVERIFY(!m_modeStack->statusBar()->isHidden());
    ModeManager::setModeBarHidden(false);
    QVERIFY(!m_modeStack->selectionWidget()->isHidden());
}

void tst_ModeManager::setFocusToCurrentMode()
{
    // The soft assertion prints a warning naming the failed condition and the source file; the
    // pattern leaves the rest of the message open.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"mode\" in file .*modemanager"));
    ModeManager::setFocusToCurrentMode(); // no current mode: only the soft assertion

    TestMode *a = addMode("A", 90);
    auto first = new QLineEdit(a->widget());
    auto second = new QLineEdit(a->widget());
    auto outside = new QLineEdit(m_mainWindow.get());
    Q_UNUSED(first)
    ModeManager::activateMode(a->id());
    m_mainWindow->show();
    // Qt reports a focus widget for the active window, so the window must be active before the
    // focus checks mean anything.
    QApplication::setActiveWindow(m_mainWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));

    // Makes second the page's last focused child before the focus moves outside. Expecting second
    // and not first tells restored focus from simply taking the first field.
    second->setFocus();
    outside->setFocus();
    QCOMPARE(QApplication::focusWidget(), outside);
    // The descendant that last had the focus gets it back, not the page itself.
    ModeManager::setFocusToCurrentMode();
    QCOMPARE(QApplication::focusWidget(), second);
}

QTEST_MAIN(tst_ModeManager)

#include "tst_modemanager.moc"
