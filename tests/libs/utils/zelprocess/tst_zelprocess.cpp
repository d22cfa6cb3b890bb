// Starting a process from one argument string: how the string splits, how macro values are
// quoted into it so that each stays one argument, and that no shell ever runs.

#include <processstate.h>
#include <utils/abstractmacroexpander.h>
#include <utils/zelprocess.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using Utils::ZelProcess;

namespace {

// Resolves macro names from a map that the test fills. An unknown name returns false and leaves
// *ret untouched, which is the case behind the row where the reference stays in the text.
class MapExpander : public Utils::AbstractZelMacroExpander
{
public:
    QMap<QString, QString> values;
    bool lookupMacroValue(const QString &name, QString *ret) override
    {
        // Presence is tested apart from the value, so a name stored with an empty string still
        // counts as found and expands to an empty argument.
        if (!values.contains(name))
            return false;
        *ret = values.value(name);
        return true;
    }
};

using TestKit::isAlive;

} // namespace

class tst_ZelProcess : public QObject
{
    Q_OBJECT

private slots:
    void splitArgs_data();
    void splitArgs();
    void expandedValuesStayOneArgument_data();
    void expandedValuesStayOneArgument();
    void templatesThatDoNotSplitAreRefused_data();
    void templatesThatDoNotSplitAreRefused();
    void runsWithoutShell();
    void openQuoteFailsToStart();
    void signalsReachTheWholeGroup_data();
    void signalsReachTheWholeGroup();
};

void tst_ZelProcess::splitArgs_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("result");

    QTest::newRow("empty") << "" << true << QStringList();
    // A run of blanks or tabs is one separator, and blanks at either end produce no empty
    // arguments.
    QTest::newRow("blanks") << "  a \t b  " << true << QStringList({ "a", "b" });
    // Inside single quotes a blank does not separate; the quotes themselves are dropped from the
    // result.
    QTest::newRow("single quotes") << "'a b' c" << true << QStringList({ "a b", "c" });
    QTest::newRow("double quotes with escapes")
        << "\"a \\\"b\\\" \\n\"" << true << QStringList({ "a \"b\" \\n" });
    QTest::newRow("backslash outside quotes") << "a\\ b" << true << QStringList({ "a b" });
    // A pair of quotes makes an argument even with nothing between them, whereas blanks alone make
    // none.
    QTest::newRow("empty quoted argument") << "'' \"\"" << true << QStringList({ "", "" });
    QTest::newRow("adjacent parts join") << "a'b'\"c\"" << true << QStringList({ "abc" });
    // Only the blank before the star separates. No variable, pipe, redirection or wildcard is
    // interpreted, so two arguments come out.
    QTest::newRow("shell characters are plain")
        << "$HOME;ls|wc>x *" << true << QStringList({ "$HOME;ls|wc>x", "*" });
    QTest::newRow("open single quote") << "'abc" << false << QStringList();
    // The word before the open quote is complete, yet the expected list is empty: a failed split
    // hands back no partial result.
    QTest::newRow("open double quote") << "a \"b" << false << QStringList();
    QTest::newRow("trailing backslash") << "a\\" << false << QStringList();
}

void tst_ZelProcess::splitArgs()
{
    QFETCH(QString, arguments);
    // The list starts with an entry so that the test notices when splitArgs() appends to it or
    // leaves it alone on failure.
    QStringList result { "stale" };
    QTEST(ZelProcess::splitArgs(arguments, &result), "ok");
    QTEST(result, "result");
}

