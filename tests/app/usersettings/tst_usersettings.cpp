// The user's settings as the real veltranix, with the real plugins, keeps them in
// "-settingspath DIR": DIR/Corlith/Veltranix.ini and Veltranix.db beside it.

#include "remotecommand.h"

#include <utils/inisettings.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

using Utils::IniSettings;

class tst_UserSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void terminationSavesSettings_data();
    void terminationSavesSettings();
    void fullDiskKeepsOldFile();
    void unwritableSettingsReportedOnce();
    void hugeArraySizeDoesNotHoldStartUp();
    void leftoverLockDoesNotHoldStartUp_data();
    void leftoverLockDoesNotHoldStartUp();
    void invalidColourFallsBack_data();
    void invalidColourFallsBack();
    void oversizedRemoteCommandReachesRunningInstance();
    void undeliverableFilesStartNoSecondIde();
    void damagedDatabaseValuesFallBack_data();
    void damagedDatabaseValuesFallBack();
    void damagedStoredValueDoesNotStopStartUp_data();
    void damagedStoredValueDoesNotStopStartUp();
    void hugeArraySizesDoNotHoldStartUp_data();
    void hugeArraySizesDoNotHoldStartUp();
    void unusableLockGivesReadOnlySettings_data();
    void unusableLockGivesReadOnlySettings();
    void failedReplaceNamesTheReason();

private:
    QString iniFile() const { return m_settingsDir + "/Corlith/Veltranix.ini"; }
    void writeIni(const QByteArray &contents);
    QSettings::SettingsMap readIni() const;
    QProcess *start(const QStringList &arguments = {}, const QString &wrapper = QString(),
        const QStringList &wrapperArguments = {});
    bool waitUntilListening(int timeoutMs = 20000);
    // Sends the signal and waits for the end; the process's error output goes to *errors.
    bool terminate(QProcess *process, int signalNumber, QString *errors, int timeoutMs = 20000);

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_settingsDir;
    QString m_mountPoint;
    QString m_fileMount; // a file mounted over one in m_mountPoint
    QList<QProcess *> m_processes;
};

void tst_UserSettings::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    m_settingsDir = m_root->filePath("settings");
}

void tst_UserSettings::cleanup()
{
    for (QProcess *p : qAsConst(m_processes)) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    m_processes.clear();
    if (!m_fileMount.isEmpty()) {
        QProcess::execute("umount", { m_fileMount });
        m_fileMount.clear();
    }
    if (!m_mountPoint.isEmpty()) {
        QProcess::execute("umount", { m_mountPoint });
        m_mountPoint.clear();
    }
    m_root.reset();
}

void tst_UserSettings::writeIni(const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(iniFile()).path());
    QFile f(iniFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(contents), qint64(contents.size()));
}

QSettings::SettingsMap tst_UserSettings::readIni() const
{
    QFile f(iniFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return IniSettings::parse(f.readAll());
}

QProcess *tst_UserSettings::start(
    const QStringList &arguments, const QString &wrapper, const QStringList &wrapperArguments)
{
    auto process = new QProcess;
    m_processes.append(process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_root->path());
    const QStringList args = QStringList { "-settingspath", m_settingsDir } + arguments;
    if (wrapper.isEmpty())
        process->start(VX_HOST_EXECUTABLE, args);
    else
        process->start(wrapper, wrapperArguments + QStringList(VX_HOST_EXECUTABLE) + args);
    process->waitForStarted(10000);
    return process;
}

// The single-instance socket listens before the plugins load, and the termination signals are
// watched before that: from then on a signal is answered once the start-up is over.
bool tst_UserSettings::waitUntilListening(int timeoutMs)
{
    const QString name = RemoteCommand::serverName(iniFile());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(200)) {
            socket.abort();
            return true;
        }
        QTest::qWait(20);
    }
    return false;
}

