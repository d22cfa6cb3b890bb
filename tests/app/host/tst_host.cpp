// Runs the host program as users do: a copy of the executable in a private installation tree
// whose plugin directory holds test plugins (one of them named "Core").

#include <testplugindirectory.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Builds a small installation tree in a temporary directory, runs the host from it as a child
// process, and judges it by exit code, printed text and the lines the test plugin writes to a log.
// QtTest calls init() before each test function and each data row, so no tree, settings or log
// carries over. A test calls install() first, because that sets the executable path which start()
// then runs. All starts within one test share the tree's settings directory and log, which lets
// the hand-over test watch several instances through one file.
class tst_Host : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void versionAndHelp();
    void missingSettingsPathValue();
    void coreMissingOrBroken_data();
    void coreMissingOrBroken();
    void secondInstanceHandsOverFiles();

private:
    enum Display { Offscreen, NoDisplay };
    // Fills the current tree. Returns false if a step fails, for instance when the executable is
    // already there, since QFile::copy does not overwrite; call it once per init().
    bool install(bool withCore, bool coreBroken = false);
    QProcess *start(const QStringList &args, const QString &workingDir = QString(),
        Display display = Offscreen);
    QStringList logLines() const;

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_exe;
    QString m_log;
};

void tst_Host::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    m_log = m_root->filePath("plugin.log");
}

bool tst_Host::install(bool withCore, bool coreBroken)
{
    const QString bin = m_root->filePath("bin");
    // Creating this path also creates lib/veltranix, where the library links below are placed.
    const QString plugins = m_root->filePath("lib/veltranix/plugins");
    if (!QDir().mkpath(bin) || !QDir().mkpath(plugins))
        return false;
    m_exe = bin + "/veltranix";
    if (!QFile::copy(VX_HOST_EXECUTABLE, m_exe))
        return false;
    // The host finds the platform libraries beside its own folder, as in an installation.
    const QDir built(VX_BUILD_DIR "/lib/veltranix");
    for (const QString &library : built.entryList({ "lib*.so" }, QDir::Files)) {
        if (!QFile::link(built.filePath(library), m_root->filePath("lib/veltranix/" + library)))
            return false;
    }
    // Without the core plugin coreBroken plays no part: install(false, true) leaves an empty
    // plugin directory.
    if (!withCore)
        return true;
    // The -help test relies on this declaration: name "-color" with parameter "color" is expected
    // there as "-color color".
    const QString spec = QString("<plugin name=\"Core\" version=\"2.5.81\" required=\"true\">"
                                 "<argumentList><argument name=\"-color\" parameter=\"color\">"
                                 "Colour</argument><argument name=\"-presentationMode\">"
                                 "Keys</argument><argument name=\"-testplugin-quit\">"
                                 "Quit</argument></argumentList></plugin>\n");
    QFile specFile(plugins + "/Core.pluginspec");
    if (!specFile.open(QIODevice::WriteOnly) || specFile.write(spec.toUtf8()) < 0)
        return false;
    specFile.close();
    // Here the description exists without its library, which produces the "library missing" case.
    if (coreBroken)
        return true;
    return QFile::copy(
        TestKit::TestPluginDirectory::builtLibraryPath(TestKit::TestPluginDirectory::WellFormed),
        plugins + "/libCore.so");
}

QProcess *tst_Host::start(const QStringList &args, const QString &workingDir, Display display)
{
    // The test object is the parent, but callers also hold the process in a QScopedPointer.
    // Deleting it there detaches it from the parent, and a process still running after a failed
    // check is killed.
    auto process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VX_TESTPLUGIN_LOG", m_log);
    if (display == Offscreen) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        // A terminal without a desktop: a GUI application would abort here.
        env.insert("QT_QPA_PLATFORM", "xcb");
        // The environment is a copy of the test's own, so a desktop session's variables have to be
        // taken out.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
    }
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workingDir.isEmpty() ? m_root->path() : workingDir);
    // The settings option always comes first: start({ "-color", "red" }) runs the host with
    // -settingspath, the directory, -color, red.
    process->start(m_exe, QStringList { "-settingspath", m_root->filePath("settings") } + args);
    return process;
}

