// The fake tools of the Android test kit: what later suites rely on when they assert on the
// command lines the Android plugin runs.

#include <androidkit/androidfixture.h>
#include <androidkit/faketool.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::FakeTool;
using TestKit::FakeToolCall;

// The tests run the fake tools as child processes through QProcess and then read back the log, so
// two sides are checked: what a caller sees (output, exit code) and what the log keeps (tool,
// arguments, directory, input, whether the run finished). Each test makes its own directory or
// fixture, so no entry of one test shows up in the counts of another.
class tst_FakeTool : public QObject
{
    Q_OBJECT

private slots:
    void logsArgumentsDirectoryAndInput();
    void firstMatchingRuleAnswers_data();
    void firstMatchingRuleAnswers();
    void runsAreLoggedInOrderAcrossTools();
    void fixtureLayout();
    void nothingOutlivesAKilledTool();
};

// Returns right after the start, without waiting. The process has no parent, so the caller owns
// it; the tests put it in a unique_ptr at once. An empty workingDirectory leaves the child in the
// directory of the test itself.
static QProcess *start(const QString &program, const QStringList &arguments,
    const QString &workingDirectory = QString())
{
    auto process = new QProcess;
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->start(program, arguments);
    return process;
}

void tst_FakeTool::logsArgumentsDirectoryAndInput()
{
    QTemporaryDir dir;
    FakeTool tool(dir.filePath(QLatin1String("bin/android")), dir.filePath(QLatin1String("log")));
    QVERIFY(tool.isValid());
    FakeTool::Response response;
    response.standardOutput = "created\n";
    response.standardError = "warning\n";
    response.exitCode = 3;
    response.stdinLines = 1;
    tool.setDefaultResponse(response);

    // A shell would split the blank, drop the empty string, expand the star and strip the quotes.
    // Comparing whole lists below shows that all six arguments survive the tool and its log
    // unchanged.
    const QStringList arguments { QLatin1String("create"), QLatin1String("avd"),
        QLatin1String("with blank"), QString(), QLatin1String("*"), QLatin1String("'quoted'") };
    std::unique_ptr<QProcess> process(start(tool.path(), arguments, dir.path()));
    QVERIFY(process->waitForStarted());
    // One line is read; what follows stays unread, and the tool does not wait for more.
    process->write("no\nmore\n");
    QVERIFY(process->waitForFinished());
    QCOMPARE(process->exitCode(), 3);
    QCOMPARE(process->readAllStandardOutput(), QByteArray("created\n"));
    QCOMPARE(process->readAllStandardError(), QByteArray("warning\n"));

    const QList<FakeToolCall> calls = tool.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).tool, QLatin1String("android"));
    QCOMPARE(calls.at(0).arguments, arguments);
    // The log holds the resolved directory, while the temporary path may lead through a symbolic
    // link, so the expected side is resolved too.
    QCOMPARE(calls.at(0).workingDirectory, QDir(dir.path()).canonicalPath());
    QCOMPARE(calls.at(0).standardInput, QByteArray("no\n"));
    QVERIFY(calls.at(0).finished);
    QCOMPARE(calls.at(0).exitCode, 3);
}

void tst_FakeTool::firstMatchingRuleAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("exact") << QStringList({ "devices" }) << QByteArray("list\n") << 0;
    QTest::newRow("glob") << QStringList({ "-s", "emulator-5554", "shell", "getprop",
        "ro.build.version.sdk" }) << QByteArray("10\n") << 0;
    // These arguments match both globs of the test: "-s * shell ..." and "-s special *". The first
    // was added earlier, so "10\n" with exit code 0 is expected, not "never\n" with 5.
    QTest::newRow("earlier rule wins") << QStringList({ "-s", "special", "shell", "getprop",
        "ro.build.version.sdk" }) << QByteArray("10\n") << 0;
    // No rule matches here or in the next row, so the default answers: empty output and exit code
    // 1.
    QTest::newRow("default") << QStringList({ "version" }) << QByteArray() << 1;
    QTest::newRow("no arguments") << QStringList() << QByteArray() << 1;
}

void tst_FakeTool::firstMatchingRuleAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    FakeTool adb(dir.filePath(QLatin1String("adb")), dir.filePath(QLatin1String("log")));
    adb.setDefaultOutput(QByteArray(), 1);
    // The order of these three calls is part of the test, since rules are tried in the order they
    // were added. Moving the last one up would change the answer of the "earlier rule wins" row.
    adb.addOutput(QLatin1String("devices"), "list\n");
    adb.addOutput(QLatin1String("-s * shell getprop ro.build.version.sdk"), "10\n");
    adb.addOutput(QLatin1String("-s special *"), "never\n", 5);

    std::unique_ptr<QProcess> process(start(adb.path(), arguments));
    QVERIFY(process->waitForFinished());
    QCOMPARE(process->readAllStandardOutput(), output);
    QCOMPARE(process->exitCode(), exitCode);
    QCOMPARE(adb.calls().value(0).arguments, arguments);
}

