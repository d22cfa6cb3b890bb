// Tools run from Tools > External in the running program on documents whose names hold quotes,
// blanks and shell characters: the name reaches the tool as one argument, a template that would
// let it out of its quotes starts nothing, tools still running when the program ends go with it
// (with every process they started), and a tool that reads only part of its input runs to its
// end.

#include <processstate.h>
#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

// Describes external tools in XML files under the program's user settings, starts the real program
// on a document, triggers the tools from the menu and judges them by the text of the output pane,
// by a pid file and by /proc. Each test writes its tools before it calls startOn(), which returns
// only when the document's text is in the editor or the wait has failed. One temporary directory,
// with the argument printing script that initTestCase() puts there, serves all tests, so each
// removes its document at the end.
WidgetLocator generalMessages()
{
    return WidgetLocator::mainWindow().ofClass("Core::OutputWindow").includingHidden();
}

WidgetLocator editor()
{
    return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
}

// Missing parent folders are made first, so callers can name files in folders such as "docs"
// directly. A short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns the path of the script, or an empty string if it could not be written.
QString writeScript(const QString &path, const QByteArray &body)
{
    if (!writeFile(path, "#!/bin/sh\n" + body))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A tool of the user's own, in the category "Runs".
bool writeUserTool(const VeltranixProcess &app, const QString &id, const QString &executable,
    const QString &arguments, bool modifiesDocument = false, const QString &input = QString())
{
    // The path, arguments and input are escaped because they may hold characters with a meaning in
    // XML: "exec 0<&-" is written as "exec 0&lt;&amp;-". The id goes unescaped into the XML and
    // into the file name, so it must be a plain word. An empty input leaves out the input element
    // altogether.
    const QString xml = "<externaltool id=\"" + id + "\"><displayname>" + id
        + "</displayname><category>Runs</category><executable modifiesdocument=\""
        + (modifiesDocument ? "yes" : "no") + "\"><path>" + executable.toHtmlEscaped()
        + "</path><arguments>" + arguments.toHtmlEscaped() + "</arguments>"
        + (input.isEmpty() ? QString() : "<input>" + input.toHtmlEscaped() + "</input>")
        + "</executable></externaltool>";
    return writeFile(
        QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools/" + id + ".xml",
        xml.toUtf8());
}

using TestKit::isAlive;

// The live processes whose command line is exactly the words (as pgrep -fx sees them).
QList<qint64> livePids(const QStringList &words)
{
    // In /proc a command line is stored with a zero byte after each argument, the last one
    // included: "sleep", "4343" is compared as sleep\04343\0. The whole content must match, so a
    // shell that merely mentions the words is not counted.
    const QByteArray wanted = words.join(QChar(0)).toLocal8Bit() + '\0';
    QList<qint64> pids;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        // Process folders are named by their number; other entries of /proc fail the conversion
        // and are skipped.
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile cmdline("/proc/" + entry + "/cmdline");
        // A process can end between the listing and this line; the file then does not open, and
        // the process is left out.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted && isAlive(pid))
            pids << pid;
    }
    return pids;
}

} // namespace

class tst_ExternalToolRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentNamesStayOneArgument_data();
    void documentNamesStayOneArgument();
    void openQuoteStartsNothing();
    void runningToolsEndWithTheProgram_data();
    void runningToolsEndWithTheProgram();
    void toolsReadingPartOfTheirInputRunToTheirEnd_data();
    void toolsReadingPartOfTheirInputRunToTheirEnd();

private:
    QString messages(VeltranixProcess &app)
    {
        // The locator includes hidden widgets, so the messages can be read whether or not the pane
        // is shown.
        return app.property(generalMessages(), "plainText").toString();
    }
    // Starts the program with the document open in the test editor.
    bool startOn(VeltranixProcess &app, const QString &document);

    QTemporaryDir m_dir;
    QString m_argsScript;
};

void tst_ExternalToolRuns::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Prints the number of arguments, then each in brackets on its own line: the arguments "a b"
    // and "c" give count=2, [a b], [c]. "for a" walks the arguments without splitting them again,
    // so the brackets show their true borders.
    m_argsScript = writeScript(m_dir.filePath("args.sh"),
        "printf 'count=%s\\n' \"$#\"; for a; do printf '[%s]\\n' \"$a\"; done\n");
    QVERIFY(!m_argsScript.isEmpty());
}

