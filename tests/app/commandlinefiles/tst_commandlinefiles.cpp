// Files named on the real program's command line, and handed over by a second instance: the
// names are resolved where the user typed them and reach the editor area, or the user is told
// why they could not be opened.

#include <unprivilegedrun.h>
#include <veltranixprocess.h>

#include <QDir>
#include <QtTest>

#include <sys/resource.h>

using TestKit::VeltranixProcess;

class tst_CommandLineFiles : public QObject
{
    Q_OBJECT

private slots:
    void unopenableFileIsExplained_data();
    void unopenableFileIsExplained();
    void severalUnopenableFilesInOneMessage();
    void nameLikeAnOptionIsReported();
    void readableFileReachesTheEditorManager();
    void secondInstanceHandsItsFilesToTheFirst();
    void oversizedHandOverIsReportedOnce();
};

static bool writeFile(const QString &fileName, const QByteArray &contents = "text\n")
{
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

void tst_CommandLineFiles::unopenableFileIsExplained_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("withoutRoot"); // root reads unreadable files

    QTest::newRow("missing") << "missing.txt"
                             << "does not exist." << false;
    QTest::newRow("directory") << "adir"
                               << "is a directory, not a file." << false;
    QTest::newRow("unreadable") << "secret.txt"
                                << "cannot be read: permission denied." << true;
}