void tst_ZelProcess::expandedValuesStayOneArgument_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("result");

    // Holds blanks, both kinds of quote, a backslash, a command substitution, a semicolon and
    // backquotes, so one value tests the quoting in each surrounding below.
    const QString nasty = "my file's \"name\" \\ $(rm -rf x);`id`";
    QTest::newRow("bare") << "-f %{V}" << nasty << QStringList({ "-f", nasty });
    QTest::newRow("in double quotes") << "\"%{V}\"" << nasty << QStringList({ nasty });
    QTest::newRow("in single quotes") << "'%{V}'" << nasty << QStringList({ nasty });
    QTest::newRow("inside a word")
        << "--file=%{V}.bak" << nasty << QStringList({ "--file=" + nasty + ".bak" });
    QTest::newRow("in quotes with text") << "\"pre %{V} post\""
                                         << "a\"b" << QStringList({ "pre a\"b post" });
    QTest::newRow("blanks only") << "%{V}"
                                 << "a b  c" << QStringList({ "a b  c" });
    // Without quotes around the empty value, "x  y" would split into two arguments instead of
    // three.
    QTest::newRow("empty value") << "x %{V} y"
                                 << "" << QStringList({ "x", "", "y" });
    QTest::newRow("after a backslash") << "\\%{V}"
                                       << "v" << QStringList({ "\\v" });
    // The unresolved reference contains no blank or quote, so it passes through the split as one
    // ordinary word.
    QTest::newRow("unknown stays") << "%{Unknown} %{V}"
                                   << "v" << QStringList({ "%{Unknown}", "v" });
    // The quoting of the value must close before the literal quotes that follow, so that "it" and
    // "s" join into "its".
    QTest::newRow("quotes after value") << "%{V}\"s\""
                                        << "it" << QStringList({ "its" });
    // A backslash right before a reference is a plain backslash in front of the value, whatever
    // the value starts with.
    QTest::newRow("backslash in quotes, value starts with a quote")
        << "\"\\%{V}\""
        << "\"evil\" --flag \"x" << QStringList({ "\\\"evil\" --flag \"x" });
    QTest::newRow("backslash in quotes, more quotes follow")
        << "\"\\%{V}\" \"y\""
        << "\" --flag x" << QStringList({ "\\\" --flag x", "y" });
    QTest::newRow("backslash in an option's quotes")
        << "--x=\"\\%{V}\""
        << "\" --flag \"" << QStringList({ "--x=\\\" --flag \"" });
    // Two backslashes come out, one from the template and one from the value. The second argument
    // "y" shows that the closing quote kept its role.
    QTest::newRow("backslash in quotes, value is a backslash")
        << "\"\\%{V}\" \"y\""
        << "\\" << QStringList({ "\\\\", "y" });
    QTest::newRow("backslash in quotes, value starts with a backslash and a quote")
        << "\"\\%{V}\" \"y\""
        << "\\\" --flag" << QStringList({ "\\\\\" --flag", "y" });
    QTest::newRow("backslash in quotes, value starts with a dollar")
        << "\"\\%{V}\""
        << "$x" << QStringList({ "\\$x" });
    // In the template two backslashes stand before the reference, already an escaped pair that
    // yields one. The value's own quote must then still be escaped, giving \" --flag as one
    // argument.
    QTest::newRow("escaped backslash in quotes before the value")
        << "\"\\\\%{V}\" \"y\""
        << "\" --flag" << QStringList({ "\\\" --flag", "y" });
    QTest::newRow("backslash before each of two references")
        << "\"\\%{V}\\%{V}\" \"y\""
        << "\"" << QStringList({ "\\\"\\\"", "y" });
    QTest::newRow("bare backslash, value starts with a quote")
        << "\\%{V} y"
        << "'x --flag" << QStringList({ "\\'x --flag", "y" });
}

void tst_ZelProcess::expandedValuesStayOneArgument()
{
    QFETCH(QString, arguments);
    QFETCH(QString, value);
    MapExpander expander;
    expander.values.insert("V", value);
    // The string is expanded in place and then split again, so quoting and splitting are checked
    // against each other and not against one fixed way of quoting.
    QVERIFY(ZelProcess::expandMacros(&arguments, &expander));
    QStringList result;
    QVERIFY2(ZelProcess::splitArgs(arguments, &result), qPrintable(arguments));
    QTEST(result, "result");
}

void tst_ZelProcess::templatesThatDoNotSplitAreRefused_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("value");

    // Expanded without quoting, each of these would split, with --flag as an argument.
    QTest::newRow("open double quote") << "\"%{V}"
                                       << "evil\" --flag x";
    // Plain insertion would give 'evil' --flag x, which splits into evil, --flag and x: the value
    // itself would have closed the quote.
    QTest::newRow("open single quote") << "'%{V}"
                                       << "evil' --flag x";
    QTest::newRow("backslash in an open quote, value starts with a quote") << "--x=\"\\%{V}"
                                                                           << "\" --flag \"";
}

void tst_ZelProcess::templatesThatDoNotSplitAreRefused()
{
    QFETCH(QString, arguments);
    QFETCH(QString, value);
    MapExpander expander;
    expander.values.insert("V", value);
    QVERIFY(!ZelProcess::expandMacros(&arguments, &expander));
    QStringList result;
    // The string left behind by the refused expansion must still fail to split, so a caller that
    // ignores the return value cannot start anything with it, as the process below shows.
    QVERIFY2(!ZelProcess::splitArgs(arguments, &result), qPrintable(result.join('|')));

    ZelProcess process;
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    QSignalSpy started(&process, &QProcess::started);
    process.setCommand("/bin/echo", arguments);
    process.start();
    // wait() counts only signals that arrive after it is called, so this also requires start() to
    // report the error later, from the event loop.
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().first().value<QProcess::ProcessError>(), QProcess::FailedToStart);
    QVERIFY2(process.errorString().startsWith("Cannot split the arguments"),
        qPrintable(process.errorString()));
    QCOMPARE(started.count(), 0);
}

