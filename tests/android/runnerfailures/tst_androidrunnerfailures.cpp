// How a start on the device fails, as the user reads it: the run's output ends with the
// runner's report (an error), and a debug run's setup fails with the same text. The device is
// a fake adb whose commands can be made to fail to start (adb is gone), to hang, or to leave
// the application unstarted.

#include <android/androidconfigurations.h>
#include <android/androiddeployconfigurationfactory.h>
#include <android/androiddeploystep.h>
#include <android/androiddeploystepfactory.h>
#include <android/androidqtversion.h>
#include <android/androidrunconfiguration.h>
#include <android/androidrunconfigurationfactory.h>
#include <android/androidruncontrol.h>
#include <android/androidrunner.h>
#include <androidkit/androidfixture.h>
#include <androidkit/deploystepmaker.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/fixturefile.h>
#include <androidkit/projectregistries.h>
#include <androidkit/runnerrelay.h>
#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using Utils::FileName;
using TestKit::RunnerRelay;

// A device behind adb: the app runs once "am start" ran. A file hang-<word> in the state
// directory makes every command holding that word hang; no-app keeps the app from starting.
// What follows "shell" is one command line for the device's shell, quoted word by word.
static const char fakeAdb[] = R"SH(#!/bin/sh
d="$(dirname "$0")/state"
if [ "$3" = shell ]; then
    serial="$2"
    shift 3
    cmd="-s $serial shell $(printf '%s' "$*" | xargs -r printf '%s ')"
    cmd="${cmd% }"
else
    cmd="$*"
fi
for a in $cmd; do [ -f "$d/hang-$a" ] && exec sleep 600; done
case "$cmd" in
devices) printf 'List of devices attached\nemulator-5554\tdevice\n\n' ;;
*"getprop ro.build.version.sdk") echo 16 ;;
*" shell ps")
    echo "USER     PID   PPID  VSIZE  RSS     WCHAN    PC         NAME"
    [ -f "$d/app" ] && echo "u0_a47    $(cat "$d/app")   37    180000 22000 ffffffff 4005d2f4 S org.example.demo"
    ;;
*" am start "*)
    : > "$d/asked-to-start"
    [ -f "$d/no-app" ] || echo 4242 > "$d/app"
    ;;
*" kill -9 "*) rm -f "$d/app" ;;
*" logcat") exec sleep 60 ;;
esac
exit 0
)SH";

// Starts the demo application through a run control or a bare runner against a shell-script adb
// and compares the text each start ends with. init() builds what a start needs, from an SDK
// holding the script to a project with a target, and deployedRunConfiguration() adds the deploy
// step and the run configuration. A data row then breaks the device in one way, by deleting adb or
// by putting a marker file in the state directory the script looks at. The breakage has to come
// after the deploy step's init(), which still needs a working device. Fixture, project and markers
// are made anew for each row.
class tst_AndroidRunnerFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void runEndsWithTheRunnersReport_data();
    void runEndsWithTheRunnersReport();
    void debugSetupFailures_data();
    void debugSetupFailures();

private:
    // The script finds its state directory relative to its own location, so the state path used in
    // touch() and init() has to stay beside this one.
    QString adbPath() const
    {
        return m_fixture->sdkPath() + QLatin1String("/platform-tools/adb");
    }
    // The script only tests whether a marker exists, so an empty file is enough. For example
    // "hang-start" stops every command line that has "start" as a separate word.
    void touch(const QString &name)
    {
        QVERIFY(TestKit::writeFile(m_fixture->sdkPath() + QLatin1String("/platform-tools/state/")
                + name,
            QByteArray()));
    }
    AndroidRunConfiguration *deployedRunConfiguration();

    // Declared first and so destroyed last, after the members below that are used with it.
    Modulix::PluginManager m_pluginManager;
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Parent of the AndroidConfigurations singleton. It lives as long as the suite, so the
    // singleton stays the same from row to row and init() only installs new settings in it.
    QObject m_owner;
    // Owned here: made in init() and deleted in cleanup().
    Makora::Qt4Project *m_project = nullptr;
    // Handed to m_project with addTarget(), so cleanup() deletes only the project. The pointer is
    // good only between init() and cleanup().
    Buildora::Target *m_target = nullptr;
    // The pool is given the address of this member, so cleanupTestCase() has to take it out again
    // before the member is destroyed.
    AndroidDeployStepFactory m_pooledStepFactory;
};

void tst_AndroidRunnerFailures::initTestCase()
{
    // A queued signal can carry an argument of this enum only if its type is registered at run
    // time.
    qRegisterMetaType<Utils::OutputFormat>();
    Modulix::PluginManager::addObject(&m_pooledStepFactory);
    m_settings.reset(new TestKit::TemporarySettings);
    m_settings->useGlobalSettings();
}

