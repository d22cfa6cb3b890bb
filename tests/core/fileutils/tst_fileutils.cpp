// The file utilities: showing a file in the desktop's file browser and opening a terminal beside
// it (on Linux and, behind the host switch, on Windows; with fake programs on the search path),
// removing and renaming files with the version control, and the remove and overwrite dialogs.
// The core creates process-wide singletons, so this suite has its own executable.

#include <core/dialogs/promptoverwritedialog.h>
#include <core/documentmanager.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/iversioncontrol.h>
#include <core/removefiledialog.h>
#include <corestarter.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>
#include <unprivilegedrun.h>
#include <utils/hostosinfo.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::ModalSequence;
using Utils::HostOsInfo;

namespace {

// Stands in for a version control that owns the folders whose path ends in "/versioned". It
// accepts deletions and fails moves, touches no file in either case, and records the names, so a
// test can tell what the version control was asked from what happened on disk.
class TestVersionControl : public IVersionControl
{
public:
    QString displayName() const override { return QLatin1String("Tvcs"); }
    bool supportsFileName(const QString &) const override { return true; }
    // The second parameter, a place for the top-level folder, is left unwritten. The match is on
    // the end of the path, so "/project/versioned" is owned and "/project" is not.
    bool ownsDirectory(const QString &directory, QString *) const override
    {
        return directory.endsWith(QLatin1String("/versioned"));
    }
    bool managesFile(const QString &, const QString &) const override { return true; }
    bool canPerform(VcsOperation operation) const override
    {
        return operation == DeleteOperation || operation == MoveOperation;
    }
    bool openForEdit(const QString &) override { return true; }
    bool addFile(const QString &) override { return true; }
    // Reports success but leaves the file in place. If the file is gone afterwards, the file
    // utilities removed it.
    bool deleteFile(const QString &fileName) override
    {
        m_deleted.append(fileName);
        return true;
    }
    bool moveFile(const QString &from, const QString &) override
    {
        m_moved.append(from);
        return false; // the file system has to do it
    }
    bool createRepository(const QString &) override { return false; }
    bool checkoutRepository(const QString &, const QByteArray &) override { return false; }
    QString repositoryUrl(const QString &) override { return QString(); }
    QString createSnapshot(const QString &) override { return QString(); }
    QStringList snapshots(const QString &) override { return QStringList(); }
    bool restoreSnapshot(const QString &, const QString &) override { return false; }
    bool removeSnapshot(const QString &, const QString &) override { return false; }
    bool annotate(const QString &, int) override { return false; }

    // Both lists live as long as the suite and init() does not clear them, so a check on their
    // content depends on what earlier tests did.
    QStringList m_deleted;
    QStringList m_moved;
};

// A short write counts as failure too, since the number of bytes written is compared with the size
// of the data.
bool writeFile(const QString &fileName, const QByteArray &data = "x\n")
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The core is started once for all tests, while the search path, the fake programs and their logs
// are set up afresh for each data row.
class tst_FileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showInGraphicalShell_data();
    void showInGraphicalShell();
    void graphicalShellMissing_data();
    void graphicalShellMissing();
    void openTerminal_data();
    void openTerminal();
    void terminalMissingOnLinux_data();
    void terminalMissingOnLinux();
    void menuTexts();

    void removeFile();
    void removeFileThatCannotGo();
    void renameFile();

    void removeFileDialog();
    void promptOverwriteDialog();

private:
    // A program on the search path that writes its working directory and arguments, one a
    // line, to <name>.log in the log folder.
    bool addFakeProgram(const QString &name);
    QString runLog(const QString &name) const { return m_log + QLatin1Char('/') + name + ".log"; }
    QStringList waitForRun(const QString &name);

    QTemporaryDir m_dir;
    QString m_path;
    QString m_bin;
    QString m_log;
    QByteArray m_oldPath;
    TestKit::CoreStarter m_core;
    TestVersionControl m_vcs;
};

