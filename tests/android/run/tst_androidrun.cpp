// Deploying and running an application on a device: the deploy configuration and its steps,
// the deploy step's adb commands, the run configurations of an Android target, and the runner
// and run control against a fake adb that keeps a little device state between its runs.

#include <android/androidconfigurations.h>
#include <android/androiddeployconfigurationfactory.h>
#include <android/androiddeploystep.h>
#include <android/androiddeploystepfactory.h>
#include <android/androidmanager.h>
#include <android/androidpackagecreationfactory.h>
#include <android/androidpackageinstallationfactory.h>
#include <android/androidqtversion.h>
#include <android/androidrunconfiguration.h>
#include <android/androidrunconfigurationfactory.h>
#include <android/androidruncontrol.h>
#include <android/androidruncontrolfactory.h>
#include <android/androidrunner.h>
#include <android/androidtoolchainfactory.h>
#include <androidkit/androidfixture.h>
#include <androidkit/deploystepmaker.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/projectregistries.h>
#include <androidkit/runnerrelay.h>
#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <buildora/toolchain.h>
#include <buildora/toolchainmanager.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggerruncontrol.h>
#include <makora/qmakerunconfigurationfactory.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtoutputformatter.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace Android::Internal;
using Buildora::BuildStep;
using Utils::FileName;
using TestKit::RunnerRelay;

// A device behind adb: the app runs once "am start" ran and until a kill of its pid; files in
// the state directory change its answers (fail-<command>, slow-start, survive, gdbserver,
// no-app). Every run is logged as one line of bracketed arguments; for "shell" the words are
// those the device's sh would make of the line adb hands it, and that line itself goes into
// "device" as it arrived (adb joins the words after "shell" with blanks). xargs splits the line
// with sh's quoting and runs nothing of it.
static const char fakeAdb[] = R"SH(#!/bin/sh
d="$(dirname "$0")/state"
mkdir -p "$d"
command="$3"
if [ "$3" = shell ]; then
    serial="$2"
    shift 3
    printf '%s\n' "$*" >> "$d/device"
    words="$(printf '%s' "$*" | xargs -r printf '[%s]')"
    echo "[-s][$serial][shell]$words" >> "$d/log"
    cmd="-s $serial shell $(printf '%s' "$*" | xargs -r printf '%s ')"
    cmd="${cmd% }"
else
    line=""
    for a in "$@"; do line="$line[$a]"; done
    echo "$line" >> "$d/log"
    cmd="$*"
fi
[ -n "$command" ] && [ -f "$d/fail-$command" ] && { echo "failure of $command" >&2; exit 1; }
case "$cmd" in
devices) printf 'List of devices attached\nemulator-5554\tdevice\n\n' ;;
*"getprop ro.build.version.sdk") echo 16 ;;
*" shell ps")
    echo "USER     PID   PPID  VSIZE  RSS     WCHAN    PC         NAME"
    echo "root      1     0     640    496   c00bd520 00019fb8 S /init"
    [ -f "$d/app" ] && echo "u0_a47    $(cat "$d/app")   37    180000 22000 ffffffff 4005d2f4 S org.example.demo"
    [ -f "$d/gdb" ] && echo "u0_a47    $(cat "$d/gdb")   37    1000   100   ffffffff 00000000 S lib/gdbserver"
    ;;
*" am start "*)
    [ -f "$d/slow-start" ] && sleep 1
    [ -f "$d/no-app" ] || echo 4242 > "$d/app"
    [ -f "$d/gdbserver" ] && echo 4343 > "$d/gdb"
    ;;
*" kill -9 "*)
    last="${cmd##* }"
    [ -f "$d/survive" ] && exit 0
    [ -f "$d/app" ] && [ "$(cat "$d/app")" = "$last" ] && rm -f "$d/app"
    [ -f "$d/gdb" ] && [ "$(cat "$d/gdb")" = "$last" ] && rm -f "$d/gdb"
    ;;
*" logcat")
    [ -f "$d/logcat" ] && cat "$d/logcat"
    exec sleep 60
    ;;
esac
exit 0
)SH";

// Counts the runner's end reports on the thread that emits them, so that a test can hold the
// GUI thread until a stop job has queued both of its reports, as happens when the job is quick.
class ReportCounter : public QObject
{
public:
    explicit ReportCounter(AndroidRunner *runner)
    {
        // The direct connection counts in the emitting thread at the moment of the emit. A queued
        // one would need the event loop of the thread that waitFor blocks, so the count would stay
        // at 0. With this as the context object, the connection ends together with the counter.
        connect(
            runner, &AndroidRunner::remoteProcessFinished, this,
            [this](const QString &) { ++m_count; }, Qt::DirectConnection);
    }

    // Waits without handling events.
    bool waitFor(int count, int timeoutMs = 10000) const
    {
        // Polls the count every 5 ms until it is reached or the time is up. msleep blocks the
        // thread without running its event loop, so calls queued for objects of this thread stay
        // pending until the caller handles events again.
        QElapsedTimer timer;
        timer.start();
        while (m_count < count && timer.elapsed() < timeoutMs)
            QThread::msleep(5);
        // Reads the count once more, so a report that comes in just as the time runs out still
        // gives true.
        return m_count >= count;
    }

private:
    // Written in the thread that emits the reports and read in the waiting one, hence atomic.
    std::atomic<int> m_count { 0 };
};

// Runs the Android deploy steps, run configurations, runner and run controls against the fake adb
// above. A test sets switches as files in the state directory, drives the real classes, then
// compares the lines the script logged with the expected ones. The project, target, profile, build
// configuration, Qt version and tool chain pointers are set anew by init, so no test may rely on
// what an earlier one left.
class tst_AndroidRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase and cleanupTestCase once for the program, and init and cleanup
    // around each test function, with a data function around each of its rows. A function with the
    // suffix _data supplies the rows of the test it is named after.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // deploy configuration and step
    void deployConfigurationOffer();
    void deployConfigurationHoldsItsThreeStepsInOrder();
    void deployStepFactoryOffer();
    void deployStepPersistence();
    void targetSdkGivesTheApiLevel_data();
    void targetSdkGivesTheApiLevel();
    void noDeviceFailsInit();
    void deployCommands_data();
    void deployCommands();
    void failingCommandMessages();
    void localQtLibsStaging();

    // run configurations
    void runConfigurationIds();
    void runConfigurationRestoreAndClone();
    void deployStepIsTheLastOne();
    void runControlFactory();

    // runner and run control
    void processIdParsing_data();
    void processIdParsing();
    void logcatLines();
    void activityExtras_data();
    void activityExtras();
    void runShowsFilteredLogAndEndsWhenTheAppDies();
    void stopReportsDiedThenKilled();
    void stoppingARunShowsOneEndReport();
    void runControlIcon();
    void invalidManifestNamesAreRefused_data();
    void invalidManifestNamesAreRefused();
    void deviceShellGetsEachValueAsOneQuotedWord();
    void stopWithoutProcessReportsNothing();
    void stopDuringStartStaysStopped();
    void failedStartEndsTheRun();
    void deletingARunningRunControl();

    // debugging
    void debugStartParameters();
    void debugRemoteSetupOnce();

private:
    // Path of a file in the directory the fake adb reads. The mere presence of most of these files
    // is the switch: with "fail-install" there, "adb -s emulator-5554 install x.apk" prints an
    // error and exits with 1.
    QString adbState(const QString &name) const { return m_stateDir + QLatin1Char('/') + name; }
    // Creates the state file or replaces its content. Empty content is enough for a switch;
    // "logcat" is different, as the fake adb prints its content as the device's log.
    void touch(const QString &name, const QByteArray &content = QByteArray());
    // The logged adb calls in order, one line each, such as
    // "[-s][emulator-5554][uninstall][org.example.demo]". The filter is a plain substring, not a
    // pattern; an empty one keeps each line.
    QStringList adbLog(const QString &filter = QString()) const;
    // The command lines the device's shell got, as adb handed them on.
    QStringList deviceLines() const;
    // Writes the manifest into the project's android directory. Package and activity go in as they
    // are, without XML escaping, so they must be valid inside a double-quoted attribute; "Main'x"
    // is, as its quote is a single one.
    void writeManifest(const QByteArray &package, const QByteArray &activity);
    // What the Qt version's qmake answers to "-query".
    void setQmakeQuery(const QByteArray &answers);
    // Removes only the log. Switches, the pids of running processes and the "device" file stay, so
    // a test that compares deviceLines removes "device" itself.
    void clearAdbLog() { QFile::remove(adbState(QLatin1String("log"))); }
    void writeFile(const QString &path, const QByteArray &content);
    AndroidDeployStep *addDeployConfiguration();
    AndroidRunConfiguration *addRunConfiguration();

    // Declared first, so it is constructed before and destroyed after the other members. The
    // factories and the settings are handed to its static functions.
    Modulix::PluginManager m_pluginManager;
    // Lives from initTestCase to cleanupTestCase, whereas the fixture and the directory below are
    // replaced for each test.
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Passed to AndroidConfigurations::instance when init asks for the configurations. It is a
    // member and not a local of init because it has to last for the whole program run.
    QObject m_owner;
    QString m_stateDir;
    QString m_projectDir;
    // Deleted by cleanup, not by a smart pointer, because it has to go before the registries are
    // cleared and the directories are removed.
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Target *m_target = nullptr;
    Buildora::Profile *m_profile = nullptr;
    Makora::Qt4BuildConfiguration *m_bc = nullptr;
    AndroidQtVersion *m_version = nullptr;
    Buildora::ToolChain *m_toolChain = nullptr;
    // Declines the offer to create an AVD when no device suffices.
    QTimer m_dialogDecliner;
    // Pooled for the whole program, so tests that restore or clone a deploy configuration need to
    // add only the factories of the other two steps.
    AndroidDeployStepFactory m_pooledStepFactory;
};