bool tst_UserSettings::terminate(
    QProcess *process, int signalNumber, QString *errors, int timeoutMs)
{
    ::kill(pid_t(process->processId()), signalNumber);
    const bool finished = process->waitForFinished(timeoutMs);
    if (errors)
        *errors = QString::fromLocal8Bit(process->readAllStandardError());
    return finished && process->exitStatus() == QProcess::NormalExit;
}

void tst_UserSettings::terminationSavesSettings_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("previous");

    QTest::newRow("SIGTERM, first start") << int(SIGTERM) << QByteArray();
    QTest::newRow("SIGHUP, first start") << int(SIGHUP) << QByteArray();
    // Bindings of commands that do not exist are dropped by the next save.
    QTest::newRow("SIGTERM, stale bindings") << int(SIGTERM)
                                             << QByteArray("[KeyBindings]\n1\\ID=No.Such.Command\n"
                                                           "1\\Keysequence=Ctrl+K\nsize=1\n"
                                                           "[Kept]\nvalue=42\n");
}

// A logout's SIGTERM (or SIGHUP) closes the IDE as File > Exit does: the settings are saved.
void tst_UserSettings::terminationSavesSettings()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, previous);
    if (!previous.isEmpty())
        writeIni(previous);
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, signalNumber, &errors), qPrintable(errors));
    QCOMPARE(ide->exitCode(), 0);

    const QSettings::SettingsMap saved = readIni();
    QVERIFY2(saved.contains("MainWindow/WindowGeometry"), qPrintable(saved.keys().join(", ")));
    QCOMPARE(saved.value("MainWindow/Color").value<QColor>(), QColor(0x666666));
    QCOMPARE(saved.value("KeyBindings/size").toInt(), 0);
    if (!previous.isEmpty())
        QCOMPARE(saved.value("Kept/value").toInt(), 42);
}

// With the disk full, the close keeps the complete old file and says why the new one could not
// be written. A small tmpfs is the real thing; where none can be mounted, the file size limit
// fails the writes the same way, for root too.
void tst_UserSettings::fullDiskKeepsOldFile()
{
    QByteArray previous = "[KeyBindings]\n1\\ID=Veltranix.Exit\n1\\Keysequence=Ctrl+Alt+F12\n"
                          "size=1\n\n[Notes]\n";
    for (int i = 0; i < 120; ++i)
        previous += "line" + QByteArray::number(i) + "=" + QByteArray(40, 'a' + i % 26) + "\n";
    QVERIFY(previous.size() > 5000);

    QString wrapper;
    QStringList wrapperArguments;
    const QString mountPoint = m_root->filePath("small");
    QDir().mkpath(mountPoint);
    if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint }) == 0) {
        m_mountPoint = mountPoint;
        m_settingsDir = mountPoint + "/settings";
    } else {
        wrapper = "prlimit";
        wrapperArguments = QStringList { "--fsize=4096" };
        std::signal(SIGXFSZ, SIG_IGN); // inherited: a write past the limit fails instead
    }
    writeIni(previous);

    if (!m_mountPoint.isEmpty()) {
        // The database and its journal take their room first; then the disk is filled up to
        // less than the settings file needs.
        QProcess *first = start();
        QVERIFY(waitUntilListening());
        QVERIFY(terminate(first, SIGTERM, nullptr));
        writeIni(previous);
        QFile filler(mountPoint + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        filler.resize(filler.size() / 4096 * 4096 - 4096);
    }

    QProcess *ide = start({}, wrapper, wrapperArguments);
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors));
    std::signal(SIGXFSZ, SIG_DFL);

    QFile f(iniFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), previous);
    QVERIFY2(
        errors.count("Your settings cannot be saved to " + iniFile()) == 1, qPrintable(errors));
    QVERIFY2(errors.contains(m_mountPoint.isEmpty() ? "File too large" : "No space left on device"),
        qPrintable(errors));
}

