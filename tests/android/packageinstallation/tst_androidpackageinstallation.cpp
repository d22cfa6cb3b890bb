// The step that installs the build into the Android directory: real GNU make with
// INSTALL_ROOT="<Android directory>" install, on the build manager's worker thread, into a
// project whose path holds blanks; and the factory that offers it.

#include <android/androidconfigurations.h>
#include <android/androidpackageinstallationfactory.h>
#include <android/androidpackageinstallationstep.h>
#include <android/androidqtversion.h>
#include <android/androidtoolchain.h>
#include <android/androidtoolchainfactory.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/deploystepofferrows.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/projectregistries.h>
#include <buildora/buildmanager.h>
#include <buildora/buildsteplist.h>
#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <buildora/toolchainmanager.h>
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

using namespace Android::Internal;
using Buildora::BuildStep;
using Utils::FileName;

// "install" copies the built library to $(INSTALL_ROOT)/libs/armeabi and records the words make
// was given, one a line, so a split value would show.
static const char makefile[] = "install:\n"
                               "\t@mkdir -p \"$(INSTALL_ROOT)/libs/armeabi\"\n"
                               "\t@cp libhello.so \"$(INSTALL_ROOT)/libs/armeabi/\"\n"
                               "\t@printf '%s\\n' $(MAKECMDGOALS) > \"$(INSTALL_ROOT)/goals\"\n"
                               "\t@echo installed into $(INSTALL_ROOT)\n";

// init() builds a fresh Qt version, tool chain, profile, project and target for each test function
// and data row, while the settings and the toolchain fixture are made once. Tests get their step
// from a factory, or build it by hand, and place it in m_deploy or in a list of their own.
class tst_AndroidPackageInstallation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installsIntoTheAndroidDirectory();
    void savedArgumentsAreReplaced();
    void names();
    void factoryOffers_data();
    void factoryOffers();
    void factoryRestoresAndClones();

private:
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Passed to AndroidConfigurations::instance() in initTestCase(). As a member it lives as long
    // as the suite object, so it is there for all the tests.
    QObject m_owner;
    // init() sets this pointer and those below anew. cleanup() nulls only m_project, so between
    // tests the others still hold old values and must not be used there.
    AndroidQtVersion *m_version = nullptr;
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Profile *m_profile = nullptr;
    Buildora::Target *m_target = nullptr;
    Makora::Qt4BuildConfiguration *m_bc = nullptr;
    Buildora::BuildStepList *m_deploy = nullptr;
    QString m_projectDir;
};

void tst_AndroidPackageInstallation::initTestCase()
{
    // installsIntoTheAndroidDirectory() runs the real make, so a machine without it stops here
    // with a clear message and not later with a failed build.
    QVERIFY2(
        !QStandardPaths::findExecutable(QLatin1String("make")).isEmpty(), "GNU make is missing");
    m_settings.reset(new TestKit::TemporarySettings);
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // The version "4.6" is given again to the settings below, so that they name a toolchain the
    // fixture holds. Change both together.
    QVERIFY(m_fixture->addToolchain(QLatin1String("arm-linux-androideabi"),
        QLatin1String("arm-linux-androideabi"), QLatin1String("4.6")));
    QVERIFY(m_fixture->addPlatform(9));
    AndroidConfigurations::instance(&m_owner).setSettings(
        TestKit::androidFixtureSettings(*m_fixture, QLatin1String("4.6")));
}

