// The end-to-end kit on the real program: what a suite built on it can see and do, and an
// example to copy from.

#include <veltranixprocess.h>

#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Each test starts a program of its own through VeltranixProcess and drives it by locators, menu
// paths, command ids and keys. Calls that act return false when they fail and leave the reason in
// errorString(), which is why the checks pass it to QVERIFY2. The tests go from reading the main
// window to working in a modal dialog, refused actions and the end of the program.
class tst_EndToEndKit : public QObject
{
    Q_OBJECT

private slots:
    void inspectsTheMainWindowAndItsMenus();
    void drivesAModalDialogFromInside();
    void reportsWhatCannotBeDone();
    void quitsByKeyAndLeavesTheSettings();
};

void tst_EndToEndKit::inspectsTheMainWindowAndItsMenus()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QCOMPARE(app.windowTitle(), QString("Veltranix"));
    QCOMPARE(app.windowSize(), QSize(1008, 700));
    QVERIFY(app.describe(WidgetLocator::mainWindow()).value("active").toBool());

    QStringList menus;
    // An empty path asks for the entries of the menu bar itself.
    for (const QJsonValue &item : app.menuItems(""))
        menus << item.toObject().value("text").toString();
    QCOMPARE(menus, QStringList({ "File", "Edit", "Tools", "Window", "Help" }));

    const QJsonObject exit = app.command("Veltranix.Exit");
    QCOMPARE(exit.value("keySequence").toString(), QString("Ctrl+Q"));
    QCOMPARE(exit.value("text").toString(), QString("Exit"));
    QVERIFY(!app.widgetTree().isEmpty());
    QCOMPARE(app.currentMode(), QString("Edit"));
}

void tst_EndToEndKit::drivesAModalDialogFromInside()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("Help/About Plugins..."), qPrintable(app.errorString()));
    // The dialog is waited for separately, because triggering the entry does not promise that it
    // is already open.
    QVERIFY2(app.waitForModalDialog(), qPrintable(app.errorString()));
    // The driver plugin itself is listed among the plugins.
    bool listed = false;
    // Only the last part of a row's path is compared, so the plugin is found under whichever
    // parent it is listed.
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::modalDialog().ofClass("QTreeView")))
        listed = listed || row.toObject().value("path").toArray().last().toString() == "TestDriver";
    QVERIFY2(listed, qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Close"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.isRunning());
}

void tst_EndToEndKit::reportsWhatCannotBeDone()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY(!app.triggerMenu("File/No Such Item"));
    QVERIFY2(app.errorString().contains("Exit"), qPrintable(app.errorString())); // lists the items
    // This entry exists but cannot be used without a document, so the reason differs from that of
    // a missing entry.
    QVERIFY(!app.triggerMenu("File/Save"));
    QVERIFY2(app.errorString().contains("disabled"), qPrintable(app.errorString()));
    QVERIFY(!app.triggerCommand("Veltranix.NoSuchCommand"));
    QVERIFY(!app.click(WidgetLocator::mainWindow().ofClass("QPushButton").withText("Nothing")));
    QVERIFY(!app.answerDialog("Ok"));
    QVERIFY2(app.errorString().contains("no modal dialog"), qPrintable(app.errorString()));
}

void tst_EndToEndKit::quitsByKeyAndLeavesTheSettings()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    // The value must be missing before the exit, so that finding it afterwards shows that this run
    // wrote it.
    QVERIFY(!app.settingsValue("MainWindow/WindowGeometry").isValid());
    QVERIFY(app.pressKeys("Ctrl+Q"));
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY(app.settingsValue("MainWindow/WindowGeometry").isValid());
    // With the program gone, a call fails with a message of its own.
    QVERIFY(!app.pressKeys("Ctrl+Q"));
    QVERIFY2(app.errorString().contains("does not run"), qPrintable(app.errorString()));
}

QTEST_MAIN(tst_EndToEndKit)
#include "tst_endtoendkit.moc"
