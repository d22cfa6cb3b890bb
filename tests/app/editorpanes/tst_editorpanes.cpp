// The editor area's panes and commands in the running program, by the user's keys: splitting and
// moving between splits, going back and forward, closing everything with a modified document,
// the open dialog's first folder, the open documents' context menu and the keyboard page's label
// of the close command.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

// Each test slot runs its own VeltranixProcess: it sends keys, menu triggers and dialog answers
// from outside, then reads widget properties, window titles and files on disk to see what came of
// them. Input files come from makeFile() and live in one temporary directory shared by the slots,
// so names differ from test to test. start() adds the test plugin's directory to the environment
// and launches the program, so settings and other variables must be in place before it. What the
// program does in its own time is polled with the QTRY_ macros; plain checks follow once a wait
// has settled the state.
WidgetLocator editor(int index = 0)
{
    return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit").at(index);
}

// A file that is missing or can't be read gives an empty array, the same as an empty file. That
// lets a QTRY_COMPARE poll a log that its script has not written yet.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Width and height are the third and fourth entries of the reported geometry; an entry that is
// absent reads as 0.
QSize sizeOf(VeltranixProcess &app, const WidgetLocator &locator)
{
    const QJsonArray geometry = app.describe(locator).value("geometry").toArray();
    return QSize(geometry.at(2).toInt(), geometry.at(3).toInt());
}

bool hasFocus(VeltranixProcess &app, const WidgetLocator &locator)
{
    return app.describe(locator).value("focus").toBool();
}

// The interpreter is given by its full path, so the script starts even when PATH holds nothing but
// the test's own folder. The execute bit is added to the permissions the file already has; without
// it the script could not be run as a program.
bool writeScript(const QString &fileName, const QByteArray &body)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + "\n") < 0)
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class tst_EditorPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splitKeysAndHistoryKeys();
    void closeAllAsksAboutModifiedDocument();
    void openDialogStartsInProjectsDirectory();
    void contextMenuFileEntries();
    void closeKeepsItsKeyboardLabel();

private:
    QString makeFile(const QString &name, const QByteArray &data);
    bool start(VeltranixProcess &app, const QStringList &arguments = QStringList());
    int visibleEditors(VeltranixProcess &app);

    QTemporaryDir m_dir;
};

// When this check fails, QtTest runs none of the test slots, so they can rely on the directory
// being there.
void tst_EditorPanes::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The name may contain a folder, as in "menu/shown.vxe", which is created first. An empty string
// means the file could not be opened or fully written. The data is on disk on return, because the
// QFile closes as it goes out of scope.
QString tst_EditorPanes::makeFile(const QString &name, const QByteArray &data)
{
    const QString fileName = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QString();
    return fileName;
}

bool tst_EditorPanes::start(VeltranixProcess &app, const QStringList &arguments)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    return app.start(arguments);
}