// Sets up what lasts for the whole program: the meta types, the dialog decliner, the pooled
// factory and the global settings. Nothing here depends on the temporary directories, which do not
// exist yet.
void tst_AndroidRun::initTestCase()
{
    // QSignalSpy keeps arguments as variants and queued connections copy them, and both need the
    // types to be known to the meta type system. Without this, spies on addTask and addOutput
    // could not hand back their arguments.
    qRegisterMetaType<Buildora::Task>();
    qRegisterMetaType<BuildStep::OutputFormat>();
    qRegisterMetaType<BuildStep::OutputNewlineSetting>();
    qRegisterMetaType<Utils::OutputFormat>();
    // A modal dialog runs its own event loop, in which this timer still fires, so a dialog opened
    // inside a step's init is rejected within about 20 ms and the test does not hang. Modal
    // widgets that are not dialogs are left alone.
    connect(&m_dialogDecliner, &QTimer::timeout, [] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    m_dialogDecliner.start(20);
    // Restoring a deploy configuration asks the pooled step factories.
    Modulix::PluginManager::addObject(&m_pooledStepFactory);
    m_settings.reset(new TestKit::TemporarySettings);
    // The path comes from the temporary settings, so those have to be created first.
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        m_settings->path() + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));
}

// The factory is a member of this object, so it leaves the pool here, before the member is
// destroyed.
void tst_AndroidRun::cleanupTestCase()
{
    Modulix::PluginManager::removeObject(&m_pooledStepFactory);
    m_settings.reset();
}

// Creates the parent directories as needed and replaces an existing file. The content is flushed
// when the QFile goes out of scope, so a process started after the call reads the whole file.
void tst_AndroidRun::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void tst_AndroidRun::touch(const QString &name, const QByteArray &content)
{
    writeFile(adbState(name), content);
}

// Reads the lines as they were before the shell split them into words, quotes included. If nothing
// was ever sent, there is no file and the list is empty, so a test can compare with an empty list
// for "the device got nothing".
QStringList tst_AndroidRun::deviceLines() const
{
    QFile file(adbState(QLatin1String("device")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The script ends each line with a newline, so the split leaves an empty last entry, which is
    // dropped here.
    lines.removeAll(QString());
    return lines;
}

void tst_AndroidRun::writeManifest(const QByteArray &package, const QByteArray &activity)
{
    QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>\n<manifest package=\"%1\" "
                     "xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
                     "  <application><activity android:name=\"%2\"/></application>\n"
                     "</manifest>\n";
    // The names go in by plain replacement and not through QString::arg, which suits the byte
    // array and keeps a "$" or ";" in a name untouched.
    xml.replace("%1", package).replace("%2", activity);
    writeFile(m_projectDir + QLatin1String("/android/AndroidManifest.xml"), xml);
}

// Replaces the fake qmake by a script that prints the answers for "-query" and nothing for another
// first argument. The answers have the form "QT_INSTALL_LIBS:/some/dir" and must end with a
// newline, or the closing EOF would not stand on a line of its own. The quoted 'EOF' keeps the
// shell from expanding anything in them.
void tst_AndroidRun::setQmakeQuery(const QByteArray &answers)
{
    writeFile(m_version->qmakeCommand().toString(),
        "#!/bin/sh\n[ \"$1\" = -query ] && cat <<'EOF'\n" + answers + "EOF\n");
}

// No log file means that adb has not run since the log was cleared, and gives an empty list.
QStringList tst_AndroidRun::adbLog(const QString &filter) const
{
    QFile file(adbState(QLatin1String("log")));
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (!text.isEmpty() && (filter.isEmpty() || text.contains(filter)))
            lines.append(text);
    }
    return lines;
}

// Builds the world of one test in the order of its dependencies: SDK and NDK, fake adb, settings,
// Qt version, tool chain, profile, project, target, build configuration. Each part is needed by a
// later one; the tool chain, for instance, is created from the id of the Qt version.
void tst_AndroidRun::init()
{
    m_dir.reset(new QTemporaryDir);
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->addToolchain(QLatin1String("arm-linux-androideabi"),
        QLatin1String("arm-linux-androideabi"), QLatin1String("4.6")));
    // Level 9 fits the "android-9" written into project.properties below.
    QVERIFY(m_fixture->addPlatform(9));
    // The stateful adb in place of the fixture's.
    const QString adb = m_fixture->sdkPath() + QLatin1String("/platform-tools/adb");
    QFile::remove(adb);
    writeFile(adb, fakeAdb);
    // A newly written file has no execute permission, and without it the script could not be
    // started as a program.
    QFile(adb).setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must be the directory the script works out for itself, which is "state" beside the script.
    // With another path the switches would have no effect and the log would seem empty.
    m_stateDir = m_fixture->sdkPath() + QLatin1String("/platform-tools/state");
    QVERIFY(QDir().mkpath(m_stateDir));

    AndroidSettings settings;
    settings.sdkLocation = FileName::fromString(m_fixture->sdkPath());
    settings.ndkLocation = FileName::fromString(m_fixture->ndkPath());
    settings.ndkToolchainVersion = QLatin1String("4.6");
    // Points the configurations at the fixture's SDK, so that the adb that gets started is the
    // fake one. A test that changes these settings, as failingCommandMessages does, has them
    // replaced here before the next test.
    AndroidConfigurations::instance(&m_owner).setSettings(settings);

    // An Android Qt with one library, plugin and jar, and an Android qmake project.
    const QString qtDir = m_dir->filePath(QLatin1String("qt"));
    // The small Qt that localQtLibsStaging pushes: it expects the library, the plugin and the jar
    // in the staged tree, and not the .prl file.
    writeFile(qtDir + QLatin1String("/lib/libQtCore.so"), "core");
    writeFile(qtDir + QLatin1String("/lib/libQtCore.prl"), "not pushed");
    writeFile(qtDir + QLatin1String("/plugins/platforms/libandroid.so"), "platform");
    writeFile(qtDir + QLatin1String("/jar/QtAndroid.jar"), "jar");
    m_version = TestKit::addFakeAndroidQt(qtDir + QLatin1String("/bin/qmake"));
    QVERIFY(m_version);
    AndroidToolChainFactory factory;
    // Asking with the id of just this Qt version should give one tool chain; the check below keeps
    // the first() after it from reading an empty list.
    const QList<Buildora::ToolChain *> toolChains
        = factory.createToolChainList(QList<int>({ m_version->uniqueId() }));
    QCOMPARE(toolChains.size(), 1);
    m_toolChain = toolChains.first();
    QVERIFY(Buildora::ToolChainManager::instance()->registerToolChain(m_toolChain));
    m_profile = new Buildora::Profile;
    // A profile counts as Android only with both parts: deployConfigurationOffer shows that
    // leaving out the Qt version or the tool chain ends the offer.
    Versiona::QtProfileInformation::setQtVersion(m_profile, m_version);
    Buildora::ToolChainProfileInformation::setToolChain(m_profile, m_toolChain);
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(m_profile));

    m_projectDir = m_dir->filePath(QLatin1String("demo"));
    // The package has to be the process name the fake "ps" prints, otherwise the runner would
    // never find the application it started.
    writeManifest("org.example.demo", "org.kde.necessitas.origo.QtActivity");
    // The deploy tests expect package files named Demo-debug.apk and Demo-signed.apk, in the
    // spelling of this app_name and not in that of the target "demo".
    writeFile(m_projectDir + QLatin1String("/android/res/values/strings.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n<resources>"
        "<string name=\"app_name\">Demo</string></resources>\n");
    // Level 9 is below the 16 the fake device reports, so a step's init finds emulator-5554 unless
    // a test writes a higher target here.
    writeFile(m_projectDir + QLatin1String("/android/project.properties"), "target=android-9\n");
    // A complete Android directory has its Java sources too.
    QVERIFY(QDir().mkpath(m_projectDir + QLatin1String("/android/src")));
    QVERIFY(QDir().mkpath(m_projectDir + QLatin1String("/build")));
    m_project = new Makora::Qt4Project(m_projectDir + QLatin1String("/demo.pro"));
    // The same directory is given again in the target information below. The step pulls
    // app_process and libc.so into it, and the debugger's start parameters refer to it.
    m_project->rootQt4ProjectNode()->setBuildDir(m_projectDir + QLatin1String("/build"));
    Makora::TargetInformation info;
    info.valid = true;
    info.target = QLatin1String("demo");
    info.buildDir = m_projectDir + QLatin1String("/build");
    m_project->rootQt4ProjectNode()->setTargetInformation(info);
    m_target = new Buildora::Target(m_project, m_profile);
    // The target is now part of the project, which is why cleanup deletes only the project.
    m_project->addTarget(m_target);
    m_bc = new Makora::Qt4BuildConfiguration(m_target);
    m_target->addBuildConfiguration(m_bc);
}

// The order matters: the project with its target goes while the profile, Qt version and tool chain
// it uses are still registered, then the registries are emptied, and last the directories with the
// files behind them are removed.
void tst_AndroidRun::cleanup()
{
    delete m_project;
    // Nulled so that a further delete of the same pointer would do nothing.
    m_project = nullptr;
    TestKit::clearProjectRegistries();
    m_fixture.reset();
    m_dir.reset();
}

// Returns the deploy step of a configuration added to the shared target. No device is chosen yet:
// a test that deploys or runs has to call the step's init first, which searches for one.
AndroidDeployStep *tst_AndroidRun::addDeployConfiguration()
{
    return TestKit::addAndroidDeployConfiguration(m_target);
}

// Creates the run configuration for the "demo" project through its factory and hands it to the
// target. The factory is a local because the configuration does not need it afterwards. Returns
// null, with nothing added, if the factory creates nothing or another type.
AndroidRunConfiguration *tst_AndroidRun::addRunConfiguration()
{
    AndroidRunConfigurationFactory factory;
    auto *rc = qobject_cast<AndroidRunConfiguration *>(
        factory.create(m_target, Core::Id("Makora.AndroidRunConfiguration:demo")));
    if (rc)
        m_target->addRunConfiguration(rc);
    return rc;
}