// Settings that cannot be written at all (here the settings folder is a file) are reported
// once, although every save of the session fails.
void tst_UserSettings::unwritableSettingsReportedOnce()
{
    QDir().mkpath(m_settingsDir);
    {
        QFile blocker(m_settingsDir + "/Corlith");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors));
    QCOMPARE(errors.count("Your settings cannot be saved"), 1);
    QVERIFY2(errors.contains("Your settings cannot be saved to " + iniFile() + ": " + m_settingsDir
                 + "/Corlith is not a directory."),
        qPrintable(errors));
}

// The array size is just a number in the file; the elements that are there count.
void tst_UserSettings::hugeArraySizeDoesNotHoldStartUp()
{
    writeIni("[KeyBindings]\n1\\ID=Veltranix.Exit\n1\\Keysequence=Ctrl+Alt+F12\n"
             "size=2000000000\n");
    QElapsedTimer timer;
    timer.start();
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors, 10000), qPrintable(errors));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(!errors.contains("SOFT ASSERT"), qPrintable(errors.left(2000)));

    // The one binding there was read and applied, so the save writes it again.
    const QSettings::SettingsMap saved = readIni();
    QCOMPARE(saved.value("KeyBindings/size").toInt(), 1);
    QCOMPARE(saved.value("KeyBindings/1/ID").toString(), QString("Veltranix.Exit"));
    QCOMPARE(saved.value("KeyBindings/1/Keysequence").toString(), QString("Ctrl+Alt+F12"));
}

void tst_UserSettings::leftoverLockDoesNotHoldStartUp_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("empty file") << "file";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("link to itself") << "loop";
    QTest::newRow("link to a folder") << "folder";
}

// A process killed while saving can leave an empty lock file; with no other instance on these
// settings it is removed at once instead of being waited for. A lock that is a link is the link
// itself, wherever it leads: one to nothing or to itself could be neither read nor taken.
void tst_UserSettings::leftoverLockDoesNotHoldStartUp()
{
    QFETCH(QString, kind);
    writeIni("[Kept]\nvalue=1\n");
    const QString lock = iniFile() + ".lock";
    if (kind == "file") {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(m_root->filePath("nowhere"), lock));
    } else if (kind == "loop") {
        QVERIFY(QFile::link(lock, lock));
    } else {
        QVERIFY(QDir().mkpath(m_root->filePath("elsewhere")));
        QVERIFY(QFile::link(m_root->filePath("elsewhere"), lock));
    }

    QElapsedTimer timer;
    timer.start();
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors, 10000), qPrintable(errors.right(3000)));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(ide->exitCode(), 0);
    QVERIFY2(!errors.contains("cannot be saved"), qPrintable(errors.right(3000)));
    QVERIFY(readIni().contains("MainWindow/WindowGeometry"));
    QVERIFY(!QFileInfo(lock).isSymLink());
    QVERIFY(!QFileInfo::exists(lock));
    if (kind == "folder")
        QVERIFY(QFileInfo(m_root->filePath("elsewhere")).isDir());
}

void tst_UserSettings::invalidColourFallsBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QColor>("expected");

    // A serialised colour whose colour model byte (after the type 0x43) is 9, which QColor
    // does not have.
    QTest::newRow("unknown colour model")
        << QByteArray("@Variant(\\0\\0\\0\\x43\\x9\\xff\\xff\\x12\\x12\\x34\\x34\\x56\\x56\\0\\0)")
        << QColor(0x666666);
    QTest::newRow("invalid colour")
        << QByteArray("@Variant(\\0\\0\\0\\x43\\0\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)")
        << QColor(0x666666);
    QTest::newRow("cut off") << QByteArray("@Variant(\\0\\0\\0\\x43\\x1)") << QColor(0x666666);
    QTest::newRow("not a colour name") << QByteArray("no colour at all") << QColor(0x666666);
    QTest::newRow("number") << QByteArray("12") << QColor(0x666666);
    QTest::newRow("colour name") << QByteArray("#123456") << QColor(0x123456);
    QTest::newRow("serialised colour")
        << QByteArray("@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\x12\\x12\\x34\\x34\\x56\\x56\\0\\0)")
        << QColor(0x123456);
}