void tst_FakeTool::runsAreLoggedInOrderAcrossTools()
{
    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    FakeTool::Response slow;
    // Long enough that the emulator is still in its pause when both adb runs are over; the test
    // kills it instead of waiting.
    slow.delaySeconds = 30;
    fixture.emulator().setDefaultResponse(slow);

    // A tool left running shows as unfinished.
    std::unique_ptr<QProcess> emulator(start(fixture.emulator().path(), { QLatin1String("-avd"),
        QLatin1String("one") }));
    QVERIFY(emulator->waitForStarted());
    // A started process has not necessarily written its log entry yet. Without this wait an adb
    // run could be logged first and the order checked below would be left to chance.
    QTRY_COMPARE(fixture.emulator().calls().size(), 1);
    for (const char *arg : { "wait-for-device", "devices" }) {
        std::unique_ptr<QProcess> adb(start(fixture.adb().path(), { QLatin1String(arg) }));
        // Waiting inside the loop keeps the two adb runs from overlapping, which fixes their order
        // in the log.
        QVERIFY(adb->waitForFinished());
    }
    // Command lines hold the arguments without the tool's name, so the tools are checked
    // separately through calls().
    QCOMPARE(fixture.log().commandLines(),
        QStringList({ "-avd one", "wait-for-device", "devices" }));
    const QList<FakeToolCall> calls = fixture.log().calls();
    QCOMPARE(calls.at(0).tool, QLatin1String("emulator"));
    QVERIFY(!calls.at(0).finished);
    QCOMPARE(calls.at(2).tool, QLatin1String("adb"));
    QVERIFY(calls.at(2).finished);
    emulator->kill();
    QVERIFY(emulator->waitForFinished());

    fixture.log().clear();
    QVERIFY(fixture.log().calls().isEmpty());
}

void tst_FakeTool::fixtureLayout()
{
    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    QVERIFY(fixture.addPlatform(14));
    QVERIFY(fixture.addToolchain(QLatin1String("x86"), QLatin1String("i686-android-linux"),
        QLatin1String("4.4.3")));
    // The directory name joins the first and third arguments of addToolchain: "x86" and "4.4.3"
    // give "x86-4.4.3". The second one is the prefix of the tool names.
    const QString bin
        = fixture.ndkPath() + QLatin1String("/toolchains/x86-4.4.3/prebuilt/linux-x86/bin/");
    for (const char *tool : { "i686-android-linux-readelf", "i686-android-linux-strip",
             "i686-android-linux-gcc", "i686-android-linux-gdb" })
        QVERIFY2(QFileInfo(bin + QLatin1String(tool)).isExecutable(), tool);
    QVERIFY(QFileInfo(fixture.ndkPath() + QLatin1String("/toolchains/x86-4.4.3/prebuilt/gdbserver"))
                .isExecutable());
    QVERIFY(QFileInfo(fixture.sdkPath() + QLatin1String("/platforms/android-14")).isDir());

    // The linked tools are the real ones.
    QProcess readelf;
    // The test's own executable serves as input, an ELF file that is certain to exist while the
    // test runs.
    readelf.start(bin + QLatin1String("i686-android-linux-readelf"), { QLatin1String("-h"),
        QCoreApplication::applicationFilePath() });
    QVERIFY(readelf.waitForFinished());
    QCOMPARE(readelf.exitCode(), 0);
    QVERIFY(readelf.readAllStandardOutput().contains("ELF Header"));
    QProcess zipalign;
    // The usage text may come on either channel, so both are merged. The exit code is not checked,
    // as the tool is run without arguments.
    zipalign.setProcessChannelMode(QProcess::MergedChannels);
    zipalign.start(fixture.sdkPath() + QLatin1String("/tools/zipalign"), QStringList());
    QVERIFY(zipalign.waitForFinished());
    QVERIFY(zipalign.readAll().contains("zipalign"));
}

// A tool killed in its pause leaves nothing behind, and the log finds every process of a run
// while it lives (the tool and its pause), whatever its name.
void tst_FakeTool::nothingOutlivesAKilledTool()
{
    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    FakeTool::Response slow;
    slow.delaySeconds = 30;
    fixture.emulator().setDefaultResponse(slow);
    QVERIFY(fixture.log().runningProcesses().isEmpty());

    std::unique_ptr<QProcess> emulator(start(fixture.emulator().path(), { QLatin1String("-avd"),
        QLatin1String("one") }));
    QVERIFY(emulator->waitForStarted());
    // Until the pause, the tool runs short commands of its own.
    const auto pausing = [&fixture] {
        for (qint64 pid : fixture.log().runningProcesses()) {
            // A process can end between the listing and this read; the file then fails to open and
            // the process is skipped. The kernel ends the name with a newline, hence the trimming.
            QFile comm(QString::fromLatin1("/proc/%1/comm").arg(pid));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "sleep")
                return true;
        }
        return false;
    };
    // Counting earlier could catch one of the short commands instead of the pause. Once "sleep" is
    // seen, the two processes are settled: the tool and its sleep.
    QTRY_VERIFY(pausing());
    QCOMPARE(fixture.log().runningProcesses().size(), 2);
    QVERIFY(fixture.log().runningProcesses().contains(emulator->processId()));
    // Another fixture's tools are not counted.
    TestKit::AndroidFixture other;
    QVERIFY(other.log().runningProcesses().isEmpty());

    // This signal reaches the tool alone and cannot be handled by it, so the sleep has to end by
    // other means. That may take a moment after the tool is gone, which is why the last check
    // polls.
    emulator->kill();
    QVERIFY(emulator->waitForFinished());
    QTRY_VERIFY(fixture.log().runningProcesses().isEmpty());
}

// No window is needed, but an application object is: fixtureLayout asks it for the path of the
// executable.
QTEST_GUILESS_MAIN(tst_FakeTool)

#include "tst_faketool.moc"
