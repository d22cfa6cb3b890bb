// The "General Messages" pane and the message manager that writes into it: each text on a
// line of its own, shown on request without taking the focus. The core creates process-wide
// singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>
#include <core/outputwindow.h>
#include <corestarter.h>
#include <modulix/pluginmanager.h>
#include <testoutputpane.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::TestOutputPane;

// The tests share one running core, so text, visible page and focus would carry over from one to
// the next; init() resets the first two. Tests that depend on focus set it themselves.
class tst_MessageManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void generalPaneAnswers();
    void printing_data();
    void printing();
    void popupDoesNotTakeTheFocus();
    void printWithoutPopupLeavesTheVisiblePane();
    void clearingForgetsTheWithheldNewline();
    void printingThroughQueuedSlots();
    void editCommandsActOnTheFocusedPane();

private:
    IOutputPane *generalPane() const;
    OutputWindow *generalWindow() const;
    QWidget *currentPage() const;

    // Declared before m_core and so destroyed after it: the directory outlasts the core that was
    // initialised with its path.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    TestOutputPane *m_other = nullptr;
    QLineEdit *m_elsewhere = nullptr;
};

void tst_MessageManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // The core's own pane joins the pool during the first initialisation step.
    QVERIFY(generalPane());
    m_other = new TestOutputPane(QLatin1String("Other"), 10);
    // Added between initialize() and finishStartup(), so the second pane is already in the pool
    // when startup completes.
    Modulix::PluginManager::addObject(m_other);
    QVERIFY(m_core.finishStartup());
    // The main window owns the line edit, so cleanupTestCase() does not delete it. The explicit
    // show() matters if the window is already visible, since children added later stay hidden, and
    // a hidden widget cannot hold the focus.
    m_elsewhere = new QLineEdit(ICore::mainWindow());
    m_elsewhere->show();
    // A widget has the focus only within the active window; the hasFocus() checks of this suite
    // depend on that.
    QApplication::setActiveWindow(ICore::mainWindow());
}

void tst_MessageManager::cleanupTestCase()
{
    // The pool does not own the pane. It leaves the pool first, and it is deleted only after the
    // core has stopped, so nothing in the core can outlive it.
    Modulix::PluginManager::removeObject(m_other);
    m_core.stop();
    delete m_other;
}

// QtTest calls this before each test function and each data row. Without the clear, the second row
// of printing() would still find the text of the first.
void tst_MessageManager::init()
{
    generalWindow()->clear();
    Internal::OutputPaneManager::instance()->slotHide();
}

// Finds the pane by its title in the object pool. initTestCase() fails if there is none, so the
// tests use the result without a null check.
IOutputPane *tst_MessageManager::generalPane() const
{
    for (IOutputPane *pane : Modulix::PluginManager::getObjects<IOutputPane>()) {
        if (pane->paneTitle() == QLatin1String("General Messages"))
            return pane;
    }
    return nullptr;
}

// Searches the object tree below the pane manager, so it works while the area is hidden. It relies
// on the general pane being the only one there with an OutputWindow.
OutputWindow *tst_MessageManager::generalWindow() const
{
    return Internal::OutputPaneManager::instance()->findChild<OutputWindow *>();
}

QWidget *tst_MessageManager::currentPage() const
{
    auto stack = Internal::OutputPaneManager::instance()->findChild<QStackedWidget *>();
    return stack ? stack->currentWidget() : nullptr;
}

void tst_MessageManager::generalPaneAnswers()
{
    QVERIFY(MessageManager::instance());
    QCOMPARE(ICore::messageManager(), MessageManager::instance());

    IOutputPane *pane = generalPane();
    QCOMPARE(pane->statusBarPriority(), -1);
    QVERIFY(pane->paneToolBarWidgets().isEmpty());
    QVERIFY(pane->paneCanFocus());
    QVERIFY(!pane->supportsItemNavigation());
    QVERIFY(!pane->hasNextItem());
    QVERIFY(!pane->hasPreviousItem());

    OutputWindow *window = generalWindow();
    QVERIFY(window);
    QVERIFY(window->isReadOnly());

    // Its button starts hidden, but its command, key and menu entry are there.
    Command *cmd = ActionManager::command(Id("Veltranix.Pane.GeneralMessages"));
    QVERIFY(cmd);
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence(QLatin1String("Alt+2")));
    // init() has hidden the area, so the visibility seen next comes from this command. Unlike a
    // popup by the message manager, it also moves the focus into the pane.
    cmd->action()->trigger();
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(currentPage(), static_cast<QWidget *>(window));
    QTRY_VERIFY(window->hasFocus());
    QVERIFY(pane->paneHasFocus());
}

