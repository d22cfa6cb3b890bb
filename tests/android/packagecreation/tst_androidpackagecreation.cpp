// Packaging an Android directory: real Ant builds the package from a small build.xml (javac and
// jar), real jarsigner signs it and real zipalign aligns it, all on the build manager's worker
// thread, with the certificate prompt answered on the GUI thread; and the certificate list from
// real keytool output. With the tools wrapped to record their runs: the passwords reach only
// the tool that needs them, through its environment. The signed package is shown in the file
// browser; when there is none, the warning over the main window is checked in the suite
// that runs the core.

#include <android/androidconfigurations.h>
#include <android/androidpackagecreationfactory.h>
#include <android/androidpackagecreationstep.h>
#include <android/androidqtversion.h>
#include <android/certificatesmodel.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/deploystepofferrows.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/fixturefile.h>
#include <androidkit/packagingtools.h>
#include <buildora/buildmanager.h>
#include <buildora/buildsteplist.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4project.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using Buildora::BuildStep;
using Buildora::Task;
using TestKit::writeFile;
using Utils::FileName;

// The three passwords share no text as a whole: none of them is part of another, so a hit in a
// search for one secret points to exactly that one. Keep this when changing them. Their blanks
// also mean that a password passing through an unquoted shell word would arrive in pieces.
static const char storePassword[] = "store secret 1";
static const char keyPassword[] = "key secret 2";
static const char wrongKeyPassword[] = "wrong secret 3";

// The two targets answer to the "clean debug" and "clean release" commands that the tests expect,
// and the jar names are the ones looked for under bin. Because clean deletes bin, a package left
// by an earlier run cannot satisfy a later check.
static const char buildXml[]
    = "<project name=\"Demo\" default=\"debug\">\n"
      "  <target name=\"clean\"><delete dir=\"bin\"/><delete dir=\"classes\"/></target>\n"
      "  <target name=\"compile\"><mkdir dir=\"classes\"/>\n"
      "    <javac srcdir=\"src\" destdir=\"classes\" includeantruntime=\"false\"/></target>\n"
      "  <target name=\"debug\" depends=\"compile\">\n"
      "    <jar destfile=\"bin/Demo-debug.apk\" basedir=\"classes\"/></target>\n"
      "  <target name=\"release\" depends=\"compile\">\n"
      "    <jar destfile=\"bin/Demo-release-unsigned.apk\" basedir=\"classes\"/></target>\n"
      "</project>\n";

static const char goodJava[] = "package org.demo;\npublic class Main {\n    int x = 1;\n}\n";
// The semicolon is missing after "int x = 1" on the third line of the source, which is where
// javacErrorsBecomeCompileTasks() expects the error to point.
static const char badJava[] = "package org.demo;\npublic class Main {\n    int x = 1\n}\n";

// Declared ahead because hangingJarsignerTimesOut() uses it before its definition further down.
static bool writeScript(const QString &path, const QByteArray &script);

// The keystore, the SDK fixture and the basic settings are made once in initTestCase(). The
// project, the Qt version and the deploy list are new for each test and each data row, made by
// init() and taken down by cleanup(). A test then usually chooses debug or release, adds a step,
// changes settings or arms a dialog answerer, and calls build(), whose result it checks together
// with the files under bin.
class tst_AndroidPackageCreation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void debugPackage();
    void releasePackageIsSignedAndAligned();
    void wrongCertificatePasswordAsksAgain();
    void cancelledPromptFailsTheStep();
    void hangingJarsignerTimesOut();
    void alignmentFailureKeepsTheUnsignedPackage_data();
    void alignmentFailureKeepsTheUnsignedPackage();
    void javacErrorsBecomeCompileTasks();
    void onlyQmakeBuildsArePackaged();

    void certificatesFromKeytool();
    void wrongKeystorePasswordAsksAgain();
    void certificateListing_data();
    void certificateListing();

    void persistence();
    void factory_data();
    void factory();

    void signingPasswordsReachOnlyJarsigner_data();
    void signingPasswordsReachOnlyJarsigner();
    void certificateListingPasswordReachesOnlyKeytool();

    void packageLocationOpensInTheFileBrowser();

private:
    // One run of a wrapped tool: its name, its arguments and its environment ("NAME=value").
    struct ToolRun
    {
        // Taken from the name of the log file, not from the recorded arguments.
        QString tool;
        QStringList arguments;
        QStringList environment;
    };
    // Settings whose Ant, JDK (jarsigner, keytool) and SDK (zipalign) are wrappers around the
    // real tools that record each run in logDir before handing over to the tool.
    AndroidSettings wrappedToolSettings(const QString &logDir);
    // Reads back what the wrappers from wrappedToolSettings() wrote, in the order of the runs.
    static QList<ToolRun> toolRuns(const QString &logDir);
    // Every place below these folders whose file contents hold one of the secrets.
    static QStringList filesHolding(const QStringList &folders, const QStringList &secrets);
    QStringList savedPlaces() const;
    void restorePath();

    // What one run of the deploy list gave, filled by build().
    struct Build
    {
        bool started = false;
        // Stays false if the list did not start or did not end within the wait, so a test that
        // expects a failed build checks this as well as success. Otherwise a hang would pass for
        // the expected failure.
        bool finished = false;
        bool success = false;
        // Starts true and is cleared by the first output line that comes from the GUI thread. A
        // run without any output leaves it true, so it means something only next to checks on the
        // lines.
        bool ranOnWorker = true;
        QStringList lines; // "<format>:<text>"
        QList<Task> tasks;
        QString allText() const { return lines.join(QLatin1Char('\n')); }
    };
    Build build();
    AndroidPackageCreationStep *addStep();
    // A step that signs with the fixture's keystore and its "demokey" certificate; the
    // certificate password is left to the test.
    AndroidPackageCreationStep *addSigningStep();
    void setRelease(bool release);
    QString androidDir() const { return m_projectDir + QLatin1String("/android"); }

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    QTemporaryDir m_keys;
    QString m_keystore;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to the first AndroidConfigurations::instance() call in initTestCase(); later calls
    // pass nothing.
    QObject m_owner;
    // The settings with the real tools. Tests change a copy of them, and init() puts these back.
    AndroidSettings m_androidSettings;
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Profile *m_profile = nullptr;
    Buildora::Target *m_target = nullptr;
    Makora::Qt4BuildConfiguration *m_bc = nullptr;
    Buildora::BuildStepList *m_deploy = nullptr;
    QString m_projectDir;
    // Read when the test object is constructed, before any test changes PATH; restorePath() writes
    // it back.
    QByteArray m_path = qgetenv("PATH");
};