void tst_CommandLineFiles::unopenableFileIsExplained()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(bool, withoutRoot);
    if (withoutRoot)
        VX_RUN_WITHOUT_ROOT();

    VeltranixProcess app;
    QDir work(app.settingsPath());
    QVERIFY(work.mkdir("adir"));
    QVERIFY(writeFile(work.filePath("secret.txt")));
    QVERIFY(QFile::setPermissions(work.filePath("secret.txt"), QFile::WriteOwner));

    // A relative name means the start directory, here the settings directory.
    QVERIFY2(app.start({ name }), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    const QString line = work.filePath(name) + " " + reason;
    // A line longer than 120 characters is shortened in its middle (a deep temporary path).
    if (line.size() <= 120) {
        QCOMPARE(text, "Cannot open the file:\n" + line);
    } else {
        QVERIFY2(text.startsWith("Cannot open the file:\n" + line.left(59)), qPrintable(text));
        QVERIFY2(text.endsWith(QChar(0x2026) + line.right(60)), qPrintable(text));
    }
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(app.windowTitle(), QString("Veltranix"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_CommandLineFiles::severalUnopenableFilesInOneMessage()
{
    VeltranixProcess app;
    const QDir work(app.settingsPath());
    QVERIFY2(app.start({ "first.txt", "--", "-second.txt" }), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        "Cannot open these files:\n" + work.filePath("first.txt") + " does not exist.\n"
            + work.filePath("-second.txt") + " does not exist.");
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
}

// "-notes.txt" is no option of any plugin: it is most likely a file, and must not vanish.
void tst_CommandLineFiles::nameLikeAnOptionIsReported()
{
    VeltranixProcess app;
    const QDir work(app.settingsPath());
    QVERIFY(writeFile(work.filePath("-notes.txt")));
    QCOMPARE(app.run({ "-notes.txt" }), 1);
    const QString err = app.standardError();
    QVERIFY2(err.contains("veltranix: Unknown option -notes.txt. To open a file of that name, "
                          "write ./-notes.txt.\n"),
        qPrintable(err));
    QVERIFY2(err.contains("Usage: veltranix [options] [files]"), qPrintable(err));

    // Written with its path the name reaches the editor area (which has no editor for it).
    QVERIFY2(app.start({ "./-notes.txt" }), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    // The box shortens long lines in the middle; the reason stands at the end.
    QVERIFY2(text.startsWith("Cannot open the file:\n" + work.filePath("-notes.txt").left(40)),
        qPrintable(text));
    QVERIFY2(text.contains(": no editor is installed for files of type \""), qPrintable(text));
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
}

void tst_CommandLineFiles::readableFileReachesTheEditorManager()
{
    VeltranixProcess app;
    const QString file = QDir(app.settingsPath()).filePath("notes.txt");
    QVERIFY(writeFile(file));
    QVERIFY2(app.start({ "notes.txt" }), qPrintable(app.errorString()));
    // No plugin brings an editor yet: the editor manager finds none for the file, logs it for
    // the developer and tells the user.
    QTRY_VERIFY2(
        app.loggedWarnings().filter(file).size() == 1, qPrintable(app.loggedWarnings().join('\n')));
    QVERIFY2(app.loggedWarnings().filter(file).first().contains("editor factory"),
        qPrintable(app.loggedWarnings().join('\n')));
    QVERIFY2(app.waitForModalDialog("Cannot Open File", 10000), qPrintable(app.errorString()));
    // The box shortens long lines in the middle; the reason stands at the end.
    const QString text = app.modalDialog().value("text").toString();
    QVERIFY2(text.startsWith("Cannot open the file:\n" + file.left(40)), qPrintable(text));
    QVERIFY2(text.contains(": no editor is installed for files of type \""), qPrintable(text));
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
}

void tst_CommandLineFiles::secondInstanceHandsItsFilesToTheFirst()
{
    VeltranixProcess first;
    QVERIFY2(first.start(), qPrintable(first.errorString()));

    // Started elsewhere with a file: the running instance gets the name, resolved where the
    // second one was started, and the second ends at once without a window of its own.
    QTemporaryDir elsewhere;
    VeltranixProcess second(first.settingsPath());
    second.setWorkingDirectory(elsewhere.path());
    QCOMPARE(second.run({ "handed-over.txt" }, 30000), 0);
    // Nothing of its own to say (a sanitizer build adds its statistics).
    QVERIFY2(!second.standardError().contains("veltranix"), qPrintable(second.standardError()));

    QVERIFY2(first.waitForModalDialog("Cannot Open File"), qPrintable(first.errorString()));
    QCOMPARE(first.modalDialog().value("text").toString(),
        "Cannot open the file:\n" + QDir(elsewhere.path()).filePath("handed-over.txt")
            + " does not exist.");
    QVERIFY(first.answerDialog("Ok"));
    QTRY_VERIFY(!first.hasModalDialog());
    QVERIFY(first.describe(TestKit::WidgetLocator::mainWindow()).value("active").toBool());

    // Without files a second start is an instance of its own.
    VeltranixProcess third(first.settingsPath());
    QVERIFY2(third.start(), qPrintable(third.errorString()));
    QCOMPARE(third.windowTitle(), QString("Veltranix"));
    QVERIFY(third.closeMainWindow());
    QCOMPARE(third.waitForExit(), 0);
    QVERIFY(first.isRunning());
    QVERIFY(first.closeMainWindow());
    QCOMPARE(first.waitForExit(), 0);
}

// A command line too large for one frame reaches the first instance in parts; the user still
// gets one box for the whole hand-over, with the whole count.
void tst_CommandLineFiles::oversizedHandOverIsReportedOnce()
{
    // Room for a command line of megabytes: Linux allows a quarter of the stack limit.
    struct rlimit stack;
    QCOMPARE(getrlimit(RLIMIT_STACK, &stack), 0);
    const struct rlimit oldStack = stack;
    if (stack.rlim_cur != RLIM_INFINITY && stack.rlim_cur < (rlim_t(64) << 20)) {
        stack.rlim_cur = rlim_t(64) << 20;
        if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < stack.rlim_cur)
            stack.rlim_cur = stack.rlim_max;
        QCOMPARE(setrlimit(RLIMIT_STACK, &stack), 0);
    }

    VeltranixProcess first;
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    QTemporaryDir elsewhere;
    QStringList names;
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        names << QDir(elsewhere.path()).filePath(QString::asprintf("gone-%06d.txt", i));
    VeltranixProcess second(first.settingsPath());
    const int exitCode = second.run(names, 60000);
    setrlimit(RLIMIT_STACK, &oldStack);
    QCOMPARE(exitCode, 0);

    QVERIFY2(first.waitForModalDialog("Cannot Open File"), qPrintable(first.errorString()));
    const QString text = first.modalDialog().value("text").toString();
    QVERIFY2(text.startsWith("Cannot open these files:\n" + names.first() + " does not exist.\n"),
        qPrintable(text.left(300)));
    QVERIFY2(text.endsWith(QString("\n... and %1 more files.").arg(count - 10)),
        qPrintable(text.right(300)));
    QVERIFY(first.answerDialog("Ok"));
    QTRY_VERIFY(!first.hasModalDialog());
    QVERIFY(first.closeMainWindow());
    QCOMPARE(first.waitForExit(), 0);
}

QTEST_MAIN(tst_CommandLineFiles)
#include "tst_commandlinefiles.moc"