// The script calls /bin/sh by its full path and uses only shell built-ins, so it runs although the
// search path holds nothing but the fake programs. The quoted "$@" keeps an argument with a blank
// on one line: --title and "a b" give two lines after the working directory, not three. The log
// name is quoted as well, because a program may be called "my term".
bool tst_FileUtils::addFakeProgram(const QString &name)
{
    const QString fileName = m_bin + QLatin1Char('/') + name;
    const QByteArray script = "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \""
        + runLog(name).toLocal8Bit() + "\"\n";
    // The program lookup accepts only executable files, so the execute permission is needed
    // besides the content.
    return writeFile(fileName, script)
        && QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The first entry is the working directory, the arguments follow. A program that never ran gives
// the marker "<not started>", which reads differently in a failed comparison from a log that could
// not be opened, an empty list. Empty lines are dropped, so an empty argument would not be seen
// here.
QStringList tst_FileUtils::waitForRun(const QString &name)
{
    QFile file(runLog(name));
    // The shell creates the log before the first command writes to it, so existence alone is not
    // enough and the size is checked too.
    if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }))
        return QStringList(QStringLiteral("<not started>"));
    QTest::qWait(50); // the script may still write its last lines
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_FileUtils::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The fake programs print their working directory, and openTerminal() compares it as text. The
    // canonical path keeps a symbolic link in the temporary path from making the two differ.
    m_path = QDir(m_dir.path()).canonicalPath();
    m_bin = m_path + QLatin1String("/bin");
    m_log = m_path + QLatin1String("/log");
    QVERIFY(QDir().mkpath(m_bin) && QDir().mkpath(m_log));
    QVERIFY(QDir().mkpath(m_path + QLatin1String("/project/versioned")));
    QString error;
    // The order matters: initialize() first, then the version control goes into the plugin
    // manager's pool, so that it is there already when finishStartup() completes the start.
    QVERIFY2(m_core.initialize(m_path + QLatin1String("/settings"), &error), qPrintable(error));
    Modulix::PluginManager::addObject(&m_vcs);
    QVERIFY(m_core.finishStartup());
    // Saved before the first init() replaces it. cleanup() puts it back after each test, and
    // removeFileThatCannotGo() needs it in the middle of one.
    m_oldPath = qgetenv("PATH");
}

void tst_FileUtils::cleanupTestCase()
{
    // The version control is a member of this test object, so it is taken out of the pool while
    // the plugin manager still exists. The manager itself goes last, after the core has stopped.
    Modulix::PluginManager::removeObject(&m_vcs);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_FileUtils::init()
{
    // Only the fake programs can be found.
    qputenv("PATH", m_bin.toLocal8Bit());
    // Programs and logs of the previous row must go. An old log would satisfy waitForRun() at
    // once, and an old program would be found by the tests that expect none.
    for (const QString &entry : QDir(m_bin).entryList(QDir::Files))
        QFile::remove(m_bin + QLatin1Char('/') + entry);
    for (const QString &entry : QDir(m_log).entryList(QDir::Files))
        QFile::remove(m_log + QLatin1Char('/') + entry);
}

// Runs after a failed test as well, so a host override or a variable set by one row does not reach
// the next. The temporary folder and the lists of the version control are left as they are.
void tst_FileUtils::cleanup()
{
    HostOsInfo::resetHostOs();
    qputenv("PATH", m_oldPath);
    qunsetenv("TERMINAL");
    qunsetenv("COMSPEC");
}

void tst_FileUtils::showInGraphicalShell_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("onDirectory");
    QTest::addColumn<QString>("argumentPrefix");
    // Relative to the temporary folder, because the data function gives only the part that is
    // fixed. The test puts the folder in front of it and the prefix before both.
    QTest::addColumn<QString>("argumentPath");

    QTest::newRow("linux, file: its folder") << int(HostOsInfo::HostOsLinux) << "xdg-open" << false
                                             << "" << "project";
    QTest::newRow("linux, folder: itself") << int(HostOsInfo::HostOsLinux) << "xdg-open" << true
                                           << "" << "project";
    // The prefix and the path form a single argument: "/select," directly followed by the full
    // path of project/notes.txt.
    QTest::newRow("windows, file: selected") << int(HostOsInfo::HostOsWindows) << "explorer.exe"
                                             << false << "/select," << "project/notes.txt";
    QTest::newRow("windows, folder: opened") << int(HostOsInfo::HostOsWindows) << "explorer.exe"
                                             << true << "" << "project";
}

