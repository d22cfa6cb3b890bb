// Shortcuts reached by real key presses (QTest::keyClick on the focused widget of the active
// main window), so that a key that never gets to its action (wrong context, disabled, ambiguous)
// fails here. The core creates process-wide singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icontext.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <warningwatcher.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;

class tst_ShortcutKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void focusedContextWinsOverGlobal();
    void disabledActionTakesTheKeyAndDoesNothing();
    void oneKeyForTwoCommandsInDifferentContexts();
    void modesSwitchByPosition();
    void reboundKeyMovesTheShortcut();

private:
    // A line edit in the main window that stands for a component with its own context.
    QLineEdit *addContextWidget(const char *contextName);
    void focus(QWidget *w);
    static void press(const QKeySequence &key);
    QAction *registerAction(const char *id, const Context &context, const QKeySequence &key);

    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    TestKit::TestMode *m_otherMode = nullptr;
    QLineEdit *m_plain = nullptr; // belongs to no context of its own
    QList<QPointer<QLineEdit>> m_contextWidgets; // of the running test, deleted after it
};

void tst_ShortcutKeys::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    m_otherMode = new TestKit::TestMode;
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
    QMainWindow *mw = ICore::mainWindow();
    QApplication::setActiveWindow(mw);
    QVERIFY(QTest::qWaitForWindowActive(mw));
    m_plain = new QLineEdit(mw);
    m_plain->show();
}

void tst_ShortcutKeys::cleanupTestCase()
{
    Modulix::PluginManager::removeObject(m_otherMode);
    m_core.stop();
    delete m_otherMode;
    m_core.deletePluginManager();
}

void tst_ShortcutKeys::cleanup()
{
    // While the core runs, so that the contexts leave it.
    for (const QPointer<QLineEdit> &w : qAsConst(m_contextWidgets))
        delete w.data();
    m_contextWidgets.clear();
}

QLineEdit *tst_ShortcutKeys::addContextWidget(const char *contextName)
{
    auto edit = new QLineEdit(ICore::mainWindow());
    edit->show();
    auto context = new IContext(edit);
    context->setWidget(edit);
    context->setContext(Context(contextName));
    ICore::addContextObject(context);
    connect(edit, &QObject::destroyed, context, [context] { ICore::removeContextObject(context); });
    m_contextWidgets << edit;
    return edit;
}

void tst_ShortcutKeys::focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

// Each combination of the sequence, to whatever has the focus, as the keyboard sends it.
void tst_ShortcutKeys::press(const QKeySequence &key)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    for (int i = 0; i < key.count(); ++i) {
        QTest::keyClick(target, Qt::Key(key[i] & ~Qt::KeyboardModifierMask),
            Qt::KeyboardModifiers(key[i] & Qt::KeyboardModifierMask));
    }
}

QAction *tst_ShortcutKeys::registerAction(
    const char *id, const Context &context, const QKeySequence &key)
{
    auto action = new QAction(QString::fromLatin1(id), ICore::mainWindow());
    Command *cmd = ActionManager::registerAction(action, id, context);
    if (!key.isEmpty())
        cmd->setDefaultKeySequence(key);
    return action;
}

void tst_ShortcutKeys::focusedContextWinsOverGlobal()
{
    const QKeySequence key(QStringLiteral("Ctrl+Alt+T"));
    QAction *global = registerAction("Test.Priority", Context("Global Context"), key);
    QLineEdit *editor = addContextWidget("Test.Priority.Editor");
    QAction *own = registerAction("Test.Priority", Context("Test.Priority.Editor"), QKeySequence());
    QSignalSpy globalSpy(global, &QAction::triggered);
    QSignalSpy ownSpy(own, &QAction::triggered);

    TestKit::WarningWatcher noWarnings; // an ambiguous key would warn
    focus(editor);
    press(key);
    QCOMPARE(ownSpy.count(), 1);
    QCOMPARE(globalSpy.count(), 0);

    focus(m_plain);
    press(key);
    QCOMPARE(ownSpy.count(), 1);
    QCOMPARE(globalSpy.count(), 1);
}