QStringList tst_Host::logLines() const
{
    // Read afresh on each call, so polling sees new lines. A log that does not exist yet counts as
    // empty.
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void tst_Host::versionAndHelp()
{
    QVERIFY(install(true));
    // Both only print: they work without a display.
    QScopedPointer<QProcess> version(start({ "-version" }, QString(), NoDisplay));
    QVERIFY(version->waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(version->exitStatus(), QProcess::NormalExit);
    QCOMPARE(version->exitCode(), 0);
    const QString out = QString::fromUtf8(version->readAllStandardOutput());
    QVERIFY2(out.contains("Veltranix 2.5.81"), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression("Core\\s+2\\.5\\.81")), qPrintable(out));
    QVERIFY(logLines().isEmpty()); // no plugin was loaded for that

    QScopedPointer<QProcess> help(start({ "-help" }, QString(), NoDisplay));
    QVERIFY(help->waitForFinished(30000));
    QCOMPARE(help->exitStatus(), QProcess::NormalExit);
    QCOMPARE(help->exitCode(), 0);
    const QString usage = QString::fromUtf8(help->readAllStandardOutput());
    QVERIFY2(usage.contains("-settingspath") && usage.contains("-color color"), qPrintable(usage));
}

void tst_Host::missingSettingsPathValue()
{
    QVERIFY(install(true));
    // start() always supplies a directory after -settingspath, so this process is set up by hand.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(m_exe, { "-settingspath" });
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains("needs a directory"));
}

void tst_Host::coreMissingOrBroken_data()
{
    QTest::addColumn<bool>("withCore");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no plugins") << false << "No plugin named \"Core\"";
    QTest::newRow("library missing") << true << "Core: Plugin library";
}

void tst_Host::coreMissingOrBroken()
{
    QFETCH(bool, withCore);
    QFETCH(QString, expected);
    // Row one gives install(false, true), no plugin at all; row two gives install(true, true), a
    // description only.
    QVERIFY(install(withCore, true));
    QScopedPointer<QProcess> process(start({}));
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    const QString err = QString::fromUtf8(process->readAllStandardError());
    QVERIFY2(err.contains("the core plugin could not be loaded"), qPrintable(err));
    QVERIFY2(err.contains(expected), qPrintable(err));
}

void tst_Host::secondInstanceHandsOverFiles()
{
    QVERIFY(install(true));
    QDir().mkpath(m_root->filePath("settings/Corlith"));
    {
        // The inner scope destroys the settings object, which writes the file before the host
        // starts and reads it.
        QSettings s(m_root->filePath("settings/Corlith/Veltranix.ini"), QSettings::IniFormat);
        s.setValue("General/OverrideLanguage", "de_DE");
    }
    QScopedPointer<QProcess> first(start({ "-color", "red", "-presentationMode" }));
    // The first instance must be up before another starts, or the later one would have nobody to
    // hand its files to.
    QTRY_VERIFY_WITH_TIMEOUT(logLines().contains("Core:initializeLater loop=1"), 30000);
    QVERIFY(logLines().contains("Core:arguments=-color,red,-presentationMode"));
    QVERIFY(logLines().contains("Core:locale=de_DE"));

    // Relative names are resolved in the second instance's working directory.
    const QString workDir = m_root->filePath("work");
    QDir().mkpath(workDir);
    QScopedPointer<QProcess> second(start({ "notes.txt", "-color", "blue" }, workDir));
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    // Options are joined by commas, then a bar and the absolute file name: "-color,blue|" followed
    // by the path of notes.txt in the work directory.
    const QString expected
        = "Core:remote -color,blue|" + QDir(workDir).absoluteFilePath("notes.txt");
    // Polled, because the first instance may log the line after the second has already exited.
    QTRY_VERIFY2_WITH_TIMEOUT(
        logLines().contains(expected), qPrintable(logLines().join('\n')), 10000);

    // This instance passes the quit option on and ends; the first one, started without it, must
    // then end too.
    QScopedPointer<QProcess> quit(start({ "-testplugin-quit", "bye.txt" }));
    QVERIFY(quit->waitForFinished(30000));
    QCOMPARE(quit->exitCode(), 0);
    QVERIFY(first->waitForFinished(30000));
    QCOMPARE(first->exitCode(), 0);
    const QStringList log = logLines();
    // Deletion has to be the very last line, so the prepareShutdown entry checked next can only
    // lie before it.
    QVERIFY2(log.endsWith("Core:delete"), qPrintable(log.join('\n')));
    QVERIFY(log.contains("Core:prepareShutdown"));
}

QTEST_GUILESS_MAIN(tst_Host)
#include "tst_host.moc"