void tst_MessageManager::printing_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");

    // A newline separates two texts and none follows the last, so n texts get n - 1 separators. A
    // newline inside a text counts in addition: "x\n" and "y" give "x\n\ny".
    QTest::newRow("two lines, no empty one after") << QStringList({ "a", "b" }) << "a\nb";
    QTest::newRow("empty text is an empty line") << QStringList({ "a", "", "b" }) << "a\n\nb";
    QTest::newRow("own newline adds an empty line") << QStringList({ "x\n", "y" }) << "x\n\ny";
    QTest::newRow("several lines in one text")
        << QStringList({ "one\ntwo", "three" }) << "one\ntwo\nthree";
}

void tst_MessageManager::printing()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    for (const QString &text : qAsConst(texts))
        MessageManager::instance()->printToOutputPane(text);
    QCOMPARE(generalWindow()->toPlainText(), shown);
    // Printing alone does not open the output area.
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
}

void tst_MessageManager::popupDoesNotTakeTheFocus()
{
    // Another pane is put in front first, so that the popup has to switch the page and not merely
    // find the right one showing.
    m_other->popup(false);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(currentPage(), static_cast<QWidget *>(m_other->widget()));
    m_elsewhere->setFocus();
    QTRY_VERIFY(m_elsewhere->hasFocus());

    MessageManager::instance()->printToOutputPanePopup(QLatin1String("look here"));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(currentPage(), static_cast<QWidget *>(generalWindow()));
    QCOMPARE(generalWindow()->toPlainText(), QLatin1String("look here"));
    QVERIFY(m_elsewhere->hasFocus());

    // Showing on its own works the same way.
    Internal::OutputPaneManager::instance()->slotHide();
    MessageManager::instance()->showOutputPane();
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(currentPage(), static_cast<QWidget *>(generalWindow()));
    QVERIFY(!generalWindow()->hasFocus());
}

void tst_MessageManager::printWithoutPopupLeavesTheVisiblePane()
{
    m_other->popup(false);
    MessageManager::instance()->printToOutputPane(QLatin1String("quiet"), false);
    QCOMPARE(currentPage(), static_cast<QWidget *>(m_other->widget()));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(generalWindow()->toPlainText(), QLatin1String("quiet"));
}

void tst_MessageManager::clearingForgetsTheWithheldNewline()
{
    // The popup makes the general pane the current one, which the clear command needs. After it,
    // "new" must count as a first text; a separator left over from "old" would give "\nnew".
    MessageManager::instance()->printToOutputPanePopup(QLatin1String("old"));
    // The clear command acts on the current pane.
    ActionManager::command(Id("Coreplugin.OutputPane.clear"))->action()->trigger();
    QCOMPARE(generalWindow()->toPlainText(), QString());
    MessageManager::instance()->printToOutputPane(QLatin1String("new"));
    QCOMPARE(generalWindow()->toPlainText(), QLatin1String("new"));
}

void tst_MessageManager::printingThroughQueuedSlots()
{
    MessageManager *mm = MessageManager::instance();
    // The slots are looked up by name and argument types at run time, and invokeMethod() returns
    // false if no signature fits. The calls cover the form with and without the bool. Nothing runs
    // until QTRY_COMPARE processes events, and then in the order of posting.
    QVERIFY(QMetaObject::invokeMethod(
        mm, "printToOutputPane", Qt::QueuedConnection, Q_ARG(QString, QLatin1String("first"))));
    QVERIFY(QMetaObject::invokeMethod(mm, "printToOutputPane", Qt::QueuedConnection,
        Q_ARG(QString, QLatin1String("second")), Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(mm, "printToOutputPanePopup", Qt::QueuedConnection,
        Q_ARG(QString, QLatin1String("third"))));
    QTRY_COMPARE(generalWindow()->toPlainText(), QLatin1String("first\nsecond\nthird"));
    // Only the third call can have opened the area, as the two plain prints leave it hidden.
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
}

void tst_MessageManager::editCommandsActOnTheFocusedPane()
{
    MessageManager::instance()->printToOutputPanePopup(QLatin1String("copy me"));
    generalWindow()->setFocus();
    QTRY_VERIFY(generalWindow()->hasFocus());
    // The shared edit commands act through the active context, which follows the focus, so
    // triggering them before the context is active could miss this pane.
    QTRY_VERIFY(ICore::hasContext(Id("Core.GeneralOutputPane").uniqueIdentifier()));
    ActionManager::command(Id("Veltranix.SelectAll"))->action()->trigger();
    // The text stays selected for the paste below, so a paste that got through would replace it.
    QCOMPARE(generalWindow()->textCursor().selectedText(), QLatin1String("copy me"));
    // Read-only: pasting changes nothing.
    ActionManager::command(Id("Veltranix.Paste"))->action()->trigger();
    QCOMPARE(generalWindow()->toPlainText(), QLatin1String("copy me"));
}

QTEST_MAIN(tst_MessageManager)

#include "tst_messagemanager.moc"