void tst_ShortcutKeys::disabledActionTakesTheKeyAndDoesNothing()
{
    const QKeySequence key(QStringLiteral("Ctrl+Alt+D"));
    QAction *global = registerAction("Test.Disabled", Context("Global Context"), key);
    QLineEdit *editor = addContextWidget("Test.Disabled.Editor");
    QAction *own = registerAction("Test.Disabled", Context("Test.Disabled.Editor"), QKeySequence());
    own->setEnabled(false);
    QSignalSpy globalSpy(global, &QAction::triggered);
    QSignalSpy ownSpy(own, &QAction::triggered);

    // The command shows the focused component's action, which is disabled: the key does
    // nothing, and the global action does not step in.
    focus(editor);
    QVERIFY(!ActionManager::command("Test.Disabled")->action()->isEnabled());
    press(key);
    QCOMPARE(ownSpy.count(), 0);
    QCOMPARE(globalSpy.count(), 0);

    own->setEnabled(true);
    press(key);
    QCOMPARE(ownSpy.count(), 1);

    // The core's own disabled commands do nothing either: Save has no document to save.
    focus(m_plain);
    QSignalSpy saveSpy(ActionManager::command("Veltranix.Save")->action(), &QAction::triggered);
    press(ActionManager::command("Veltranix.Save")->keySequence());
    QCOMPARE(saveSpy.count(), 0);
}

void tst_ShortcutKeys::oneKeyForTwoCommandsInDifferentContexts()
{
    const QKeySequence key(QStringLiteral("Ctrl+Alt+K"));
    QLineEdit *first = addContextWidget("Test.Shared.First");
    QLineEdit *second = addContextWidget("Test.Shared.Second");
    QAction *a = registerAction("Test.Shared.A", Context("Test.Shared.First"), key);
    QAction *b = registerAction("Test.Shared.B", Context("Test.Shared.Second"), key);
    QSignalSpy aSpy(a, &QAction::triggered);
    QSignalSpy bSpy(b, &QAction::triggered);

    TestKit::WarningWatcher noWarnings; // "QAction::event: Ambiguous shortcut overload"
    focus(first);
    press(key);
    QCOMPARE(aSpy.count(), 1);
    QCOMPARE(bSpy.count(), 0);
    focus(second);
    press(key);
    QCOMPARE(aSpy.count(), 1);
    QCOMPARE(bSpy.count(), 1);
    // Where neither context is current the key belongs to nobody.
    focus(m_plain);
    press(key);
    QCOMPARE(aSpy.count() + bSpy.count(), 2);
}

void tst_ShortcutKeys::modesSwitchByPosition()
{
    // Edit (priority 90) comes before the test mode (priority 10).
    QCOMPARE(ActionManager::command("Veltranix.Mode.Edit")->keySequence(),
        QKeySequence(QStringLiteral("Ctrl+1")));
    QCOMPARE(ActionManager::command("Veltranix.Mode.Test.Mode")->keySequence(),
        QKeySequence(QStringLiteral("Ctrl+2")));
    focus(m_plain);
    press(QKeySequence(QStringLiteral("Ctrl+2")));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Test.Mode"));
    focus(m_plain); // the switch may have moved the focus into the mode's widget
    press(QKeySequence(QStringLiteral("Ctrl+1")));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    // A position without a mode does nothing.
    press(QKeySequence(QStringLiteral("Ctrl+3")));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

void tst_ShortcutKeys::reboundKeyMovesTheShortcut()
{
    Command *command = ActionManager::command("Veltranix.ToggleFullScreen");
    QAction *fullScreen = command->action();
    QSignalSpy spy(fullScreen, &QAction::triggered);
    focus(m_plain);
    command->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    press(QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
    QCOMPARE(spy.count(), 0);
    press(QKeySequence(QStringLiteral("Ctrl+Alt+F")));
    QCOMPARE(spy.count(), 1);
    QTRY_VERIFY(ICore::mainWindow()->isFullScreen());
    command->setKeySequence(command->defaultKeySequence());
    focus(m_plain);
    press(QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
    QCOMPARE(spy.count(), 2);
    QTRY_VERIFY(!ICore::mainWindow()->isFullScreen());
}

QTEST_MAIN(tst_ShortcutKeys)
#include "tst_shortcutkeys.moc"