bool tst_ExternalToolRuns::startOn(VeltranixProcess &app, const QString &document)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    // The test of document names looks for a file "pwned" in this folder, so the program has to
    // run here.
    app.setWorkingDirectory(m_dir.path());
    // A started program may still be loading the document. The tools take their argument from the
    // current document, so the wait lasts until the editor shows the "text\n" that each test
    // writes into its file.
    return app.start({ document })
        && QTest::qWaitFor(
            [&] { return app.property(editor(), "plainText").toString() == "text\n"; }, 20000);
}

void tst_ExternalToolRuns::documentNamesStayOneArgument_data()
{
    QTest::addColumn<QString>("name");

    // Put unescaped into a template in double quotes, this name would end the quotes after "evil"
    // and leave --flag as an argument of its own.
    QTest::newRow("double quote") << "evil\" --flag x.vxe";
    QTest::newRow("single quote") << "it's --flag 'x.vxe";
    QTest::newRow("command substitution") << "$(touch pwned).vxe";
    QTest::newRow("semicolon") << "a;touch pwned;.vxe";
    // The name has a backslash right before the quote. Escaping the quote alone would give \\", an
    // escaped backslash followed by a quote that closes the string.
    QTest::newRow("backslash") << "back\\\" --flag \\x.vxe";
    QTest::newRow("backtick") << "`touch pwned`.vxe";
    // Two blanks in a row show whether the name was split and joined again, which would leave only
    // one.
    QTest::newRow("blank") << "two  words.vxe";
}

void tst_ExternalToolRuns::documentNamesStayOneArgument()
{
    QFETCH(QString, name);
    const QString document = m_dir.filePath("docs/" + name);
    QVERIFY(writeFile(document, "text\n"));
    VeltranixProcess app;
    const QString var = "%{CurrentDocument:FilePath}";
    QVERIFY(writeUserTool(app, "bare", m_argsScript, var));
    QVERIFY(writeUserTool(app, "double", m_argsScript, "\"" + var + "\""));
    QVERIFY(writeUserTool(app, "single", m_argsScript, "'" + var + "'"));
    // Here the variable is only part of a word; text before and after it must stay in the same
    // argument.
    QVERIFY(writeUserTool(app, "word", m_argsScript, "--file=" + var + ".bak"));
    QVERIFY2(startOn(app, document), qPrintable(app.errorString()));

    const QStringList tools({ "bare", "double", "single", "word" });
    for (int i = 0; i < tools.size(); ++i) {
        QVERIFY2(
            app.triggerMenu("Tools/External/Runs/" + tools.at(i)), qPrintable(app.errorString()));
        // Waiting for one more "finished" before the next tool is triggered keeps the outputs of
        // the tools from mixing.
        QTRY_COMPARE_WITH_TIMEOUT(messages(app).count("' finished"), i + 1, 20000);
    }
    // Each piece of output ends a line of its own: compare without the empty lines.
    const QString text
        = messages(app).split('\n', Qt::SkipEmptyParts).join('\n').append('\n').prepend('\n');
    const QStringList expectedArguments(
        { document, document, document, QString("--file=" + document + ".bak") });
    for (const QString &expected : expectedArguments)
        QVERIFY2(text.contains("\ncount=1\n[" + expected + "]\n"), qPrintable(text));
    // The first three expected arguments are equal, so a single run would satisfy all three
    // searches. The total shows that four runs printed a count.
    QCOMPARE(text.count("count="), tools.size());
    // Within a whole name, --flag never has a bracket on both sides; this text appears only if the
    // name was split.
    QVERIFY(!text.contains("[--flag]"));
    QVERIFY(!QFile::exists(m_dir.filePath("pwned")));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY(QFile::remove(document));
}

