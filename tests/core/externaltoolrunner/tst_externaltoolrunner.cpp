// Running an external tool: finding the executable among the candidates, expanding variables
// (each value one argument), input, working directory, and where both output streams go. Real
// programs and small scripts run; the core creates process-wide singletons, so this suite has
// its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/externaltoolrunner.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/outputpanemanager.h>
#include <core/outputwindow.h>
#include <core/variablemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <filedocument.h>
#include <modaldialoganswerer.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::ExternalTool;
using Core::Internal::ExternalToolRunner;

namespace {

// Holds blanks, both kinds of quote, a command substitution, a semicolon and backticks. If a shell
// ever read it unquoted, it would split into several words and create a file named "pwned", which
// valuesStayOneArgument() looks for.
const char kNastyName[] = "my file's \"name\" $(touch pwned) ; `id`.txt";

// Counts as modified until it is saved. save() writes nothing to disk; it counts the call and
// clears the flag, so a test can tell whether and how often the save happened.
class ModifiedDocument : public TestKit::TestDocument
{
public:
    explicit ModifiedDocument(const QString &fileName)
        : TestKit::TestDocument(fileName, QLatin1String("text/plain"))
    {
    }
    bool isModified() const override { return m_modified; }
    bool save(QString *, const QString &, bool) override
    {
        ++m_saves;
        m_modified = false;
        return true;
    }
    bool m_modified = true;
    int m_saves = 0;
};

// A minimal editor around a line edit. It has no document until openFile() has run, and openFile()
// takes just the name without reading the file. The editor owns both its widget and its document.
class DocumentEditor : public TestKit::TestEditorBase
{
public:
    DocumentEditor()
        : m_widget(new QLineEdit)
    {
        setWidget(m_widget);
    }
    ~DocumentEditor() override { delete m_widget; }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_document.reset(new ModifiedDocument(fileName));
        m_displayName = QFileInfo(fileName).fileName();
        return true;
    }
    Core::IDocument *document() override { return m_document.get(); }
    Core::Id id() const override { return Core::Id("Test.ToolEditor"); }

    QLineEdit *m_widget;
    std::unique_ptr<ModifiedDocument> m_document;
};

// Its id equals that of the editors it creates, and openEditor() is called with this id, which is
// what allows the test to cast the result to DocumentEditor.
class DocumentEditorFactory : public Core::IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { "text/plain" }; }
    Core::Id id() const override { return Core::Id("Test.ToolEditor"); }
    QString displayName() const override { return QLatin1String("Tool Test Editor"); }
    Core::IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new DocumentEditor;
        editor->setParent(parent);
        return editor;
    }
};

// Answers the save prompt: with Save, or by cancelling it.
void answerSavePrompt(bool save, QString *title)
{
    // Has to be set up before the prompt opens, because a modal dialog blocks the test until it is
    // closed. The title is written through the pointer at that moment, so the string must still be
    // alive then.
    new TestKit::ModalDialogAnswerer([save, title](QWidget *widget) {
        *title = widget->windowTitle();
        if (save) {
            for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
                // The '&' that marks a keyboard shortcut may stand anywhere in the text, so it is
                // taken out before comparing. If no button matches, the code goes on to reject the
                // dialog, so the test cannot hang in it.
                if (button->text().remove('&').startsWith("Save")) {
                    button->click();
                    return;
                }
            }
        }
        if (auto dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    });
}

} // namespace

// One core, started in initTestCase(), serves all tests. A test fills in an ExternalTool, runs it,
// and then reads the text of the output pane, which init() empties before each test.
class tst_ExternalToolRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void runsWithExpandedVariables();
    void valuesStayOneArgument();
    void valuesAfterABackslashStayInTheirQuotes();
    void secondCandidateRuns();
    void noCandidateFound();
    void notFoundFromTheMenu();
    void ignoredOutputShowsOnlyErrors();
    void replaceSelectionOnCleanExit_data();
    void replaceSelectionOnCleanExit();
    void inputAndEndOfInput();
    void workingDirectory();
    void failedStartIsReported();
    void argumentsThatDoNotSplitStartNothing_data();
    void argumentsThatDoNotSplitStartNothing();
    void modifiedDocumentIsSavedFirst();
    void endingAToolWithdrawsItsChange();