// ---- deploy configuration and step

void tst_AndroidRun::deployConfigurationOffer()
{
    AndroidDeployConfigurationFactory factory;
    QCOMPARE(factory.objectName(), QLatin1String("AndroidDeployConfigurationFactory"));
    QCOMPARE(factory.offeredIds(m_target),
        QList<Core::Id>({ Core::Id("Makora.AndroidDeployConfiguration") }));
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidDeployConfiguration")),
        QLatin1String("Deploy on Android"));
    // The name is given for an id that merely starts with the known one, so a suffix does no harm.
    // The next check shows that the comparison minds the case of letters.
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidDeployConfigurationX")),
        QLatin1String("Deploy on Android"));
    QCOMPARE(
        factory.offeredIdDisplayName(Core::Id("makora.AndroidDeployConfiguration")), QString());
    QVERIFY(factory.acceptsTarget(m_target));

    // No Qt version: nothing offered.
    Buildora::Profile bare;
    Buildora::ToolChainProfileInformation::setToolChain(&bare, m_toolChain);
    // Declared after its profile, so the target is destroyed first and never refers to a dead
    // profile.
    Buildora::Target withoutQt(m_project, &bare);
    QVERIFY(factory.offeredIds(&withoutQt).isEmpty());
    QVERIFY(!factory.acceptsTarget(&withoutQt));

    // An Android Qt with a tool chain of another flavour: no offer, but still an Android
    // target for cloning.
    Buildora::Profile desktop;
    // Only the Qt version is set on this profile. That is enough for cloning further down, but not
    // for an offer or a restore.
    Versiona::QtProfileInformation::setQtVersion(&desktop, m_version);
    Buildora::Target otherFlavour(m_project, &desktop);
    QVERIFY(factory.offeredIds(&otherFlavour).isEmpty());
    // Cloning and restoring ask the pooled factories for each step.
    AndroidPackageInstallationFactory installationFactory;
    AndroidPackageCreationFactory creationFactory;
    Modulix::PluginManager::addObject(&installationFactory);
    Modulix::PluginManager::addObject(&creationFactory);
    // Takes the factories out of the pool however the test ends, as a failed QVERIFY returns
    // early. Being declared after the two locals, the guard runs before they are destroyed, so the
    // pool never holds a dangling pointer.
    auto unpool = qScopeGuard([&] {
        Modulix::PluginManager::removeObject(&creationFactory);
        Modulix::PluginManager::removeObject(&installationFactory);
    });
    auto *source = factory.create(m_target, Core::Id("Makora.AndroidDeployConfiguration"));
    m_target->addDeployConfiguration(source);
    QVERIFY(factory.canClone(&otherFlavour, source));
    // The copy is not added to a target, so the test owns it and deletes it. It goes before the
    // guard runs, while the factories are still pooled.
    std::unique_ptr<Buildora::DeployConfiguration> copy(factory.clone(&otherFlavour, source));
    QVERIFY(copy);
    QCOMPARE(copy->id(), Core::Id("Makora.AndroidDeployConfiguration"));
    QCOMPARE(copy->stepList()->steps().size(), 3);

    QVariantMap map = source->toMap();
    QVERIFY(factory.canRestore(m_target, map));
    std::unique_ptr<Buildora::DeployConfiguration> restored(factory.restore(m_target, map));
    QVERIFY(restored);
    QCOMPARE(restored->stepList()->steps().size(), source->stepList()->steps().size());
    // Cloning to this target was accepted above, but restoring is refused: restoring asks for a
    // target that also gets the offer.
    QVERIFY(!factory.restore(&otherFlavour, source->toMap()));
}

void tst_AndroidRun::deployConfigurationHoldsItsThreeStepsInOrder()
{
    // Only the deploy step's factory is pooled here: the configuration needs none of them.
    AndroidDeployConfigurationFactory factory;
    std::unique_ptr<Buildora::DeployConfiguration> dc(
        factory.create(m_target, Core::Id("Makora.AndroidDeployConfiguration")));
    QCOMPARE(dc->displayName(), QLatin1String("Deploy to Android device"));
    QList<Core::Id> ids;
    // Compares the ids in list order. The deploy step has to be last because it installs the
    // package the creation step before it makes.
    for (const BuildStep *step : dc->stepList()->steps())
        ids.append(step->id());
    QCOMPARE(ids,
        QList<Core::Id>({ Core::Id("Makora.AndroidPackageInstallationStep"),
            Core::Id("Makora.AndroidPackageCreationStep"), Core::Id("Makora.AndroidDeployStep") }));
    QCOMPARE(
        dc->stepList()->steps().last()->displayName(), QLatin1String("Deploy to Android device"));
}

void tst_AndroidRun::deployStepFactoryOffer()
{
    AndroidDeployStepFactory factory;
    // The two lists differ only in their id. The step is offered for the deploy list and not for
    // the build list.
    Buildora::BuildStepList deploy(nullptr, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    Buildora::BuildStepList build(nullptr, m_target, Core::Id("Buildora.BuildSteps.Build"));
    QCOMPARE(
        factory.offeredIds(&deploy), QList<Core::Id>({ Core::Id("Makora.AndroidDeployStep") }));
    QVERIFY(factory.offeredIds(&build).isEmpty());
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidDeployStep")),
        QLatin1String("Deploy to Android device/emulator"));
    deploy.appendStep(factory.create(&deploy, Core::Id("Makora.AndroidDeployStep")));
    // A list that already has a deploy step gets no offer of a second one. A step built directly
    // can still be appended, as deployStepIsTheLastOne does.
    QVERIFY(factory.offeredIds(&deploy).isEmpty());

    Buildora::Profile noQt;
    Buildora::Target notAndroid(m_project, &noQt);
    Buildora::BuildStepList other(nullptr, &notAndroid, Core::Id("Buildora.BuildSteps.Deploy"));
    QVERIFY(factory.offeredIds(&other).isEmpty());
}

void tst_AndroidRun::deployStepPersistence()
{
    Buildora::BuildStepList list(nullptr, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    AndroidDeployStep step(&list);
    QVERIFY(!step.useLocalQtLibs());
    QCOMPARE(step.deployAction(), NoDeployAction);
    step.setUseLocalQtLibs(true);
    step.setDeploySVIPackagePath(QLatin1String("/x/installer.apk"));
    // Setting an installer path also selects the action, without a call to setDeployAction.
    QCOMPARE(step.deployAction(), InstallSviPackage);
    const QVariantMap map = step.toMap();
    // Fixes the key under which the choice is stored; renaming it would make existing project
    // files lose the setting.
    QCOMPARE(map.value(QLatin1String("Makora.AndroidDeployStep.UseLocalQtLibs")), QVariant(true));

    AndroidDeployStepFactory factory;
    Buildora::BuildStepList other(nullptr, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    std::unique_ptr<AndroidDeployStep> restored(
        qobject_cast<AndroidDeployStep *>(factory.restore(&other, map)));
    QVERIFY(restored);
    QVERIFY(restored->useLocalQtLibs());
    // The action is a one-time request and is not stored: the restored step keeps the choice of
    // local libraries, but starts with no action.
    QCOMPARE(restored->deployAction(), NoDeployAction);
    std::unique_ptr<AndroidDeployStep> cloned(
        qobject_cast<AndroidDeployStep *>(factory.clone(&other, &step)));
    QVERIFY(cloned);
    // A clone takes over even less than a restored step. It starts with the defaults, although the
    // step it was made from uses the local libraries.
    QVERIFY(!cloned->useLocalQtLibs());
    QCOMPARE(cloned->deployAction(), NoDeployAction);
}

// The level is the number after the dash, so "android-17" gives 17; without a dash the whole text
// is read, so "14" gives 14. Text that is no number gives 0, which any device satisfies.
void tst_AndroidRun::targetSdkGivesTheApiLevel_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("requestedLevel");
    QTest::newRow("android-N") << QByteArray("android-17") << 17;
    QTest::newRow("no dash") << QByteArray("14") << 14;
    QTest::newRow("not a number") << QByteArray("android-L") << 0;
}

void tst_AndroidRun::targetSdkGivesTheApiLevel()
{
    // The device answers level 16; a request above it finds no device (and no AVD).
    QFETCH(QByteArray, target);
    QFETCH(int, requestedLevel);
    writeFile(m_projectDir + QLatin1String("/android/project.properties"), "target=" + target);
    AndroidDeployStep *step = addDeployConfiguration();
    QSignalSpy output(step, &BuildStep::addOutput);
    const bool found = step->init();
    // With the device at 16, the request for 17 fails, while 14 and 0 succeed. For 17 the decliner
    // timer also rejects an offer to create an AVD.
    QCOMPARE(found, requestedLevel <= 16);
    // The message names the target as written in the file, not the level read from it, so
    // "android-L" appears unchanged.
    QCOMPARE(output.first().at(0).toString(),
        QLatin1String("Please wait, searching for a suitable device for target:")
            + QString::fromLatin1(target) + QLatin1Char('.'));
    if (found) {
        QCOMPARE(step->deploymentDeviceSerial(), QLatin1String("emulator-5554"));
        QCOMPARE(step->deploymentDeviceApiLevel(), 16);
    }
}

// Level 30 is above the 16 of the fake device, so the search ends without a device. The step then
// reports one error task and leaves the serial null instead of keeping an unsuitable device.
void tst_AndroidRun::noDeviceFailsInit()
{
    writeFile(m_projectDir + QLatin1String("/android/project.properties"), "target=android-30");
    AndroidDeployStep *step = addDeployConfiguration();
    QSignalSpy tasks(step, &BuildStep::addTask);
    QVERIFY(!step->init());
    QCOMPARE(tasks.size(), 1);
    const auto task = tasks.first().first().value<Buildora::Task>();
    QCOMPARE(task.description,
        QLatin1String("Cannot deploy: no devices or emulators found for your package."));
    QCOMPARE(task.type, Buildora::Task::Error);
    QCOMPARE(task.line, -1);
    QCOMPARE(task.category, Core::Id("Task.Category.Buildsystem"));
    QVERIFY(step->deploymentDeviceSerial().isNull());
}

// Each row gives the adb calls a deployment should make, in order. Qt Test calls this function
// before init, when the project directory of the row is not known, so "%1" stands for it and the
// test fills it in.
void tst_AndroidRun::deployCommands_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("debugBuild");
    QTest::addColumn<bool>("signedExists");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("commands");

    const QString s = QLatin1String("[-s][emulator-5554]");
    const QString debugApk = QLatin1String("%1/android/bin/Demo-debug.apk");
    const QString signedApk = QLatin1String("%1/android/bin/Demo-signed.apk");
    // The two pulls after a successful install fetch files for the debugger into the build
    // directory. The row "failing pulls" shows that both are tried and that their failure does not
    // fail the deployment.
    const QStringList tail = { s + "[pull][/system/bin/app_process][%1/build/app_process]",
        s + "[pull][/system/lib/libc.so][%1/build/libc.so]" };
    const QString uninstall = s + "[uninstall][org.example.demo]";

    // A signed package is there too, but a debug build installs the debug package. Only the
    // release rows choose between the two, taking the signed one if it exists.
    QTest::newRow("debug build") << int(NoDeployAction) << true << true << QString() << true
                                 << (QStringList({ uninstall, s + "[install][" + debugApk + "]" })
                                        + tail);
    QTest::newRow("release with signed package")
        << int(NoDeployAction) << false << true << QString() << true
        << (QStringList({ uninstall, s + "[install][" + signedApk + "]" }) + tail);
    QTest::newRow("release without signed package")
        << int(NoDeployAction) << false << false << QString() << true
        << (QStringList({ uninstall, s + "[install][" + debugApk + "]" }) + tail);
    // Uninstalling fails when the package was never on the device, so that failure is ignored and
    // the install goes on.
    QTest::newRow("never installed before")
        << int(NoDeployAction) << true << false << QString("uninstall") << true
        << (QStringList({ uninstall, s + "[install][" + debugApk + "]" }) + tail);
    QTest::newRow("failing pulls")
        << int(NoDeployAction) << true << false << QString("pull") << true
        << (QStringList({ uninstall, s + "[install][" + debugApk + "]" }) + tail);
    // A failed install ends the deployment at once, so the pulls are absent from the expected
    // calls.
    QTest::newRow("failing install")
        << int(NoDeployAction) << true << false << QString("install") << false
        << QStringList({ uninstall, s + "[install][" + debugApk + "]" });
    QTest::newRow("installer first") << int(InstallSviPackage) << true << false << QString() << true
                                     << (QStringList({ s + "[install][-r][/apks/Sevrand.apk]",
                                             uninstall, s + "[install][" + debugApk + "]" })
                                            + tail);
    // The switch would fail both installs. Only the installer's call is expected, which shows that
    // the step stops there and does not even uninstall the old application.
    QTest::newRow("failing installer")
        << int(InstallSviPackage) << true << false << QString("install") << false
        << QStringList({ s + "[install][-r][/apks/Sevrand.apk]" });
}