// Hidden editors are not counted, as the locator doesn't ask for them: two open documents in one
// pane give 1, and the same document in two splits gives 2.
int tst_EditorPanes::visibleEditors(VeltranixProcess &app)
{
    return app.findWidgets(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")).size();
}

void tst_EditorPanes::splitKeysAndHistoryKeys()
{
    const QString first = makeFile("first.vxe", "first\n");
    const QString second = makeFile("second.vxe", "second\n");
    VeltranixProcess app;
    QVERIFY2(start(app, { first, second }), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    QTRY_VERIFY(app.windowTitle().startsWith("second.vxe"));
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    // The size before any split is the measure for all the comparisons below.
    const QSize whole = sizeOf(app, editor());

    // Ctrl+E,3: side by side, each about half as wide and as high as before.
    QVERIFY2(app.pressKeys("Ctrl+E, 3"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 2);
    // Three quarters lies well between a half and the whole, which leaves room for the splitter
    // and borders. With an editor 800 wide the limit is 600: a half of about 400 passes, an
    // unsplit 800 does not. The first check is polled because the layout may settle after the
    // second editor appears.
    QTRY_VERIFY(sizeOf(app, editor(0)).width() < whole.width() * 3 / 4);
    QVERIFY(sizeOf(app, editor(1)).width() < whole.width() * 3 / 4);
    QVERIFY(sizeOf(app, editor(0)).height() > whole.height() * 3 / 4);

    // Ctrl+E,o moves the focus to the other split and back.
    QTRY_VERIFY(hasFocus(app, editor(0)) || hasFocus(app, editor(1)));
    // Either split may have the focus after splitting, so the test looks it up. With indexes 0 and
    // 1, 1 - focused is always the other one.
    const int focused = hasFocus(app, editor(0)) ? 0 : 1;
    QVERIFY2(app.pressKeys("Ctrl+E, O"), qPrintable(app.errorString()));
    QTRY_VERIFY(hasFocus(app, editor(1 - focused)));
    QVERIFY2(app.pressKeys("Ctrl+E, O"), qPrintable(app.errorString()));
    QTRY_VERIFY(hasFocus(app, editor(focused)));

    // Ctrl+E,0 removes the current split, Ctrl+E,2 splits above and below, Ctrl+E,1 removes all.
    QVERIFY2(app.pressKeys("Ctrl+E, 0"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+E, 2"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 2);
    // Same limits as before with the axes exchanged: now the height shrinks and the width stays.
    QTRY_VERIFY(sizeOf(app, editor(0)).height() < whole.height() * 3 / 4);
    QVERIFY(sizeOf(app, editor(0)).width() > whole.width() * 3 / 4);
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+E, 1"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);

    // Alt+Left goes back to the document opened before, Alt+Right forward again.
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    // Splitting and unsplitting must have left second.vxe current, or the step back would start
    // from the wrong place.
    QTRY_VERIFY(app.windowTitle().startsWith("second.vxe"));
    QVERIFY2(app.pressKeys("Alt+Left"), qPrintable(app.errorString()));
    QTRY_VERIFY2(app.windowTitle().startsWith("first.vxe"), qPrintable(app.windowTitle()));
    QVERIFY2(app.pressKeys("Alt+Right"), qPrintable(app.errorString()));
    QTRY_VERIFY2(app.windowTitle().startsWith("second.vxe"), qPrintable(app.windowTitle()));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorPanes::closeAllAsksAboutModifiedDocument()
{
    const QString fileName = makeFile("letter.vxe", "Dear reader");
    VeltranixProcess app;
    QVERIFY2(start(app, { fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    // The text has to land at the end of the document: "Dear reader" has no line break, so the
    // file should later read "Dear reader, hello".
    QVERIFY2(app.pressKeys("Ctrl+End"), qPrintable(app.errorString()));
    QVERIFY2(app.typeText(", hello"), qPrintable(app.errorString()));

    // Cancelled: the document stays open and unsaved.
    QVERIFY2(app.pressKeys("Ctrl+Shift+W"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(visibleEditors(app), 1);
    // The typed text must not have reached the disk, which tells a real cancel from a save that
    // merely kept the editor open.
    QCOMPARE(contents(fileName), QByteArray("Dear reader"));

    // Saved: written, then closed.
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+Shift+W"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Save"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 0);
    // No polling is needed here: the editor is gone, and the save comes before the close.
    QCOMPARE(contents(fileName), QByteArray("Dear reader, hello"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorPanes::openDialogStartsInProjectsDirectory()
{
    const QString fileName = makeFile("projects/inproject.vxe", "in the projects folder\n");
    VeltranixProcess app;
    {
        // The settings go in before the program starts, so that it finds them. The inner block
        // matters too: QSettings writes its pending changes when it is destroyed, at the closing
        // brace.
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("Directories/Projects", QFileInfo(fileName).path());
        settings.setValue("Directories/UseProjectsDirectory", true);
    }
    QVERIFY2(start(app), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("File/Open File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Open File"), qPrintable(app.errorString()));
    // A bare name is taken from the folder the dialog shows.
    QVERIFY2(app.setFocus(WidgetLocator::modalDialog().named("fileNameEdit")),
        qPrintable(app.errorString()));
    QVERIFY2(app.typeText("inproject.vxe"), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    // The count alone would not tell which file was opened; this text is found only in the one
    // under "projects".
    QCOMPARE(app.property(editor(), "plainText").toString(), QString("in the projects folder\n"));
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

// Two runs are needed because the search path is fixed when the program starts. The first sits in
// a block of its own and has exited before the second begins.
void tst_EditorPanes::contextMenuFileEntries()
{
    const QString fileName = makeFile("menu/shown.vxe", "shown\n");
    const QString folder = QFileInfo(fileName).path();
    const WidgetLocator openDocuments = WidgetLocator::mainWindow()
                                            .ofClass("QTreeView")
                                            .within("Core__Internal__OpenEditorsView");
    const QString showFolder = "Show Containing Folder";
    const QString openTerminal = "Open Terminal Here";

    {
        // Neither a file browser nor a terminal on the search path: the user is told which.
        const QString empty = m_dir.filePath("emptybin");
        QVERIFY(QDir().mkpath(empty));
        VeltranixProcess app;
        app.setEnvironmentValue("PATH", empty);
        app.setEnvironmentValue("TERMINAL", "");
        QVERIFY2(start(app, { fileName }), qPrintable(app.errorString()));
        QTRY_COMPARE(visibleEditors(app), 1);
        QTRY_VERIFY(app.exists(openDocuments));
        // With a single document open its row is the first, so a point near the top left of the
        // view hits it.
        QVERIFY2(app.contextMenu(openDocuments, QPoint(20, 8)), qPrintable(app.errorString()));
        QVERIFY2(app.clickPopupItem(showFolder), qPrintable(app.errorString()));
        QVERIFY2(app.waitForModalDialog(), qPrintable(app.errorString()));
        QString text = app.modalDialog().value("text").toString();
        QVERIFY2(text.contains("xdg-open"), qPrintable(text));
        QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
        // The message is modal and would block the next context menu, so it has to be gone first.
        QTRY_VERIFY(!app.hasModalDialog());

        QVERIFY2(app.contextMenu(openDocuments, QPoint(20, 8)), qPrintable(app.errorString()));
        QVERIFY2(app.clickPopupItem(openTerminal), qPrintable(app.errorString()));
        QVERIFY2(app.waitForModalDialog(), qPrintable(app.errorString()));
        text = app.modalDialog().value("text").toString();
        QVERIFY2(text.contains("x-terminal-emulator"), qPrintable(text));
        QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
        QTRY_VERIFY(!app.hasModalDialog());
        QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
        QCOMPARE(app.waitForExit(), 0);
    }

    // With both: the browser gets the file's folder, the terminal starts in it.
    const QString bin = m_dir.filePath("fakebin");
    QVERIFY(QDir().mkpath(bin));
    const QString browserLog = m_dir.filePath("browser.log");
    const QString terminalLog = m_dir.filePath("terminal.log");
    // The scripts stand in for the real programs and record what they were given: this one its
    // arguments, the next its working directory. They use only echo and pwd, which the usual
    // shells have built in, since PATH offers no other tools. The single quotes keep a log path
    // with spaces in one piece.
    QVERIFY(writeScript(bin + "/xdg-open", "echo \"$@\" > '" + browserLog.toUtf8() + "'"));
    QVERIFY(writeScript(bin + "/x-terminal-emulator", "pwd > '" + terminalLog.toUtf8() + "'"));
    VeltranixProcess app;
    app.setEnvironmentValue("PATH", bin);
    app.setEnvironmentValue("TERMINAL", "");
    QVERIFY2(start(app, { fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    QTRY_VERIFY(app.exists(openDocuments));
    QVERIFY2(app.contextMenu(openDocuments, QPoint(20, 8)), qPrintable(app.errorString()));
    QVERIFY2(app.clickPopupItem(showFolder), qPrintable(app.errorString()));
    // The script runs as a separate process, so its log is polled. trimmed() drops the line break
    // that echo adds.
    QTRY_COMPARE(contents(browserLog).trimmed(), folder.toUtf8());
    QVERIFY2(app.contextMenu(openDocuments, QPoint(20, 8)), qPrintable(app.errorString()));
    QVERIFY2(app.clickPopupItem(openTerminal), qPrintable(app.errorString()));
    QTRY_COMPARE(contents(terminalLog).trimmed(), folder.toUtf8());
    QVERIFY(!app.hasModalDialog());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorPanes::closeKeepsItsKeyboardLabel()
{
    const QString fileName = makeFile("label.vxe", "label\n");
    VeltranixProcess app;
    {
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        // These two values choose the page that the Options dialog opens on, so the test need not
        // navigate to it.
        settings.setValue("General/LastPreferenceCategory", "A.Core");
        settings.setValue("General/LastPreferencePage", "B.Keyboard");
    }
    QVERIFY2(start(app, { fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(visibleEditors(app), 1);
    // The menu entry names the document; the keyboard page does not.
    QTRY_COMPARE(app.command("Veltranix.Close").value("text").toString(),
        QString("Close \"label.vxe\""));
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    const WidgetLocator commands
        = WidgetLocator::modalDialog().ofClass("QTreeWidget").named("commandList");
    QTRY_VERIFY(app.exists(commands));
    QString label;
    // Each row carries its path in the tree and its column texts. The wanted row has the two-part
    // path "Veltranix", "Close", and its label is in the second column. If no row matches, the
    // label stays empty and the comparison below fails.
    for (const QJsonValue &value : app.itemTexts(commands)) {
        const QJsonObject row = value.toObject();
        const QJsonArray path = row.value("path").toArray();
        if (path.size() == 2 && path.at(0).toString() == "Veltranix"
            && path.at(1).toString() == "Close") {
            label = row.value("columns").toArray().at(1).toString();
        }
    }
    QCOMPARE(label, QString("Close"));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(tst_EditorPanes)

#include "tst_editorpanes.moc"