void tst_FileUtils::showInGraphicalShell()
{
    QFETCH(int, host);
    QFETCH(QString, program);
    QFETCH(bool, onDirectory);
    QFETCH(QString, argumentPrefix);
    QFETCH(QString, argumentPath);

    const QString file = m_path + QLatin1String("/project/notes.txt");
    QVERIFY(writeFile(file));
    QVERIFY(addFakeProgram(program));
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOs(host));
    // Collects the titles and texts of the modal windows that open while it exists, so it has to
    // be created before the call under test.
    ModalSequence windows;
    FileUtils::showInGraphicalShell(
        nullptr, onDirectory ? m_path + QLatin1String("/project") : file);
    const QStringList run = waitForRun(program);
    // The first line, the working directory, is skipped, since only the argument matters here.
    // toNativeSeparators() follows the platform the test is built for and not the host switch, so
    // on Linux the Windows rows expect forward slashes too.
    QCOMPARE(run.mid(1),
        QStringList(argumentPrefix + QDir::toNativeSeparators(m_path + '/' + argumentPath)));
    QCOMPARE(windows.titles, QStringList());
}

void tst_FileUtils::graphicalShellMissing_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("windows") << int(HostOsInfo::HostOsWindows)
                             << "Launching Windows Explorer Failed"
                             << "Could not find explorer.exe in path to launch Windows Explorer.";
    QTest::newRow("linux") << int(HostOsInfo::HostOsLinux) << "Launching a File Browser Failed"
                           << "Could not find xdg-open in path to launch the file browser.";
}

// Adds no fake program. init() has emptied the only folder on the search path, so the lookup fails
// on any machine, even one that has xdg-open installed.
void tst_FileUtils::graphicalShellMissing()
{
    QFETCH(int, host);
    QFETCH(QString, title);
    QFETCH(QString, text);
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOs(host));
    ModalSequence windows;
    FileUtils::showInGraphicalShell(nullptr, m_path);
    QCOMPARE(windows.titles, QStringList(title));
    QCOMPARE(windows.texts, QStringList(text));
    // No log means that no fake program was started along with the message.
    QCOMPARE(QDir(m_log).entryList(QDir::Files), QStringList());
}

void tst_FileUtils::openTerminal_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<QString>("variable");
    // The text put into the variable as it stands. The arguments column holds what must come out
    // after splitting, without the program name.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("onDirectory");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("linux, TERMINAL, file") << int(HostOsInfo::HostOsLinux) << "TERMINAL"
                                           << "myterm"
                                           << "myterm" << false << QStringList();
    QTest::newRow("linux, TERMINAL with arguments") << int(HostOsInfo::HostOsLinux) << "TERMINAL"
                                                    << "myterm -e"
                                                    << "myterm" << false << QStringList { "-e" };
    // The double quotes group "a b" and are then removed, so three arguments arrive: --title, a b
    // and -x.
    QTest::newRow("linux, TERMINAL with a quoted argument")
        << int(HostOsInfo::HostOsLinux) << "TERMINAL"
        << "myterm --title \"a b\" -x"
        << "myterm" << true << QStringList { "--title", "a b", "-x" };
    // A program path with a blank, quoted as for a shell; no shell runs, so nothing expands.
    QTest::newRow("linux, TERMINAL with a single-quoted program")
        << int(HostOsInfo::HostOsLinux) << "TERMINAL"
        << "'" + m_bin + "/my term' -a 'it'\\''s' $HOME;x"
        << "my term" << true << QStringList { "-a", "it's", "$HOME;x" };
    // A backslash keeps the following blank in the word. The quoted -t, the escaped blank and the
    // x touch each other, so they join into the one argument "-t x".
    QTest::newRow("linux, TERMINAL with escaped blanks")
        << int(HostOsInfo::HostOsLinux) << "TERMINAL"
        << m_bin + "/my\\ term \"-t\"\\ x"
        << "my term" << false << QStringList { "-t x" };
    // No variable is set in this row. It relies on cleanup() having unset TERMINAL after the rows
    // before it.
    QTest::newRow("linux, default terminal, folder")
        << int(HostOsInfo::HostOsLinux) << ""
        << ""
        << "x-terminal-emulator" << true << QStringList();
    // The value stays empty because openTerminal() fills COMSPEC itself with the full path of the
    // fake program, which is known only at run time.
    QTest::newRow("windows, COMSPEC, file") << int(HostOsInfo::HostOsWindows) << "COMSPEC"
                                            << ""
                                            << "cmd.exe" << false << QStringList();
}