private:
    QString messages() const;
    // Writes an executable shell script into the temporary directory and returns its path, or an
    // empty string if the file cannot be opened. Using a name again replaces the earlier script.
    QString script(const QString &name, const QByteArray &body);
    // Runs the tool and waits until its runner is gone.
    bool run(const ExternalTool &tool);

    // Declared before the core, which is initialized with this directory, so the directory is
    // removed after the core is destroyed.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
};

void tst_ExternalToolRunner::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath("config/veltranix/externaltools"));
    // The tool description has to be on disk before the core starts, because the menu command that
    // notFoundFromTheMenu() triggers comes from it.
    QFile missing(m_dir.filePath("config/veltranix/externaltools/missing.xml"));
    QVERIFY(missing.open(QIODevice::WriteOnly));
    missing.write("<externaltool id=\"missing\"><displayname>Missing</displayname><executable>"
                  "<path>vx-no-such-program</path><path>%{Test:Dir}/nothing</path>"
                  "</executable></externaltool>");
    missing.close();
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
    // Set after the start, although the tool file already refers to Test:Dir: references are
    // expanded when a tool runs, not when its description is loaded.
    VariableManager::instance()->insert("Test:Dir", m_dir.path());
    VariableManager::instance()->insert("Test:Name", QString::fromUtf8(kNastyName));
    // Starts with a quote and has an odd number of them, so pasting it into a command line as it
    // is would shift where each quoted part begins and ends.
    VariableManager::instance()->insert("Test:Quoted", "\"evil\" --flag \"x");
}

void tst_ExternalToolRunner::cleanupTestCase()
{
    m_core.stop();
}

void tst_ExternalToolRunner::init()
{
    // The pane is shared by all tests, so without this the exact comparisons would see text from
    // earlier runs. Tests that run a tool twice call init() themselves in between.
    Internal::OutputPaneManager::instance()->findChild<OutputWindow *>()->clear();
}

QString tst_ExternalToolRunner::messages() const
{
    return Internal::OutputPaneManager::instance()->findChild<OutputWindow *>()->toPlainText();
}