// A failed check here makes QtTest skip all test functions, so a missing tool is reported once, by
// name, instead of as a row of failed builds.
void tst_AndroidPackageCreation::initTestCase()
{
    const QString jdk = TestKit::AndroidFixture::debianJdkPath();
    QVERIFY2(!jdk.isEmpty(), "the JDK's keytool is missing");
    const QString ant = QStandardPaths::findExecutable(QLatin1String("ant"));
    QVERIFY2(!ant.isEmpty(), "ant is missing");
    m_settings.reset(new TestKit::TemporarySettings);
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->addPlatform(9));
    const QString gdbserver = m_fixture->rootPath() + QLatin1String("/gdbserver");
    QVERIFY(writeFile(gdbserver, "gdbserver binary"));

    m_androidSettings = TestKit::androidPackagingSettings(*m_fixture, ant, jdk, gdbserver);
    AndroidConfigurations::instance(&m_owner).setSettings(m_androidSettings);
    QVERIFY(
        QFileInfo(AndroidConfigurations::instance().zipalignCommand().toString()).isExecutable());

    // The blank in the name makes each tool that is given the keystore path receive it as one
    // argument or fail.
    m_keystore = m_keys.filePath(QLatin1String("release keys.jks"));
    // The store and the key get different passwords, so mixing up the two shows. The second alias
    // lets the listing tests check that the details of one certificate do not run into the next.
    QVERIFY(TestKit::makeKeystore(AndroidConfigurations::instance().keytoolCommand().toString(),
        m_keystore, QLatin1String(storePassword), QLatin1String(keyPassword),
        { QLatin1String("demokey"), QLatin1String("otherkey") }));
}