// The order follows the dependencies: the tool chain is created from the version's id, the profile
// takes both, the target needs project and profile, and the build configuration and the step list
// need the target.
void tst_AndroidPackageInstallation::init()
{
    // The directory of the previous test is removed here, after cleanup() has already deleted the
    // project that pointed into it.
    m_dir.reset(new QTemporaryDir);
    m_version = TestKit::addFakeAndroidQt(m_dir->filePath(QLatin1String("qt/bin/qmake")));
    QVERIFY(m_version);
    AndroidToolChainFactory factory;
    const QList<Buildora::ToolChain *> toolChains
        = factory.createToolChainList({ m_version->uniqueId() });
    // Ends the setup if there is no tool chain, since first() below needs a list that is not
    // empty.
    QCOMPARE(toolChains.size(), 1);
    QVERIFY(Buildora::ToolChainManager::instance()->registerToolChain(toolChains.first()));

    m_profile = new Buildora::Profile;
    Versiona::QtProfileInformation::setQtVersion(m_profile, m_version);
    Buildora::ToolChainProfileInformation::setToolChain(m_profile, toolChains.first());
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(m_profile));

    // Both the project directory "hello world" and the "build dir" in it hold a blank, so the
    // install argument and make's working directory are both tried with one.
    m_projectDir = m_dir->filePath(QLatin1String("hello world"));
    QVERIFY(QDir().mkpath(m_projectDir + QLatin1String("/build dir")));
    // The project gets a path only; init() writes no hello.pro there.
    m_project = new Makora::Qt4Project(m_projectDir + QLatin1String("/hello.pro"));
    m_target = new Buildora::Target(m_project, m_profile);
    m_project->addTarget(m_target);
    m_bc = new Makora::Qt4BuildConfiguration(m_target);
    m_bc->setBuildDirectory(m_projectDir + QLatin1String("/build dir"));
    m_target->addBuildConfiguration(m_bc);
    // The Makefile and the library go into the build directory because the step runs make there,
    // as savedArgumentsAreReplaced() checks.
    QFile make(m_projectDir + QLatin1String("/build dir/Makefile"));
    QVERIFY(make.open(QIODevice::WriteOnly));
    make.write(makefile);
    make.close();
    QFile library(m_projectDir + QLatin1String("/build dir/libhello.so"));
    QVERIFY(library.open(QIODevice::WriteOnly));
    // The content does not matter: the "install" rule copies the file and the test looks only for
    // the copy's existence.
    library.write("ELF");
    library.close();

    // Made directly, without a deploy configuration around it. The id marks it as a deploy list,
    // and the factory tests expect it to accept the step.
    m_deploy
        = new Buildora::BuildStepList(m_target, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
}

// The project goes while the profile and tool chain its target was built on are still registered;
// the registries are cleared after that.
void tst_AndroidPackageInstallation::cleanup()
{
    delete m_project;
    m_project = nullptr;
    TestKit::clearProjectRegistries();
}

// Sends the step through the build manager as a real build would, then checks the thread it ran
// on, the arguments it made for itself, the copied library and the words make received.
void tst_AndroidPackageInstallation::installsIntoTheAndroidDirectory()
{
    AndroidPackageInstallationFactory factory;
    BuildStep *step = factory.create(m_deploy, Core::Id("Makora.AndroidPackageInstallationStep"));
    QVERIFY(step);
    // buildList() below runs the steps the list holds, so the new step has to be in it first.
    m_deploy->appendStep(step);

    QThread *guiThread = QThread::currentThread();
    QStringList output;
    bool ranOnWorker = false;
    // The direct connection runs the lambda on the thread that emits, so currentThread() there is
    // the step's own thread. A queued one would run on the thread step lives in and ranOnWorker
    // would stay false.
    connect(
        step, &BuildStep::addOutput, step,
        [&](const QString &text, BuildStep::OutputFormat format) {
            // Only normal output decides, so a message in another format sent from the main thread
            // does not change the result.
            if (format == BuildStep::NormalOutput)
                ranOnWorker = QThread::currentThread() != guiThread;
            output.append(text);
        },
        Qt::DirectConnection);
    // The spy is set up before the build starts so that the signal cannot be missed.
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    QVERIFY(Buildora::BuildManager::instance()->buildList(m_deploy));
    // Runs the event loop until the build ends, for at most 30 seconds.
    QVERIFY(finished.wait(30000));
    // The signal's first argument tells whether the build succeeded. On failure the collected
    // output is printed, as it holds what make said.
    QVERIFY2(finished.first().first().toBool(), qPrintable(output.join(QLatin1Char('\n'))));
    QVERIFY(ranOnWorker);

    // The Android directory lies beside the build directory: ".../hello world/android" next to
    // ".../hello world/build dir".
    const QString androidDir = m_projectDir + QLatin1String("/android");
    // The quotes belong to the stored text. They keep the path one word when the string is split:
    // without them "INSTALL_ROOT=.../hello" and "world/android" would be two, and the second would
    // become a goal for make.
    QCOMPARE(static_cast<Makora::MakeStep *>(step)->userArguments(),
        QLatin1String("INSTALL_ROOT=\"") + androidDir + QLatin1String("\" install"));
    QVERIFY(QFile::exists(androidDir + QLatin1String("/libs/armeabi/libhello.so")));
    QFile goals(androidDir + QLatin1String("/goals"));
    QVERIFY(goals.open(QIODevice::ReadOnly));
    // The directory with its blank stayed one word: make's only goal is "install".
    QCOMPARE(goals.readAll(), QByteArray("install\n"));
    // QStringList::contains() compares whole entries, so the line from make's echo must arrive as
    // an entry of its own, without its newline.
    QVERIFY(output.contains(QLatin1String("installed into ") + androidDir));
}

