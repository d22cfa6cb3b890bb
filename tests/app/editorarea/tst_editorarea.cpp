// The editor area in the running program: a file no editor serves is reported, not dropped;
// with a test plugin's editor a file opens, splits, and closes again, by menus and keys.

#include <veltranixprocess.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// The tests share only m_dir. Each starts a program of its own and writes a file of a different
// name, so none depends on what another one left behind.
class tst_EditorArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileWithoutEditorIsReported();
    void fileOpenDialogWithoutEditorIsReported();
    void pluginEditorOpensSplitsAndCloses();

private:
    // Returns the full name of the new file, or an empty string if it could not be opened or
    // written completely.
    QString makeFile(const QString &name, const QByteArray &data);
    // Counts the text edits in the main window by the object name that PlainEditor gives them.
    // Each duplicate creates its own text edit, so a file shown in two halves counts as 2.
    int visibleEditors(VeltranixProcess &app);
    // Waits for the box that says no editor serves fileName, answers it and closes the program.
    void expectNoEditorReport(VeltranixProcess &app, const QString &fileName);

    // Deleted with the files in it when the test object goes.
    QTemporaryDir m_dir;
};

QString tst_EditorArea::makeFile(const QString &name, const QByteArray &data)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return fileName;
}

int tst_EditorArea::visibleEditors(VeltranixProcess &app)
{
    return app.findWidgets(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")).size();
}

void tst_EditorArea::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so they can rely on the
    // directory.
    QVERIFY(m_dir.isValid());
}

void tst_EditorArea::expectNoEditorReport(VeltranixProcess &app, const QString &fileName)
{
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    // The box shortens long lines in the middle; the reason stands at the end.
    QVERIFY2(text.startsWith("Cannot open the file:\n" + fileName.left(40)), qPrintable(text));
    QVERIFY2(text.contains(": no editor is installed for files of type \""), qPrintable(text));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    // The box belongs to another process and may outlast the answer for a moment, so this polls.
    // The main window is closed only after the box has gone.
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorArea::fileWithoutEditorIsReported()
{
    const QString fileName = makeFile("notes.txt", "plain text\n");
    VeltranixProcess app;
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    expectNoEditorReport(app, fileName);
    // A failed check inside the helper returns from the helper only. Without this test the
    // function would go on with a program in an unknown state.
    if (QTest::currentTestFailed())
        return;
    // Nothing opened, nothing remembered.
    QVERIFY(app.settingsValue("RecentFiles/Files").toStringList().isEmpty());
}

void tst_EditorArea::fileOpenDialogWithoutEditorIsReported()
{
    const QString fileName = makeFile("dialog.txt", "plain text\n");
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("File/Open File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Open File"), qPrintable(app.errorString()));
    // The keys go to the widget with the focus, so the name field needs it before the typing
    // starts. The full name is typed, which makes the directory shown by the dialog irrelevant.
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().named("fileNameEdit")),
        qPrintable(app.errorString()));
    QVERIFY2(app.typeText(fileName), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
    expectNoEditorReport(app, fileName);
}

void tst_EditorArea::pluginEditorOpensSplitsAndCloses()
{
    const QString fileName = makeFile("story.vxe", "once upon a time\n");
    VeltranixProcess app;
    // Has to come before start(), because a process gets its environment when it is started.
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QVERIFY(!app.hasModalDialog());
    QTRY_COMPARE(visibleEditors(app), 1);
    QCOMPARE(app.property(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit"), "plainText")
                 .toString(),
        QString("once upon a time\n"));
    QCOMPARE(app.command("Veltranix.Close").value("enabled").toBool(), true);

    // Split side by side: the second half shows a duplicate of the same document.
    QVERIFY2(app.triggerMenu("Window/Split Side by Side"), qPrintable(app.errorString()));
    // The second view comes from PlainEditor::createDuplicate(), which hands on the same document
    // and does not read the file again.
    QTRY_COMPARE(visibleEditors(app), 2);
    QVERIFY2(app.triggerMenu("Window/Remove All Splits"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);

    // Close by its key.
    QVERIFY2(app.setFocus(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")),
        qPrintable(app.errorString()));
    // Only one view is left after the splits were removed, so a single close brings the count from
    // 1 to 0.
    QVERIFY2(app.pressKeys("Ctrl+W"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 0);

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
    // Closing the editor does not take the file off the recent list. The id stored beside it has
    // to be the one PlainEditor::id() returns.
    QCOMPARE(app.settingsValue("RecentFiles/Files").toStringList(), QStringList { fileName });
    QCOMPARE(app.settingsValue("RecentFiles/EditorIds").toStringList(),
        QStringList { "TestEditorPlugin.Editor" });
}

QTEST_MAIN(tst_EditorArea)

#include "tst_editorarea.moc"