void tst_FileUtils::openTerminal()
{
    QFETCH(int, host);
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, program);
    QFETCH(bool, onDirectory);
    QFETCH(QStringList, arguments);

    const QString folder = m_path + QLatin1String("/project");
    const QString file = folder + QLatin1String("/notes.txt");
    QVERIFY(writeFile(file));
    QVERIFY(addFakeProgram(program));
    // COMSPEC names a program by its full path, so this one is not looked up on the search path.
    // The other variable receives the row's text unchanged, quotes included.
    if (variable == QLatin1String("COMSPEC"))
        qputenv("COMSPEC", (m_bin + QLatin1Char('/') + program).toLocal8Bit());
    else if (!variable.isEmpty())
        qputenv(variable.toLatin1().constData(), value.toLocal8Bit());
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOs(host));
    ModalSequence windows;
    // A file and its folder must lead to the same place: for project/notes.txt the terminal starts
    // in project, and for project itself also in project.
    FileUtils::openTerminal(onDirectory ? folder : file);
    // Started in the folder, with the arguments the variable gives.
    QCOMPARE(waitForRun(program), QStringList(folder) + arguments);
    QCOMPARE(windows.titles, QStringList());
}

void tst_FileUtils::terminalMissingOnLinux_data()
{
    QTest::addColumn<QString>("value");
    // The text the message has to contain: the program that was not found, or the whole value if
    // it could not be split.
    QTest::addColumn<QString>("named");
    QTest::newRow("not in path") << "noterm" << "noterm";
    // No shell could split it: no program runs, not even the part before the open quote.
    QTest::newRow("open quote") << "xterm-fake '-a" << "xterm-fake '-a";
}

void tst_FileUtils::terminalMissingOnLinux()
{
    QFETCH(QString, value);
    QFETCH(QString, named);
    // Present in both rows. In the "open quote" row it is the first word of the value, so a
    // lenient split would find and start it, and its log would give that away.
    QVERIFY(addFakeProgram(QStringLiteral("xterm-fake")));
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOsLinux);
    qputenv("TERMINAL", value.toLocal8Bit());
    ModalSequence windows;
    FileUtils::openTerminal(m_path);
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Launching a Terminal Failed")));
    // value(0) gives an empty string if no window came up, so the check fails with a message and
    // does not index an empty list.
    QVERIFY2(windows.texts.value(0).contains(named), qPrintable(windows.texts.value(0)));
    // That something does not happen cannot be waited for, so a wrongly started script gets 200 ms
    // to write its log before the check.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(runLog(QStringLiteral("xterm-fake"))));
}

// The texts depend on the host at the time of the call. Switching the override twice within one
// process shows that the first answer is not kept.
void tst_FileUtils::menuTexts()
{
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOsWindows);
    QCOMPARE(FileUtils::msgGraphicalShellAction(), QStringLiteral("Show in Explorer"));
    QCOMPARE(FileUtils::msgTerminalAction(), QStringLiteral("Open Command Prompt Here"));
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOsLinux);
    QCOMPARE(FileUtils::msgGraphicalShellAction(), QStringLiteral("Show Containing Folder"));
    QCOMPARE(FileUtils::msgTerminalAction(), QStringLiteral("Open Terminal Here"));
}

