// The make step of an Android build: real GNU make in a fixture project, with the make program
// and the NDK variables of the Android tool chain, run on the build manager's worker thread.

#include <android/androidconfigurations.h>
#include <android/androidqtversion.h>
#include <android/androidtoolchain.h>
#include <android/androidtoolchainfactory.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/projectregistries.h>
#include <buildora/buildmanager.h>
#include <buildora/buildoraplugin.h>
#include <buildora/buildsteplist.h>
#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <buildora/toolchainmanager.h>
#include <makora/makestep.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <mutex>

using namespace Android::Internal;
using Buildora::BuildStep;
using Utils::FileName;

// Recipe lines must start with a tab, and the leading @ keeps make from echoing the commands, so
// just the echo results appear. The variables are expanded by make itself. INSTALL_ROOT stands in
// quotes in the shell commands because the test gives it a path with a blank.
static const char makefile[] = "all:\n"
                               "\t@echo building for $(ANDROID_NDK_TOOLCHAIN_PREFIX)"
                               " $(ANDROID_NDK_TOOLCHAIN_VERSION)\n"
                               "install:\n"
                               "\t@mkdir -p \"$(INSTALL_ROOT)\"\n"
                               "\t@echo $(ANDROID_NDK_PLATFORM) > \"$(INSTALL_ROOT)/platform\"\n"
                               "\t@echo installed into $(INSTALL_ROOT)\n"
                               "broken:\n"
                               "\t@echo going wrong >&2\n"
                               "\t@false\n";

// Each test runs on a project, profile and step that init() makes and cleanup() takes down, while
// the settings, the SDK fixture and m_dir last for the whole run. A test sets the make arguments,
// or removes the tool chain, and then starts the build.
class tst_AndroidMakeStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void runsMakeWithTheNdkVariables();
    void failingMakeFailsTheBuild();
    void noToolChainNoBuild();

private:
    struct Output
    {
        QString text;
        int format;
    };
    // Builds the step list; the output lines and the result.
    bool build(QList<Output> *output);

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    QTemporaryDir m_dir;
    // A member rather than a local, so that the object handed to AndroidConfigurations::instance()
    // outlives the tests.
    QObject m_owner;
    // Made in init() and deleted in cleanup(); the pointers below are usable just between those
    // two.
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Profile *m_profile = nullptr;
    Makora::Qt4BuildConfiguration *m_bc = nullptr;
    Makora::MakeStep *m_step = nullptr;
};

void tst_AndroidMakeStep::initTestCase()
{
    // A failure here skips all tests, with a message that names the cause instead of several
    // failing builds.
    QVERIFY2(!QStandardPaths::findExecutable(QLatin1String("make")).isEmpty(), "GNU make is missing");
    m_settings.reset(new TestKit::TemporarySettings);
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // The version 4.6 appears again in the settings below and in the line that
    // runsMakeWithTheNdkVariables() expects from make.
    QVERIFY(m_fixture->addToolchain(QLatin1String("arm-linux-androideabi"),
        QLatin1String("arm-linux-androideabi"), QLatin1String("4.6")));
    QVERIFY(m_fixture->addPlatform(9));
    AndroidConfigurations::instance(&m_owner).setSettings(
        TestKit::androidFixtureSettings(*m_fixture, QLatin1String("4.6")));
}

void tst_AndroidMakeStep::cleanupTestCase()
{
    m_settings.reset();
}

// The order matters: the tool chain is made from the Qt version's id, the profile needs both, the
// target needs the profile, and the step goes into the build configuration's own list.
void tst_AndroidMakeStep::init()
{
    // An Android qmake project with a build directory holding a Makefile.
    AndroidQtVersion *version
        = TestKit::addFakeAndroidQt(m_dir.filePath(QLatin1String("qt/bin/qmake")));
    QVERIFY(version);
    AndroidToolChainFactory factory;
    const QList<Buildora::ToolChain *> toolChains = factory.createToolChainList({ version->uniqueId() });
    // The fixture holds one tool chain, so exactly one is expected; the code below takes the first
    // without looking further.
    QCOMPARE(toolChains.size(), 1);
    QVERIFY(Buildora::ToolChainManager::instance()->registerToolChain(toolChains.first()));

    m_profile = new Buildora::Profile;
    Versiona::QtProfileInformation::setQtVersion(m_profile, version);
    Buildora::ToolChainProfileInformation::setToolChain(m_profile, toolChains.first());
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(m_profile));

    const QString projectDir = m_dir.filePath(QLatin1String("hello"));
    QVERIFY(QDir().mkpath(projectDir + QLatin1String("/build")));
    m_project = new Makora::Qt4Project(projectDir + QLatin1String("/hello.pro"));
    auto target = new Buildora::Target(m_project, m_profile);
    m_project->addTarget(target);
    m_bc = new Makora::Qt4BuildConfiguration(target);
    m_bc->setBuildDirectory(projectDir + QLatin1String("/build"));
    target->addBuildConfiguration(m_bc);
    QFile make(projectDir + QLatin1String("/build/Makefile"));
    QVERIFY(make.open(QIODevice::WriteOnly));
    make.write(makefile);
    // Closing flushes the buffered text to disk before make reads the file.
    make.close();

    m_step = new Makora::MakeStep(m_bc->buildSteps(), Core::Id("Makora.MakeStep"));
    m_bc->buildSteps()->appendStep(m_step);
    Buildora::BuildoraPlugin::setCurrentProject(m_project);
}