QString tst_ExternalToolRunner::script(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\n" + body);
    // Closing flushes the body to disk. The system may also refuse to execute a file that is still
    // open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

bool tst_ExternalToolRunner::run(const ExternalTool &tool)
{
    // The runner deletes itself when it is done, which turns this pointer to null. That is the
    // sign the loop waits for.
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    // A search that found no program is known right after construction, so there is nothing to
    // wait for.
    if (runner->hasError())
        return false;
    QDeadlineTimer deadline(10000);
    while (runner && !deadline.hasExpired())
        QTest::qWait(10);
    // True means that the runner is gone within ten seconds, not that the tool succeeded: a failed
    // start also ends with true. Tests therefore check the messages as well.
    return !runner;
}

void tst_ExternalToolRunner::runsWithExpandedVariables()
{
    ExternalTool tool;
    tool.setExecutables({ "echo" });
    tool.setArguments("dir=%{Test:Dir}");
    QVERIFY(run(tool));
    // The messages name the program by its full path, which differs between systems, so it is
    // looked up here in the same way.
    const QString echo = QStandardPaths::findExecutable("echo");
    // The start line shows the value in the quotes that were put around it, while the output of
    // echo shows that the program received it without them.
    QCOMPARE(messages().split('\n', Qt::SkipEmptyParts),
        QStringList({ "Starting external tool '" + echo + "' dir='" + m_dir.path() + "'",
            "dir=" + m_dir.path(), "'" + echo + "' finished" }));
}

void tst_ExternalToolRunner::valuesStayOneArgument()
{
    // Prints the number of arguments and then each one in brackets, so a value that was split,
    // joined or changed shows up directly.
    const QString args
        = script("args.sh", "printf '%s\\n' \"$#\"; for a; do printf '[%s]\\n' \"$a\"; done\n");
    ExternalTool tool;
    tool.setExecutables({ args });
    // The same value unquoted, inside double quotes and inside single quotes, where each place
    // needs its own way of quoting. With -x this must give exactly four arguments.
    tool.setArguments("%{Test:Name} \"in %{Test:Name} quotes\" '%{Test:Name}' -x");
    // A "touch pwned" that did get executed would create its file here, where the last check looks
    // for it.
    tool.setWorkingDirectory(m_dir.path());
    QVERIFY(run(tool));
    const QString name = QString::fromUtf8(kNastyName);
    QVERIFY2(
        messages().contains("4\n[" + name + "]\n[in " + name + " quotes]\n[" + name + "]\n[-x]\n"),
        qPrintable(messages()));
    QVERIFY(!QFile::exists(m_dir.filePath("pwned")));
}

void tst_ExternalToolRunner::valuesAfterABackslashStayInTheirQuotes()
{
    const QString args
        = script("args.sh", "printf '%s\\n' \"$#\"; for a; do printf '[%s]\\n' \"$a\"; done\n");
    ExternalTool tool;
    tool.setExecutables({ args });
    // The backslash before each reference is a plain one; the values start with a quote.
    tool.setArguments("\"\\%{Test:Quoted}\" --x=\"\\%{Test:Quoted}\" \"y\"");
    QVERIFY(run(tool));
    const QString quoted = "\\\"evil\" --flag \"x";
    QVERIFY2(messages().contains("3\n[" + quoted + "]\n[--x=" + quoted + "]\n[y]\n"),
        qPrintable(messages()));
}

void tst_ExternalToolRunner::secondCandidateRuns()
{
    const QString second = script("second.sh", "echo second ran\n");
    ExternalTool tool;
    // Candidates are tried in order. The first does not exist, and the second is found only once
    // its variable has been expanded.
    tool.setExecutables({ "vx-no-such-program", "%{Test:Dir}/second.sh" });
    QVERIFY(run(tool));
    // With no arguments the start line still has the blank that would separate them, hence the
    // space before the line break.
    QVERIFY2(messages().startsWith("Starting external tool '" + second + "' \n"),
        qPrintable(messages()));
    QVERIFY(messages().contains("second ran"));
}

void tst_ExternalToolRunner::noCandidateFound()
{
    ExternalTool tool;
    tool.setExecutables({ "vx-no-such-program", "%{Test:Dir}/nothing" });
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    // The search runs in the constructor, so the error can be read before the event loop has run.
    // It has one line per candidate, with the text as written and as expanded.
    QVERIFY(runner->hasError());
    QCOMPARE(runner->errorString(),
        "Could not find executable for 'vx-no-such-program' (expanded 'vx-no-such-program')\n"
        "Could not find executable for '%{Test:Dir}/nothing' (expanded '"
            + m_dir.path() + "/nothing')");
    QTRY_VERIFY(!runner); // it removes itself

    ExternalTool none;
    runner = new ExternalToolRunner(&none);
    QVERIFY(runner->hasError());
    // With no candidates there is nothing to list: it is still an error, but its text is empty.
    QVERIFY(runner->errorString().isEmpty());
    QTRY_VERIFY(!runner);
    QVERIFY(messages().isEmpty()); // printing is the manager's part
}

void tst_ExternalToolRunner::notFoundFromTheMenu()
{
    // The command id is made from a fixed prefix and the id "missing" in the tool file written by
    // initTestCase().
    Command *command = ActionManager::command(Id("Tools.External.missing"));
    QVERIFY(command);
    command->action()->trigger();
    // Started from the menu, the error text does reach the pane, already when trigger() returns.
    // The exact match also shows that no start line was printed.
    QCOMPARE(messages(),
        "Could not find executable for 'vx-no-such-program' (expanded 'vx-no-such-program')\n"
        "Could not find executable for '%{Test:Dir}/nothing' (expanded '"
            + m_dir.path() + "/nothing')");
}

void tst_ExternalToolRunner::ignoredOutputShowsOnlyErrors()
{
    // Writes a different word to each stream, so the pane shows which of them was passed on.
    const QString both = script("both.sh", "echo to-out; echo to-err >&2\n");
    ExternalTool tool;
    tool.setExecutables({ both });
    tool.setOutputMode(ExternalTool::Ignore);
    tool.setErrorMode(ExternalTool::ShowInPane);
    QVERIFY(run(tool));
    QVERIFY2(messages().contains("to-err"), qPrintable(messages()));
    QVERIFY(!messages().contains("to-out"));
}

void tst_ExternalToolRunner::replaceSelectionOnCleanExit_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("errorMode");
    // The texts expected from the signal. An empty list means that it is not emitted, a list with
    // one empty string that it is emitted with no text. In the first row the literal is broken
    // after \xa9 because the following "b" would otherwise be read as another hex digit.
    QTest::addColumn<QStringList>("emitted");

    // "é" is 0xC3 0xA9: the two bytes arrive in two reads.
    QTest::newRow("split character")
        << QByteArray("printf 'a\\303'; sleep 0.3; printf '\\251b\\n'; sleep 0.3; printf 'c'\n")
        << int(ExternalTool::ShowInPane)
        << QStringList({ QString::fromUtf8("a\xc3\xa9"
                                           "b\nc") });
    // Both streams go into the replacement, in the order they arrive. The pause makes that order
    // certain.
    QTest::newRow("both streams") << QByteArray("printf 'out '; sleep 0.3; printf 'err' >&2\n")
                                  << int(ExternalTool::ReplaceSelection)
                                  << QStringList({ "out err" });
    // A clean exit without output still emits, with an empty text.
    QTest::newRow("empty output") << QByteArray("exit 0\n") << int(ExternalTool::ShowInPane)
                                  << QStringList({ "" });
    // Here and in the crash row "x" was already written, yet nothing may be emitted: the output
    // counts only after exit code 0.
    QTest::newRow("non-zero exit")
        << QByteArray("printf x; exit 3\n") << int(ExternalTool::ShowInPane) << QStringList();
    QTest::newRow("crash") << QByteArray("printf x; kill -9 $$\n") << int(ExternalTool::ShowInPane)
                           << QStringList();
}

