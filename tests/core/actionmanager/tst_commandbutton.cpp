/*
 * Checks that a button bound to a command by id shows a tooltip made of a base text and the
 * command's current key. registerCommand() creates commands whose actions belong to m_owner, and
 * tip() builds the expected string with the proxy's own helper, so the tests do not depend on how
 * a platform writes keys. The base comes from the command's text unless one is already set, and it
 * then stays when the button moves to another command. The tooltip is rebuilt only while the
 * button has a living command.
 */
#include "actionmanagerfixture.h"

#include <core/actionmanager/command.h>
#include <core/actionmanager/commandbutton.h>
#include <utils/proxyaction.h>

#include <QAction>
#include <QtTest>

using namespace Core;
using Utils::ProxyAction;

class tst_CommandButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolTipFollowsKey();
    void presetBaseIsKept();
    void secondIdDisconnectsFirst();
    void unknownIdLeavesButtonAlone();
    void baseWithoutCommand();
    void deletedCommandKeepsLastToolTip();

private:
    Command *registerCommand(const char *id, const QString &text, const QString &key);

    std::unique_ptr<ActionManagerFixture> f;
    // Parent of the registered actions, new for every test, so its first child is the first action
    // that test registered.
    QObject *m_owner = nullptr;
};

static QString tip(const QString &base, const QString &key)
{
    return ProxyAction::stringWithAppendedShortcut(base, QKeySequence(key));
}

// The command is new and has no key yet, so the default given here also becomes its active key.
Command *tst_CommandButton::registerCommand(const char *id, const QString &text, const QString &key)
{
    Command *c = ActionManager::registerAction(new QAction(text, m_owner), id, Context("C.X"));
    c->setDefaultKeySequence(QKeySequence(key));
    return c;
}

void tst_CommandButton::init()
{
    f.reset(new ActionManagerFixture);
    m_owner = new QObject;
}

void tst_CommandButton::cleanup()
{
    // The fixture goes first, so the actions are still alive while it is torn down.
    f.reset();
    delete m_owner;
}

void tst_CommandButton::toolTipFollowsKey()
{
    Command *c = registerCommand("Test.Bold", QStringLiteral("&Bold"), QStringLiteral("Ctrl+B"));
    CommandButton button("Test.Bold");
    // The base is the command's text without the mnemonic: "&Bold" gives "Bold".
    QCOMPARE(button.toolTipBase(), QStringLiteral("Bold"));
    QCOMPARE(button.toolTip(), tip(QStringLiteral("Bold"), QStringLiteral("Ctrl+B")));
    c->setKeySequence(QKeySequence(QStringLiteral("Ctrl+R")));
    QCOMPARE(button.toolTip(), tip(QStringLiteral("Bold"), QStringLiteral("Ctrl+R")));
    QCOMPARE(button.toolTip(), c->stringWithAppendedShortcut(QStringLiteral("Bold")));
}

void tst_CommandButton::presetBaseIsKept()
{
    registerCommand("Test.Bold", QStringLiteral("Bold"), QStringLiteral("Ctrl+B"));
    registerCommand("Test.Italic", QStringLiteral("Italic"), QStringLiteral("Ctrl+I"));
    CommandButton button;
    button.setToolTipBase(QStringLiteral("Make it bold"));
    button.setCommandId("Test.Bold");
    QCOMPARE(button.toolTip(), tip(QStringLiteral("Make it bold"), QStringLiteral("Ctrl+B")));
    // The base stays when the command changes, too.
    button.setCommandId("Test.Italic");
    QCOMPARE(button.toolTip(), tip(QStringLiteral("Make it bold"), QStringLiteral("Ctrl+I")));
    QCOMPARE(button.property("toolTipBase").toString(), QStringLiteral("Make it bold"));
}

void tst_CommandButton::secondIdDisconnectsFirst()
{
    Command *first = registerCommand("Test.Bold", QStringLiteral("Bold"), QStringLiteral("Ctrl+B"));
    registerCommand("Test.Italic", QStringLiteral("Italic"), QStringLiteral("Ctrl+I"));
    CommandButton button("Test.Bold");
    button.setCommandId("Test.Italic");
    // "Bold" was taken over from the first command and counts as set, so only the key changes to
    // Ctrl+I.
    const QString expected = tip(QStringLiteral("Bold"), QStringLiteral("Ctrl+I"));
    QCOMPARE(button.toolTip(), expected);
    // The button has left this command, so a new key on it must not show.
    first->setKeySequence(QKeySequence(QStringLiteral("Ctrl+U")));
    QCOMPARE(button.toolTip(), expected);
}

void tst_CommandButton::unknownIdLeavesButtonAlone()
{
    registerCommand("Test.Bold", QStringLiteral("Bold"), QStringLiteral("Ctrl+B"));
    CommandButton button("Test.Bold");
    const QString before = button.toolTip();
    // No command has this id, so the button keeps its tooltip, and an explicit update must not
    // alter it either.
    button.setCommandId("Test.NoSuchCommand");
    QCOMPARE(button.toolTip(), before);
    button.updateToolTip();
    QCOMPARE(button.toolTip(), before);
}

void tst_CommandButton::baseWithoutCommand()
{
    CommandButton button;
    button.setToolTipBase(QStringLiteral("Nothing yet"));
    QCOMPARE(button.toolTipBase(), QStringLiteral("Nothing yet"));
    // The base is stored, but without a command no tooltip is built from it.
    QVERIFY(button.toolTip().isEmpty());
}

void tst_CommandButton::deletedCommandKeepsLastToolTip()
{
    registerCommand("Test.Bold", QStringLiteral("Bold"), QStringLiteral("Ctrl+B"));
    CommandButton button("Test.Bold");
    const QString before = button.toolTip();
    // Removes the command's only action and with it the command. The button must notice, since
    // setting a base afterwards would otherwise reach a deleted object; "Other" is not shown, and
    // the last tooltip stays.
    ActionManager::unregisterAction(
        static_cast<QAction *>(m_owner->children().first()), "Test.Bold");
    QVERIFY(!ActionManager::command("Test.Bold"));
    button.setToolTipBase(QStringLiteral("Other"));
    QCOMPARE(button.toolTip(), before);
}

QTEST_MAIN(tst_CommandButton)

#include "tst_commandbutton.moc"
