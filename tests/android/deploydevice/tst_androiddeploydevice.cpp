// The deploy step's search for a device, as its preparation reports it: an attached device that
// adb lists but that cannot be used is named in the step's error task, and no AVD is offered in
// its place. The profile manager is process-wide, so this suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androiddeployconfigurationfactory.h>
#include <android/androiddeploystep.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/deploystepmaker.h>
#include <androidkit/fixturefile.h>
#include <androidkit/projectregistries.h>
#include <buildora/buildsteplist.h>
#include <buildora/deployconfiguration.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <buildora/task.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using Buildora::BuildStep;

// Each test gets a fresh SDK fixture, project and target from init(). It programs the fake tools'
// answers, runs the step's init() and compares the error tasks, the dialogs seen and the calls the
// tools received.
class tst_AndroidDeployDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void devicesThatAreNotReady_data();
    void devicesThatAreNotReady();
    void noDeviceAtAll();

private:
    AndroidDeployStep *deployStep();
    QStringList errorTasks(const QSignalSpy &tasks) const;

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Passed to AndroidConfigurations::instance() at every call in this suite; the instance itself
    // is deleted in cleanupTestCase().
    QObject m_owner;
    // The project is created in init() and deleted in cleanup(). The target is handed over with
    // addTarget(), so this suite does not delete it itself.
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Target *m_target = nullptr;
    // Counts (and declines) every modal dialog: the create-AVD offer and its error box.
    QTimer m_dialogWatcher;
    QStringList m_dialogs;
};

void tst_AndroidDeployDevice::initTestCase()
{
    // The signal spies store signal arguments as QVariant, which needs these types registered by
    // the time a spy is set up.
    qRegisterMetaType<Buildora::Task>();
    qRegisterMetaType<BuildStep::OutputFormat>();
    qRegisterMetaType<BuildStep::OutputNewlineSetting>();
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
    // The timer also fires inside the nested event loop of a modal dialog, so a blocking exec() in
    // the tested code returns instead of hanging the test. The title is noted before the dialog is
    // rejected.
    connect(&m_dialogWatcher, &QTimer::timeout, [this] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        m_dialogs << dialog->windowTitle();
        dialog->reject();
    });
    m_dialogWatcher.start(20);
}

void tst_AndroidDeployDevice::cleanupTestCase()
{
    // The process-wide instance goes while the temporary settings still exist.
    delete &AndroidConfigurations::instance(&m_owner);
    m_settings.reset();
}

void tst_AndroidDeployDevice::init()
{
    // The watcher runs across all tests, so titles recorded by an earlier test have to go.
    m_dialogs.clear();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // Platform 9 matches the "target=android-9" written to project.properties below.
    QVERIFY(m_fixture->addPlatform(9));
    AndroidConfigurations::instance(&m_owner).setSettings(
        TestKit::androidFixtureSettings(*m_fixture));

    m_dir.reset(new QTemporaryDir);
    const QString projectDir = m_dir->filePath(QLatin1String("demo"));
    QVERIFY(TestKit::writeFile(projectDir + QLatin1String("/android/AndroidManifest.xml"),
        "<?xml version='1.0' encoding='utf-8'?>\n<manifest package=\"org.example.demo\"/>\n"));
    QVERIFY(TestKit::writeFile(
        projectDir + QLatin1String("/android/project.properties"), "target=android-9\n"));
    m_project = new Makora::Qt4Project(projectDir + QLatin1String("/demo.pro"));
    auto profile = new Buildora::Profile;
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(profile));
    m_target = new Buildora::Target(m_project, profile);
    m_project->addTarget(m_target);
}

void tst_AndroidDeployDevice::cleanup()
{
    // Takes things down in the reverse order of init(): the project first, then the registries it
    // was entered in, and last the fixture and the directory that holds its files.
    delete m_project;
    m_project = nullptr;
    TestKit::clearProjectRegistries();
    m_fixture.reset();
    m_dir.reset();
}

AndroidDeployStep *tst_AndroidDeployDevice::deployStep()
{
    return TestKit::addAndroidDeployConfiguration(m_target);
}