void tst_AndroidMakeStep::cleanup()
{
    // Reset before the project is deleted, so that the plugin is not left with a pointer to a
    // deleted project.
    Buildora::BuildoraPlugin::setCurrentProject(nullptr);
    delete m_project;
    m_project = nullptr;
    TestKit::clearProjectRegistries();
}

// Gives false if the build does not start, does not end within 30 seconds, fails, or prints its
// last own line on the calling thread. In the first two cases the output list is left as it was.
bool tst_AndroidMakeStep::build(QList<Output> *output)
{
    QThread *guiThread = QThread::currentThread();
    // Taken down on the thread that emits, under a lock of our own: a queued connection would
    // hand each line over under the lock of Qt's event queue, which the thread checker cannot
    // see, and it takes the copy of a line's format into the event and the read of it here for
    // a race.
    std::mutex lock;
    QList<Output> lines;
    bool ranOnWorker = false;
    const QMetaObject::Connection recorder = connect(
        m_step, &BuildStep::addOutput, m_step,
        [&](const QString &text, BuildStep::OutputFormat format) {
            std::lock_guard<std::mutex> locker(lock);
            lines.append({ text, int(format) });
            // make's own lines, standard output or error
            if (format == BuildStep::NormalOutput || format == BuildStep::ErrorOutput)
                ranOnWorker = QThread::currentThread() != guiThread;
        },
        Qt::DirectConnection);
    // Set up before the build starts, so that an early signal is not missed.
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    // If buildList() refuses, the wait is skipped; otherwise wait() runs the event loop while the
    // worker builds.
    const bool ended
        = Buildora::BuildManager::instance()->buildList(m_bc->buildSteps()) && finished.wait(30000);
    // Done before either return, since the recorder refers to local variables of this function.
    disconnect(recorder);
    if (!ended)
        return false;
    std::lock_guard<std::mutex> locker(lock);
    *output = lines;
    if (!ranOnWorker)
        qWarning("make's output did not come from the worker thread");
    // The first argument of the first buildFinished signal is the success flag.
    return finished.first().first().toBool() && ranOnWorker;
}

void tst_AndroidMakeStep::runsMakeWithTheNdkVariables()
{
    const QString installRoot = m_dir.filePath(QLatin1String("install root"));
    // The inner quotes keep the path with its blank together as one argument; unquoted, make would
    // take "root" as a further target.
    m_step->setUserArguments(QLatin1String("all install \"INSTALL_ROOT=") + installRoot
        + QLatin1Char('"'));
    QList<Output> output;
    QVERIFY(build(&output));

    QStringList normal;
    for (const Output &line : output) {
        if (line.format == BuildStep::NormalOutput)
            normal.append(line.text);
    }
    // Exactly two lines: mkdir prints nothing, and the platform goes into a file instead of the
    // output.
    QCOMPARE(normal, QStringList({ QLatin1String("building for arm-linux-androideabi 4.6"),
        QLatin1String("installed into ") + installRoot }));
    QVERIFY(output.first().text.startsWith(QLatin1String("Starting: \"")));
    QCOMPARE(output.first().format, int(BuildStep::MessageOutput));
    QVERIFY(m_step->command().endsWith(QLatin1String("/make")));
    QCOMPARE(m_step->workingDirectory(), m_bc->buildDirectory());

    // Written by the install recipe through a redirection, so it shows what value the variable had
    // inside make.
    QFile platform(installRoot + QLatin1String("/platform"));
    QVERIFY(platform.open(QIODevice::ReadOnly));
    // No project.properties: the platform closest to android-8 among those installed (9).
    QCOMPARE(platform.readAll().trimmed(), QByteArray("android-8"));
}

// GNU make ends with 2 when a recipe fails, although the failing command itself gives 1. Both the
// recipe's error line and the step's message about the exit code must arrive.
void tst_AndroidMakeStep::failingMakeFailsTheBuild()
{
    m_step->setUserArguments(QLatin1String("broken"));
    QList<Output> output;
    QVERIFY(!build(&output));
    bool sawStderr = false;
    bool sawExitCode = false;
    for (const Output &line : output) {
        sawStderr = sawStderr
            || (line.format == BuildStep::ErrorOutput && line.text == QLatin1String("going wrong"));
        sawExitCode = sawExitCode
            || (line.format == BuildStep::ErrorMessageOutput
                && line.text.contains(QLatin1String("exited with code 2")));
    }
    QVERIFY(sawStderr);
    QVERIFY(sawExitCode);
}

void tst_AndroidMakeStep::noToolChainNoBuild()
{
    // init() gave the profile a tool chain; taking it away afterwards leaves the rest of the setup
    // intact, so the refusal has this one cause.
    Buildora::ToolChainProfileInformation::setToolChain(m_profile, nullptr);
    QStringList errors;
    connect(m_step, &BuildStep::addOutput, this,
        [&errors](const QString &text, BuildStep::OutputFormat format) {
            if (format == BuildStep::ErrorMessageOutput)
                errors.append(text);
        });
    // The refusal comes from buildList() itself, so the error can be checked at once, without
    // waiting for a signal.
    QVERIFY(!Buildora::BuildManager::instance()->buildList(m_bc->buildSteps()));
    QCOMPARE(errors, QStringList(QLatin1String("The profile has no tool chain to build with.")));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_AndroidMakeStep)

#include "tst_androidmakestep.moc"