// Runs before each test function and each data row. The order follows the dependencies: the Qt
// version, the profile that refers to it, the project, the target made from both, then the build
// configuration and the deploy list.
void tst_AndroidPackageCreation::init()
{
    m_dir.reset(new QTemporaryDir);
    AndroidQtVersion *version
        = TestKit::addFakeAndroidQt(m_dir->filePath(QLatin1String("qt/bin/qmake")));
    QVERIFY(version);
    m_profile = new Buildora::Profile;
    Versiona::QtProfileInformation::setQtVersion(m_profile, version);
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(m_profile));

    // Another blank on purpose: the build file, the packages and the Java source all have it in
    // their paths, and so do the paths in the output that the step turns into tasks.
    m_projectDir = m_dir->filePath(QLatin1String("demo project"));
    m_project = new Makora::Qt4Project(m_projectDir + QLatin1String("/demo.pro"));
    m_target = new Buildora::Target(m_project, m_profile);
    m_project->addTarget(m_target);
    m_bc = new Makora::Qt4BuildConfiguration(m_target);
    m_target->addBuildConfiguration(m_bc);
    // Created directly and kept in m_deploy, because build() gives this list itself to the build
    // manager.
    m_deploy
        = new Buildora::BuildStepList(m_target, m_target, Core::Id("Buildora.BuildSteps.Deploy"));

    QVERIFY(writeFile(androidDir() + QLatin1String("/build.xml"), buildXml));
    // The label refers to the app_name string that strings.xml below defines, so the two files
    // belong together.
    QVERIFY(writeFile(androidDir() + QLatin1String("/AndroidManifest.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<manifest package=\"org.demo\" "
        "xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
        "    <application android:label=\"@string/app_name\"/>\n</manifest>\n"));
    QVERIFY(writeFile(androidDir() + QLatin1String("/src/org/demo/Main.java"), goodJava));
    QVERIFY(writeFile(androidDir() + QLatin1String("/res/values/strings.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n<resources>\n"
        "    <string name=\"app_name\">Demo</string>\n</resources>\n"));
    // The folder where a debug build is expected to leave gdbserver and a release build to remove
    // it.
    QVERIFY(QDir().mkpath(androidDir() + QLatin1String("/libs/armeabi")));
    // Takes back whatever the test before this one had set, such as the hanging JDK or the
    // recording wrappers, whose folders went away with the old m_dir.
    AndroidConfigurations::instance().setSettings(m_androidSettings);
}

// QtTest calls this even when a check in the test failed, so PATH is restored here and not at the
// end of the test that changes it. The rest goes in the reverse order of init(): the project with
// its target first, then the profiles, then the Qt versions they refer to.
void tst_AndroidPackageCreation::cleanup()
{
    restorePath();
    delete m_project;
    // Deleting a null pointer does nothing, so a cleanup() that follows an init() which stopped
    // before creating a project does not delete the old one twice.
    m_project = nullptr;
    // All registered profiles go, not just m_profile, and the loop after it does the same with the
    // Qt versions, so that the next test starts without leftovers.
    for (Buildora::Profile *p : Buildora::ProfileManager::instance()->profiles())
        Buildora::ProfileManager::instance()->deregisterProfile(p);
    for (Versiona::BaseQtVersion *v : Versiona::QtVersionManager::instance()->versions())
        Versiona::QtVersionManager::instance()->removeVersion(v);
}

// Creates the step through the factory, by its id, and appends it to m_deploy so that build() runs
// it. The cast relies on the factory making this type for this id.
AndroidPackageCreationStep *tst_AndroidPackageCreation::addStep()
{
    AndroidPackageCreationFactory factory;
    auto step = static_cast<AndroidPackageCreationStep *>(
        factory.create(m_deploy, Core::Id("Makora.AndroidPackageCreationStep")));
    m_deploy->appendStep(step);
    // Off by default here, so that a successful release build does not start a file browser;
    // packageLocationOpensInTheFileBrowser() turns it on again.
    step->setOpenPackageLocation(false);
    return step;
}

// A test that sets no certificate password has to arm an answerer before build(), since the
// signing then stops at a prompt.
AndroidPackageCreationStep *tst_AndroidPackageCreation::addSigningStep()
{
    AndroidPackageCreationStep *step = addStep();
    step->setKeystorePath(FileName::fromString(m_keystore));
    step->setKeystorePassword(QLatin1String(storePassword));
    step->setCertificateAlias(QLatin1String("demokey"));
    return step;
}

// Release is the empty set of flags: the missing DebugBuild flag is what leads to "clean release"
// instead of "clean debug", and to signing.
void tst_AndroidPackageCreation::setRelease(bool release)
{
    m_bc->setQmakeBuildConfiguration(release ? Makora::Qt4BuildConfiguration::QmakeBuildConfigs()
                                             : Makora::Qt4BuildConfiguration::DebugBuild);
}

// Runs m_deploy through the build manager and blocks until it ends, collecting output and tasks on
// the way. The waiting runs an event loop, so prompts that the worker asks for can appear and be
// answered on the GUI thread meanwhile. Steps and answerers must be in place before the call.
tst_AndroidPackageCreation::Build tst_AndroidPackageCreation::build()
{
    Build result;
    QThread *guiThread = QThread::currentThread();
    QList<QMetaObject::Connection> connections;
    for (BuildStep *step : m_deploy->steps()) {
        // The direct connection is what makes the thread check work: the lambda runs on the thread
        // that emits. With a queued connection it would run on the GUI thread for every line and
        // ranOnWorker would come out false each time.
        connections << connect(
            step, &BuildStep::addOutput, step,
            [&result, guiThread](const QString &text, BuildStep::OutputFormat format) {
                if (QThread::currentThread() == guiThread)
                    result.ranOnWorker = false;
                result.lines.append(QString::number(int(format)) + QLatin1Char(':') + text);
            },
            Qt::DirectConnection);
        // Tasks are collected without looking at the thread, so ranOnWorker speaks for the output
        // lines alone.
        connections << connect(
            step, &BuildStep::addTask, step,
            [&result](const Task &task) { result.tasks.append(task); }, Qt::DirectConnection);
    }
    // Made before the build starts, so that the signal cannot slip through between the start and
    // the spy.
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    result.started = Buildora::BuildManager::instance()->buildList(m_deploy);
    // Two minutes at most, which leaves room for the step's 30 second limit on signing and for the
    // 60 seconds the answerers wait for a dialog. A list that did not start is not waited for.
    result.finished = result.started && finished.wait(120000);
    // The test on finished comes first because the spy is empty after a time-out, and first()
    // needs an element. The signal's first argument is the success flag.
    result.success = result.finished && finished.first().first().toBool();
    // The lambdas refer to the local result, while the steps live on in m_deploy. A connection
    // left behind would write into a variable that no longer exists as soon as a step emits again.
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    return result;
}

// A debug build compiles, packs and gets gdbserver, but is not signed.
void tst_AndroidPackageCreation::debugPackage()
{
    setRelease(false);
    AndroidPackageCreationStep *step = addStep();
    // An alias alone must not lead to signing. It is set here so that the check for the missing
    // "Signing package ..." line has something to prove.
    step->setCertificateAlias(QLatin1String("demokey"));
    const Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY(result.ranOnWorker);

    const QString ant = m_androidSettings.antLocation.toString();
    // The number before the colon is the output format as build() stores it, so these comparisons
    // cover the kind of line as well as its text.
    QVERIFY2(result.lines.contains(QLatin1String("2:Package deploy: Running command '") + ant
                 + QLatin1String(" clean debug'.")),
        qPrintable(result.allText()));
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-debug.apk")));
    QFile gdbserver(androidDir() + QLatin1String("/libs/armeabi/gdbserver"));
    QVERIFY(gdbserver.open(QIODevice::ReadOnly));
    QCOMPARE(gdbserver.readAll(), QByteArray("gdbserver binary"));
    QVERIFY(!result.allText().contains(QLatin1String("Signing package ...")));
    QCOMPARE(result.lines.last(), QLatin1String("2:Package created."));
    // Ant's own lines reach the output as they come, without an added line end.
    QVERIFY(result.allText().contains(QLatin1String("BUILD SUCCESSFUL")));
}

// Follows a release build to its end and then lets the real tools judge the result, independently
// of what the step reports about itself.
void tst_AndroidPackageCreation::releasePackageIsSignedAndAligned()
{
    setRelease(true);
    // An earlier debug package's gdbserver goes away.
    QVERIFY(writeFile(androidDir() + QLatin1String("/libs/armeabi/gdbserver"), "old"));
    AndroidPackageCreationStep *step = addSigningStep();
    step->setCertificatePassword(QLatin1String(keyPassword));

    const Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY(result.ranOnWorker);
    QVERIFY(result.lines.contains(QLatin1String("2:Package deploy: Running command '")
        + m_androidSettings.antLocation.toString() + QLatin1String(" clean release'.")));
    QVERIFY(!QFile::exists(androidDir() + QLatin1String("/libs/armeabi/gdbserver")));

    const QString signedApk = androidDir() + QLatin1String("/bin/Demo-signed.apk");
    // The unsigned package has to be gone after success. The tests for failures expect the
    // opposite: there it stays and no signed one appears.
    QVERIFY(!QFile::exists(androidDir() + QLatin1String("/bin/Demo-release-unsigned.apk")));
    const int signing = result.lines.indexOf(QLatin1String("2:Signing package ..."));
    const int created = result.lines.indexOf(QLatin1String("2:Release signed package created to ")
        + QDir::toNativeSeparators(signedApk));
    // indexOf() gives -1 for a missing line, so this one condition covers both lines and their
    // order: with signing at 5, a created of -1 or 3 fails and 6 passes.
    QVERIFY2(signing >= 0 && created > signing, qPrintable(result.allText()));
    QCOMPARE(result.lines.last(), QLatin1String("2:Package created."));

    QByteArray verify;
    const QString jarsigner = AndroidConfigurations::instance().jarsignerCommand().toString();
    // Strict: the self-signed certificate is trusted through the keystore that holds it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The argument after -storepass:env is the name of a variable, not the password, so jarsigner
    // looks up STOREPASS in this environment.
    environment.insert(QLatin1String("STOREPASS"), QLatin1String(storePassword));
    QCOMPARE(TestKit::runTool(jarsigner,
                 { "-verify", "-strict", "-keystore", m_keystore, "-storepass:env", "STOREPASS",
                     signedApk },
                 environment, &verify),
        0);
    QVERIFY2(verify.contains("jar verified."), verify.constData());
    // With -c zipalign checks the alignment to 4 bytes and writes nothing; its exit code is the
    // answer.
    QCOMPARE(TestKit::runTool(AndroidConfigurations::instance().zipalignCommand().toString(),
                 { "-c", "4", signedApk }),
        0);

    // The passwords show nowhere.
    for (const char *secret : { storePassword, keyPassword }) {
        QVERIFY(!result.allText().contains(QLatin1String(secret)));
        for (const Task &task : result.tasks)
            QVERIFY(!task.description.contains(QLatin1String(secret)));
        for (const QVariant &value : step->toMap())
            QVERIFY(!value.toString().contains(QLatin1String(secret)));
    }
}

// The step signs with the typed password, sees jarsigner refuse it, and asks again within the same
// build. The prompts are answered from the event loop that build() runs.
void tst_AndroidPackageCreation::wrongCertificatePasswordAsksAgain()
{
    setRelease(true);
    addSigningStep();

    QString firstLabel;
    QString secondLabel;
    QThread *guiThread = QThread::currentThread();
    bool promptOnGui = false;
    auto first = TestKit::answerNextModalDialog(
        [&](QWidget *widget) {
            promptOnGui = QThread::currentThread() == guiThread;
            TestKit::answerPassword(QLatin1String("wrong"), &firstLabel)(widget);
            // Armed after the first prompt has got its answer, so that the second answer is not
            // spent on the dialog still being handled.
            TestKit::answerNextModalDialog(
                TestKit::answerPassword(QLatin1String(keyPassword), &secondLabel), 60000);
        },
        60000);
    Q_UNUSED(first)
    const Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY(promptOnGui);
    QVERIFY(result.ranOnWorker);
    // The prompt names the alias, so the user knows which certificate the password is for, and
    // hides what is typed.
    QCOMPARE(firstLabel, QLatin1String("Certificate|Certificate password (demokey):|hidden"));
    QCOMPARE(secondLabel, firstLabel);
    // One refused password gives exactly one message; the attempt that works adds none.
    QCOMPARE(result.lines.count(QLatin1String("3:Failed, try again")), 1);
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-signed.apk")));
    QVERIFY(!result.allText().contains(QLatin1String("wrong")));
}

void tst_AndroidPackageCreation::cancelledPromptFailsTheStep()
{
    setRelease(true);
    addSigningStep();
    QString label;
    // The null string makes the answerer cancel the prompt, as opposed to typing an empty
    // password.
    TestKit::answerNextModalDialog(TestKit::answerPassword(QString(), &label), 60000);
    const Build result = build();
    QVERIFY(result.finished);
    QVERIFY(!result.success);
    QCOMPARE(label, QLatin1String("Certificate|Certificate password (demokey):|hidden"));
    // Nothing follows the line that announces the signing: cancelling is the user's choice and
    // gets no message of its own in the output.
    QCOMPARE(result.lines.last(), QLatin1String("2:Signing package ..."));
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-release-unsigned.apk")));
}

void tst_AndroidPackageCreation::hangingJarsignerTimesOut()
{
    // A jarsigner that never ends: the step gives up after its 30 seconds, and the user reads
    // why in the build output and the task list.
    const QString jdk = m_dir->filePath(QLatin1String("hanging jdk"));
    // The echo gives the step some output to pass on before the time-out. With exec the sleep
    // takes the place of the shell, so ending the process ends the sleep too and leaves no child
    // behind. Its 600 seconds are well beyond the 120 that build() waits.
    QVERIFY(writeScript(jdk + QLatin1String("/bin/jarsigner"),
        "#!/bin/sh\necho signing...\nexec sleep 600\n"));
    AndroidSettings settings = m_androidSettings;
    settings.openJDKLocation = FileName::fromString(jdk);
    AndroidConfigurations::instance().setSettings(settings);

    setRelease(true);
    AndroidPackageCreationStep *step = addSigningStep();
    step->setCertificatePassword(QLatin1String(keyPassword));
    QElapsedTimer timer;
    timer.start();
    const Build result = build();
    QVERIFY(result.finished);
    QVERIFY(!result.success);
    // A lower bound with a second to spare for differences between timers. The time measured
    // includes the Ant run, so there is no upper bound other than the wait in build().
    QVERIFY2(timer.elapsed() >= 29000, qPrintable(QString::number(timer.elapsed())));
    // The tool's text keeps its own line end, unlike the messages of the step, which are compared
    // without one.
    QVERIFY2(result.lines.contains(QLatin1String("0:signing...\n")), qPrintable(result.allText()));
    QCOMPARE(result.lines.last(),
        QLatin1String("1:Signing the package timed out after 30 seconds."));
    QVERIFY(!result.tasks.isEmpty());
    // The time-out is explained in the output, while the task list gets this general text as its
    // last entry.
    QCOMPARE(result.tasks.last().description, QLatin1String("Packaging failed."));
    QCOMPARE(result.tasks.last().category, Core::Id("Task.Category.Buildsystem"));
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-release-unsigned.apk")));
    QVERIFY(!QFile::exists(androidDir() + QLatin1String("/bin/Demo-signed.apk")));
}

void tst_AndroidPackageCreation::alignmentFailureKeepsTheUnsignedPackage_data()
{
    QTest::addColumn<QByteArray>("zipalign"); // empty: no zipalign at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("failing") << QByteArray("#!/bin/sh\necho cannot align >&2\nexit 1\n");
}

// Ant and jarsigner are the real ones, so the build gets as far as the alignment and fails there,
// once because the tool is missing and once because it returns 1.
void tst_AndroidPackageCreation::alignmentFailureKeepsTheUnsignedPackage()
{
    QFETCH(QByteArray, zipalign);
    const QString tools = m_dir->filePath(QLatin1String("sdk/tools"));
    QVERIFY(QDir().mkpath(tools));
    // In the "missing" row the tools folder exists but stays empty.
    if (!zipalign.isEmpty()) {
        QVERIFY(writeFile(tools + QLatin1String("/zipalign"), zipalign));
        QFile::setPermissions(
            tools + QLatin1String("/zipalign"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    AndroidSettings settings = m_androidSettings;
    // Changed after the script is in place, and in the copy only; init() brings back the SDK of
    // the fixture.
    settings.sdkLocation = FileName::fromString(m_dir->filePath(QLatin1String("sdk")));
    AndroidConfigurations::instance().setSettings(settings);

    setRelease(true);
    AndroidPackageCreationStep *step = addSigningStep();
    step->setCertificatePassword(QLatin1String(keyPassword));
    const Build result = build();
    QVERIFY(result.finished);
    QVERIFY2(!result.success, qPrintable(result.allText()));
    QVERIFY(!result.lines.contains(QLatin1String("2:Package created.")));
    // After a failure the user keeps the package that Ant built, and no file bears the name of a
    // finished one.
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-release-unsigned.apk")));
    QVERIFY(!QFile::exists(androidDir() + QLatin1String("/bin/Demo-signed.apk")));
    QVERIFY(!result.tasks.isEmpty());
    QCOMPARE(result.tasks.last().category, Core::Id("Task.Category.Buildsystem"));
    // The same type number that a javac error gets in javacErrorsBecomeCompileTasks().
    QCOMPARE(int(result.tasks.last().type), 1);
}

// Ant's output is read for compiler messages while it runs. Each kind of problem ends up in its
// own category, so the tasks are sorted by it before they are checked.
void tst_AndroidPackageCreation::javacErrorsBecomeCompileTasks()
{
    setRelease(false);
    const QString source = androidDir() + QLatin1String("/src/org/demo/Main.java");
    QVERIFY(writeFile(source, badJava));
    addStep();
    const Build result = build();
    QVERIFY(result.finished);
    QVERIFY(!result.success);

    QList<Task> compile;
    QList<Task> buildsystem;
    // The conditional picks one of the two lists itself, not a copy, and appends to it. Whatever
    // is not a compile task lands in buildsystem, so the size check further down also notices
    // tasks of an unexpected category.
    for (const Task &task : result.tasks)
        (task.category == Core::Id("Task.Category.Compile") ? compile : buildsystem).append(task);
    QVERIFY2(!compile.isEmpty(), qPrintable(result.allText()));
    // The full path must survive, including the blank in "demo project"; a parser that cuts file
    // names at blanks fails here.
    QCOMPARE(compile.first().file, source);
    QCOMPARE(compile.first().line, 3);
    QCOMPARE(int(compile.first().type), 1);
    QVERIFY2(compile.first().description.contains(QLatin1String("';' expected")),
        qPrintable(compile.first().description));

    // Compared as a whole text, once as the description of the task and once, with "1:" in front,
    // as a line of the output.
    const QString expected = QLatin1String("Packaging Error: Command '")
        + m_androidSettings.antLocation.toString()
        + QLatin1String(" clean debug' failed.Exit code: 1");
    // The application library was never built: the library check says so and packaging goes on.
    QCOMPARE(buildsystem.size(), 2);
    QCOMPARE(buildsystem.first().description, QLatin1String("Can't find read elf information"));
    QCOMPARE(buildsystem.last().description, expected);
    // Line -1 and an empty file name mean that the task points at no place in the sources.
    QCOMPARE(buildsystem.last().line, -1);
    QVERIFY(buildsystem.last().file.isEmpty());
    QVERIFY(result.lines.contains(QLatin1String("1:") + expected));
}

// Calls init() directly, without the build manager, because a refusal at this point comes before
// any worker is involved. Target, list and step are locals declared in the order of their
// dependence, so they are destroyed step first.
void tst_AndroidPackageCreation::onlyQmakeBuildsArePackaged()
{
    // A deploy list of a target without a build configuration.
    Buildora::Target target(m_project, m_profile);
    Buildora::BuildStepList list(&target, &target, Core::Id("Buildora.BuildSteps.Deploy"));
    AndroidPackageCreationStep step(&list);
    QStringList errors;
    QList<Task> tasks;
    // Emitter and receiver share the GUI thread, so the default connection calls the lambdas at
    // once and both lists are complete when init() returns.
    connect(&step, &BuildStep::addOutput, this,
        [&errors](const QString &text, BuildStep::OutputFormat format) {
            errors.append(QString::number(int(format)) + QLatin1Char(':') + text);
        });
    connect(&step, &BuildStep::addTask, this, [&tasks](const Task &task) { tasks.append(task); });
    QVERIFY(!step.init());
    const QString message
        = QLatin1String("Cannot create android package: current build configuration is not Qt4.");
    QCOMPARE(errors, QStringList(QLatin1String("1:") + message));
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first().description, message);
    QCOMPARE(tasks.first().category, Core::Id("Task.Category.Buildsystem"));
}

// With path and password set, certificatesModel() runs the real keytool and hands back a filled
// model without any dialog.
void tst_AndroidPackageCreation::certificatesFromKeytool()
{
    AndroidPackageCreationStep *step = addStep();
    step->setKeystorePath(FileName::fromString(m_keystore));
    step->setKeystorePassword(QLatin1String(storePassword));
    CertificatesModel *model = step->certificatesModel();
    QVERIFY(model);
    // The step owns the model as its parent, so the test does not delete it.
    QCOMPARE(model->parent(), step);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0)).toString(), QLatin1String("demokey"));
    QCOMPARE(model->data(model->index(1)).toString(), QLatin1String("otherkey"));
    const QString details = model->data(model->index(0), Qt::ToolTipRole).toString();
    // The details begin after the "Alias name:" line, which is already the text of the row. The
    // checks below see to it that they end before the line of asterisks and before the next
    // certificate.
    QVERIFY2(details.startsWith(QLatin1String("Creation date:")), qPrintable(details));
    QVERIFY2(details.contains(QLatin1String("Owner: CN=demokey, O=Demo")), qPrintable(details));
    QVERIFY(!details.contains(QLatin1String("otherkey")));
    QVERIFY(!details.contains(QLatin1String("*****")));
}