void tst_AndroidRun::deployCommands()
{
    QFETCH(int, action);
    QFETCH(bool, debugBuild);
    QFETCH(bool, signedExists);
    QFETCH(QString, failing);
    QFETCH(bool, result);
    QFETCH(QStringList, commands);

    // BuildAll stands for the release case, being a configuration without the debug flag.
    m_bc->setQmakeBuildConfiguration(debugBuild ? Makora::Qt4BuildConfiguration::DebugBuild
                                                : Makora::Qt4BuildConfiguration::BuildAll);
    if (signedExists)
        writeFile(m_projectDir + QLatin1String("/android/bin/Demo-signed.apk"), "apk");
    AndroidDeployStep *step = addDeployConfiguration();
    if (action == InstallSviPackage)
        step->setDeploySVIPackagePath(QLatin1String("/apks/Sevrand.apk"));
    QVERIFY(step->init());
    // Drops the calls of the device search that init has just made, so that the log holds only
    // those of the deployment.
    clearAdbLog();
    // Set after init, so that a failing command cannot disturb the search for the device.
    if (!failing.isEmpty())
        touch(QLatin1String("fail-") + failing);
    QSignalSpy tasks(step, &BuildStep::addTask);
    QSignalSpy reset(step, &AndroidDeployStep::resetDelopyAction);
    QCOMPARE(step->deployPackage(), result);

    for (QString &command : commands)
        command.replace(QLatin1String("%1"), m_projectDir);
    // Compares the whole log, so an additional call, one left out or a changed order fails the
    // row.
    QCOMPARE(adbLog(), commands);
    if (!result) {
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().first().value<Buildora::Task>().description,
            action == InstallSviPackage ? QLatin1String("Sevrand installer instalation failed")
                                        : QLatin1String("Package instalation failed"));
    } else {
        QVERIFY(tasks.isEmpty());
    }
    // The action is reset only after a successful installer run. If it fails, the request stays
    // set, so the next deployment tries the installer again.
    QCOMPARE(reset.size(), action == InstallSviPackage && result ? 1 : 0);
}

// Checks the texts and formats the step shows for a command that exits with an error, then for one
// that cannot be started at all. The formats are compared as plain numbers, so reordering the enum
// would fail the test.
void tst_AndroidRun::failingCommandMessages()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    touch(QLatin1String("fail-install"));
    QList<QPair<QString, int>> output;
    connect(step, &BuildStep::addOutput, this,
        [&output](const QString &text, BuildStep::OutputFormat format) {
            output.append({ text, int(format) });
        });
    QVERIFY(!step->deployPackage());
    const QString adb = m_fixture->sdkPath() + QLatin1String("/platform-tools/adb");
    const QString command = adb + QLatin1String(" -s emulator-5554 install ") + m_projectDir
        + QLatin1String("/android/bin/Demo-debug.apk");
    QVERIFY(output.contains(qMakePair(
        QLatin1String("Package deploy: Running command '") + command + QLatin1String("'."), 2)));
    // This is the script's own error output, passed on with its newline; the exit code 1 in the
    // next check is also the script's.
    QVERIFY(output.contains(qMakePair(QString::fromLatin1("failure of install\n"), 1)));
    QVERIFY(output.contains(qMakePair(QLatin1String("Packaging Error: Command '") + command
            + QLatin1String("' failed.Exit code: 1"),
        3)));
    QVERIFY(output.contains(
        qMakePair(QString::fromLatin1("Installing package onto emulator-5554."), 2)));

    // A program that does not start.
    AndroidSettings settings = AndroidConfigurations::instance().settings();
    // No adb exists below this directory, so the process does not start and there is neither
    // output nor an exit code, only a reason.
    settings.sdkLocation = FileName::fromString(m_dir->filePath(QLatin1String("no-sdk")));
    AndroidConfigurations::instance().setSettings(settings);
    output.clear();
    QVERIFY(!step->deployPackage());
    bool notStarted = false;
    // Matches the beginning and the "Reason" part only, as the text of the reason comes from the
    // system.
    for (const auto &line : output) {
        if (line.second == 3
            && line.first.startsWith(QLatin1String("Packaging error: Could not start command '")))
            notStarted = line.first.contains(QLatin1String("'. Reason: "));
    }
    QVERIFY(notStarted);
}