QStringList tst_AndroidDeployDevice::errorTasks(const QSignalSpy &tasks) const
{
    // Keeps the descriptions of error tasks in the order they were signalled. The task is the
    // signal's first argument, and tasks of another type are passed over, so they cannot upset the
    // comparison.
    QStringList texts;
    for (const QList<QVariant> &arguments : tasks) {
        const auto task = arguments.first().value<Buildora::Task>();
        if (task.type == Buildora::Task::Error)
            texts << task.description;
    }
    return texts;
}

void tst_AndroidDeployDevice::devicesThatAreNotReady_data()
{
    // A row holds the device lines alone; the test puts adb's heading in front. A tab separates
    // the serial from the state, and the expected error names the serial.
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QString>("error");

    QTest::newRow("unauthorized")
        << QByteArray("PHONE\tunauthorized\n")
        << "The device PHONE is not authorized for debugging: unlock it and allow USB debugging "
           "from this computer.";
    QTest::newRow("offline") << QByteArray("TAB\toffline\n")
                             << "The device TAB is offline: reconnect it or restart its "
                                "debugging connection.";
    QTest::newRow("no permissions")
        << QByteArray("USB\tno permissions (user in plugdev group); see "
                      "[http://developer.android.com/tools/device.html]\n")
        << "The device USB cannot be used: no permissions to access it. Check the USB device "
           "permissions (udev rules) of this computer.";
    // A ready device whose level is too low does not hide the one that is not ready.
    QTest::newRow("beside a device of too low a level")
        << QByteArray("OLD\tdevice\nPHONE\tunauthorized\n")
        << "The device PHONE is not authorized for debugging: unlock it and allow USB debugging "
           "from this computer.";
}

void tst_AndroidDeployDevice::devicesThatAreNotReady()
{
    QFETCH(QByteArray, listing);
    QFETCH(QString, error);
    m_fixture->adb().addOutput(QLatin1String("devices"), "List of devices attached\n" + listing);
    // Answers the level query for the serial OLD with 7, below the project's android-9. Only the
    // last row lists that device.
    m_fixture->adb().addOutput(QLatin1String("-s OLD shell *"), "7\n");
    // An AVD of level 15 is there to be found. The empty call log at the end therefore shows that
    // the tool was not asked, not merely that it had nothing to offer.
    m_fixture->androidTool().addOutput(QLatin1String("list avd"),
        "Available Android Virtual Devices:\n    Name: phone\n  Target: Android (API level 15)\n");

    AndroidDeployStep *step = deployStep();
    // The spy has to exist before init(), since the tasks are signalled while that call runs.
    QSignalSpy tasks(step, &BuildStep::addTask);
    QVERIFY(!step->init());
    QCOMPARE(errorTasks(tasks), QStringList(error));
    // Stricter than a check for emptiness: no serial was ever set.
    QVERIFY(step->deploymentDeviceSerial().isNull());
    // Neither an AVD nor the offer to create one in place of the attached device.
    QCOMPARE(m_dialogs, QStringList());
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
    QVERIFY(m_fixture->emulator().calls().isEmpty());
}

void tst_AndroidDeployDevice::noDeviceAtAll()
{
    // Neither a device nor, in the next answer, an AVD: both listings hold their heading and
    // nothing else.
    m_fixture->adb().addOutput(QLatin1String("devices"), "List of devices attached\n\n");
    m_fixture->androidTool().addOutput(
        QLatin1String("list avd"), "Available Android Virtual Devices:\n");
    AndroidDeployStep *step = deployStep();
    QSignalSpy tasks(step, &BuildStep::addTask);
    QVERIFY(!step->init());
    QCOMPARE(errorTasks(tasks),
        QStringList("Cannot deploy: no devices or emulators found for your package."));
    // With nothing attached the AVD search stays: the offer to create one came up.
    QCOMPARE(m_dialogs, QStringList("Create AVD Error"));
}

// Creates a full QApplication, which the modal dialogs need.
QTEST_MAIN(tst_AndroidDeployDevice)
#include "tst_androiddeploydevice.moc"