// A refused keystore password leads to two dialogs in turn, a message box and then a prompt. All
// of this happens inside the certificatesModel() call, so the answers have to be armed before it.
void tst_AndroidPackageCreation::wrongKeystorePasswordAsksAgain()
{
    AndroidPackageCreationStep *step = addStep();
    step->setKeystorePath(FileName::fromString(m_keystore));
    step->setKeystorePassword(QLatin1String("not the password"));
    QString boxText;
    QString promptLabel;
    TestKit::answerNextModalDialog([&](QWidget *widget) {
        // Read before the click below closes the box. If some other dialog comes first, boxText
        // stays empty and the comparison fails.
        if (auto box = qobject_cast<QMessageBox *>(widget))
            boxText = box->windowTitle() + QLatin1Char('|') + box->text();
        TestKit::clickButton(QDialogButtonBox::Ok)(widget);
        // Armed once the box has been clicked, so that the password goes to the prompt that
        // follows it.
        TestKit::answerNextModalDialog(TestKit::answerPassword(QLatin1String(storePassword), &promptLabel));
    });
    CertificatesModel *model = step->certificatesModel();
    QCOMPARE(boxText, QLatin1String("Error|Invalid password"));
    QCOMPARE(promptLabel, QLatin1String("Keystore|Keystore password:|hidden"));
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 2);

    // A cancelled prompt gives no list.
    step->setKeystorePassword(QString());
    TestKit::answerNextModalDialog(TestKit::answerPassword(QString(), &promptLabel));
    QVERIFY(!step->certificatesModel());
}

