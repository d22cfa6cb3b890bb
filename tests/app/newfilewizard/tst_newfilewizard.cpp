// The New dialog in the running program: with a test plugin that pools two file wizards,
// File > New File or Project... lists them by category, and the chosen wizard writes its file
// into the folder typed in its dialog and opens it in an editor.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Drives a separate process through its menus, dialogs and keys, and checks the outcome in its
// widgets and on disk. Each test makes a VeltranixProcess, has startWithWizards load the plugins,
// and ends by closing the main window and expecting exit code 0. The helpers check with QVERIFY2,
// which on failure returns from the helper alone, so a test asks QTest::currentTestFailed() after
// calling one and stops there.
class tst_NewFileWizard : public QObject
{
    Q_OBJECT

private slots:
    void chosenWizardWritesAndOpens();
    void cancelledDialogWritesNothing();
    void overwritePromptStandsOverTheMainWindow();

private:
    void startWithWizards(VeltranixProcess &app);
    // From File > New File or Project... to the Story File wizard's end, as the user types it.
    void runStoryWizard(VeltranixProcess &app, const QString &folder);
};

// Ends with the Return key and does not wait for what follows, as that depends on the caller's
// folder. Each dialog is awaited by its title before a widget in it is addressed, because the
// modalDialog() locators do not say which dialog they mean.
void tst_NewFileWizard::runStoryWizard(VeltranixProcess &app, const QString &folder)
{
    QVERIFY2(app.triggerMenu("File/New File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("New"), qPrintable(app.errorString()));
    // The two leading spaces belong to the row's text; without them the name would differ from the
    // one the category list shows.
    QVERIFY2(
        app.selectItem(WidgetLocator::modalDialog().named("templateCategoryView"), "  Stories"),
        qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(WidgetLocator::modalDialog().named("templatesView"), "Story File"),
        qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Choose..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("New Story File"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().named("nameLineEdit")),
        qPrintable(app.errorString()));
    QVERIFY2(app.typeText("tale"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().ofClass("QLineEdit").within("pathChooser")),
        qPrintable(app.errorString()));
    // Selects what the path field may already hold, so that the typed folder replaces it instead
    // of being added to it.
    QVERIFY2(app.pressKeys("Ctrl+A"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(folder), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
}

void tst_NewFileWizard::startWithWizards(VeltranixProcess &app)
{
    // Set before start(), since a process gets its environment at launch. Two directories go in,
    // joined by the platform's list separator: one plugin brings the wizards, the other the editor
    // for the files they write.
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS",
        QLatin1String(VX_TEST_EDITOR_PLUGIN_DIR) + QDir::listSeparator()
            + QLatin1String(VX_TEST_WIZARD_PLUGIN_DIR));
    QVERIFY2(app.start(), qPrintable(app.errorString()));
}

void tst_NewFileWizard::chosenWizardWritesAndOpens()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Neither "new" nor "stories" exists in the fresh temporary directory, so the file can appear
    // only if both folders are created on the way.
    const QString folder = dir.filePath("new/stories");
    VeltranixProcess app;
    startWithWizards(app);
    if (QTest::currentTestFailed())
        return;

    QVERIFY2(app.triggerMenu("File/New File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("New"), qPrintable(app.errorString()));
    // Categories sorted by their identifiers: "T.Notes" before "T.Stories".
    const QJsonArray rows
        = app.itemTexts(WidgetLocator::modalDialog().named("templateCategoryView"));
    QStringList lines;
    // Each row comes as an object whose "path" array runs from the top item down. The parts "Files
    // and Classes" and "  Notes" become the line "Files and Classes/  Notes", so one string list
    // compares nesting and order together.
    for (const QJsonValue &row : rows) {
        QStringList path;
        for (const QJsonValue &part : row.toObject().value("path").toArray())
            path.append(part.toString());
        lines.append(path.join('/'));
    }
    // The plugin pools the story wizard first, so Notes standing above Stories shows that the
    // order comes from sorting and not from the pool.
    QCOMPARE(lines,
        (QStringList {
            "Files and Classes", "Files and Classes/  Notes", "Files and Classes/  Stories" }));

    QVERIFY2(
        app.selectItem(WidgetLocator::modalDialog().named("templateCategoryView"), "  Stories"),
        qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(WidgetLocator::modalDialog().named("templatesView"), "Story File"),
        qPrintable(app.errorString()));
    // These words are not in the text the wizard gives as its description; it only sets the
    // PlatformIndependent flag. The check polls, as the description may follow the selection with
    // a delay.
    QTRY_VERIFY(app.property(WidgetLocator::modalDialog().named("templateDescription"), "plainText")
                    .toString()
                    .contains("Platform independent"));
    QVERIFY2(app.answerDialog("Choose..."), qPrintable(app.errorString()));

    QVERIFY2(app.waitForModalDialog("New Story File"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().named("nameLineEdit")),
        qPrintable(app.errorString()));
    QVERIFY2(app.typeText("tale"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().ofClass("QLineEdit").within("pathChooser")),
        qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+A"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(folder), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));

    // Only "tale" was typed; the suffix comes from the wizard.
    const QString fileName = folder + "/tale.vxe";
    QTRY_VERIFY(QFile::exists(fileName));
    QTRY_COMPARE(
        app.findWidgets(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")).size(), 1);
    QCOMPARE(app.property(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit"), "plainText")
                 .toString(),
        QString("once upon a time\n"));
    QVERIFY(!app.hasModalDialog());
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("once upon a time\n"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
    // Read after the process has ended, and compared as a whole list: the new file must be the
    // only entry.
    QCOMPARE(app.settingsValue("RecentFiles/Files").toStringList(), QStringList { fileName });
}

void tst_NewFileWizard::cancelledDialogWritesNothing()
{
    VeltranixProcess app;
    startWithWizards(app);
    if (QTest::currentTestFailed())
        return;
    // Takes the shortcut, where the other tests go through the menu entry.
    QVERIFY2(app.pressKeys("Ctrl+N"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("New"), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Escape"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.findWidgets(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")).isEmpty());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_NewFileWizard::overwritePromptStandsOverTheMainWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("tale.vxe");
    {
        // The inner scope closes the file, so "mine" is on disk before the program starts.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine\n");
    }
    VeltranixProcess app;
    startWithWizards(app);
    if (QTest::currentTestFailed())
        return;
    // The folder that holds tale.vxe already, so the name typed by the helper collides with it.
    runStoryWizard(app, dir.path());
    if (QTest::currentTestFailed())
        return;

    QVERIFY2(app.waitForModalDialog("Overwrite Existing Files"), qPrintable(app.errorString()));
    // The prompt must belong to the main window, not to one of the wizard's dialogs that came
    // before it.
    QCOMPARE(
        app.modalDialog().value("parentWindow").toString(), QString("Core::Internal::MainWindow"));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Had the wizard gone on in spite of Cancel, the file would read "once upon a time".
    QCOMPARE(file.readAll(), QByteArray("mine\n"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_NewFileWizard)

#include "tst_newfilewizard.moc"