void tst_ExternalToolRuns::openQuoteStartsNothing()
{
    const QString document = m_dir.filePath("docs/evil\" --flag x.vxe");
    QVERIFY(writeFile(document, "text\n"));
    VeltranixProcess app;
    // The template opens a quote and does not close it. The quote in the document's name, inserted
    // as it is, would balance it and turn the rest of the name into further arguments.
    QVERIFY(writeUserTool(app, "open", m_argsScript, "\"%{CurrentDocument:FilePath}"));
    QVERIFY2(startOn(app, document), qPrintable(app.errorString()));

    QVERIFY2(app.triggerMenu("Tools/External/Runs/open"), qPrintable(app.errorString()));
    QTRY_VERIFY2_WITH_TIMEOUT(
        messages(app).contains("Cannot split the arguments"), qPrintable(messages(app)), 20000);
    const QString text = messages(app);
    // The line names the tool and its program.
    QVERIFY2(text.contains("'open' (" + m_argsScript + "): Cannot split the arguments"),
        qPrintable(text));
    QVERIFY2(!text.contains("count="), qPrintable(text));
    QVERIFY(!text.contains("finished"));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY(!messages(app).contains("count="));
    QVERIFY(QFile::remove(document));
}

void tst_ExternalToolRuns::runningToolsEndWithTheProgram_data()
{
    QTest::addColumn<QByteArray>("body");
    // A worker whose command line is "sleep <duration>"; 0 for the tool alone.
    QTest::addColumn<int>("workerDuration");
    // How the program is ended: 0 for File > Exit, else the signal sent to it.
    QTest::addColumn<int>("signalNumber");

    // With exec, sleep takes over the process of the shell, so the pid the script wrote down is
    // the pid of sleep itself.
    QTest::newRow("ends when asked") << QByteArray("exec sleep 4242\n") << 0 << 0;
    // An ignored signal stays ignored across exec, so sleep does not react to SIGTERM either.
    QTest::newRow("ignores the request") << QByteArray("trap '' TERM\nexec sleep 4242\n") << 0 << 0;
    // Rows with a worker each use a duration of their own, which lets livePids() tell this row's
    // worker from that of another row.
    QTest::newRow("script with a worker") << QByteArray("sleep 4343\n") << 4343 << 0;
    QTest::newRow("script waiting for a worker") << QByteArray("sleep 4444 &\nwait\n") << 4444 << 0;
    // The worker inherits the ignored SIGTERM from the shell, so neither process ends on that
    // request.
    QTest::newRow("worker ignoring the request")
        << QByteArray("trap '' TERM\nsleep 4545\n") << 4545 << 0;
    // $0 is the script's path, so make reads the makefile written next to it; the sleep in its
    // recipe is the worker.
    QTest::newRow("make") << QByteArray("exec make -s -f \"$0.mk\"\n") << 4141 << 0;
    QTest::newRow("SIGTERM") << QByteArray("sleep 4646 &\nwait\n") << 4646 << int(SIGTERM);
    QTest::newRow("SIGHUP") << QByteArray("sleep 4747 &\nwait\n") << 4747 << int(SIGHUP);
    // A shell without job control starts background commands with SIGINT ignored, so passing that
    // signal on would not end this worker.
    QTest::newRow("SIGINT") << QByteArray("sleep 4848 &\nwait\n") << 4848 << int(SIGINT);
    QTest::newRow("SIGINT, the tool alone") << QByteArray("exec sleep 4949\n") << 0 << int(SIGINT);
}