// Each row is a piece of keytool output with the rows and tool tips that should come of it. They
// fix how the text is cut where real keystores would seldom reach.
void tst_AndroidPackageCreation::certificateListing_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<QStringList>("details");
    const QString stars = QLatin1String("*******************************************");
    // The text before the first alias is dropped, the two asterisk lines in a row do not make an
    // empty entry, and blank lines around the details are trimmed, leaving "Owner: x" and "Owner:
    // y".
    QTest::newRow("two") << QString(
        QLatin1String("Keystore type: PKCS12\n\nAlias name: a\nOwner: x\n\n") + stars
        + QLatin1String("\n") + stars + QLatin1String("\n\nAlias name: b\nOwner: y\n") + stars
        + "\n") << QStringList({ "a", "b" })
                         << QStringList({ "Owner: x", "Owner: y" });
    QTest::newRow("no alias") << QString(QLatin1String("Your keystore contains 0 entries\n"))
                              << QStringList() << QStringList();
    // An entry runs to the next line of asterisks. With none, everything after the first alias
    // belongs to it, the second "Alias name:" line included, and one row results instead of two.
    QTest::newRow("no asterisk line ends the listing")
        << QString(QLatin1String("Alias name: a\nOwner: x\nAlias name: b\n"))
        << QStringList({ "a" }) << QStringList({ "Owner: x\nAlias name: b" });
    // With no line end to cut at, the alias is still found, and the whole line serves as the
    // details.
    QTest::newRow("no line end") << QString(QLatin1String("Alias name: lonely"))
                                 << QStringList({ "lonely" })
                                 << QStringList({ "Alias name: lonely" });
}