// Checks that the Qt files are gathered in a fresh temporary directory, pushed from there in one
// call, and that the directory is gone afterwards.
void tst_AndroidRun::localQtLibsStaging()
{
    AndroidDeployStep *step = addDeployConfiguration();
    step->setDeployAction(DeployLocalQtLibs);
    QVERIFY(step->init());
    clearAdbLog();
    // The old libraries cannot be removed: they are pushed all the same.
    touch(QLatin1String("fail-shell"));
    // A predictable name prepared by someone else is not used, and not emptied.
    const QString planted = QDir::tempPath() + QLatin1String("/android_qt_libs_org.example.demo");
    QDir().mkpath(planted);
    writeFile(planted + QLatin1String("/keep"), "mine");
    QSignalSpy reset(step, &AndroidDeployStep::resetDelopyAction);

    QStringList stagedFiles;
    QString stagingDir;
    // The staging directory exists only during the deployment, so its content has to be listed
    // while the step announces the push. The direct connection runs this inside that emit; after
    // deployPackage has returned there would be nothing to list.
    connect(
        step, &BuildStep::addOutput, this,
        [&](const QString &text) {
            const QString marker = QLatin1String(" push ");
            const int at = text.indexOf(marker);
            if (at >= 0 && text.startsWith(QLatin1String("Package deploy:"))) {
                // Takes the first word after " push ": from "... push /tmp/abc /data/local/qt'."
                // it gets "/tmp/abc". This works only as long as the temporary path has no blank
                // in it.
                stagingDir = text.mid(at + marker.size()).section(QLatin1Char(' '), 0, 0);
                QDirIterator it(stagingDir, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    stagedFiles.append(it.next().mid(stagingDir.size()));
            }
        },
        Qt::DirectConnection);
    QVERIFY(step->deployPackage());

    const QStringList log = adbLog();
    QCOMPARE(log.at(0), QLatin1String("[-s][emulator-5554][shell][rm][-r][/data/local/qt]"));
    QVERIFY(log.at(1).startsWith(QLatin1String("[-s][emulator-5554][push][")));
    QVERIFY(log.at(1).endsWith(QLatin1String("][/data/local/qt]")));
    // QDirIterator gives no fixed order, so the list is sorted before it is compared.
    stagedFiles.sort();
    QCOMPARE(stagedFiles,
        QStringList(
            { "/jar/QtAndroid.jar", "/lib/libQtCore.so", "/plugins/platforms/libandroid.so" }));
    QVERIFY(stagingDir != planted);
    // The staging directory lies directly in the temporary directory, as the planted one does, but
    // under a different name.
    QCOMPARE(QFileInfo(stagingDir).path(), QDir::tempPath());
    QVERIFY(!QFileInfo::exists(stagingDir));
    QVERIFY(QFileInfo::exists(planted + QLatin1String("/keep")));
    QDir(planted).removeRecursively();
    // Pushing the libraries is a one-time action too, so success resets it just as it does for the
    // installer.
    QCOMPARE(reset.size(), 1);
}

// ---- run configurations

void tst_AndroidRun::runConfigurationIds()
{
    // A library project counts as runnable because on Android the application itself is a library.
    // The SubDirs project below is left out of the offer, although it is given a target name as
    // well.
    auto *lib = new Makora::Qt4ProFileNode(
        m_projectDir + QLatin1String("/lib/lib.pro"), Makora::LibraryTemplate);
    Makora::TargetInformation info;
    info.target = QLatin1String("core.plugin");
    lib->setTargetInformation(info);
    m_project->rootQt4ProjectNode()->addSubProject(lib);
    auto *aux = new Makora::Qt4ProFileNode(
        m_projectDir + QLatin1String("/aux/aux.pro"), Makora::SubDirsTemplate);
    info.target = QLatin1String("aux");
    aux->setTargetInformation(info);
    m_project->rootQt4ProjectNode()->addSubProject(aux);

    AndroidRunConfigurationFactory factory;
    QCOMPARE(factory.objectName(), QLatin1String("AndroidRunConfigurationFactory"));
    QCOMPARE(factory.offeredIds(m_target),
        QList<Core::Id>({ Core::Id("Makora.AndroidRunConfiguration:demo"),
            Core::Id("Makora.AndroidRunConfiguration:core.plugin") }));
    // The display name is the target name after the colon without its suffix: "demo" stays as it
    // is and "core.plugin" becomes "core". The id keeps the full name.
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidRunConfiguration:demo")),
        QLatin1String("demo"));
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidRunConfiguration:core.plugin")),
        QLatin1String("core"));
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Other:demo")), QString());
    QVERIFY(!factory.canCreate(m_target, Core::Id("Makora.AndroidRunConfiguration:aux")));

    AndroidRunConfiguration *rc = addRunConfiguration();
    QVERIFY(rc);
    QCOMPARE(rc->targetName(), QLatin1String("demo"));
    QCOMPARE(rc->displayName(), QLatin1String("Run on Android device"));
    QCOMPARE(rc->remoteChannel(), QLatin1String(":5039"));
    // A configuration belongs to the project node whose target it was made for, so the library's
    // node has none until one is created for it.
    QCOMPARE(factory.nodeRunConfigurations(m_target, m_project->rootQt4ProjectNode()),
        QList<Buildora::RunConfiguration *>({ rc }));
    QVERIFY(factory.nodeRunConfigurations(m_target, lib).isEmpty());

    Buildora::Profile noQt;
    Buildora::Target notAndroid(m_project, &noQt);
    QVERIFY(factory.offeredIds(&notAndroid).isEmpty());
    QVERIFY(!factory.create(&notAndroid, Core::Id("Makora.AndroidRunConfiguration:demo")));
}

// Restoring takes the target name from the stored id and does not ask whether the project still
// has such a sub-project, so a user's settings survive its temporary removal. An id with another
// prefix is refused.
void tst_AndroidRun::runConfigurationRestoreAndClone()
{
    AndroidRunConfigurationFactory factory;
    AndroidRunConfiguration *rc = addRunConfiguration();
    rc->setDisplayName(QLatin1String("renamed"));
    QVariantMap map = rc->toMap();
    // A sub-project that is gone is restored all the same.
    map.insert(QLatin1String("Buildora.RunConfiguration.Id"),
        QLatin1String("Makora.AndroidRunConfiguration:gone"));
    if (Buildora::RunConfiguration::idFromMap(map)
        == Core::Id("Makora.AndroidRunConfiguration:gone")) {
        std::unique_ptr<Buildora::RunConfiguration> restored(factory.restore(m_target, map));
        QVERIFY(restored);
        QCOMPARE(qobject_cast<AndroidRunConfiguration *>(restored.get())->targetName(),
            QLatin1String("gone"));
    }
    QVariantMap other = rc->toMap();
    other.insert(QLatin1String("Buildora.RunConfiguration.Id"), QLatin1String("Other:demo"));
    if (Buildora::RunConfiguration::idFromMap(other) == Core::Id("Other:demo"))
        QVERIFY(!factory.canRestore(m_target, other));

    std::unique_ptr<Buildora::RunConfiguration> clone(factory.clone(m_target, rc));
    QVERIFY(clone);
    QCOMPARE(
        qobject_cast<AndroidRunConfiguration *>(clone.get())->targetName(), QLatin1String("demo"));
    // The clone gets the default name, not "renamed": it is made for the same target name but does
    // not copy the display name.
    QCOMPARE(clone->displayName(), QLatin1String("Run on Android device"));

    // The factory serves qmake projects; the program's output is formatted for the project
    // by a formatter the caller owns.
    QVERIFY(qobject_cast<Makora::QmakeRunConfigurationFactory *>(&factory));
    std::unique_ptr<Utils::OutputFormatter> formatter(rc->makeOutputFormatter());
    auto *qtFormatter = qobject_cast<Versiona::QtOutputFormatter *>(formatter.get());
    QVERIFY(qtFormatter);
    QCOMPARE(qtFormatter->project(), static_cast<Buildora::Project *>(m_project));
}

// Without a deploy configuration there is no step and the result is null, which callers have to
// expect. With several deploy steps the last one in the list counts, so it is also the one whose
// device is used.
void tst_AndroidRun::deployStepIsTheLastOne()
{
    AndroidRunConfiguration *rc = addRunConfiguration();
    QVERIFY(!rc->deployStep());
    AndroidDeployStep *first = addDeployConfiguration();
    Buildora::BuildStepList *list = first->stepList();
    // Built directly, as the factory offers no second deploy step for a list that has one.
    auto *second = new AndroidDeployStep(list);
    list->appendStep(second);
    QCOMPARE(rc->deployStep(), second);
    QCOMPARE(rc->debuggingHelperLibrary(), QString());
}

void tst_AndroidRun::runControlFactory()
{
    AndroidRunControlFactory factory;
    QCOMPARE(factory.displayName(), QLatin1String("Run on Android device/emulator"));
    AndroidRunConfiguration *rc = addRunConfiguration();
    // With both debuggers off, the factory still accepts the debug mode, so canRun goes by the
    // mode and the type of the configuration, not by the debugger settings.
    rc->debuggerAspect()->setUseCppDebugger(false);
    rc->debuggerAspect()->setUseQmlDebugger(false);
    QVERIFY(factory.canRun(rc, Buildora::NormalRunMode));
    QVERIFY(factory.canRun(rc, Buildora::DebugRunMode));
    QVERIFY(!factory.canRun(rc, Buildora::NoRunMode));
    QVERIFY(!factory.canRun(nullptr, Buildora::NormalRunMode));
    std::unique_ptr<Buildora::RunControl> control(factory.create(rc, Buildora::NormalRunMode));
    QVERIFY(qobject_cast<AndroidRunControl *>(control.get()));
    // The name comes from the package in the manifest. No deploy configuration exists in this
    // test, so creating a control needs no device; only starting one does.
    QCOMPARE(control->displayName(), QLatin1String("org.example.demo"));
    QVERIFY(!control->isRunning());
}

// ---- runner and run control

void tst_AndroidRun::processIdParsing_data()
{
    // The process id is the first number after a blank in the line whose name is exactly the
    // package. -1 stands for "no such process".
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<qint64>("pid");
    const QByteArray head = "USER     PID   PPID  VSIZE  RSS     WCHAN    PC         NAME\n";
    QTest::newRow("found") << head
            + "u0_a47  4242  37  180000 22000 ffffffff 4005d2f4 S org.example.demo\r\n"
                           << qint64(4242);
    // The package is only the beginning of this process name, so the line must not match.
    // Otherwise the runner could kill another application.
    QTest::newRow("other package") << head + "u0_a47 77 37 1 1 f 4 S org.example.demo.other\n"
                                   << qint64(-1);
    // The first line has no blank at all and the second has "bad" in the place of the number. Both
    // are skipped, and the third gives 88.
    QTest::newRow("no number after the first blank, next line taken")
        << head + "org.example.demo\nu0_a47 bad org.example.demo\nu0_a1 88 1 S org.example.demo\n"
        << qint64(88);
    QTest::newRow("nothing") << QByteArray() << qint64(-1);
}

void tst_AndroidRun::processIdParsing()
{
    QFETCH(QByteArray, listing);
    QFETCH(qint64, pid);
    QCOMPARE(AndroidRunner::findProcessId(listing.split('\n'), "org.example.demo"), pid);
}

// The log arrives in pieces of any size, so the function takes complete lines out of the buffer
// and leaves an unfinished end for the next call. Lines of other processes are removed as well,
// but not returned.
void tst_AndroidRun::logcatLines()
{
    // The first line ends with a carriage return, which the result lacks. The last has no newline
    // yet, so it stays in the buffer until " done" and a newline complete it.
    QByteArray buffer = "I/Qt      ( 4242): hello\r\nI/Other   (  999): not ours\n"
                        "E/Qt      ( 4242): bad\nW/Qt      ( 4242): half";
    QCOMPARE(AndroidRunner::takeProcessLogLines(&buffer, 4242),
        QList<QByteArray>({ "I/Qt      ( 4242): hello\n", "E/Qt      ( 4242): bad\n" }));
    QCOMPARE(buffer, QByteArray("W/Qt      ( 4242): half"));
    buffer += " done\n";
    QCOMPARE(AndroidRunner::takeProcessLogLines(&buffer, 4242),
        QList<QByteArray>({ "W/Qt      ( 4242): half done\n" }));
    QVERIFY(buffer.isEmpty());
    // No process: nothing matches.
    buffer = "I/Qt      ( 4242): hello\n";
    QVERIFY(AndroidRunner::takeProcessLogLines(&buffer, -1).isEmpty());
}