void tst_AndroidRunnerFailures::cleanupTestCase()
{
    Modulix::PluginManager::removeObject(&m_pooledStepFactory);
    m_settings.reset();
}

void tst_AndroidRunnerFailures::init()
{
    m_dir.reset(new QTemporaryDir);
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->addPlatform(9));
    // The result is not checked, because a missing file is fine here: the path only has to be free
    // for the script.
    QFile::remove(adbPath());
    QVERIFY(TestKit::writeFile(adbPath(), fakeAdb));
    // Without the execute permission the script could not be started and each row would behave
    // like "adb gone". The call replaces the whole permission set, so read and write are named
    // too.
    QVERIFY(QFile::setPermissions(
        adbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The script creates its "app" and "asked-to-start" files by redirection, which does not
    // create directories.
    QVERIFY(QDir().mkpath(m_fixture->sdkPath() + QLatin1String("/platform-tools/state")));

    AndroidSettings settings;
    settings.sdkLocation = FileName::fromString(m_fixture->sdkPath());
    settings.ndkLocation = FileName::fromString(m_fixture->ndkPath());
    AndroidConfigurations::instance(&m_owner).setSettings(settings);

    AndroidQtVersion *version
        = TestKit::addFakeAndroidQt(m_dir->filePath(QLatin1String("qt/bin/qmake")));
    QVERIFY(version);
    auto *profile = new Buildora::Profile;
    Versiona::QtProfileInformation::setQtVersion(profile, version);
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(profile));

    const QString projectDir = m_dir->filePath(QLatin1String("demo"));
    // The package name is also the one in the script's process list and in the expected reports,
    // so they have to change together.
    QVERIFY(TestKit::writeFile(projectDir + QLatin1String("/android/AndroidManifest.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<manifest package=\"org.example.demo\" "
        "xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
        "  <application><activity android:name=\"org.kde.necessitas.origo.QtActivity\"/>"
        "</application>\n</manifest>\n"));
    QVERIFY(TestKit::writeFile(projectDir + QLatin1String("/android/res/values/strings.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n<resources>"
        "<string name=\"app_name\">Demo</string></resources>\n"));
    // Names the platform that addPlatform(9) put in the SDK above.
    QVERIFY(TestKit::writeFile(
        projectDir + QLatin1String("/android/project.properties"), "target=android-9\n"));
    QVERIFY(QDir().mkpath(projectDir + QLatin1String("/android/src")));
    QVERIFY(QDir().mkpath(projectDir + QLatin1String("/build")));
    // The project file is only a path here, nothing writes it, so the build directory and the
    // target information are set on the root node by hand.
    m_project = new Makora::Qt4Project(projectDir + QLatin1String("/demo.pro"));
    m_project->rootQt4ProjectNode()->setBuildDir(projectDir + QLatin1String("/build"));
    Makora::TargetInformation info;
    info.valid = true;
    info.target = QLatin1String("demo");
    info.buildDir = projectDir + QLatin1String("/build");
    m_project->rootQt4ProjectNode()->setTargetInformation(info);
    m_target = new Buildora::Target(m_project, profile);
    m_project->addTarget(m_target);
    m_target->addBuildConfiguration(new Makora::Qt4BuildConfiguration(m_target));
}

void tst_AndroidRunnerFailures::cleanup()
{
    // The project goes first, while the profile, the registries and the directories its target was
    // built on still exist.
    delete m_project;
    // If the next init() stops at a check before it makes a project, cleanup() then deletes null
    // and not a freed object.
    m_project = nullptr;
    TestKit::clearProjectRegistries();
    m_fixture.reset();
    m_dir.reset();
}

// A run configuration whose deploy step has chosen the fake device.
AndroidRunConfiguration *tst_AndroidRunnerFailures::deployedRunConfiguration()
{
    // Failures come back as null for the caller to check, since QVERIFY returns without a value
    // and cannot be used in a function that returns a pointer.
    AndroidDeployStep *step = TestKit::addAndroidDeployConfiguration(m_target);
    if (!step || !step->init())
        return nullptr;
    AndroidRunConfigurationFactory factory;
    auto *rc = qobject_cast<AndroidRunConfiguration *>(
        factory.create(m_target, Core::Id("Makora.AndroidRunConfiguration:demo")));
    // The cast gives null for a missing or foreign object, and then the target is left as it was.
    if (rc)
        m_target->addRunConfiguration(rc);
    return rc;
}

void tst_AndroidRunnerFailures::runEndsWithTheRunnersReport_data()
{
    QTest::addColumn<QString>("device"); // a state file, or "no adb"
    QTest::addColumn<QString>("report"); // a trailing "*": the report starts with the rest

    QTest::newRow("adb gone") << "no adb" << "Failed to start the activity. Reason: *";
    // "am start" holds the word "start", so the script sleeps before it reaches the branch that
    // writes asked-to-start.
    QTest::newRow("activity start hangs")
        << "hang-start" << "Unable to start 'org.example.demo'";
    // Here "am start" succeeds and writes asked-to-start but no process id, so "ps" prints only
    // its header line.
    QTest::newRow("application never shows up")
        << "no-app" << "Cannot find org.example.demo process";
}

void tst_AndroidRunnerFailures::runEndsWithTheRunnersReport()
{
    QFETCH(QString, device);
    QFETCH(QString, report);
    AndroidRunConfiguration *rc = deployedRunConfiguration();
    QVERIFY(rc);
    if (device == QLatin1String("no adb"))
        QVERIFY(QFile::remove(adbPath()));
    else
        touch(device);

    AndroidRunControl control(rc);
    QList<QPair<QString, int>> messages;
    connect(&control, &Buildora::RunControl::messageAppended, this,
        [&messages](Buildora::RunControl *, const QString &text, Utils::OutputFormat format) {
            messages.append({ text, int(format) });
        });
    QSignalSpy finished(&control, &Buildora::RunControl::finished);
    control.start();
    // wait() counts only signals that arrive while it waits, so the end has to come after start()
    // has returned. The limit of 90 seconds is far below the script's 600-second sleep: a hanging
    // command must be given up by the runner, not finish by itself.
    QVERIFY(finished.wait(90000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!control.isRunning());
    // Exactly the start line and the report, so a second error text for the same failure would
    // show up here.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.first(), qMakePair(QString::fromLatin1("Starting remote process ..."), 0));
    const QString shown = messages.last().first;
    // chopped(1) drops the star, and the size check asks for at least one more character, so a
    // report that ends at "Reason: " with no reason fails.
    if (report.endsWith(QLatin1Char('*'))) {
        QVERIFY2(shown.startsWith(report.chopped(1)) && shown.size() > report.size() - 1,
            qPrintable(shown));
    } else {
        QCOMPARE(shown, report);
    }
    // As an error.
    QCOMPARE(messages.last().second, int(Utils::ErrorMessageFormat));
    // Only a device that answers was asked to start the application: the wait for it is
    // what ran out.
    QCOMPARE(QFile::exists(m_fixture->sdkPath()
                 + QLatin1String("/platform-tools/state/asked-to-start")),
        device == QLatin1String("no-app"));
}

void tst_AndroidRunnerFailures::debugSetupFailures_data()
{
    QTest::addColumn<bool>("cpp");
    QTest::addColumn<bool>("qml");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("report");

    // Both debuggers are on but the report names only C++: its ports are forwarded first, and a
    // failure there ends the setup.
    QTest::newRow("C++ forward: adb gone")
        << true << true << "no adb" << "Failed to forward C++ debugging ports. Reason: *";
    QTest::newRow("C++ forward hangs")
        << true << false << "hang-forward" << "Failed to forward C++ debugging ports";
    // C++ has to be off in the QML rows, or its failure would be reported instead.
    QTest::newRow("QML forward: adb gone")
        << false << true << "no adb" << "Failed to forward QML debugging ports. Reason: *";
    QTest::newRow("QML forward hangs")
        << false << true << "hang-forward" << "Failed to forward QML debugging ports";
}

void tst_AndroidRunnerFailures::debugSetupFailures()
{
    QFETCH(bool, cpp);
    QFETCH(bool, qml);
    QFETCH(QString, device);
    QFETCH(QString, report);
    AndroidRunConfiguration *rc = deployedRunConfiguration();
    QVERIFY(rc);
    // Set before the runner is built from the configuration, so it sees the row's choice whenever
    // it reads it.
    rc->debuggerAspect()->setUseCppDebugger(cpp);
    rc->debuggerAspect()->setUseQmlDebugger(qml);
    if (device == QLatin1String("no adb"))
        QVERIFY(QFile::remove(adbPath()));
    else
        touch(device);

    // No run control is involved here, so the report is read from the finished signal and not from
    // appended messages.
    AndroidRunner runner(nullptr, rc, true);
    RunnerRelay relay(&runner);
    QSignalSpy started(&relay, &RunnerRelay::started);
    QSignalSpy failed(&relay, &RunnerRelay::finished);
    runner.start();
    QVERIFY(failed.wait(90000));
    QCOMPARE(failed.size(), 1);
    // The setup fails before the runner has announced a start.
    QVERIFY(started.isEmpty());
    const QString shown = failed.first().first().toString();
    if (report.endsWith(QLatin1Char('*'))) {
        QVERIFY2(shown.startsWith(report.chopped(1)) && shown.size() > report.size() - 1,
            qPrintable(shown));
    } else {
        QCOMPARE(shown, report);
    }
}

QTEST_MAIN(tst_AndroidRunnerFailures)

#include "tst_androidrunnerfailures.moc"