void tst_ZelProcess::runsWithoutShell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MapExpander expander;
    const QString marker = dir.filePath("marker");
    // A shell would run touch at the semicolon in the value, and again through the command
    // substitution in the template. Either would create the marker file.
    expander.values.insert("V", "a b; touch " + marker);
    QString arguments = "%{V} \"$(touch " + marker + ")\"";
    QVERIFY(ZelProcess::expandMacros(&arguments, &expander));

    ZelProcess process;
    process.setCommand("/bin/echo", arguments);
    process.start();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    // echo joins its arguments with one blank and ends with a newline, so the output shows both
    // arguments exactly as they were passed.
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()),
        "a b; touch " + marker + " $(touch " + marker + ")\n");
    QVERIFY(!QFile::exists(marker));
}

void tst_ZelProcess::openQuoteFailsToStart()
{
    ZelProcess process;
    QSignalSpy errors(&process, &QProcess::errorOccurred);
    QSignalSpy started(&process, &QProcess::started);
    process.setCommand("/bin/echo", "\"open");
    process.start();
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().first().value<QProcess::ProcessError>(), QProcess::FailedToStart);
    // The message has to quote the argument string that could not be split.
    QVERIFY(process.errorString().contains("\"open"));
    QCOMPARE(started.count(), 0);
}

void tst_ZelProcess::signalsReachTheWholeGroup_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("ownGroup");
    QTest::addColumn<bool>("workerEnds");

    // The script prints its worker's id, then waits for it.
    QTest::newRow("terminated") << "sleep 4371 & echo $!; wait" << false << true << true;
    // An ignored signal stays ignored across fork and exec, so sleep ignores TERM as well and only
    // a kill ends it.
    QTest::newRow("killed, the request ignored")
        << "trap '' TERM; sleep 4372 & echo $!; wait" << true << true << true;
    // The worker survives because only the shell is reached when the process has no group of its
    // own.
    QTest::newRow("without a group of its own")
        << "sleep 4373 & echo $!; wait" << false << false << false;
    // setsid moves the worker into a new session and group. As a background child it leads no
    // group, so setsid does not fork and $! remains the id of sleep.
    QTest::newRow("a worker that left the group")
        << "setsid sleep 4374 & echo $!; wait" << true << true << false;
}

void tst_ZelProcess::signalsReachTheWholeGroup()
{
    QFETCH(QString, script);
    QFETCH(bool, kill);
    QFETCH(bool, ownGroup);
    QFETCH(bool, workerEnds);
    ZelProcess process;
    process.setOwnProcessGroup(ownGroup);
    // quoteArg() keeps the script, with its blanks and quotes, as the one argument that sh expects
    // after -c.
    process.setCommand("/bin/sh", "-c " + ZelProcess::quoteArg(script));
    process.start();
    QVERIFY(process.waitForStarted(10000));
    // Waits for a complete line, since a partial read could cut the id short.
    QTRY_VERIFY(process.canReadLine());
    const qint64 worker = process.readLine().trimmed().toLongLong();
    QVERIFY(worker > 0);
    QVERIFY(isAlive(worker));
    QVERIFY(process.isGroupAlive());
    // Runs on each way out, including a failed check that returns early, because some rows leave
    // the worker alive on purpose. The local variable named kill hides the system function, hence
    // the :: in front.
    const auto cleanUp = qScopeGuard([&] {
        ::kill(pid_t(worker), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
    });

    if (kill)
        process.killGroup();
    else
        process.terminateGroup();
    // The shell itself must end in each row, even where its worker lives on.
    QVERIFY(process.waitForFinished(10000));
    if (workerEnds) {
        // The worker is not the process that was waited for, so its end may show a little later
        // and is polled.
        QTRY_VERIFY(!isAlive(worker));
        QVERIFY(!process.isGroupAlive());
    } else {
        // A signal sent to the worker by mistake gets 300 ms to take effect; an immediate check
        // could pass too early.
        QTest::qWait(300);
        QVERIFY(isAlive(worker));
    }
}

// No widgets are used, so a QCoreApplication is enough and the suite runs without a display.
QTEST_GUILESS_MAIN(tst_ZelProcess)

#include "tst_zelprocess.moc"