void tst_FileUtils::removeFile()
{
    const QString versioned = m_path + QLatin1String("/project/versioned/tracked.txt");
    QVERIFY(writeFile(versioned));
    // The version control is asked also when the file itself stays.
    {
        ModalSequence windows;
        windows.thenClick(QStringLiteral("Yes"));
        // The second argument says whether the file itself goes too. With false, and a version
        // control that deletes nothing on disk, the file must still be there after "Yes".
        FileUtils::removeFile(versioned, false);
        QCOMPARE(windows.titles, QStringList(QStringLiteral("Version Control")));
        QCOMPARE(windows.texts.value(0),
            QStringLiteral("Would you like to remove this file from the version control system "
                           "(Tvcs)?\nNote: This might remove the local file."));
        // Compares the whole list, which holds only while no earlier test has a file deleted
        // through the version control.
        QCOMPARE(m_vcs.m_deleted, QStringList(versioned));
        QVERIFY(QFile::exists(versioned));
    }
    {
        ModalSequence windows;
        windows.thenClick(QStringLiteral("No"));
        // After "No" the count stays at 1 and yet the file is gone: refusing the version control
        // does not stop the removal from disk.
        FileUtils::removeFile(versioned, true);
        QVERIFY(!QFile::exists(versioned));
        QCOMPARE(m_vcs.m_deleted.size(), 1);
    }
    // A file that is gone already is no error; outside version control nobody is asked.
    ModalSequence windows;
    // The parent folder is "/project", which the fake version control does not own, so no question
    // may appear.
    FileUtils::removeFile(m_path + QLatin1String("/project/never.txt"), true);
    QCOMPARE(windows.titles, QStringList());
}

void tst_FileUtils::removeFileThatCannotGo()
{
    qputenv("PATH", m_oldPath); // the rerun needs setpriv
    // Root may delete entries from a folder without write permission, so under root the removal
    // would succeed and the expected message would never come.
    VX_RUN_WITHOUT_ROOT();
    const QString folder = m_path + QLatin1String("/locked");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QLatin1String("/stuck.txt");
    QVERIFY(writeFile(file));
    // Deleting a file needs write permission on its folder, not on the file. The folder stays
    // readable and searchable, so the file can still be seen.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ModalSequence windows;
    FileUtils::removeFile(file, true);
    // Permissions are restored before the first check, because a failed check returns at once and
    // the temporary folder could then not be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Deleting File Failed")));
    QCOMPARE(windows.texts, QStringList(QStringLiteral("Could not delete file %1.").arg(file)));
    QVERIFY(QFile::exists(file));
}

void tst_FileUtils::renameFile()
{
    const QString from = m_path + QLatin1String("/project/versioned/old.txt");
    const QString to = m_path + QLatin1String("/project/versioned/new.txt");
    const QString taken = m_path + QLatin1String("/project/versioned/taken.txt");
    QVERIFY(writeFile(from));
    QVERIFY(writeFile(taken, "taken\n"));
    // Watches the signal that announces a rename. It must stay silent for refused renames and come
    // once for the successful one.
    QSignalSpy renames(DocumentManager::instance(), &DocumentManager::allDocumentsRenamed);

    // Two refusals: a file renamed to its own name, and a target that exists already. The source
    // has to survive both.
    QVERIFY(!FileUtils::renameFile(from, from));
    QVERIFY(!FileUtils::renameFile(from, taken));
    QVERIFY(QFile::exists(from));
    QCOMPARE(renames.count(), 0);

    // The version control offers moving but fails: the file system renames.
    m_vcs.m_moved.clear();
    QVERIFY(FileUtils::renameFile(from, to));
    // The list was cleared after the refused attempts, which used the same source name, so this
    // entry can only come from the last call.
    QVERIFY(m_vcs.m_moved.contains(from));
    QVERIFY(QFile::exists(to) && !QFile::exists(from));
    QCOMPARE(renames.count(), 1);
    QCOMPARE(renames.at(0).at(0).toString(), from);
    QCOMPARE(renames.at(0).at(1).toString(), to);
}