void tst_AndroidPackageCreation::certificateListing()
{
    QFETCH(QString, listing);
    QFETCH(QStringList, aliases);
    QFETCH(QStringList, details);
    CertificatesModel model(listing, nullptr);
    QCOMPARE(model.rowCount(), aliases.size());
    // The list is flat, so a row has no children. In the "no alias" row index(0) is invalid and
    // stands for the root, whose count is 0 as well.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    for (int row = 0; row < aliases.size(); ++row) {
        QCOMPARE(model.data(model.index(row), Qt::DisplayRole).toString(), aliases.at(row));
        QCOMPARE(model.data(model.index(row), Qt::ToolTipRole).toString(), details.at(row));
        QVERIFY(!model.data(model.index(row), Qt::EditRole).isValid());
    }
    // One past the last row the index is invalid, and data() has to answer with an empty value
    // instead of reading beyond the list.
    QVERIFY(!model.data(model.index(aliases.size())).isValid());
}

// Of the signing data, the keystore path is what is checked to survive saving and restoring;
// releasePackageIsSignedAndAligned() checks that the passwords are not in the map.
void tst_AndroidPackageCreation::persistence()
{
    AndroidPackageCreationStep *step = addStep();
    QCOMPARE(step->displayName(), QLatin1String("Packaging for Android"));
    step->setKeystorePath(FileName::fromString(m_keystore));
    step->setKeystorePassword(QLatin1String(storePassword));
    step->setCertificatePassword(QLatin1String(keyPassword));
    step->setCertificateAlias(QLatin1String("demokey"));
    const QVariantMap map = step->toMap();
    QCOMPARE(map.value(QLatin1String("KeystoreLocation")).toString(), m_keystore);

    // Declared before the steps made for it, so it outlives them. They are not appended to the
    // list, and the unique pointers delete them.
    Buildora::BuildStepList other(m_target, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    AndroidPackageCreationFactory factory;
    QVERIFY(factory.canRestore(&other, map));
    std::unique_ptr<BuildStep> restored(factory.restore(&other, map));
    QCOMPARE(static_cast<AndroidPackageCreationStep *>(restored.get())->keystorePath().toString(),
        m_keystore);

    QVariantMap withoutKeystore = map;
    // A map without the key must still give a step, just one with no keystore chosen.
    withoutKeystore.remove(QLatin1String("KeystoreLocation"));
    std::unique_ptr<BuildStep> bare(factory.restore(&other, withoutKeystore));
    QVERIFY(bare);
    QVERIFY(static_cast<AndroidPackageCreationStep *>(bare.get())->keystorePath().isEmpty());

    QVERIFY(factory.canClone(&other, step));
    std::unique_ptr<BuildStep> clone(factory.clone(&other, step));
    // A clone starts without the keystore of its source, unlike a restored step.
    QVERIFY(static_cast<AndroidPackageCreationStep *>(clone.get())->keystorePath().isEmpty());
}

void tst_AndroidPackageCreation::factory_data()
{
    TestKit::addDeployStepOfferRows();
}

// offeredIds() and canCreate() have to agree in each row: an id that is offered can be created,
// and one that is not offered is refused.
void tst_AndroidPackageCreation::factory()
{
    QFETCH(QString, listId);
    QFETCH(bool, androidQt);
    QFETCH(bool, alreadyHeld);
    QFETCH(bool, offered);
    // init() has set an Android Qt version; these rows take it away from the profile again.
    if (!androidQt)
        Versiona::QtProfileInformation::setQtVersion(m_profile, nullptr);
    Buildora::BuildStepList list(m_target, m_target, Core::Id(listId));
    if (alreadyHeld)
        list.appendStep(new AndroidPackageCreationStep(&list));
    AndroidPackageCreationFactory factory;
    const Core::Id id("Makora.AndroidPackageCreationStep");
    QCOMPARE(
        factory.offeredIds(&list), offered ? QList<Core::Id>({ id }) : QList<Core::Id>());
    QCOMPARE(factory.canCreate(&list, id), offered);
    QCOMPARE(factory.offeredIdDisplayName(id), QLatin1String("Create Android (.apk) Package"));
    // An id that belongs to another step gets a null name, which tells the caller that this
    // factory does not know it.
    QVERIFY(factory.offeredIdDisplayName(Core::Id("Makora.AndroidPackageInstallationStep")).isNull());
}

void tst_AndroidPackageCreation::restorePath()
{
    qputenv("PATH", m_path);
}

// The permissions are set only once the writing has worked, so true means that the script is
// complete and can be run.
static bool writeScript(const QString &path, const QByteArray &script)
{
    return writeFile(path, script)
        && QFile::setPermissions(path,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Builds a folder tree laid out as the settings expect it, with bin below the JDK and tools below
// the SDK, and puts a recording script in the place of each tool. If a script cannot be written,
// it returns empty settings, which callers recognise by the empty antLocation.
AndroidSettings tst_AndroidPackageCreation::wrappedToolSettings(const QString &logDir)
{
    AndroidSettings settings = m_androidSettings;
    const QString root = m_dir->filePath(QLatin1String("wrapped"));
    const QString realJdk = m_androidSettings.openJDKLocation.toString();
    // The real zipalign is asked of the current configuration, so call this before the wrapped
    // settings are put in place, or that wrapper would start itself. Ant has to stay first,
    // because its entry is taken by position below.
    const QList<QPair<QString, QString>> tools = {
        { root + QLatin1String("/ant"), m_androidSettings.antLocation.toString() },
        { root + QLatin1String("/jdk/bin/jarsigner"), realJdk + QLatin1String("/bin/jarsigner") },
        { root + QLatin1String("/jdk/bin/keytool"), realJdk + QLatin1String("/bin/keytool") },
        { root + QLatin1String("/sdk/tools/zipalign"),
            AndroidConfigurations::instance().zipalignCommand().toString() },
    };
    QDir().mkpath(logDir);
    for (const auto &tool : tools) {
        // Named by the time of the run, so that the names sort in the order of the runs.
        const QByteArray log = QFile::encodeName(logDir) + "/$(date +%s%N)."
            + QFile::encodeName(QFileInfo(tool.first).fileName());
        // The name is worked out once, so both files of a run share it. Arguments are written with
        // a zero byte after each, which keeps blanks and line ends intact, and /proc gives the
        // environment as the caller passed it, in the same form. With exec the real tool takes
        // over the process, so its exit code, its output and a kill reach the caller as if no
        // wrapper were there.
        const QByteArray script = "#!/bin/sh\n"
                                  "log=\"" + log + ".$$\"\n"
                                  "printf '%s\\0' \"$@\" > \"$log.arguments\"\n"
                                  "cat /proc/$$/environ > \"$log.environment\"\n"
                                  "exec \"" + QFile::encodeName(tool.second) + "\" \"$@\"\n";
        if (!writeScript(tool.first, script))
            return AndroidSettings();
    }
    settings.antLocation = FileName::fromString(tools.at(0).first);
    settings.openJDKLocation = FileName::fromString(root + QLatin1String("/jdk"));
    settings.sdkLocation = FileName::fromString(root + QLatin1String("/sdk"));
    return settings;
}

QList<tst_AndroidPackageCreation::ToolRun> tst_AndroidPackageCreation::toolRuns(
    const QString &logDir)
{
    // Splits a record at its zero bytes. The last field ends in one too, so "-c", "4" comes back
    // as "-c", "4" and an empty string, which is removed below. Empty arguments elsewhere stay. A
    // file that cannot be read gives an empty list.
    const auto fields = [](const QString &path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringList list;
        for (const QByteArray &field : file.readAll().split('\0'))
            list.append(QString::fromLocal8Bit(field));
        if (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    };
    QList<ToolRun> runs;
    // Listing the argument files alone counts each run once; the environment file is found through
    // the shared stem.
    for (const QFileInfo &info : QDir(logDir).entryInfoList(
             { QStringLiteral("*.arguments") }, QDir::Files, QDir::Name)) {
        const QString stem = info.filePath().chopped(int(qstrlen(".arguments")));
        ToolRun run;
        // For "1700000000123456789.jarsigner.4242.arguments" section 1 is "jarsigner".
        run.tool = info.fileName().section(QLatin1Char('.'), 1, 1);
        run.arguments = fields(info.filePath());
        run.environment = fields(stem + QLatin1String(".environment"));
        runs.append(run);
    }
    return runs;
}

// Returns one entry for each pair of file and secret, so that comparing with an empty list prints
// the place and the password found there.
QStringList tst_AndroidPackageCreation::filesHolding(
    const QStringList &folders, const QStringList &secrets)
{
    QStringList found;
    for (const QString &folder : folders) {
        // Hidden files are included because settings in a home folder often have names that start
        // with a dot.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray contents = file.readAll();
            for (const QString &secret : secrets) {
                // Looks for the UTF-8 bytes of the secret as they stand, so it finds passwords
                // kept as plain text.
                if (contents.contains(secret.toUtf8()))
                    found.append(file.fileName() + QLatin1String(": ") + secret);
            }
        }
    }
    return found;
}

// The settings files of the run (the plugin manager's, the user's configuration in the home
// folder) and what the step writes into the project.
QStringList tst_AndroidPackageCreation::savedPlaces() const
{
    // The folder with the tool records lies next to the project in m_dir and must stay outside
    // these places. The recorded environment of jarsigner holds the passwords on purpose and would
    // be reported as a leak.
    return { m_settings->path(), QDir::homePath(), m_projectDir };
}

// Covers the ways a key password can reach the step: set beforehand, typed once, or typed again
// after a refusal. The last row makes jarsigner run twice.
void tst_AndroidPackageCreation::signingPasswordsReachOnlyJarsigner_data()
{
    QTest::addColumn<QStringList>("prompted"); // the answers to the password prompt, if any
    QTest::newRow("held") << QStringList();
    QTest::newRow("typed at the prompt") << QStringList(keyPassword);
    QTest::newRow("typed wrong, then right") << QStringList({ wrongKeyPassword, keyPassword });
}

// Builds with the recording wrappers and goes through the runs one by one: no tool may see a
// password among its arguments, and jarsigner alone may have them in its environment. After that
// the places where the step or the settings could have left them are searched.
void tst_AndroidPackageCreation::signingPasswordsReachOnlyJarsigner()
{
    QFETCH(QStringList, prompted);
    const QString logDir = m_dir->filePath(QLatin1String("tool runs"));
    const AndroidSettings settings = wrappedToolSettings(logDir);
    QVERIFY(!settings.antLocation.isEmpty());
    AndroidConfigurations::instance().setSettings(settings);

    setRelease(true);
    AndroidPackageCreationStep *step = addSigningStep();
    // Held by pointer because an answerer adds the next one from within its own callback. The
    // vector may then grow and move its elements, but the answerer that is running stays where it
    // is.
    std::vector<std::unique_ptr<TestKit::ModalDialogAnswerer>> prompts;
    QString seen;
    // Each answer to the certificate prompt arms the watch for the next one.
    std::function<void(int)> arm = [&](int index) {
        if (index >= prompted.size())
            return;
        // The index is captured by value, since the parameter is gone by the time a dialog
        // appears. The chain ends when the index reaches the number of answers.
        prompts.emplace_back(new TestKit::ModalDialogAnswerer(
            [&, index](QWidget *widget) {
                // The next watch is set up before this answer goes in, so it is already there when
                // a refused password brings up another prompt.
                arm(index + 1);
                TestKit::answerPassword(prompted.at(index), &seen)(widget);
            },
            60000));
    };
    if (prompted.isEmpty())
        step->setCertificatePassword(QLatin1String(keyPassword));
    else
        arm(0);
    const Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    // As many watches as answers, and each of them used: the step asked exactly as often as the
    // row says.
    QCOMPARE(int(prompts.size()), prompted.size());
    for (const auto &prompt : prompts)
        QVERIFY(prompt->hasAnswered());

    const QStringList secrets = { storePassword, keyPassword, wrongKeyPassword };
    const QList<ToolRun> runs = toolRuns(logDir);
    // Ant builds (init cleans with it too), jarsigner signs once per password tried, then
    // zipalign aligns.
    QStringList tools;
    for (const ToolRun &run : runs)
        tools.append(run.tool);
    const QString describedRuns = tools.join(QLatin1Char(' '));
    QVERIFY2(tools.count(QLatin1String("ant")) >= 1, qPrintable(describedRuns));
    // Without a prompt there is one run, with one answer also one, and with a wrong and a right
    // answer two. The count also keeps prompted.at() below within its range.
    QVERIFY2(tools.count(QLatin1String("jarsigner")) == qMax(1, prompted.size()),
        qPrintable(describedRuns));
    QVERIFY2(tools.endsWith(QLatin1String("zipalign")), qPrintable(describedRuns));
    QStringList kinds = tools;
    kinds.removeDuplicates();
    kinds.sort();
    // Signing must not start keytool, although it is wrapped as well and would show up here.
    QCOMPARE(kinds, QStringList({ "ant", "jarsigner", "zipalign" }));

    int jarsignerRun = 0;
    for (const ToolRun &run : runs) {
        for (const QString &secret : secrets) {
            for (const QString &argument : run.arguments) {
                QVERIFY2(!argument.contains(secret),
                    qPrintable(run.tool + QLatin1String(" got a password as an argument: ")
                        + run.arguments.join(QLatin1Char(' '))));
            }
        }
        const QString environment = run.environment.join(QLatin1Char('\n'));
        if (run.tool != QLatin1String("jarsigner")) {
            for (const QString &secret : secrets)
                QVERIFY2(!environment.contains(secret),
                    qPrintable(run.tool + QLatin1String(" got a password in its environment")));
            continue;
        }
        // jarsigner gets the store password and the key password of this attempt, and reads
        // them from the variables its arguments name.
        const QString keyPasswordNow = prompted.isEmpty() ? QString::fromLatin1(keyPassword)
                                                          : prompted.at(jarsignerRun);
        ++jarsignerRun;
        const int storeOption = run.arguments.indexOf(QLatin1String("-storepass:env"));
        const int keyOption = run.arguments.indexOf(QLatin1String("-keypass:env"));
        QVERIFY(storeOption >= 0 && keyOption >= 0);
        // value() gives an empty string if the option is the last argument. The text looked for is
        // then "=store secret 1", which no variable matches, and the check fails instead of
        // reading past the list.
        QVERIFY(run.environment.contains(run.arguments.value(storeOption + 1)
            + QLatin1Char('=') + QLatin1String(storePassword)));
        QVERIFY(run.environment.contains(
            run.arguments.value(keyOption + 1) + QLatin1Char('=') + keyPasswordNow));
        for (const QString &secret : secrets) {
            // A new attempt must not carry the password that was refused before it, nor may the
            // first one contain the right password that is typed later.
            if (secret != QLatin1String(storePassword) && secret != keyPasswordNow)
                QVERIFY2(!environment.contains(secret), qPrintable(secret));
        }
    }

    // Nor in the step's output, its tasks, its saved map or any settings file.
    QString map;
    // Writes keys and values of the whole map as one text, nested ones too. The passwords consist
    // of letters, digits and blanks, which QDebug leaves as they are.
    QDebug(&map) << step->toMap();
    for (const QString &secret : secrets) {
        QVERIFY2(!result.allText().contains(secret), qPrintable(result.allText()));
        for (const Task &task : result.tasks)
            QVERIFY2(!task.description.contains(secret), qPrintable(task.description));
        QVERIFY2(!map.contains(secret), qPrintable(map));
    }
    // Writes pending changes to disk first; otherwise the search below could miss a password still
    // waiting in memory.
    m_settings->settings()->sync();
    QCOMPARE(filesHolding(savedPlaces(), secrets), QStringList());
}

// The same watch on the tools for listing certificates, where keytool is the one tool that runs
// and the store password the one secret it needs.
void tst_AndroidPackageCreation::certificateListingPasswordReachesOnlyKeytool()
{
    const QString logDir = m_dir->filePath(QLatin1String("tool runs"));
    const AndroidSettings settings = wrappedToolSettings(logDir);
    QVERIFY(!settings.antLocation.isEmpty());
    AndroidConfigurations::instance().setSettings(settings);

    AndroidPackageCreationStep *step = addStep();
    step->setKeystorePath(FileName::fromString(m_keystore));
    step->setCertificateAlias(QLatin1String("demokey"));
    // Given to the step although the listing has no use for it, so that the checks below can tell
    // whether it is passed along.
    step->setCertificatePassword(QLatin1String(keyPassword));
    QString seen;
    // The keystore password is left out above, so certificatesModel() blocks at a prompt and this
    // watch has to exist before that call.
    std::unique_ptr<TestKit::ModalDialogAnswerer> prompt(new TestKit::ModalDialogAnswerer(
        TestKit::answerPassword(QLatin1String(storePassword), &seen), 60000));
    CertificatesModel *model = step->certificatesModel();
    QVERIFY(prompt->hasAnswered());
    QCOMPARE(seen, QLatin1String("Keystore|Keystore password:|hidden"));
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 2);

    const QList<ToolRun> runs = toolRuns(logDir);
    // One listing takes one run of keytool, and no other tool is started for it.
    QCOMPARE(runs.size(), 1);
    const ToolRun &keytool = runs.first();
    QCOMPARE(keytool.tool, QLatin1String("keytool"));
    for (const QString &argument : keytool.arguments) {
        QVERIFY2(!argument.contains(QLatin1String(storePassword))
                && !argument.contains(QLatin1String(keyPassword)),
            qPrintable(keytool.arguments.join(QLatin1Char(' '))));
    }
    const int storeOption = keytool.arguments.indexOf(QLatin1String("-storepass:env"));
    QVERIFY(storeOption >= 0);
    QVERIFY(keytool.environment.contains(keytool.arguments.value(storeOption + 1)
        + QLatin1Char('=') + QLatin1String(storePassword)));
    // The listing needs no key password.
    QVERIFY(!keytool.environment.join(QLatin1Char('\n')).contains(QLatin1String(keyPassword)));

    // The certificate details hold no password, nor does the map or a settings file.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString details = model->data(model->index(row), Qt::ToolTipRole).toString();
        QVERIFY(!details.contains(QLatin1String(storePassword)));
    }
    QString map;
    QDebug(&map) << step->toMap();
    QVERIFY2(!map.contains(QLatin1String(storePassword)), qPrintable(map));
    m_settings->settings()->sync();
    QCOMPARE(filesHolding(savedPlaces(), { storePassword, keyPassword }), QStringList());
}

// Puts a script named xdg-open in front of the system's own and waits for it to note the folder it
// was given.
void tst_AndroidPackageCreation::packageLocationOpensInTheFileBrowser()
{
    // A file browser that notes what it was asked to show.
    const QString bin = m_dir->filePath(QLatin1String("browser"));
    const QString shown = m_dir->filePath(QLatin1String("shown.txt"));
    // Written under another name and then renamed in the same folder, so that shown.txt appears
    // with its full contents. The test waits for the file to exist and would otherwise be able to
    // read it half written.
    QVERIFY(writeScript(bin + QLatin1String("/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(shown) + ".part\"\n"
        "mv \"" + QFile::encodeName(shown) + ".part\" \"" + QFile::encodeName(shown) + "\"\n"));
    // The folder goes in front so that this xdg-open is found first. The old PATH stays behind it,
    // because the script needs mv and the build needs its tools. cleanup() undoes the change.
    qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);

    setRelease(true);
    AndroidPackageCreationStep *step = addSigningStep();
    step->setCertificatePassword(QLatin1String(keyPassword));
    step->setOpenPackageLocation(true);
    // Clicks away a warning if one comes up, so that the test cannot hang on it. The last check
    // then requires that there was none.
    std::unique_ptr<TestKit::ModalDialogAnswerer> warning(new TestKit::ModalDialogAnswerer(
        TestKit::clickButton(QDialogButtonBox::Ok), 60000));
    const Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    // The browser is a process of its own and may write its note after the build has ended, so the
    // file is polled for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shown), 30000);
    QFile file(shown);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The folder that holds the signed package.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()),
        QDir::toNativeSeparators(androidDir() + QLatin1String("/bin")) + QLatin1Char('\n'));
    QVERIFY(!warning->hasAnswered());
}

// Creates a QApplication, which the prompts and message boxes need, and runs the private slots as
// tests.
QTEST_MAIN(tst_AndroidPackageCreation)

#include "tst_androidpackagecreation.moc"