// The expected adb calls for a debug start with each setting. A forward comes before "am start",
// so the connection is in place by the time the application looks for the debugger.
void tst_AndroidRun::activityExtras_data()
{
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<bool>("qml");
    QTest::addColumn<bool>("localLibs");
    QTest::addColumn<QStringList>("commands");

    const QString s = QLatin1String("[-s][emulator-5554]");
    const QString am
        = s + "[shell][am][start][-n][org.example.demo/org.kde.necessitas.origo.QtActivity]";
    const QString cppForward
        = s + "[forward][tcp:5039][localfilesystem:/data/data/org.example.demo/debug-socket]";
    const QString qmlForward = s + "[forward][tcp:3768][tcp:3768]";
    QTest::newRow("plain") << false << false << false << QStringList(am);
    QTest::newRow("c++")
        << true << false << false
        << QStringList({ cppForward,
               am + "[-e][native_debug][true][-e][gdbserver_socket][+debug-socket]" });
    QTest::newRow("qml only") << false << true << false
                              << QStringList({ qmlForward,
                                     am + "[-e][qml_debug][true][-e][qmljsdebugger][port:3768]" });
    // Without lists in the project, the libraries value is an empty word, logged as "[]". The
    // expected line ends at load_local_jars, with no brackets after it.
    QTest::newRow("local libs, empty lists")
        << false << false << true
        << QStringList(am
               + "[-e][use_local_qt_libs][true][-e][libs_prefix][/data/local/qt/][-e]"
                 "[load_local_libs][][-e][load_local_jars]");
}

void tst_AndroidRun::activityExtras()
{
    QFETCH(bool, cpp);
    QFETCH(bool, qml);
    QFETCH(bool, localLibs);
    QFETCH(QStringList, commands);
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    step->setUseLocalQtLibs(localLibs);
    AndroidRunConfiguration *rc = addRunConfiguration();
    rc->debuggerAspect()->setUseCppDebugger(cpp);
    rc->debuggerAspect()->setUseQmlDebugger(qml);
    // Makes the fake "am start" also put a gdbserver process into the listing of "ps", next to the
    // application.
    if (cpp)
        touch(QLatin1String("gdbserver"));
    clearAdbLog();

    AndroidRunner runner(nullptr, rc, true);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy started(&runnerRelay, &RunnerRelay::started);
    runner.start();
    QVERIFY(started.wait(15000));
    // The first port is the same in each row, also without a C++ debugger; the second one stays at
    // -1, even with QML debugging.
    QCOMPARE(started.first().at(0).toInt(), 5039);
    QCOMPARE(started.first().at(1).toInt(), -1);
    const QStringList log = adbLog();
    QStringList deviceCommands;
    // The runner repeats "ps" until it finds the process, and the log reader starts on its own, so
    // the number and place of those lines may vary. They are left out of the comparison.
    for (const QString &line : log) {
        if (!line.endsWith(QLatin1String("[shell][ps]"))
            && !line.endsWith(QLatin1String("[logcat]")))
            deviceCommands.append(line);
    }
    QCOMPARE(deviceCommands, commands);
    // Ends the application on the fake device before the runner goes out of scope.
    runner.stop();
}

void tst_AndroidRun::runShowsFilteredLogAndEndsWhenTheAppDies()
{
    // Written before the start because the fake logcat prints the file once and then sleeps, as
    // the real one keeps running. The second line has another process id and must not be shown.
    touch(QLatin1String("logcat"),
        "I/Qt      ( 4242): hello\r\nI/Other   (  999): not ours\nE/Qt      ( 4242): bad\n");
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    AndroidRunControl control(rc);
    QList<QPair<QString, int>> messages;
    connect(&control, &Buildora::RunControl::messageAppended, this,
        [&messages](Buildora::RunControl *, const QString &text, Utils::OutputFormat format) {
            messages.append({ text, int(format) });
        });
    QSignalSpy started(&control, &Buildora::RunControl::started);
    QSignalSpy finished(&control, &Buildora::RunControl::finished);
    control.start();
    // The control reports its start within the call, before the runner's job has reached the
    // device, so no waiting is needed here.
    QCOMPARE(started.size(), 1);
    QVERIFY(control.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 3, 15000);
    QCOMPARE(messages.at(0), qMakePair(QString::fromLatin1("Starting remote process ..."), 0));
    // The level at the start of a log line selects the format: the "I" line is shown as normal
    // output and the "E" line as an error, each with its newline.
    QCOMPARE(messages.at(1), qMakePair(QString::fromLatin1("I/Qt      ( 4242): hello\n"), 5));
    QCOMPARE(messages.at(2), qMakePair(QString::fromLatin1("E/Qt      ( 4242): bad\n"), 6));

    // The app ends on the device: the once-a-second check notices.
    QFile::remove(adbState(QLatin1String("app")));
    QVERIFY(finished.wait(5000));
    QCOMPARE(messages.last(), qMakePair(QString::fromLatin1("\n\n'org.example.demo' died"), 1));
    QVERIFY(!control.isRunning());
    const int shown = messages.size();
    // The run is already over, so stopping it again must add no message; the short wait gives a
    // late one the time to show up.
    control.stop();
    QTest::qWait(200);
    QCOMPARE(messages.size(), shown);
    QCOMPARE(adbLog(QLatin1String("[logcat]")).size(), 1);
}

// Fixes what a stop reports when used directly on the runner: "died" when the process is gone from
// the listing, then "killed" at the end of the stop job. Run controls get both and have to deal
// with the second one.
void tst_AndroidRun::stopReportsDiedThenKilled()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    AndroidRunner runner(nullptr, rc, false);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy started(&runnerRelay, &RunnerRelay::started);
    QSignalSpy finished(&runnerRelay, &RunnerRelay::finished);
    runner.start();
    QVERIFY(started.wait(15000));
    clearAdbLog();
    runner.stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
    QCOMPARE(finished.at(0).first().toString(), QLatin1String("\n\n'org.example.demo' died"));
    QCOMPARE(finished.at(1).first().toString(), QLatin1String("\n\n'org.example.demo' killed"));
    const QStringList kills = adbLog(QLatin1String("[kill]"));
    // A plain kill is followed by one under the application's own user through run-as, because on
    // a real device the shell user may not be allowed to end a process of another user.
    QCOMPARE(kills,
        QStringList({ "[-s][emulator-5554][shell][kill][-9][4242]",
            "[-s][emulator-5554][shell][run-as][org.example.demo][kill][-9][4242]" }));
    QVERIFY(!QFileInfo::exists(adbState(QLatin1String("app"))));

    // A process that outlives every kill: only "killed".
    finished.clear();
    // Emptied so that the checks below see only the second run; the adb log is kept on purpose, as
    // the count at the end includes the first stop.
    started.clear();
    runner.start();
    QVERIFY(started.wait(15000));
    // With this switch a kill succeeds but leaves the process in the listing, so the runner has to
    // give up after a number of tries instead of looping forever.
    touch(QLatin1String("survive"));
    runner.stop();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toString(), QLatin1String("\n\n'org.example.demo' killed"));
    // Ten tries of the second stop plus one of the first, as the log was not cleared in between.
    // The filter does not match the run-as kills, where "[run-as]" follows "[shell]".
    QCOMPARE(adbLog(QLatin1String("[-s][emulator-5554][shell][kill][-9][4242]")).size(), 10 + 1);
}

// The runner reports the end of a stopped run twice, but the run control must show just the first
// report and emit finished once, even if both reports are already waiting in the event queue.
void tst_AndroidRun::stoppingARunShowsOneEndReport()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunControl control(addRunConfiguration());
    QList<QPair<QString, int>> reports;
    connect(&control, &Buildora::RunControl::messageAppended, this,
        [&reports](Buildora::RunControl *, const QString &text, Utils::OutputFormat format) {
            if (format == Utils::ErrorMessageFormat)
                reports.append({ text, int(format) });
        });
    QSignalSpy finished(&control, &Buildora::RunControl::finished);
    // The relay gets each report after the run control: once it has "killed", the run control
    // has had both reports of the stop.
    auto *runner = control.findChild<AndroidRunner *>();
    QVERIFY(runner);
    RunnerRelay runnerRelay(runner);
    QSignalSpy started(&runnerRelay, &RunnerRelay::started);
    QSignalSpy runnerReports(&runnerRelay, &RunnerRelay::finished);
    control.start();
    QVERIFY(started.wait(15000));
    // Created only after the start, so that it counts nothing but the reports of the stop.
    ReportCounter emitted(runner);
    control.stop();
    // Both reports are queued before the first is handled.
    QVERIFY(emitted.waitFor(2));
    QTRY_COMPARE_WITH_TIMEOUT(runnerReports.size(), 2, 10000);
    QCOMPARE(
        runnerReports.last().first().toString(), QLatin1String("\n\n'org.example.demo' killed"));
    QCOMPARE(finished.size(), 1);
    const QList<QPair<QString, int>> oneReport { { QLatin1String("\n\n'org.example.demo' died"),
        1 } };
    QCOMPARE(reports, oneReport);
    QVERIFY(!control.isRunning());
}

void tst_AndroidRun::runControlIcon()
{
    QVERIFY(addDeployConfiguration());
    AndroidRunControl control(addRunConfiguration());
    // Checks the resource itself first, so that a failure tells a picture left out of the build
    // from an icon that was set wrongly.
    QVERIFY(QFileInfo::exists(QLatin1String(":/buildora/images/debugger_start_small.png")));
    QVERIFY(!control.icon().pixmap(16, 16).isNull());
}