// Restoring keeps the saved text "clean all", but init() puts the install arguments in its place,
// so an old or edited value in a saved project has no effect on the build.
void tst_AndroidPackageInstallation::savedArgumentsAreReplaced()
{
    AndroidPackageInstallationFactory factory;
    QVariantMap map;
    map.insert(QLatin1String("Buildora.BuildStep.Id"),
        QLatin1String("Makora.AndroidPackageInstallationStep"));
    map.insert(QLatin1String("Makora.MakeStep.MakeArguments"), QLatin1String("clean all"));
    QVERIFY(factory.canRestore(m_deploy, map));
    // The step is not appended to the list, so the test holds it and deletes it before cleanup()
    // runs.
    std::unique_ptr<BuildStep> step(factory.restore(m_deploy, map));
    QVERIFY(step);
    auto make = static_cast<Makora::MakeStep *>(step.get());
    QCOMPARE(make->userArguments(), QLatin1String("clean all"));
    QVERIFY(step->init());
    // These are the words after splitting: two of them, the quotes gone and the blank in the path
    // kept.
    QCOMPARE(make->arguments(),
        QStringList({ QLatin1String("INSTALL_ROOT=") + m_projectDir + QLatin1String("/android"),
            QLatin1String("install") }));
    QCOMPARE(make->workingDirectory(), m_bc->buildDirectory());
}

// The step and the factory's offer carry different names, "Copy application data" and "Deploy to
// device". For an id the factory does not know the name is a null string, not just an empty one.
void tst_AndroidPackageInstallation::names()
{
    AndroidPackageInstallationFactory factory;
    std::unique_ptr<BuildStep> step(
        factory.create(m_deploy, Core::Id("Makora.AndroidPackageInstallationStep")));
    QCOMPARE(step->displayName(), QLatin1String("Copy application data"));
    QCOMPARE(step->id(), Core::Id("Makora.AndroidPackageInstallationStep"));
    QCOMPARE(factory.offeredIdDisplayName(Core::Id("Makora.AndroidPackageInstallationStep")),
        QLatin1String("Deploy to device"));
    QVERIFY(factory.offeredIdDisplayName(Core::Id("Makora.MakeStep")).isNull());
}

void tst_AndroidPackageInstallation::factoryOffers_data()
{
    TestKit::addDeployStepOfferRows();
}

void tst_AndroidPackageInstallation::factoryOffers()
{
    QFETCH(QString, listId);
    QFETCH(bool, androidQt);
    QFETCH(bool, alreadyHeld);
    QFETCH(bool, offered);
    // Undoes what init() set on the profile. Other rows are not affected, because init() makes a
    // new profile for each.
    if (!androidQt)
        Versiona::QtProfileInformation::setQtVersion(m_profile, nullptr);
    // A list of its own, since the id changes from row to row and m_deploy has a fixed one.
    Buildora::BuildStepList list(m_target, m_target, Core::Id(listId));
    AndroidPackageInstallationFactory factory;
    if (alreadyHeld)
        list.appendStep(new AndroidPackageInstallationStep(&list));

    const Core::Id id("Makora.AndroidPackageInstallationStep");
    // offeredIds() and canCreate() must give the same answer in each row.
    QCOMPARE(
        factory.offeredIds(&list), offered ? QList<Core::Id>({ id }) : QList<Core::Id>());
    QCOMPARE(factory.canCreate(&list, id), offered);
    // Another step's id is refused in every row, also where the factory offers its own step.
    QVERIFY(!factory.canCreate(&list, Core::Id("Makora.MakeStep")));
}

void tst_AndroidPackageInstallation::factoryRestoresAndClones()
{
    AndroidPackageInstallationFactory factory;
    auto source = new AndroidPackageInstallationStep(m_deploy);
    // A value unlike the install arguments, so the copy below shows that clone() takes over the
    // source's text.
    source->setUserArguments(QLatin1String("check"));
    QVERIFY(factory.canClone(m_deploy, source));
    std::unique_ptr<BuildStep> copy(factory.clone(m_deploy, source));
    QCOMPARE(static_cast<Makora::MakeStep *>(copy.get())->userArguments(), QLatin1String("check"));
    QCOMPARE(copy->displayName(), QLatin1String("Copy application data"));

    // From here the list holds the step, and the same clone and restore requests that would fit an
    // empty list must be refused.
    m_deploy->appendStep(source);
    QVERIFY(!factory.canClone(m_deploy, source));
    QVariantMap map = source->toMap();
    QVERIFY(!factory.canRestore(m_deploy, map));
    map.insert(QLatin1String("Buildora.BuildStep.Id"), QLatin1String("Makora.MakeStep"));
    // The second list is empty, so canRestore() can refuse the map only for its changed id and not
    // for a step already held.
    Buildora::BuildStepList other(m_target, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    QVERIFY(!factory.canRestore(&other, map));
}

QTEST_GUILESS_MAIN(tst_AndroidPackageInstallation)

#include "tst_androidpackageinstallation.moc"