void tst_ExternalToolRunner::replaceSelectionOnCleanExit()
{
    QFETCH(QByteArray, body);
    QFETCH(int, errorMode);
    QFETCH(QStringList, emitted);
    // This changes the environment of the whole test process and stays set for the tests that
    // follow.
    qputenv("LC_ALL", "C.UTF-8");
    const QString path = script("replace.sh", body);
    ExternalTool tool;
    tool.setExecutables({ path });
    tool.setOutputMode(ExternalTool::ReplaceSelection);
    tool.setErrorMode(ExternalTool::OutputMode(errorMode));
    // The manager emits the signal, not the runner, so the spy can be in place before the runner
    // exists.
    QSignalSpy spy(
        ExternalToolManager::instance(), &ExternalToolManager::replaceSelectionRequested);
    QVERIFY(run(tool));
    QStringList texts;
    for (const QList<QVariant> &arguments : qAsConst(spy))
        texts << arguments.first().toString();
    QCOMPARE(texts, emitted);
    // The closing message also comes after a non-zero exit and after a crash, and it is the last
    // text in the pane.
    QVERIFY2(messages().endsWith("'" + path + "' finished"), qPrintable(messages()));
}

void tst_ExternalToolRunner::inputAndEndOfInput()
{
    ExternalTool tool;
    // cat copies its input and ends when the input ends. If the runner left the channel open, cat
    // would never finish and run() would give up after ten seconds.
    tool.setExecutables({ "cat" });
    // Variables are expanded in the input as well, and the line break must arrive unchanged.
    tool.setInput("first %{Test:Dir}\nsecond");
    QVERIFY(run(tool));
    QVERIFY2(messages().contains("first " + m_dir.path() + "\nsecond"), qPrintable(messages()));

    // Without input cat sees the end of its input at once and ends.
    init();
    tool.setInput(QString());
    QVERIFY(run(tool));
    QVERIFY(messages().contains("finished"));
}

void tst_ExternalToolRunner::workingDirectory()
{
    // The blank in the name shows that the expanded directory is used as one path and not split
    // like arguments.
    QDir().mkpath(m_dir.filePath("sub dir"));
    ExternalTool tool;
    tool.setExecutables({ "pwd" });
    tool.setWorkingDirectory("%{Test:Dir}/sub dir");
    QVERIFY(run(tool));
    // Compares with the canonical path because pwd may print the directory with links resolved,
    // and the temporary directory can lie behind one.
    QVERIFY2(messages().contains(QDir(m_dir.filePath("sub dir")).canonicalPath() + "\n"),
        qPrintable(messages()));

    init();
    // With no directory set, the tool runs in the current directory of the test process.
    tool.setWorkingDirectory(QString());
    QVERIFY(run(tool));
    QVERIFY2(messages().contains("\n" + QDir::currentPath() + "\n"), qPrintable(messages()));
}