void tst_ExternalToolRuns::runningToolsEndWithTheProgram()
{
    QFETCH(QByteArray, body);
    QFETCH(int, workerDuration);
    QFETCH(int, signalNumber);
    const QString pidFile = m_dir.filePath("tool.pid");
    // The rows share this name. A file left by the row before would end the wait below at once and
    // yield an old pid.
    QFile::remove(pidFile);
    // The pid is written to a ".new" file and then renamed, so once the file exists its content is
    // complete. The row's body runs only after that.
    const QString tool = writeScript(m_dir.filePath("long.sh"),
        "echo $$ > '" + pidFile.toUtf8() + ".new'; mv '" + pidFile.toUtf8() + ".new' '"
            + pidFile.toUtf8() + "'\n" + body);
    QVERIFY(writeFile(tool + ".mk", "all:\n\tsleep 4141\n"));
    const QString document = m_dir.filePath("docs/long running.vxe");
    QVERIFY(writeFile(document, "text\n"));
    VeltranixProcess app;
    QVERIFY(writeUserTool(app, "long", tool, QString(), true));
    QVERIFY2(startOn(app, document), qPrintable(app.errorString()));

    QVERIFY2(app.triggerMenu("Tools/External/Runs/long"), qPrintable(app.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().trimmed().toLongLong();
    // A failed conversion gives 0, and kill() with pid 0 would signal the test's own process
    // group.
    QVERIFY(pid > 0);
    QVERIFY(isAlive(pid));
    const QStringList worker({ "sleep", QString::number(workerDuration) });
    QList<qint64> workers;
    if (workerDuration > 0) {
        // The worker starts after the pid file is in place, so it has to be polled for. The
        // assignment inside the condition keeps the pids found for the clean-up.
        QTRY_VERIFY_WITH_TIMEOUT(!(workers = livePids(worker)).isEmpty(), 20000);
        // A second process with the same command line would make the later check wait for a
        // process that is not this tool's.
        QCOMPARE(workers.size(), 1);
    }
    // Whatever happens below, nothing of the tool outlives the test.
    const auto cleanUp = qScopeGuard([&] {
        ::kill(pid_t(pid), SIGKILL);
        for (const qint64 p : qAsConst(workers))
            ::kill(pid_t(p), SIGKILL);
    });

    if (signalNumber == 0)
        QVERIFY(app.closeMainWindow());
    else
        QVERIFY(::kill(pid_t(app.processId()), signalNumber) == 0);
    const int exitCode = app.waitForExit();
    // Processes may take a moment to disappear after the program has ended, hence up to 10
    // seconds. The wait comes before the checks, which then tell apart a surviving tool and a
    // surviving worker.
    const bool gone = QTest::qWaitFor(
        [&] { return !isAlive(pid) && (workerDuration == 0 || livePids(worker).isEmpty()); },
        10000);
    QCOMPARE(exitCode, 0);
    QVERIFY2(!isAlive(pid), "the tool outlived the program");
    QVERIFY2(gone, "a worker of the tool outlived the program");
    QVERIFY(QFile::remove(document));
}

void tst_ExternalToolRuns::toolsReadingPartOfTheirInputRunToTheirEnd_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("output");

    // The input is far more than a pipe holds: the tool closes its end while it is written.
    QTest::newRow("reads one line") << "/usr/bin/head"
                                    << "-n 1"
                                    << "line 0";
    QTest::newRow("reads nothing") << "/bin/echo"
                                   << "ignored"
                                   << "ignored";
    // The pause keeps the tool running after it has closed its input, so the failing write falls
    // into its lifetime and must not cut it short.
    QTest::newRow("closes its input and runs on") << "/bin/sh"
                                                  << "-c 'exec 0<&-; sleep 0.5; echo still here'"
                                                  << "still here";
    // An exit code of 3 is expected to give the same closing "finished" line as the other rows.
    QTest::newRow("fails after closing its input") << "/bin/sh"
                                                   << "-c 'exec 0<&-; echo failing; exit 3'"
                                                   << "failing";
}

void tst_ExternalToolRuns::toolsReadingPartOfTheirInputRunToTheirEnd()
{
    QFETCH(QString, executable);
    QFETCH(QString, arguments);
    QFETCH(QString, output);
    const QString document = m_dir.filePath("docs/input.vxe");
    QVERIFY(writeFile(document, "text\n"));
    QString input;
    for (int i = 0; i < 40000; ++i)
        input += "line " + QString::number(i) + '\n';
    VeltranixProcess app;
    QVERIFY(writeUserTool(app, "partial", executable, arguments, false, input));
    QVERIFY2(startOn(app, document), qPrintable(app.errorString()));

    QVERIFY2(app.triggerMenu("Tools/External/Runs/partial"), qPrintable(app.errorString()));
    QTRY_VERIFY2_WITH_TIMEOUT(
        messages(app).contains("' finished"), qPrintable(messages(app)), 20000);
    const QStringList lines = messages(app).split('\n', Qt::SkipEmptyParts);
    // Exactly three lines: the start, the tool's output and the end. A message about the input
    // that could not be written would be a fourth.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith("Starting external tool '"), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), output);
    QCOMPARE(lines.at(2), "'" + executable + "' finished");

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // QProcess warns with these words when its object is destroyed while the process still runs.
    QVERIFY2(
        !app.standardError().contains("Destroyed while process"), qPrintable(app.standardError()));
    QVERIFY(QFile::remove(document));
}

QTEST_MAIN(tst_ExternalToolRuns)

#include "tst_externaltoolruns.moc"