void tst_FileUtils::removeFileDialog()
{
    const QString file = m_path + QLatin1String("/project/gone.txt");
    RemoveFileDialog dialog(file);
    QCOMPARE(dialog.objectName(), QStringLiteral("Core__RemoveFileDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Remove File"));
    // The labels and check boxes are found by object name, so renaming one in the dialog makes
    // findChild() return null and this test dereference it.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileToDeleteLabel"))->text(),
        QStringLiteral("File to remove:"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
        QDir::toNativeSeparators(file));
    auto deleteBox = dialog.findChild<QCheckBox *>(QStringLiteral("deleteFileCheckBox"));
    auto vcsBox = dialog.findChild<QCheckBox *>(QStringLiteral("removeVCCheckBox"));
    QCOMPARE(deleteBox->text(), QStringLiteral("&Delete file permanently"));
    QCOMPARE(vcsBox->text(), QStringLiteral("&Remove from Version Control"));
    // isVisible() is true only when the parents are shown as well, so the dialog has to be shown
    // first. Otherwise the check on the hidden version control box would prove nothing.
    dialog.show();
    QVERIFY(deleteBox->isVisible());
    QVERIFY(!vcsBox->isVisible());
    // Permanent deletion must be the user's choice, so the box starts unchecked.
    QVERIFY(!dialog.isDeleteFileChecked());
    deleteBox->setChecked(true);
    QVERIFY(dialog.isDeleteFileChecked());
    dialog.setDeleteFileVisible(false);
    QVERIFY(!deleteBox->isVisible());

    // The dialog names itself during construction, and a name given afterwards has to stay.
    RemoveFileDialog named(file);
    named.setObjectName(QStringLiteral("kept"));
    QCOMPARE(named.objectName(), QStringLiteral("kept"));
}

void tst_FileUtils::promptOverwriteDialog()
{
    const QString folder = m_path + QLatin1String("/project");
    const QString first = folder + QLatin1String("/a.cpp");
    const QString second = folder + QLatin1String("/sub/b.h");
    Internal::PromptOverwriteDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Overwrite Existing Files"));
    dialog.setFileList(QStringList() << first << second);
    QCOMPARE(dialog.findChild<QLabel *>()->text(),
        QStringLiteral("The following files already exist in the folder\n%1.\n"
                       "Would you like to overwrite them?")
            .arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(dialog.itemForFile(first)->text(), QStringLiteral("a.cpp"));
    QCOMPARE(dialog.itemForFile(second)->text(), QDir::toNativeSeparators("sub/b.h"));
    // Files start out checked, so accepting the dialog without a change means overwriting them
    // all.
    QVERIFY(dialog.fileIsChecked(first) && dialog.fileIsChecked(second));
    QVERIFY(!(dialog.itemForFile(first)->flags() & Qt::ItemIsSelectable));

    // Checking and enabling are separate states. Unchecking the second file moves it to the other
    // list, while disabling the first one leaves it checkable.
    dialog.checkFile(second, false);
    QCOMPARE(dialog.filesWithState(Qt::Unchecked), QStringList(second));
    QCOMPARE(dialog.filesWithState(Qt::Checked), QStringList(first));
    dialog.enableFile(first, false);
    QVERIFY(!dialog.fileIsEnabled(first));
    QVERIFY(dialog.itemForFile(first)->isCheckable());

    // A name not in the list changes nothing and reports false.
    const QString stranger = folder + QLatin1String("/c.cpp");
    QVERIFY(!dialog.itemForFile(stranger));
    dialog.checkFile(stranger, false);
    dialog.enableFile(stranger, false);
    QVERIFY(!dialog.fileIsChecked(stranger));
    QVERIFY(!dialog.fileIsEnabled(stranger));
    // The unknown name must not have been added as an unchecked entry, so the list is the same as
    // before the calls.
    QCOMPARE(dialog.filesWithState(Qt::Unchecked), QStringList(second));
}

QTEST_MAIN(tst_FileUtils)

#include "tst_fileutils.moc"