void tst_ExternalToolRunner::failedStartIsReported()
{
    // Found and executable, but the system cannot start it: the interpreter is missing.
    const QString path = m_dir.filePath("broken.sh");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/vx/no/such/interpreter\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ExternalTool tool;
    tool.setDisplayName("Broken Tool");
    tool.setExecutables({ path });
    // The runner has no error at first, since the file was found. The failure comes with the start
    // itself, and the runner must still remove itself afterwards.
    QVERIFY(run(tool));
    const QStringList lines = messages().split('\n', Qt::SkipEmptyParts);
    // Just the start line and the failure: nothing may claim that the tool finished.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), "Starting external tool '" + path + "' ");
    // Which tool failed, and with which program, besides the system's reason.
    const QString named = "Could not start the external tool 'Broken Tool' (" + path + "): ";
    // The system's reason differs between platforms, so the test merely asks that some text
    // follows the fixed part.
    QVERIFY2(lines.last().startsWith(named) && lines.last().size() > named.size(),
        qPrintable(lines.last()));
    QVERIFY2(!lines.last().contains("finished"), qPrintable(lines.last()));
}

void tst_ExternalToolRunner::argumentsThatDoNotSplitStartNothing_data()
{
    QTest::addColumn<QString>("arguments");

    // Each would start the tool with --flag as an argument if a value were let out of its quotes.
    QTest::newRow("open double quote") << "\"%{Test:Quoted}";
    QTest::newRow("open single quote") << "'%{Test:Name}";
    QTest::newRow("backslash in an open quote, value starting with a quote")
        << "--x=\"\\%{Test:Quoted}";
}

void tst_ExternalToolRunner::argumentsThatDoNotSplitStartNothing()
{
    QFETCH(QString, arguments);
    const QString marker = m_dir.filePath("ran");
    // A marker left by an earlier data row would look as if the program had run.
    QFile::remove(marker);
    const QString path = script("mark.sh", "touch '" + marker.toUtf8() + "'; echo \"$@\"\n");
    ExternalTool tool;
    tool.setDisplayName("Marker");
    tool.setExecutables({ path });
    tool.setArguments(arguments);
    // The executable exists, so run() gets past the search. The arguments are rejected after that,
    // and the rejection is reported like a failed start.
    QVERIFY(run(tool));
    const QString text = messages();
    QVERIFY2(text.contains("Could not start the external tool 'Marker' (" + path
                 + "): Cannot split the arguments"),
        qPrintable(text));
    QVERIFY2(!text.contains("finished"), qPrintable(text));
    // The script creates the marker as its first step, so its absence shows that the program was
    // not started at all.
    QVERIFY(!QFile::exists(marker));
}

void tst_ExternalToolRunner::modifiedDocumentIsSavedFirst()
{
    DocumentEditorFactory factory;
    // The factory is a local object, so it has to be taken out again before this function ends.
    Modulix::PluginManager::addObject(&factory);
    const QString fileName = m_dir.filePath("doc.txt");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto editor
        = static_cast<DocumentEditor *>(EditorManager::openEditor(fileName, Id("Test.ToolEditor")));
    QVERIFY(editor);
    QCOMPARE(EditorManager::currentEditor(), editor);
    // Owned by the editor and valid until the editor is closed at the end of the test.
    ModifiedDocument *document = editor->m_document.get();

    ExternalTool tool;
    tool.setExecutables({ "echo" });
    tool.setArguments("ran");
    tool.setModifiesDocument(true);

    // Cancelling the prompt runs nothing and prints nothing.
    QString title;
    // The prompt appears inside the runner's constructor, so the answer must be ready before that.
    // This is also why the title can be checked directly after it.
    answerSavePrompt(false, &title);
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    QCOMPARE(title, QString("Save Changes"));
    // Cancelling is a decision of the user and not an error, so there is no error text; the runner
    // just goes away.
    QVERIFY(!runner->hasError());
    QTRY_VERIFY(!runner);
    QCOMPARE(document->m_saves, 0);
    QVERIFY(messages().isEmpty());

    // Saved first, then run.
    title.clear();
    // The title was cleared first, so finding it again proves that a second prompt was shown.
    answerSavePrompt(true, &title);
    QVERIFY(run(tool));
    QCOMPARE(title, QString("Save Changes"));
    QCOMPARE(document->m_saves, 1);
    QVERIFY2(messages().contains("\nran\n"), qPrintable(messages()));

    // Unmodified: no prompt.
    QVERIFY(run(tool));
    // Saving cleared the modified flag, so the third run has nothing to ask, and no answer was
    // prepared for it. The count stays at 1.
    QCOMPARE(document->m_saves, 1);

    // The editor is closed while its factory is still registered, and both are done before the
    // local factory is destroyed.
    EditorManager::instance()->closeEditors({ editor }, false);
    Modulix::PluginManager::removeObject(&factory);
}

