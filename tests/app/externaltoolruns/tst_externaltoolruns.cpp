// Tools run from Tools > External in the running program on documents whose names hold quotes,
// blanks and shell characters: the name reaches the tool as one argument, a template that would
// let it out of its quotes starts nothing, and tools still running when the program ends go
// with it.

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

WidgetLocator generalMessages()
{
    return WidgetLocator::mainWindow().ofClass("Core::OutputWindow").includingHidden();
}

WidgetLocator editor()
{
    return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString writeScript(const QString &path, const QByteArray &body)
{
    if (!writeFile(path, "#!/bin/sh\n" + body))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A tool of the user's own, in the category "Runs".
bool writeUserTool(const VeltranixProcess &app, const QString &id, const QString &executable,
    const QString &arguments, bool modifiesDocument = false)
{
    const QString xml = "<externaltool id=\"" + id + "\"><displayname>" + id
        + "</displayname><category>Runs</category><executable modifiesdocument=\""
        + (modifiesDocument ? "yes" : "no") + "\"><path>" + executable.toHtmlEscaped()
        + "</path><arguments>" + arguments.toHtmlEscaped()
        + "</arguments></executable></externaltool>";
    return writeFile(
        QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools/" + id + ".xml",
        xml.toUtf8());
}

// Alive and not yet a zombie waiting to be reaped.
bool isAlive(qint64 pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.size() > end + 2 && line.at(end + 2) != 'Z';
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

private:
    QString messages(VeltranixProcess &app)
    {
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
    m_argsScript = writeScript(m_dir.filePath("args.sh"),
        "printf 'count=%s\\n' \"$#\"; for a; do printf '[%s]\\n' \"$a\"; done\n");
    QVERIFY(!m_argsScript.isEmpty());
}

bool tst_ExternalToolRuns::startOn(VeltranixProcess &app, const QString &document)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    app.setWorkingDirectory(m_dir.path());
    return app.start({ document }) && QTest::qWaitFor([&] {
        return app.property(editor(), "plainText").toString() == "text\n";
    }, 20000);
}

void tst_ExternalToolRuns::documentNamesStayOneArgument_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("double quote") << "evil\" --flag x.vxe";
    QTest::newRow("single quote") << "it's --flag 'x.vxe";
    QTest::newRow("command substitution") << "$(touch pwned).vxe";
    QTest::newRow("semicolon") << "a;touch pwned;.vxe";
    QTest::newRow("backslash") << "back\\\" --flag \\x.vxe";
    QTest::newRow("backtick") << "`touch pwned`.vxe";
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
    QVERIFY(writeUserTool(app, "word", m_argsScript, "--file=" + var + ".bak"));
    QVERIFY2(startOn(app, document), qPrintable(app.errorString()));

    const QStringList tools({ "bare", "double", "single", "word" });
    for (int i = 0; i < tools.size(); ++i) {
        QVERIFY2(
            app.triggerMenu("Tools/External/Runs/" + tools.at(i)), qPrintable(app.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(messages(app).count("' finished"), i + 1, 20000);
    }
    // Each piece of output ends a line of its own: compare without the empty lines.
    const QString text
        = messages(app).split('\n', Qt::SkipEmptyParts).join('\n').append('\n').prepend('\n');
    const QStringList expectedArguments(
        { document, document, document, QString("--file=" + document + ".bak") });
    for (const QString &expected : expectedArguments)
        QVERIFY2(text.contains("\ncount=1\n[" + expected + "]\n"), qPrintable(text));
    QCOMPARE(text.count("count="), tools.size());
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
    QTest::addColumn<QByteArray>("prelude");

    QTest::newRow("ends when asked") << QByteArray();
    QTest::newRow("ignores the request") << QByteArray("trap '' TERM\n");
}

void tst_ExternalToolRuns::runningToolsEndWithTheProgram()
{
    QFETCH(QByteArray, prelude);
    const QString pidFile = m_dir.filePath("tool.pid");
    QFile::remove(pidFile);
    const QString tool = writeScript(m_dir.filePath("long.sh"),
        prelude + "echo $$ > '" + pidFile.toUtf8() + ".new'; mv '" + pidFile.toUtf8() + ".new' '"
            + pidFile.toUtf8() + "'\nexec sleep 4242\n");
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
    QVERIFY(pid > 0);
    QVERIFY(isAlive(pid));

    QVERIFY(app.closeMainWindow());
    const int exitCode = app.waitForExit();
    const bool gone = QTest::qWaitFor([pid] { return !isAlive(pid); }, 10000);
    if (!gone)
        ::kill(pid_t(pid), SIGKILL);
    QCOMPARE(exitCode, 0);
    QVERIFY2(gone, "the tool outlived the program");
    QVERIFY(QFile::remove(document));
}

QTEST_MAIN(tst_ExternalToolRuns)

#include "tst_externaltoolruns.moc"
