// The real program, closed and started again on the same settings: what the user set up in one
// run is there in the next.

#include <veltranixprocess.h>

#include <QColor>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Runs the real program twice per test: a first VeltranixProcess is changed and brought to a
// normal exit, then a second one is built on first.settingsPath() so that both runs share one
// settings location. In between, settingsValue() reads what the first run left, so a failed save
// can be told from a failed restore. Stored values are read only after waitForExit(), because the
// program writes them while closing. The key binding test works through the Options dialog like a
// user, and each of its steps needs the state the one before it left.
class tst_Restart : public QObject
{
    Q_OBJECT

private slots:
    void windowComesBackAsItWasLeft();
    void colourGivenOnTheCommandLineIsNotStored();
    void keyBindingChangedOnTheKeyboardPageSurvives();
};

void tst_Restart::windowComesBackAsItWasLeft()
{
    VeltranixProcess first;
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    QCOMPARE(first.windowTitle(), QString("Veltranix"));
    QCOMPARE(first.windowSize(), QSize(1008, 700));
    QVERIFY2(first.loggedWarnings().isEmpty(), qPrintable(first.loggedWarnings().join('\n')));
    // 900 x 640 differs from the 1008 x 700 checked above, so meeting it again in the second run
    // shows a restored size and not the default one.
    QVERIFY2(first.resizeWindow(WidgetLocator::mainWindow(), QSize(900, 640)),
        qPrintable(first.errorString()));
    // The window must have its new size before the exit, or the old geometry could be the one
    // saved.
    QTRY_COMPARE(first.windowSize(), QSize(900, 640));
    QVERIFY2(first.triggerMenu("File/Exit"), qPrintable(first.errorString()));
    QCOMPARE(first.waitForExit(), 0);

    QCOMPARE(first.settingsValue("MainWindow/Color").value<QColor>(), QColor(0x66, 0x66, 0x66));
    // Geometry and state are opaque bytes, so here they only have to be present; the second run's
    // window size shows that they work.
    QVERIFY(!first.settingsValue("MainWindow/WindowGeometry").toByteArray().isEmpty());
    QVERIFY(!first.settingsValue("MainWindow/WindowState").toByteArray().isEmpty());

    VeltranixProcess second(first.settingsPath());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    QCOMPARE(second.windowTitle(), QString("Veltranix"));
    QCOMPARE(second.windowSize(), QSize(900, 640));
    QVERIFY(second.closeMainWindow());
    QCOMPARE(second.waitForExit(), 0);
}

void tst_Restart::colourGivenOnTheCommandLineIsNotStored()
{
    VeltranixProcess first;
    QVERIFY2(first.start({ "-color", "#ff0000" }), qPrintable(first.errorString()));
    QVERIFY(first.pressKeys("Ctrl+Q"));
    QCOMPARE(first.waitForExit(), 0);
    // Shows that this run did save its settings; without it, the missing colour below would also
    // fit a run that wrote nothing.
    QVERIFY(first.settingsValue("MainWindow/WindowGeometry").isValid());
    QVERIFY(!first.settingsValue("MainWindow/Color").isValid());

    // Without the option the default colour is in force, and is stored.
    VeltranixProcess second(first.settingsPath());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    QVERIFY(second.pressKeys("Ctrl+Q"));
    QCOMPARE(second.waitForExit(), 0);
    QCOMPARE(second.settingsValue("MainWindow/Color").value<QColor>(), QColor(0x66, 0x66, 0x66));
}

void tst_Restart::keyBindingChangedOnTheKeyboardPageSurvives()
{
    VeltranixProcess first;
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    // Fixes the starting point, so that Ctrl+Alt+Q further down is a real change.
    QCOMPARE(first.command("Veltranix.Exit").value("keySequence").toString(), QString("Ctrl+Q"));

    QVERIFY2(first.triggerMenu("Tools/Options..."), qPrintable(first.errorString()));
    QVERIFY2(first.waitForModalDialog("Options"), qPrintable(first.errorString()));
    // The category comes first, then the tab: the widgets looked up below belong to the Keyboard
    // page.
    QVERIFY2(first.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"),
        qPrintable(first.errorString()));
    QVERIFY2(first.selectTab(WidgetLocator::modalDialog().ofClass("QTabWidget"), "Keyboard"),
        qPrintable(first.errorString()));
    // The command "Veltranix.Exit" is the row "Exit" of the section "Veltranix".
    const WidgetLocator commands = WidgetLocator::modalDialog().named("commandList");
    QVERIFY2(first.selectItem(commands, "Exit"), qPrintable(first.errorString()));
    const WidgetLocator target = WidgetLocator::modalDialog().named("targetEdit");
    QCOMPARE(first.property(target, "text").toString(), QString("Ctrl+Q"));
    // Clear the recorded keys with the edit's own button, then press the new ones.
    QVERIFY2(
        first.click(WidgetLocator::modalDialog().within("targetEdit").ofClass("QAbstractButton")),
        qPrintable(first.errorString()));
    // Waits until the edit is empty, so the new keys are recorded on their own and not after the
    // old ones.
    QTRY_COMPARE(first.property(target, "text").toString(), QString());
    QVERIFY2(first.setFocus(target), qPrintable(first.errorString()));
    QVERIFY(first.pressKeys("Ctrl+Alt+Q"));
    QTRY_COMPARE(first.property(target, "text").toString(), QString("Ctrl+Alt+Q"));
    QVERIFY2(first.answerDialog("Ok"), qPrintable(first.errorString()));
    // The main window gets the next key presses only once the modal dialog has gone.
    QTRY_VERIFY(!first.hasModalDialog());
    QCOMPARE(
        first.command("Veltranix.Exit").value("keySequence").toString(), QString("Ctrl+Alt+Q"));

    // The old key does nothing now; the new one quits, and the binding is written at close.
    QVERIFY(first.pressKeys("Ctrl+Q"));
    // An answered request shows that the program still serves its event loop after Ctrl+Q;
    // isRunning() alone could still be true for a process about to quit.
    QVERIFY2(first.request("ping").toBool(), qPrintable(first.errorString()));
    QVERIFY(first.isRunning());
    QVERIFY(first.pressKeys("Ctrl+Alt+Q"));
    QCOMPARE(first.waitForExit(), 0);

    // Only what differs from the defaults is written.
    QCOMPARE(first.settingsValue("KeyBindings/size").toInt(), 1);
    // Entries of a QSettings array count from 1, so a size of 1 means that this is the only entry.
    QCOMPARE(first.settingsValue("KeyBindings/1/ID").toString(), QString("Veltranix.Exit"));
    QCOMPARE(first.settingsValue("KeyBindings/1/Keysequence").toString(), QString("Ctrl+Alt+Q"));

    VeltranixProcess second(first.settingsPath());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    QCOMPARE(
        second.command("Veltranix.Exit").value("keySequence").toString(), QString("Ctrl+Alt+Q"));
    // The user's key is laid over the default and does not replace it, so the default still reads
    // Ctrl+Q.
    QCOMPARE(
        second.command("Veltranix.Exit").value("defaultKeySequence").toString(), QString("Ctrl+Q"));
    QVERIFY(second.pressKeys("Ctrl+Q"));
    QVERIFY2(second.request("ping").toBool(), qPrintable(second.errorString()));
    QVERIFY(second.pressKeys("Ctrl+Alt+Q"));
    QCOMPARE(second.waitForExit(), 0);
}

QTEST_MAIN(tst_Restart)
#include "tst_restart.moc"