// What the user chose is written back at close; a value that is no colour gives the default.
void tst_UserSettings::invalidColourFallsBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(QColor, expected);
    writeIni("[MainWindow]\nColor=" + stored + "\n");
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors));
    QCOMPARE(readIni().value("MainWindow/Color").value<QColor>(), expected);
}

// 10,000 long names are more than one command may carry. They reach the running instance in
// parts, and no second IDE starts on the same settings.
void tst_UserSettings::oversizedRemoteCommandReachesRunningInstance()
{
    QProcess *first = start();
    QVERIFY(waitUntilListening());

    QStringList names;
    const QString longPart = QString(400, QLatin1Char('n'));
    for (int i = 0; i < 10000; ++i)
        names << m_root->filePath(QStringLiteral("missing-%1-").arg(i) + longPart);
    // The names take more room than the usual limit of a command line (a quarter of the
    // stack limit), as they may when a file manager hands them over.
    struct rlimit stack;
    QCOMPARE(getrlimit(RLIMIT_STACK, &stack), 0);
    const struct rlimit previousStack = stack;
    if (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= 64 * 1024 * 1024)
        stack.rlim_cur = 64 * 1024 * 1024;
    QCOMPARE(setrlimit(RLIMIT_STACK, &stack), 0);
    QElapsedTimer timer;
    timer.start();
    QProcess *second = start(names);
    setrlimit(RLIMIT_STACK, &previousStack);
    QVERIFY2(second->state() != QProcess::NotRunning || second->error() != QProcess::FailedToStart,
        qPrintable(second->errorString()));
    QVERIFY(second->waitForFinished(30000));
    const QString secondErrors = QString::fromLocal8Bit(second->readAllStandardError());
    QVERIFY2(second->exitCode() == 0, qPrintable(secondErrors));
    QVERIFY2(!secondErrors.contains("Another instance"), qPrintable(secondErrors));
    QVERIFY(first->state() == QProcess::Running);

    // The first instance shows its (bounded) "Cannot Open File" boxes; the end of the session
    // cancels them and closes.
    QString errors;
    QVERIFY2(terminate(first, SIGTERM, &errors, 60000), qPrintable(errors.left(2000)));
    QCOMPARE(first->exitCode(), 0);
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

// An instance that takes the connection but never confirms (hung, or busy for longer than the
// sender waits): the second veltranix says so and ends instead of starting a second IDE on the
// same settings.
void tst_UserSettings::undeliverableFilesStartNoSecondIde()
{
    QLocalServer hung;
    QVERIFY(hung.listen(RemoteCommand::serverName(iniFile())));
    QProcess *second = start({ m_root->filePath("notes.txt") });
    QVERIFY(second->waitForFinished(20000));
    const QString errors = QString::fromLocal8Bit(second->readAllStandardError());
    QCOMPARE(second->exitCode(), 1);
    QVERIFY2(errors.contains("veltranix: the files could not be handed to the instance that is "
                             "already running with these settings: The running instance did not "
                             "answer"),
        qPrintable(errors));
    QVERIFY(!QFile::exists(iniFile()));
}

static bool writeDatabase(const QString &fileName, const QMap<QString, QVariant> &values)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
        db.setDatabaseName(fileName);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok
            && query.exec("CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT "
                          "REPLACE, value)");
        for (auto it = values.cbegin(); ok && it != values.cend(); ++it) {
            ok = query.prepare("INSERT INTO settings VALUES (?, ?)");
            query.addBindValue(it.key());
            query.addBindValue(it.value());
            ok = ok && query.exec();
        }
    }
    QSqlDatabase::removeDatabase("prepare");
    return ok;
}