// Names from the manifest end up on a command line for the device's shell, so only proper Java
// names may pass. Each part between dots needs at least one character and must not start with a
// digit, which refuses "org..x" and "org.1x".
void tst_AndroidRun::invalidManifestNamesAreRefused_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("activity");
    QTest::addColumn<QString>("message");

    const QByteArray activity = "org.kde.necessitas.origo.QtActivity";
    // Builds the expected message from the same bytes as the row, so the text must name the
    // refused value unchanged.
    auto badPackage = [](const char *name) {
        return QString::fromLatin1(
            "The package name '%1' of the manifest is not a valid package name.")
            .arg(QString::fromUtf8(name));
    };
    auto badActivity = [](const char *name) {
        return QString::fromLatin1(
            "The activity name '%1' of the manifest is not a valid class name.")
            .arg(QString::fromUtf8(name));
    };
    QTest::newRow("package with a command")
        << QByteArray("org.x;reboot") << activity << badPackage("org.x;reboot");
    QTest::newRow("package with a blank")
        << QByteArray("org.x reboot") << activity << badPackage("org.x reboot");
    QTest::newRow("package with a substitution")
        << QByteArray("org.$(reboot)") << activity << badPackage("org.$(reboot)");
    QTest::newRow("package part from a digit")
        << QByteArray("org.1x") << activity << badPackage("org.1x");
    QTest::newRow("empty package part") << QByteArray("org..x") << activity << badPackage("org..x");
    QTest::newRow("no package") << QByteArray() << activity << badPackage("");
    QTest::newRow("activity with a command")
        << QByteArray("org.example.demo") << QByteArray("Main;reboot")
        << badActivity("Main;reboot");
    QTest::newRow("activity with a quote")
        << QByteArray("org.example.demo") << QByteArray("Main'x") << badActivity("Main'x");
    // A slash separates package and activity in the argument of "am start -n", so it cannot be
    // part of the class name.
    QTest::newRow("activity with a slash")
        << QByteArray("org.example.demo") << QByteArray("a/b") << badActivity("a/b");
    QTest::newRow("no activity") << QByteArray("org.example.demo") << QByteArray()
                                 << badActivity("");
}

void tst_AndroidRun::invalidManifestNamesAreRefused()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, activity);
    QFETCH(QString, message);
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    // Replaced only after the step's init, which has already found a device with the valid
    // manifest. The refusal therefore has to come from the start of the run, which reads the names
    // again.
    writeManifest(package, activity);
    // clearAdbLog does not touch this file, so it is removed separately to make the last check
    // cover only this run.
    QFile::remove(adbState(QLatin1String("device")));
    clearAdbLog();
    AndroidRunControl control(rc);
    QList<QPair<QString, int>> messages;
    connect(&control, &Buildora::RunControl::messageAppended, this,
        [&messages](Buildora::RunControl *, const QString &text, Utils::OutputFormat format) {
            messages.append({ text, int(format) });
        });
    QSignalSpy finished(&control, &Buildora::RunControl::finished);
    control.start();
    QVERIFY(finished.wait(15000));
    // The first message announces the start and the second is the refusal. A third would mean that
    // the run went on after the error.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1), qMakePair(message, 1));
    // Nothing reached the device, not even the kill of an earlier instance.
    QCOMPARE(adbLog(), QStringList());
    QCOMPARE(deviceLines(), QStringList());
}

void tst_AndroidRun::deviceShellGetsEachValueAsOneQuotedWord()
{
    // A nested activity class (a "$" the device's shell would expand), and local libraries and
    // jars from the Qt's rules with a blank, a ";" and a quote in their names.
    writeManifest("org.example.demo", "org.example.demo.Main$Inner");
    const QString libs = m_dir->filePath(QLatin1String("qtlibs"));
    // The rules file is looked for in the library directory qmake reports, so the answer has to be
    // set before the runner asks for it.
    setQmakeQuery("QT_INSTALL_LIBS:" + libs.toUtf8() + "\n");
    // The rules name the files that belong to a Qt module. They apply here because the project's
    // libs.xml below lists QtCore among its qt_libs.
    writeFile(libs + QLatin1String("/rules.xml"),
        "<rules><dependencies><lib name=\"QtCore\"><depends>"
        "<lib file=\"lib/libQt Core;reboot.so\"/><jar file=\"jar/Qt'Android.jar\"/>"
        "</depends></lib></dependencies></rules>");
    writeFile(m_projectDir + QLatin1String("/android/res/values/libs.xml"),
        "<resources><array name=\"qt_libs\"><item>QtCore</item></array>"
        "<array name=\"bundled_libs\"/></resources>");
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    step->setUseLocalQtLibs(true);
    AndroidRunner runner(nullptr, addRunConfiguration(), false);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy started(&runnerRelay, &RunnerRelay::started);
    QSignalSpy finished(&runnerRelay, &RunnerRelay::finished);
    QFile::remove(adbState(QLatin1String("device")));
    clearAdbLog();
    runner.start();
    QVERIFY(started.wait(15000));
    runner.stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);

    QStringList lines = deviceLines();
    // How often the process list is asked for depends on timing, so those lines are taken out.
    lines.removeAll(QLatin1String("'ps'"));
    // Each argument is wrapped in single quotes, which keep blanks, ";" and "$" literal. A single
    // quote inside a value closes the quoting, adds an escaped quote and opens it again, so
    // jar/Qt'Android.jar appears as 'jar/Qt'\''Android.jar:'. Each entry of a list ends with a
    // colon.
    QCOMPARE(lines,
        QStringList({ "'am' 'start' '-n' 'org.example.demo/org.example.demo.Main$Inner' "
                      "'-e' 'use_local_qt_libs' 'true' '-e' 'libs_prefix' '/data/local/qt/' "
                      "'-e' 'load_local_libs' 'lib/libQt Core;reboot.so:' "
                      "'-e' 'load_local_jars' 'jar/Qt'\\''Android.jar:'",
            "'kill' '-9' '4242'", "'run-as' 'org.example.demo' 'kill' '-9' '4242'" }));
    // The words the device's shell makes of them: each value whole.
    QCOMPARE(adbLog(QLatin1String("[am][start]")),
        QStringList("[-s][emulator-5554][shell][am][start][-n]"
                    "[org.example.demo/org.example.demo.Main$Inner][-e][use_local_qt_libs][true]"
                    "[-e][libs_prefix][/data/local/qt/][-e][load_local_libs]"
                    "[lib/libQt Core;reboot.so:][-e][load_local_jars][jar/Qt'Android.jar:]"));
}

// No process was ever started, so the runner has no pid to kill and must not report an end; a run
// control would otherwise show the end of a run that never began.
void tst_AndroidRun::stopWithoutProcessReportsNothing()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunner runner(nullptr, addRunConfiguration(), false);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy finished(&runnerRelay, &RunnerRelay::finished);
    runner.stop();
    QTest::qWait(300);
    QVERIFY(finished.isEmpty());
}

// A stop that arrives while the start job is still inside "am start" must win: the start may not
// be reported afterwards, and the application it brings up late has to be killed as well.
void tst_AndroidRun::stopDuringStartStaysStopped()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    touch(QLatin1String("slow-start"));
    AndroidRunner runner(nullptr, addRunConfiguration(), false);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy started(&runnerRelay, &RunnerRelay::started);
    QSignalSpy finished(&runnerRelay, &RunnerRelay::finished);
    clearAdbLog();
    runner.start();
    // The script logs the call before it sleeps, so the line appears while "am start" is still
    // running, about a second before the application exists.
    QTRY_VERIFY(!adbLog(QLatin1String("[am][start]")).isEmpty());
    runner.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
    QTest::qWait(300);
    QVERIFY(started.isEmpty());
    QCOMPARE(finished.last().first().toString(), QLatin1String("\n\n'org.example.demo' killed"));
    // Neither a started signal nor a log reader may follow the stop.
    QVERIFY(adbLog(QLatin1String("[logcat]")).isEmpty());
    QVERIFY(!QFileInfo::exists(adbState(QLatin1String("app"))));
}

void tst_AndroidRun::failedStartEndsTheRun()
{
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    // adb is gone: the activity cannot be started.
    QFile::remove(m_fixture->sdkPath() + QLatin1String("/platform-tools/adb"));
    AndroidRunControl control(rc);
    QList<QPair<QString, int>> messages;
    connect(&control, &Buildora::RunControl::messageAppended, this,
        [&messages](Buildora::RunControl *, const QString &text, Utils::OutputFormat format) {
            messages.append({ text, int(format) });
        });
    QSignalSpy finished(&control, &Buildora::RunControl::finished);
    control.start();
    QVERIFY(finished.wait(15000));
    QCOMPARE(messages.size(), 2);
    // The reason after this text comes from the system, so only the beginning is compared; a
    // failure prints the whole message.
    QVERIFY2(
        messages.at(1).first.startsWith(QLatin1String("Failed to start the activity. Reason: ")),
        qPrintable(messages.at(1).first));
    QCOMPARE(messages.at(1).second, 1);
    QVERIFY(!control.isRunning());

    // Without a deployment there is no device to run on.
    Buildora::Target bare(m_project, m_profile);
    AndroidRunConfiguration undeployed(
        &bare, Core::Id("Makora.AndroidRunConfiguration:demo"), QLatin1String("demo"));
    AndroidRunner runner(nullptr, &undeployed, false);
    RunnerRelay runnerRelay(&runner);
    QSignalSpy failed(&runnerRelay, &RunnerRelay::finished);
    runner.start();
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().first().toString(),
        QLatin1String("No device chosen for 'org.example.demo': deploy the application first."));
}

// Deleting a control has to leave nothing behind: the runner's jobs use it from another thread, so
// the destructor must stop the application and wait for them.
void tst_AndroidRun::deletingARunningRunControl()
{
    touch(QLatin1String("logcat"), "I/Qt      ( 4242): hello\n");
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    auto *control = new AndroidRunControl(addRunConfiguration());
    QPointer<AndroidRunControl> guard(control);
    int lines = 0;
    connect(control, &Buildora::RunControl::messageAppended, this,
        [&lines](Buildora::RunControl *, const QString &, Utils::OutputFormat format) {
            if (format == Utils::StdOutFormatSameLine)
                ++lines;
        });
    control->start();
    QTRY_COMPARE_WITH_TIMEOUT(lines, 1, 15000);
    // Deleted while the app runs: the stop job it starts ends before the control is gone.
    delete control;
    QVERIFY(!guard);
    // Checked without handling events first, so the kill must have finished within the delete
    // itself.
    QVERIFY(!QFileInfo::exists(adbState(QLatin1String("app"))));
    // Delivers calls still queued at the time of the delete, so that one aimed at the deleted
    // control would show here.
    QCoreApplication::processEvents();

    // Deleted right after the start, while the start job runs.
    touch(QLatin1String("slow-start"));
    control = new AndroidRunControl(addRunConfiguration());
    control->start();
    QTRY_VERIFY(!adbLog(QLatin1String("[am][start]")).isEmpty());
    delete control;
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(adbState(QLatin1String("app"))));
}