void tst_ExternalToolRunner::endingAToolWithdrawsItsChange()
{
    TestKit::FileEditorFactory factory(Id("Test.FileEditor"), "File Test Editor");
    Modulix::PluginManager::addObject(&factory);
    // Built from the canonical directory, so the name handed to changedFile() below contains no
    // links.
    const QString fileName = QDir(m_dir.path()).canonicalPath() + "/watched.txt";
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("one\n");
    file.close();
    IEditor *editor = EditorManager::openEditor(fileName, Id("Test.FileEditor"));
    // A failing check returns from the test at once, and this still closes the editor and
    // unregisters the factory. It is declared after the factory and so runs before the factory is
    // destroyed. The editor is null if opening failed.
    const auto cleanup = qScopeGuard([&] {
        if (editor)
            EditorManager::instance()->closeEditors({ editor }, false);
        Modulix::PluginManager::removeObject(&factory);
    });
    QVERIFY(editor);
    // With this setting a change from outside leads to a question, which is what the test observes
    // at the end.
    EditorManager::instance()->setReloadSetting(IDocument::AskEveryTime);
    QMainWindow *mainWindow = ICore::mainWindow();
    mainWindow->show();
    QApplication::setActiveWindow(mainWindow);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(mainWindow));

    // A tool that modifies the document and does not end by itself, ended as at shut-down.
    ExternalTool tool;
    // The script ignores TERM, and the ignored signal stays ignored across exec, so that signal
    // cannot end it. exec replaces the shell, so sleep is the runner's own child and not a
    // grandchild that could be left behind.
    tool.setExecutables({ script("long.sh", "trap '' TERM; exec sleep 4242\n") });
    tool.setModifiesDocument(true);
    QPointer<ExternalToolRunner> runner = new ExternalToolRunner(&tool);
    QVERIFY(!runner->hasError());
    // The order matters: first ask the tool to end, then give it until the deadline, here 200 ms,
    // and delete the runner last. Its change to the document must be withdrawn by then.
    runner->requestEnd();
    runner->endBefore(QDeadlineTimer(200));
    delete runner;
    QVERIFY2(!messages().contains("finished"), qPrintable(messages()));

    // A change from outside is no longer taken for the tool's own: the user is asked.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("two\n");
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Put 100 seconds ahead so that the time surely differs from that of the first write, even if
    // both fall into the same clock tick. The file is opened again for this because setFileTime()
    // needs an open file, and the contents were closed before so that no later write resets the
    // time.
    QVERIFY(file.setFileTime(
        QDateTime::currentDateTime().addSecs(100), QFileDevice::FileModificationTime));
    file.close();
    TestKit::ModalSequence prompts;
    // Prepared before the check, because the prompt blocks until it is answered.
    prompts.thenClick("No");
    // Both steps are called by name instead of waiting for the file watcher: first the change is
    // noted, then it is handled. The direct connection makes each call finish before the next
    // line, so the titles are complete when compared.
    QMetaObject::invokeMethod(
        DocumentManager::instance(), "changedFile", Qt::DirectConnection, Q_ARG(QString, fileName));
    QMetaObject::invokeMethod(DocumentManager::instance(), "checkForReload", Qt::DirectConnection);
    // Exactly one prompt: none would mean that the change was still taken for the tool's own.
    QCOMPARE(prompts.titles, QStringList("File Changed"));
}

// Editors, dialogs and the main window are widgets, so this suite needs a full application object.
QTEST_MAIN(tst_ExternalToolRunner)

#include "tst_externaltoolrunner.moc"