static QVariant databaseValue(const QString &fileName, const QString &key)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read");
        db.setDatabaseName(fileName);
        QSqlQuery query(db);
        if (db.open() && query.prepare("SELECT value FROM settings WHERE key = ?")) {
            query.addBindValue(key);
            if (query.exec() && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase("read");
    return value;
}

void tst_UserSettings::damagedDatabaseValuesFallBack_data()
{
    QTest::addColumn<int>("reloadBehavior");
    QTest::addColumn<int>("autoSaveInterval");
    QTest::addColumn<int>("expectedReload");
    QTest::addColumn<int>("expectedInterval");

    QTest::newRow("unknown behaviour, overflowing interval") << 77 << 100000000 << 0 << 1440;
    QTest::newRow("negative") << -1 << -5 << 0 << 5;
    QTest::newRow("sound values are kept") << 2 << 12 << 2 << 12;
}

// Numbers from the settings database are checked before they become an enum value or a timer
// interval; an unknown behaviour leaves the default, an interval is clamped to 1..1440 minutes (5
// when not positive), and the close writes the result back.
void tst_UserSettings::damagedDatabaseValuesFallBack()
{
    QFETCH(int, reloadBehavior);
    QFETCH(int, autoSaveInterval);
    QFETCH(int, expectedReload);
    QFETCH(int, expectedInterval);
    QDir().mkpath(m_settingsDir + "/Corlith");
    const QString db = m_settingsDir + "/Corlith/Veltranix.db";
    QVERIFY(writeDatabase(db,
        { { "EditorManager/ReloadBehavior", reloadBehavior },
            { "EditorManager/AutoSaveEnabled", true },
            { "EditorManager/AutoSaveInterval", autoSaveInterval } }));
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors));
    QCOMPARE(databaseValue(db, "EditorManager/ReloadBehavior").toInt(), expectedReload);
    QCOMPARE(databaseValue(db, "EditorManager/AutoSaveInterval").toInt(), expectedInterval);
}

void tst_UserSettings::damagedStoredValueDoesNotStopStartUp_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("documentStates");

    // A QPolygon claiming 0x10000000 points, in the INI file's form (Qt 4.0 stream, no null
    // flag) and in the database's (Qt 5.15 stream, a null flag after the type).
    const QByteArray polygonLine = "v=@Variant(\\0\\0\\0\\x47\\x10\\0\\0\\0)\n";
    const QByteArray marker("\0VxVariant\1", 11);
    const QByteArray polygon("\0\0\0\x47\0\x10\0\0\0", 9);
    const QByteArray list("\0\0\0\x09\0\x7f\xff\xff\xff", 9);
    QTest::newRow("INI line") << polygonLine << QByteArray();
    QTest::newRow("INI colour") << QByteArray("[MainWindow]\nColor=@Variant(\\0\\0\\0\\x47\\x10"
                                              "\\0\\0\\0)\n")
                                << QByteArray();
    QTest::newRow("database polygon") << QByteArray() << marker + polygon;
    QTest::newRow("database list") << QByteArray() << marker + list;
}

// One damaged stored value reads as invalid: the IDE starts, and the close saves as always.
void tst_UserSettings::damagedStoredValueDoesNotStopStartUp()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, documentStates);
    writeIni("[Kept]\nvalue=1\n" + ini);
    const QString db = m_settingsDir + "/Corlith/Veltranix.db";
    if (!documentStates.isEmpty())
        QVERIFY(writeDatabase(db, { { "EditorManager/DocumentStates", documentStates } }));
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors.right(3000)));
    QCOMPARE(ide->exitCode(), 0);
    const QSettings::SettingsMap saved = readIni();
    QCOMPARE(saved.value("Kept/value").toString(), QString("1"));
    QVERIFY(saved.contains("MainWindow/WindowGeometry"));
    if (!documentStates.isEmpty())
        QVERIFY(databaseValue(db, "EditorManager/DocumentStates") != QVariant(documentStates));
}

void tst_UserSettings::hugeArraySizesDoNotHoldStartUp_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("savedSize");

    QTest::newRow("output pane visibility")
        << QByteArray("[OutputPaneVisibility]\nsize=2000000000\n") << "OutputPaneVisibility/size";
    QTest::newRow("external tool categories")
        << QByteArray("[ExternalTools]\nOverrideCategories\\X\\size=2000000000\n")
        << "ExternalTools/OverrideCategories/X/size";
}