// Checks what the run control factory puts into the debugger's start parameters for C++ only and
// for QML only, and which directories the debugger searches for shared libraries.
void tst_AndroidRun::debugStartParameters()
{
    auto *lib = new Makora::Qt4ProFileNode(
        m_projectDir + QLatin1String("/lib/lib.pro"), Makora::LibraryTemplate);
    Makora::TargetInformation info;
    info.target = QLatin1String("helper");
    info.buildDir = m_projectDir + QLatin1String("/build/lib");
    lib->setTargetInformation(info);
    m_project->rootQt4ProjectNode()->addSubProject(lib);
    // The Qt's libraries, plugins and imports where its qmake puts them, away from its prefix,
    // whose own "lib" does not count.
    const QString elsewhere = m_dir->filePath(QLatin1String("installed"));
    writeFile(elsewhere + QLatin1String("/libs/libQtGui.so"), "gui");
    writeFile(elsewhere + QLatin1String("/libs/libQtGui.prl"), "no library");
    // Two plugins in one directory must give one entry in the search path, as it lists directories
    // and not files.
    writeFile(elsewhere + QLatin1String("/plugins/imageformats/libqjpeg.so"), "jpeg");
    writeFile(elsewhere + QLatin1String("/plugins/imageformats/libqgif.so"), "gif");
    writeFile(elsewhere + QLatin1String("/imports/Qt/labs/libqmlfolder.so"), "folder");
    // A directory with the ending of a library is no library, so it must not bring its parent
    // "imports" into the search path.
    QVERIFY(QDir().mkpath(elsewhere + QLatin1String("/imports/empty.so")));
    setQmakeQuery("QT_INSTALL_LIBS:" + elsewhere.toUtf8() + "/libs\nQT_INSTALL_PLUGINS:"
        + elsewhere.toUtf8() + "/plugins\nQT_INSTALL_IMPORTS:" + elsewhere.toUtf8() + "/imports\n");
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    AndroidRunControlFactory factory;

    rc->debuggerAspect()->setUseCppDebugger(true);
    rc->debuggerAspect()->setUseQmlDebugger(false);
    std::unique_ptr<Buildora::RunControl> control(factory.create(rc, Buildora::DebugRunMode));
    auto *debug = qobject_cast<Debugger::DebuggerRunControl *>(control.get());
    QVERIFY(debug);
    Debugger::DebuggerStartParameters sp = debug->startParameters();
    QCOMPARE(int(sp.startMode), 6);
    QVERIFY(sp.requestRemoteSetup);
    QCOMPARE(sp.displayName, QLatin1String("org.example.demo"));
    // The value is 1 with just the C++ debugger on and 2 further down with just the QML one.
    QCOMPARE(int(sp.languages), 1);
    // This is the file the deployment pulls from the device, not the application's own library:
    // the process to debug is app_process, which loads that library.
    QCOMPARE(sp.executable, m_projectDir + QLatin1String("/build/app_process"));
    QCOMPARE(sp.remoteChannel, QLatin1String(":5039"));
    QCOMPARE(sp.toolChainAbi.toString(), m_toolChain->targetAbi().toString());
    QVERIFY(sp.useServerStartScript);
    // The application's build directory (not the library's), then the Qt directories.
    QCOMPARE(sp.solibSearchPath.first(), m_projectDir + QLatin1String("/build"));
    QVERIFY(!sp.solibSearchPath.contains(m_projectDir + QLatin1String("/build/lib")));
    // Only the first entry has a fixed place. The rest follow from walking directory trees, so
    // they are sorted for the comparison.
    QStringList qtDirs = sp.solibSearchPath.mid(1);
    qtDirs.sort();
    QCOMPARE(qtDirs,
        QStringList(
            { elsewhere + QLatin1String("/imports/Qt/labs"), elsewhere + QLatin1String("/libs"),
                elsewhere + QLatin1String("/plugins/imageformats") }));

    // A property qmake does not know adds nothing.
    setQmakeQuery("QT_INSTALL_LIBS:" + elsewhere.toUtf8() + "/libs\n");
    // The parameters are worked out when a control is created, so a new one is needed to see the
    // changed answer. reset deletes the old control only after the new one exists.
    control.reset(factory.create(rc, Buildora::DebugRunMode));
    sp = qobject_cast<Debugger::DebuggerRunControl *>(control.get())->startParameters();
    QCOMPARE(sp.solibSearchPath,
        QStringList(
            { m_projectDir + QLatin1String("/build"), elsewhere + QLatin1String("/libs") }));
    QCOMPARE(sp.qmlServerAddress, QLatin1String("127.0.0.1"));

    rc->debuggerAspect()->setUseCppDebugger(false);
    rc->debuggerAspect()->setUseQmlDebugger(true);
    rc->debuggerAspect()->setQmlDebugServerPort(4000);
    control.reset(factory.create(rc, Buildora::DebugRunMode));
    sp = qobject_cast<Debugger::DebuggerRunControl *>(control.get())->startParameters();
    QCOMPARE(int(sp.languages), 2);
    QCOMPARE(sp.qmlServerAddress, QLatin1String("localhost"));
    QCOMPARE(int(sp.qmlServerPort), 4000);
    QCOMPARE(sp.projectSourceDirectory, m_projectDir);
    QCOMPARE(sp.projectBuildDirectory, m_projectDir + QLatin1String("/build"));
    // Executable and library path serve only the C++ debugger, so they stay empty when just QML is
    // debugged.
    QVERIFY(sp.executable.isEmpty());
    QVERIFY(sp.solibSearchPath.isEmpty());
}

// Follows one debug run from the start of the application through its log to the end. The engine
// must hear of a finished set-up once and of a failed one once, however many reports the runner
// sends.
void tst_AndroidRun::debugRemoteSetupOnce()
{
    touch(QLatin1String("logcat"), "I/Qt      ( 4242): hello\nE/Qt      ( 4242): bad\n");
    // The debugger can attach only if a gdbserver runs on the device, so the fake has to list one
    // besides the application.
    touch(QLatin1String("gdbserver"));
    AndroidDeployStep *step = addDeployConfiguration();
    QVERIFY(step->init());
    AndroidRunConfiguration *rc = addRunConfiguration();
    rc->debuggerAspect()->setUseCppDebugger(true);
    AndroidRunControlFactory factory;
    std::unique_ptr<Buildora::RunControl> control(factory.create(rc, Buildora::DebugRunMode));
    auto *debug = qobject_cast<Debugger::DebuggerRunControl *>(control.get());
    QVERIFY(debug);
    Debugger::DebuggerEngine *engine = debug->engine();
    QSignalSpy done(engine, &Debugger::DebuggerEngine::remoteSetupDone);
    QSignalSpy failed(engine, &Debugger::DebuggerEngine::remoteSetupFailed);
    QSignalSpy messages(engine, &Debugger::DebuggerEngine::messageShown);
    QSignalSpy finished(debug, &Buildora::RunControl::finished);
    // The relay gets each report after the support: once it has "killed", the support has had
    // both reports of the stop.
    auto *runner = debug->findChild<AndroidRunner *>();
    QVERIFY(runner);
    RunnerRelay runnerRelay(runner);
    QSignalSpy runnerReports(&runnerRelay, &RunnerRelay::finished);
    clearAdbLog();
    debug->start();
    QVERIFY(done.wait(15000));
    QCOMPARE(done.first(), QVariantList({ 5039, -1 }));
    QVERIFY(adbLog(QLatin1String("[am][start]"))
                .first()
                .endsWith(QLatin1String(
                    "[-e][native_debug][true][-e][gdbserver_socket][+debug-socket]")));
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 5000);
    // The log lines reach the debugger's own log view with a channel for normal output and another
    // for errors, and with the value -1 as the last argument.
    QCOMPARE(
        messages.at(0), QVariantList({ QString::fromLatin1("I/Qt      ( 4242): hello\n"), 9, -1 }));
    QCOMPARE(
        messages.at(1), QVariantList({ QString::fromLatin1("E/Qt      ( 4242): bad\n"), 10, -1 }));

    // The end of the debug run stops the application; its first end report is passed on as a
    // failed set-up, later ones are not, even when both are queued before the first is handled.
    ReportCounter emitted(runner);
    // Both reports of the stop are emitted while waitFor holds this thread, so they are handled
    // one directly after the other once events run again.
    debug->stop();
    QVERIFY(emitted.waitFor(2));
    QTRY_COMPARE_WITH_TIMEOUT(runnerReports.size(), 2, 10000);
    QCOMPARE(
        runnerReports.last().first().toString(), QLatin1String("\n\n'org.example.demo' killed"));
    QVERIFY(!QFileInfo::exists(adbState(QLatin1String("app"))));
    // Only "died" got through to the engine. The relay's "killed" above proves that the second
    // report had been delivered by then and was ignored, not merely late.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QLatin1String("\n\n'org.example.demo' died"));
    QCOMPARE(done.size(), 1);
    QCOMPARE(finished.size(), 1);
}

// Makes a QApplication and not just a core application, as the dialog decliner and the icon test
// need widgets and pixmaps. The moc file is included below because the class with Q_OBJECT is
// declared in this source file.
QTEST_MAIN(tst_AndroidRun)

#include "tst_androidrun.moc"