// The size of a settings array is only a number in the file; the start-up reads the entries
// that are there.
void tst_UserSettings::hugeArraySizesDoNotHoldStartUp()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, savedSize);
    writeIni(ini);
    QElapsedTimer timer;
    timer.start();
    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors, 10000), qPrintable(errors.right(3000)));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(ide->exitCode(), 0);
    QVERIFY(readIni().value(savedSize).toInt() < 1000);
}

void tst_UserSettings::unusableLockGivesReadOnlySettings_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("link");

    QTest::newRow("lock is a directory") << false << false;
    QTest::newRow("stale empty lock in a read-only folder, the file writable") << true << false;
    QTest::newRow("lock linked to nothing in a read-only folder, the file writable")
        << true << true;
}

// A lock file that can be neither taken nor removed: the IDE starts on the settings it finds,
// says once that they cannot be saved, leaves the file and the lock alone and ends on a SIGTERM.
void tst_UserSettings::unusableLockGivesReadOnlySettings()
{
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, link);
    const QString folder = m_settingsDir + "/Corlith";
    QDir().mkpath(folder);
    if (readOnlyFolder) {
        // Read-only for root too: a file system mounted so.
        QCOMPARE(QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder }),
            0);
        m_mountPoint = folder;
    }
    const QByteArray contents = "[Kept]\nvalue=42\n";
    writeIni(contents);
    const QString lock = iniFile() + ".lock";
    if (readOnlyFolder) {
        if (link) {
            QVERIFY(QFile::link(m_root->filePath("nowhere"), lock));
        } else {
            QFile stale(lock);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.close();
        }
        QCOMPARE(QProcess::execute("mount", { "-o", "remount,ro", folder }), 0);
        // The settings file itself stays writable (a file mounted over it), as in a folder
        // whose rights were taken away after the file was made.
        const QString writable = m_root->filePath("writable.ini");
        QFile file(writable);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        QCOMPARE(QProcess::execute("mount", { "--bind", writable, iniFile() }), 0);
        m_fileMount = iniFile();
        QVERIFY(QFileInfo(iniFile()).isWritable());
        QVERIFY(!QFileInfo(folder).isWritable());
    } else {
        QVERIFY(QDir().mkpath(lock + "/inside"));
    }

    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors.right(3000)));
    QCOMPARE(ide->exitCode(), 0);
    const QString told = "Your settings cannot be saved to " + iniFile() + ": The lock file "
        + lock + " can neither be taken nor removed.";
    QVERIFY2(errors.count(told) == 1, qPrintable(errors.right(3000)));
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
    QVERIFY(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock));
}

// The new file is written in full but cannot take the old one's place (the file is a mount
// point, so the rename fails): the user reads the system's reason, once, and the file is kept.
void tst_UserSettings::failedReplaceNamesTheReason()
{
    const QByteArray contents = "[Kept]\nvalue=7\n";
    writeIni(contents);
    const QString mounted = m_root->filePath("mounted.ini");
    {
        QFile file(mounted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QCOMPARE(QProcess::execute("mount", { "--bind", mounted, iniFile() }), 0);
    m_fileMount = iniFile();

    QProcess *ide = start();
    QVERIFY(waitUntilListening());
    QString errors;
    QVERIFY2(terminate(ide, SIGTERM, &errors), qPrintable(errors.right(3000)));
    QCOMPARE(ide->exitCode(), 0);
    const QString told = "Your settings cannot be saved to " + iniFile() + ": "
        + QString::fromLocal8Bit(std::strerror(EBUSY)) + "\n";
    QVERIFY2(errors.count(told) == 1, qPrintable(errors.right(3000)));
    QFile file(iniFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
    QCOMPARE(QDir(QFileInfo(iniFile()).path()).entryList({ "Veltranix.ini*" }, QDir::Files),
        QStringList("Veltranix.ini"));
}

QTEST_GUILESS_MAIN(tst_UserSettings)
#include "tst_usersettings.moc"
