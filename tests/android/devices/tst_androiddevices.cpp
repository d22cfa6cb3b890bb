// Attached devices and Android virtual devices as the SDK tools report them: the listings, the
// API level queries, creating, deleting and starting AVDs, and the choice of a device for a
// deployment.

#include <android/androidconfigurations.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/fixturefile.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>
#include <signal.h>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidDeviceEntry;
using Android::Internal::AndroidSettings;
using TestKit::AndroidFixture;
using TestKit::FakeTool;
using Utils::FileName;

// "serial:level:abi:state" for each entry, in list order.
static QStringList describe(const QVector<AndroidDeviceEntry> &entries)
{
    QStringList out;
    for (const AndroidDeviceEntry &entry : entries) {
        // An entry with serial "HT1", level 15, no ABI and the state "device" becomes
        // "HT1:15::device". An empty field stays visible as two colons in a row.
        out << QString::fromLatin1("%1:%2:%3:%4")
                   .arg(entry.serial)
                   .arg(entry.apiLevel)
                   .arg(entry.cpuAbi, entry.state);
    }
    return out;
}

// The pid in a fake tool's log entry ("<ns>-<pid>-<tool>").
static qint64 pidOfLastRun(const QString &logDirectory, const QString &tool)
{
    // The names begin with a time stamp, so sorting by name puts the latest run last.
    const QStringList runs = QDir(logDirectory).entryList({ "*-" + tool }, QDir::Dirs, QDir::Name);
    // The second field is the pid: "1700-4242-adb" gives 4242. Without a run the result is -1,
    // which processRuns() takes as not running.
    return runs.isEmpty() ? -1 : runs.last().section('-', 1, 1).toLongLong();
}

static bool processRuns(qint64 pid)
{
    // Signal 0 is not delivered; kill() just reports whether the process could be signalled. The
    // guard matters because 0 and negative numbers address groups of processes. An ended child
    // that its parent has not yet collected still counts as running, which is why several tests
    // retry this check.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// A test programs the fixture's fake adb, android and emulator tools with answers, calls the
// configurations and compares the results with the command lines the tools logged. Modal dialogs
// are answered by callbacks installed beforehand. The fixture and the configurations instance are
// made anew for each test, so no emulator or canned answer passes from one test to the next.
class tst_AndroidDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void deviceApiLevel_data();
    void deviceApiLevel();
    void attachedDevices_data();
    void attachedDevices();
    void attachedDevicesOfOneLevel();
    void realAdbWithoutDevices();
    void listAVDs_data();
    void listAVDs();
    void missingToolsGiveFailureValues();
    void runCreateAVD_data();
    void runCreateAVD();
    void deleteAVD();
    void createAVDWithoutTargets();
    void createAVDDialog();
    void createAVDCancelled();
    void createAVDFailureShowsTheToolOutput();
    void createAVDRefusesAnEmptyName();
    void runCreateAVDRefusesAnEmptyName();

    void deploymentSerial_data();
    void deploymentSerial();
    void deploymentStartsTheLowestSufficientAVD();
    void launchGivesTheBootedEmulator();
    void deploymentOffersTheDialogOnce();
    void deploymentNamesDevicesThatAreNotReady();
    void launchNamedAVD();
    void emulatorWaitEndsWithTheEmulator();
    void emulatorThatEndsAtOnceIsReported();
    void emulatorWaitCanBeCancelled();
    void emulatorWaitIsBounded();
    void emulatorEndsWithTheConfigurations();
    void toolFailureIsToldInALine_data();
    void toolFailureIsToldInALine();
    void emulatorThatNeverBootsIsStopped();
    void emulatorThatIgnoresTheStopIsKilled();
    void emulatorWaitWithoutAdbIsTold();
    void emulatorThatCrashesIsTold();
    void characterSplitBetweenWritesIsReadWhole();

private:
    // The tests delete the instance through the address of this reference and rely on the next
    // call to make a new one, as init() does after each cleanup().
    AndroidConfigurations &configurations() { return AndroidConfigurations::instance(&m_owner); }
    void useFixture();
    void attachDevices(const QList<QPair<QByteArray, int>> &devices);
    bool replaceEmulator(const QByteArray &script);
    void letNoDeviceBoot(int seconds = 60);

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<AndroidFixture> m_fixture;
    QObject m_owner;
};

// Puts a script of the test's own in place of the fixture's emulator; its path.
bool tst_AndroidDevices::replaceEmulator(const QByteArray &script)
{
    const QString emulator = m_fixture->sdkPath() + "/tools/emulator";
    // The chain stops at the first step that fails, so true means that the script is in place and
    // executable.
    return QFile::remove(emulator) && TestKit::writeFile(emulator, script)
        && QFile::setPermissions(emulator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// adb's wait for a device that never comes: it waits that many seconds unless ended.
void tst_AndroidDevices::letNoDeviceBoot(int seconds)
{
    // The usual 60 seconds, and the 30 that some tests pass, are longer than the 20 seconds init()
    // allows for booting. The wait therefore ends for another reason than adb's answer.
    FakeTool::Response neverBoots;
    neverBoots.delaySeconds = seconds;
    m_fixture->adb().addResponse("-e wait-for-device", neverBoots);
}

void tst_AndroidDevices::initTestCase()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
}

void tst_AndroidDevices::cleanupTestCase()
{
    // Goes before the temporary settings are removed.
    delete &configurations();
    m_settings.reset();
}

void tst_AndroidDevices::init()
{
    m_fixture.reset(new AndroidFixture);
    QVERIFY(m_fixture->isValid());
    useFixture();
    // The first number is the time allowed for booting in milliseconds: tests that pass 2000 read
    // "within 2 seconds" in the error. Tests of the time limit replace it with a shorter one.
    configurations().setEmulatorWaitTimes(20000, 50);
}

void tst_AndroidDevices::cleanup()
{
    // Ends emulators that a test left running.
    delete &configurations();
    // Objects marked with deleteLater() would otherwise wait for an event loop to come round. They
    // are deleted here, while the fixture and its tools still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fixture.reset();
}

void tst_AndroidDevices::useFixture()
{
    // Points the configurations at the fake SDK; tests that need another SDK call setSettings()
    // again.
    configurations().setSettings(TestKit::androidFixtureSettings(*m_fixture));
}

// Answers "adb devices" with the serials and each "getprop" with the level.
void tst_AndroidDevices::attachDevices(const QList<QPair<QByteArray, int>> &devices)
{
    // The pair { "HT1", 15 } adds the line "HT1\tdevice" to the listing and the answer "15" to
    // that serial's level query. The listing is registered last, once it is complete.
    QByteArray listing("List of devices attached\n");
    for (const auto &device : devices) {
        listing += device.first + "\tdevice\n";
        m_fixture->adb().addOutput(
            "-s " + QString::fromLatin1(device.first) + " shell getprop ro.build.version.sdk",
            QByteArray::number(device.second) + "\n");
    }
    m_fixture->adb().addOutput("devices", listing + "\n");
}

void tst_AndroidDevices::deviceApiLevel_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("level");

    // adb ends lines with a carriage return here, which must not spoil the number.
    QTest::newRow("number") << QByteArray("15\r\n") << 15;
    // An answer that is no number counts as level 0. This differs from -1, the result when adb
    // cannot be run at all, which missingToolsGiveFailureValues() checks.
    QTest::newRow("not a number") << QByteArray("error: closed\n") << 0;
    QTest::newRow("nothing") << QByteArray() << 0;
}

void tst_AndroidDevices::deviceApiLevel()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, level);
    // The default answer fits whatever the tool is asked, so the command line is compared
    // separately below.
    m_fixture->adb().setDefaultOutput(answer);
    QCOMPARE(configurations().deviceApiLevel("emulator-5554"), level);
    QCOMPARE(m_fixture->adb().commandLines(),
        QStringList("-s emulator-5554 shell getprop ro.build.version.sdk"));
}

void tst_AndroidDevices::attachedDevices_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QStringList>("devices");
    // The serials in the order they were asked for their level, which is the order of the listing
    // and not that of the sorted result.
    QTest::addColumn<QStringList>("levelQueries");

    const QByteArray heading("List of devices attached\n");
    QTest::newRow("heading only") << heading + "\n" << QStringList() << QStringList();
    // Levels 15, 8 and 10 come in; the result runs 8, 10, 15.
    QTest::newRow("sorted by level")
        << heading + "HT1\tdevice\nemulator-5554\tdevice\nR58\tdevice\n\n"
        << QStringList({ "emulator-5554:8::device", "R58:10::device", "HT1:15::device" })
        << QStringList({ "HT1", "emulator-5554", "R58" });
    // Without a tab the trimmed line is the serial and the state stays empty. Such an entry is
    // still asked for its level; the answer "?" makes it 0.
    QTest::newRow("no tab: the whole line")
        << heading + "  lonely serial  \n"
        << QStringList("lonely serial:0::") << QStringList("lonely serial");
    // Notices that the adb daemon prints ahead of the heading are not devices.
    QTest::newRow("daemon notices")
        << "* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
            + heading + "R58\tdevice\n"
        << QStringList("R58:10::device") << QStringList("R58");
    // Devices in another state than "device" are kept with the level -1 and the full text of their
    // state, and they are not asked for a level. The state may contain blanks, brackets and
    // semicolons, so only the tab divides the line.
    QTest::newRow("not ready")
        << heading
            + "AAA\tunauthorized\nBBB\toffline\nCCC\tno permissions (user in plugdev group; are "
              "your udev rules wrong?); see [http://developer.android.com/tools/device.html]\n"
              "R58\tdevice\n"
        << QStringList({ "AAA:-1::unauthorized", "BBB:-1::offline",
               "CCC:-1::no permissions (user in plugdev group; are your udev rules wrong?); see "
               "[http://developer.android.com/tools/device.html]",
               "R58:10::device" })
        << QStringList("R58");
}

void tst_AndroidDevices::attachedDevices()
{
    QFETCH(QByteArray, listing);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, levelQueries);

    m_fixture->adb().addOutput("devices", listing);
    m_fixture->adb().addOutput("-s HT1 shell *", "15\n");
    m_fixture->adb().addOutput("-s emulator-5554 shell *", "8\n");
    m_fixture->adb().addOutput("-s R58 shell *", "10\n");
    // Matches the other serials' queries too, so the expected levels hold only if an answer
    // registered earlier wins. New answers for single serials belong above this one.
    m_fixture->adb().addOutput("-s * shell *", "?\n");

    const QVector<AndroidDeviceEntry> entries = configurations().attachedDevices();
    // The sorted texts compared below say nothing about the order of the entries, so the order by
    // level is checked here, on the entries themselves: -1, -1, -1, 10 passes, for example.
    for (int i = 1; i < entries.size(); ++i)
        QVERIFY(entries.at(i - 1).apiLevel <= entries.at(i).apiLevel);
    // Entries of one level keep no fixed order.
    QStringList found = describe(entries);
    found.sort();
    devices.sort();
    QCOMPARE(found, devices);

    QStringList queried;
    // Collects the serial of each call of the form "-s SERIAL ..." and passes over the "devices"
    // call. value() gives an empty string when an argument is absent, where at() would assert.
    for (const TestKit::FakeToolCall &call : m_fixture->adb().calls()) {
        if (call.arguments.value(0) == "-s")
            queried << call.arguments.value(1);
    }
    QCOMPARE(queried, levelQueries);
}

void tst_AndroidDevices::attachedDevicesOfOneLevel()
{
    // The argument asks for exactly that level, not for a minimum: 15 gives A and C, while 12
    // gives nothing although two devices have a higher level.
    attachDevices({ { "A", 15 }, { "B", 10 }, { "C", 15 } });
    QStringList found = describe(configurations().attachedDevices(15));
    found.sort();
    QCOMPARE(found, QStringList({ "A:15::device", "C:15::device" }));
    QVERIFY(configurations().attachedDevices(12).isEmpty());
}

// The Debian adb on a port of its own, with no device plugged in.
void tst_AndroidDevices::realAdbWithoutDevices()
{
    const QString debianSdk = AndroidFixture::debianSdkPath();
    // A machine without that SDK fails this test instead of skipping it.
    QVERIFY2(!debianSdk.isEmpty(), "the Debian Android SDK is not installed");
    QTemporaryDir sdk;
    QVERIFY(QDir().mkpath(sdk.path() + "/platform-tools"));
    // The temporary SDK consists of a link to adb and nothing else, which is enough to list
    // devices.
    QVERIFY(QFile::link(debianSdk + "/platform-tools/adb", sdk.path() + "/platform-tools/adb"));
    AndroidSettings settings;
    settings.sdkLocation = FileName::fromString(sdk.path());
    configurations().setSettings(settings);

    // A port of its own keeps it apart from any adb server of the machine.
    const QByteArray port = QByteArray::number(20000 + QCoreApplication::applicationPid() % 20000);
    const QByteArray oldPort = qgetenv("ANDROID_ADB_SERVER_PORT");
    // The environment variable carries the port to the adb started below. A process id of 54321
    // gives 20000 + 14321 = 34321, so the port stays between 20000 and 39999.
    qputenv("ANDROID_ADB_SERVER_PORT", port);
    const QVector<AndroidDeviceEntry> devices = configurations().attachedDevices();
    // Stops the server that the listing started. This has to happen while the variable still holds
    // the test's port, or the command would go to another server.
    QProcess::execute(sdk.path() + "/platform-tools/adb", { "kill-server" });
    // An empty value and an unset variable look the same to qgetenv(); both end up unset. The
    // result is compared only after this, so a failure cannot leave the test's port behind.
    if (oldPort.isEmpty())
        qunsetenv("ANDROID_ADB_SERVER_PORT");
    else
        qputenv("ANDROID_ADB_SERVER_PORT", oldPort);
    QCOMPARE(describe(devices), QStringList());
}

void tst_AndroidDevices::listAVDs_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<QStringList>("avds");

    const QByteArray heading("Available Android Virtual Devices:\n");
    QTest::newRow("none") << heading << QStringList();
    // The result is ordered by level, not by listing: "old" with 8 comes before "phone" with 15.
    // Of "default/x86" only the part after the slash is the ABI. The last field is the state,
    // which is empty for an AVD.
    QTest::newRow("sorted, ABI and target")
        << heading
            + "    Name: phone\n    Path: /root/.android/avd/phone.avd\n"
              "  Target: Android 4.0.3 (API level 15)\n     ABI: armeabi-v7a\n    Skin: WVGA800\n"
              "---------\n"
              "    Name: old\n  Target: Android 2.2 (API level 8)\n Tag/ABI: default/x86\n"
        << QStringList({ "old:8:default/x86:", "phone:15:armeabi-v7a:" });
    // A block without target and ABI lines takes over those of the block before it.
    QTest::newRow("second block inherits")
        << heading
            + "    Name: first\n  Target: Android 2.3.3 (API level 10)\n     ABI: armeabi\n"
              "---------\n    Name: second\n    Path: /x\n"
        << QStringList({ "first:10:armeabi:", "second:10:armeabi:" });
    // The target line names a vendor in the brackets instead of an API level, which gives level 0.
    QTest::newRow("add-on vendor")
        << heading + "    Name: maps\n  Target: Google APIs (Google Inc.)\n     ABI: armeabi\n"
        << QStringList("maps:0:armeabi:");
    // A line before the first name is ignored, and an AVD without an ABI line gets an empty ABI.
    QTest::newRow("lines outside blocks")
        << heading + "nonsense\n    Name: a\n  Target: Android (API level 9)\n"
        << QStringList("a:9::");
}

void tst_AndroidDevices::listAVDs()
{
    QFETCH(QByteArray, listing);
    QFETCH(QStringList, avds);
    m_fixture->androidTool().addOutput("list avd", listing);
    // Compared unsorted, so the order is part of what is tested.
    QCOMPARE(describe(configurations().listAVDs()), avds);
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList("list avd"));
}

void tst_AndroidDevices::missingToolsGiveFailureValues()
{
    AndroidSettings settings;
    // The folder does not exist, so none of the tools can be started from it.
    settings.sdkLocation = FileName::fromString(m_fixture->rootPath() + "/no-sdk");
    configurations().setSettings(settings);
    QCOMPARE(configurations().deviceApiLevel("x"), -1);
    QVERIFY(configurations().attachedDevices().isEmpty());
    QVERIFY(configurations().listAVDs().isEmpty());
    QVERIFY(!configurations().runCreateAVD("android-8", "a", 50));
    QVERIFY(!configurations().deleteAVD("a"));
    // No device and no AVD: the offer to create one ends in "Create AVD Error".
    auto answerer = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Ok));
    // The answerer above has to be in place before the next call, which opens the error box and
    // does not return until OK is clicked.
    int level = 8;
    QVERIFY(configurations().deviceSerialForDeployment(&level).isEmpty());
    QVERIFY(answerer->hasAnswered());
}

void tst_AndroidDevices::runCreateAVD_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("created");
    QTest::newRow("created") << 0 << true;
    QTest::newRow("refused") << 1 << false;
}

void tst_AndroidDevices::runCreateAVD()
{
    QFETCH(int, exitCode);
    QFETCH(bool, created);
    FakeTool::Response response;
    // Has the fake tool read the answer sent to it, which the end of the test compares with
    // "no\n".
    response.stdinLines = -1;
    response.exitCode = exitCode;
    response.standardOutput = "Created nothing\n";
    response.standardError = "Error: Target id is not valid.\n";
    m_fixture->androidTool().addResponse("create avd *", response);

    QString error;
    QString details;
    QCOMPARE(configurations().runCreateAVD("android-8", "my_avd", 50, &error, &details), created);
    // The message takes its second part from the error output. The details hold both channels,
    // standard output first, without the final line end. A successful run leaves both strings
    // empty.
    QCOMPARE(error,
        created ? QString()
                : QString("Cannot create the AVD \"my_avd\" (exit code 1):\n"
                          "Error: Target id is not valid."));
    QCOMPARE(
        details, created ? QString() : QString("Created nothing\nError: Target id is not valid."));
    const QList<TestKit::FakeToolCall> calls = m_fixture->androidTool().calls();
    QCOMPARE(calls.size(), 1);
    // The size 50 becomes the argument "50M".
    QCOMPARE(calls.first().arguments,
        QStringList({ "create", "avd", "-a", "-t", "android-8", "-n", "my_avd", "-c", "50M" }));
    QCOMPARE(calls.first().standardInput, QByteArray("no\n"));
}

void tst_AndroidDevices::deleteAVD()
{
    QVERIFY(configurations().deleteAVD("phone"));
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList("delete avd -n phone"));
    // The first call succeeded on the fake tool's default answer; from here on it exits with 1,
    // and that is what turns the result to false.
    m_fixture->androidTool().setDefaultOutput("Error: no such AVD\n", 1);
    QVERIFY(!configurations().deleteAVD("phone"));
}

void tst_AndroidDevices::createAVDWithoutTargets()
{
    // Levels 8 and 10 are on offer and 11 is wanted, so no target is left to choose from.
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8, 10 }));
    QString title;
    QString text;
    // Reads the box while it is open, then closes it with OK. The locals are captured by reference
    // and so have to outlive the call to createAVD() below.
    auto answerer = TestKit::answerNextModalDialog([&](QWidget *widget) {
        if (auto box = qobject_cast<QMessageBox *>(widget)) {
            title = box->windowTitle();
            text = box->text();
        }
        TestKit::clickButton(QDialogButtonBox::Ok)(widget);
    });
    QVERIFY(!configurations().createAVD(11));
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QString("Create AVD Error"));
    QCOMPARE(text,
        QString("Cannot create a new AVD, not enough android SDKs available\n"
                "Please install one SDK with api version >=11"));
    // Only the targets were listed: the error comes instead of the dialog, and no creation is
    // tried.
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList("list target"));
}

void tst_AndroidDevices::createAVDDialog()
{
    // Of the levels 8, 10 and 15 the minimum 9 leaves 10 and 15 for the combo box. The entry with
    // index 1 is therefore "android-15", which the command line at the end must contain.
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8, 10, 15 }));
    QStringList targets;
    QString title;
    QString typedName;
    auto answerer = TestKit::answerNextModalDialog([&](QWidget *widget) {
        auto dialog = qobject_cast<QDialog *>(widget);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        auto combo = dialog->findChild<QComboBox *>("targetComboBox");
        auto name = dialog->findChild<QLineEdit *>("nameLineEdit");
        auto size = dialog->findChild<QSpinBox *>("sizeSpinBox");
        QVERIFY(combo && name && size);
        for (int i = 0; i < combo->count(); ++i)
            targets << combo->itemText(i);
        QCOMPARE(size->value(), 50);
        QCOMPARE(size->suffix(), QString(" MiB"));
        // Sent as key presses because the line edit filters what is typed, while setText() would
        // bypass such a filter.
        QTest::keyClicks(name, "my avd");
        typedName = name->text();
        name->setText("tablet");
        combo->setCurrentIndex(1);
        // Leaves the default 50 checked above, so "-c 128M" shows that the value comes from the
        // dialog.
        size->setValue(128);
        TestKit::clickButton(QDialogButtonBox::Ok)(widget);
    });
    QVERIFY(configurations().createAVD(9));
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QString("Create new AVD"));
    QCOMPARE(targets, QStringList({ "android-10", "android-15" }));
    // The name takes no blanks.
    QCOMPARE(typedName, QString("myavd"));
    QCOMPARE(m_fixture->androidTool().commandLines(),
        QStringList({ "list target", "create avd -a -t android-15 -n tablet -c 128M" }));
}

void tst_AndroidDevices::createAVDCancelled()
{
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    auto answerer = TestKit::answerNextModalDialog(TestKit::rejectDialog());
    QVERIFY(!configurations().createAVD());
    QVERIFY(answerer->hasAnswered());
    // Cancelling ends the call after the targets were read; "create avd" is not run.
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList("list target"));
}

// The answer to the dialog: a name, then OK.
static std::function<void(QWidget *)> nameAndAccept(const QString &name)
{
    // Holds its own copy of the name, since the callback runs long after this function has
    // returned.
    return [name](QWidget *widget) {
        if (auto edit = widget->findChild<QLineEdit *>("nameLineEdit"))
            edit->setText(name);
        TestKit::clickButton(QDialogButtonBox::Ok)(widget);
    };
}

// Records the message box it answers with OK.
static std::function<void(QWidget *)> recordBox(
    QString *title, QString *text, QString *details = nullptr)
{
    // Copies the pointers and not the strings, so the caller's strings must live until the box has
    // been answered. The details are optional and skipped when null.
    return [title, text, details](QWidget *widget) {
        if (auto box = qobject_cast<QMessageBox *>(widget)) {
            *title = box->windowTitle();
            *text = box->text();
            if (details)
                *details = box->detailedText();
        }
        TestKit::clickButton(QDialogButtonBox::Ok)(widget);
    };
}

void tst_AndroidDevices::createAVDFailureShowsTheToolOutput()
{
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    FakeTool::Response refused;
    // The fake tool reads the answer to its question before it fails, as in runCreateAVD().
    refused.stdinLines = -1;
    refused.exitCode = 1;
    refused.standardOutput = "Looking for 'tablet'\n";
    refused.standardError = "Error: Android Virtual Device 'tablet' already exists.\n";
    m_fixture->androidTool().addResponse("create avd *", refused);
    QString title;
    QString text;
    QString details;
    std::unique_ptr<TestKit::ModalDialogAnswerer> box;
    // Two windows follow each other. The answerer for the message box is installed from within the
    // first callback, just before OK is clicked; installed together, both would be waiting for the
    // same next dialog.
    auto dialog = TestKit::answerNextModalDialog([&](QWidget *widget) {
        box.reset(TestKit::answerNextModalDialog(recordBox(&title, &text, &details)));
        nameAndAccept("tablet")(widget);
    });
    QVERIFY(!configurations().createAVD(0));
    QVERIFY(dialog->hasAnswered());
    // Tries for a while, as the box may be marked answered only a moment after the call has
    // returned.
    QTRY_VERIFY(box && box->hasAnswered());
    QCOMPARE(title, QString("Create AVD Error"));
    QCOMPARE(text,
        QString("Cannot create the AVD \"tablet\" (exit code 1):\n"
                "Error: Android Virtual Device 'tablet' already exists."));
    QCOMPARE(details,
        QString("Looking for 'tablet'\nError: Android Virtual Device 'tablet' already exists."));
}

// OK with an empty name brings a message and then the dialog again; the tool is never asked.
void tst_AndroidDevices::createAVDRefusesAnEmptyName()
{
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    QString title;
    QString text;
    // Counts the creation dialog alone. The message box in between is recorded by recordBox() and
    // not counted, so the expected number is 2.
    int dialogs = 0;
    std::unique_ptr<TestKit::ModalDialogAnswerer> box;
    std::unique_ptr<TestKit::ModalDialogAnswerer> again;
    // Three windows are answered in a chain: the dialog gets an empty name, the message box gets
    // OK, and the dialog that returns is rejected. Each callback installs the next answerer before
    // it closes its own window. Without the final rejection the call would go on waiting for a
    // name.
    auto first = TestKit::answerNextModalDialog([&](QWidget *widget) {
        ++dialogs;
        box.reset(TestKit::answerNextModalDialog([&](QWidget *message) {
            recordBox(&title, &text)(message);
            again.reset(TestKit::answerNextModalDialog([&](QWidget *dialog) {
                ++dialogs;
                TestKit::rejectDialog()(dialog);
            }));
        }));
        nameAndAccept(QString())(widget);
    });
    QVERIFY(!configurations().createAVD(0));
    QVERIFY(first->hasAnswered());
    QCOMPARE(dialogs, 2);
    QCOMPARE(title, QString("Create AVD Error"));
    QCOMPARE(
        text, QString("Cannot create a new AVD without a name.\nPlease enter a name for the AVD."));
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList("list target"));
}

void tst_AndroidDevices::runCreateAVDRefusesAnEmptyName()
{
    QString error;
    // The check sits in runCreateAVD() too, so callers that do not come through the dialog get an
    // error text instead of a failing tool run.
    QVERIFY(!configurations().runCreateAVD("android-8", QString(), 50, &error));
    QCOMPARE(error, QString("The AVD needs a name."));
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
}

void tst_AndroidDevices::deploymentSerial_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<QString>("serial");
    // The level is passed by pointer and used both ways: the wanted level goes in, and that of the
    // chosen device comes out.
    QTest::addColumn<int>("chosenLevel");

    // With devices of level 10 and 15 attached, the lowest one that suffices is chosen, so 9 gives
    // 10 and not 15.
    QTest::newRow("9: the level-10 device") << 9 << "ten" << 10;
    QTest::newRow("10: exactly") << 10 << "ten" << 10;
    QTest::newRow("11: the level-15 device") << 11 << "fifteen" << 15;
}

void tst_AndroidDevices::deploymentSerial()
{
    QFETCH(int, requested);
    QFETCH(QString, serial);
    QFETCH(int, chosenLevel);
    attachDevices({ { "fifteen", 15 }, { "ten", 10 } });
    int level = requested;
    QCOMPARE(configurations().deviceSerialForDeployment(&level), serial);
    QCOMPARE(level, chosenLevel);
    // An attached device was good enough, so AVDs were neither listed nor started.
    QVERIFY(m_fixture->emulator().calls().isEmpty());
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
}

void tst_AndroidDevices::deploymentStartsTheLowestSufficientAVD()
{
    // Both devices are below the wanted 16. Of the AVDs with 19, 8 and 17 the lowest sufficient
    // one is "middle", although "big" is listed first.
    attachDevices({ { "fifteen", 15 }, { "ten", 10 } });
    m_fixture->androidTool().addOutput("list avd",
        "Available Android Virtual Devices:\n"
        "    Name: big\n  Target: Android (API level 19)\n---------\n"
        "    Name: small\n  Target: Android (API level 8)\n---------\n"
        "    Name: middle\n  Target: Android (API level 17)\n");
    // The fake emulator keeps running for 30 seconds, so it does not end during the wait for its
    // boot.
    FakeTool::Response emulatorRuns;
    emulatorRuns.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(emulatorRuns);

    int level = 16;
    // The booted emulator never shows up among the devices here.
    QCOMPARE(configurations().deviceSerialForDeployment(&level), QString());
    // The level is that of the AVD, even though no serial was found for it.
    QCOMPARE(level, 17);
    // The running emulator logs its arguments on its own time.
    QTRY_COMPARE(
        m_fixture->emulator().commandLines(), QStringList("-partition-size 1024 -avd middle"));
    // Drops the level queries, whose number depends on the devices. What remains is the first
    // search, the wait for the boot and two more listings made after it.
    QStringList adbRuns = m_fixture->adb().commandLines();
    adbRuns.erase(std::remove_if(adbRuns.begin(), adbRuns.end(),
                      [](const QString &line) { return line.startsWith("-s "); }),
        adbRuns.end());
    QCOMPARE(adbRuns, QStringList({ "devices", "-e wait-for-device", "devices", "devices" }));
}

void tst_AndroidDevices::launchGivesTheBootedEmulator()
{
    // The fake adb lists the emulator from the start, but its level 15 and that of the AVD agree,
    // so it is taken as the one that was launched. HT1 with level 10 is below the wanted 12.
    attachDevices({ { "HT1", 10 }, { "emulator-5554", 15 } });
    m_fixture->androidTool().addOutput("list avd",
        "Available Android Virtual Devices:\n    Name: phone\n  Target: Android (API level 15)\n");
    FakeTool::Response emulatorRuns;
    emulatorRuns.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(emulatorRuns);

    int level = 12;
    QCOMPARE(configurations().launchAVD(&level), QString("emulator-5554"));
    QCOMPARE(level, 15);
    QTRY_COMPARE(
        m_fixture->emulator().commandLines(), QStringList("-partition-size 1024 -avd phone"));
}

void tst_AndroidDevices::deploymentOffersTheDialogOnce()
{
    m_fixture->adb().addOutput("devices", "List of devices attached\n");
    m_fixture->androidTool().addOutput("list avd", "Available Android Virtual Devices:\n");
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8, 19 }));
    int dialogs = 0;
    std::unique_ptr<QTimer> watcher(new QTimer);
    // The timer ticks inside the dialog's own event loop, declines what it finds and counts it. A
    // second offer would raise the count to 2 instead of blocking the test.
    connect(watcher.get(), &QTimer::timeout, [&dialogs] {
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    watcher->start(20);

    // Target 19 suffices for 16, so what comes up is the creation dialog and not the error about a
    // lacking SDK. After it is declined the AVDs are listed once more, which makes the third tool
    // call.
    int level = 16;
    QVERIFY(configurations().deviceSerialForDeployment(&level).isEmpty());
    QCOMPARE(dialogs, 1);
    QVERIFY(m_fixture->emulator().calls().isEmpty());
    QCOMPARE(m_fixture->androidTool().commandLines(),
        QStringList({ "list avd", "list target", "list avd" }));
}

void tst_AndroidDevices::deploymentNamesDevicesThatAreNotReady()
{
    m_fixture->adb().addOutput("devices",
        "List of devices attached\nPHONE\tunauthorized\nTAB\toffline\n"
        "USB\tno permissions (user in plugdev group); see [http://developer.android.com]\n");
    m_fixture->androidTool().addOutput("list avd",
        "Available Android Virtual Devices:\n    Name: phone\n  Target: Android (API level 15)\n");
    int level = -1;
    QString error;
    QVERIFY(configurations().deviceSerialForDeployment(&level, &error).isEmpty());
    // The attached devices are what the user means: no AVD is started or offered instead.
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
    QVERIFY(m_fixture->emulator().calls().isEmpty());
    // The error has one line for each device, in the order of the listing.
    const QStringList lines = error.split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(
        lines.at(0).contains("PHONE") && lines.at(0).contains("not authorized"), qPrintable(error));
    QVERIFY2(lines.at(1).contains("TAB") && lines.at(1).contains("offline"), qPrintable(error));
    QVERIFY2(
        lines.at(2).contains("USB") && lines.at(2).contains("no permissions"), qPrintable(error));
    // None of them was asked for its level.
    QCOMPARE(m_fixture->adb().commandLines(), QStringList("devices"));
}

// As the options page starts an AVD: by name and with the level -1.
void tst_AndroidDevices::launchNamedAVD()
{
    attachDevices({ { "emulator-5554", 15 } });
    FakeTool::Response emulatorRuns;
    emulatorRuns.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(emulatorRuns);
    // Changes one value in a copy of the settings and sets the copy. The 300 has to reappear after
    // "-partition-size", where the other tests see 1024.
    AndroidSettings settings = configurations().settings();
    settings.partitionSize = 300;
    configurations().setSettings(settings);

    int level = -1;
    QVERIFY(configurations().launchAVD(&level, "phone").isEmpty());
    // An AVD given by name needs no search, so "list avd" is not run and the level stays as
    // passed.
    QCOMPARE(level, -1);
    QTRY_COMPARE(
        m_fixture->emulator().commandLines(), QStringList("-partition-size 300 -avd phone"));
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
    QVERIFY(m_fixture->adb().commandLines().contains("-e wait-for-device"));
    // Still running: it outlives the call.
    QVERIFY(processRuns(pidOfLastRun(m_fixture->logPath(), "emulator")));
}

void tst_AndroidDevices::emulatorWaitEndsWithTheEmulator()
{
    m_fixture->emulator().setDefaultOutput("PANIC: missing emulator engine\n", 1);
    // adb would wait for 30 seconds. Returning in less than 10 therefore shows that the end of the
    // emulator ended the wait, and not adb or the 20-second limit.
    letNoDeviceBoot(30);

    QElapsedTimer timer;
    timer.start();
    int level = -1;
    QVERIFY(configurations().launchAVD(&level, "broken").isEmpty());
    QVERIFY2(timer.elapsed() < 10000, QByteArray::number(timer.elapsed()));
    // The adb that was waiting is ended too, and no device is looked for after the failed start.
    QVERIFY(!processRuns(pidOfLastRun(m_fixture->logPath(), "adb")));
    QVERIFY(!m_fixture->adb().commandLines().contains("devices"));
}

void tst_AndroidDevices::emulatorThatEndsAtOnceIsReported()
{
    FakeTool::Response fails;
    fails.standardOutput = "emulator: WARNING: no skin\n";
    fails.standardError = "PANIC: Missing emulator engine program for 'x86' CPU.\n";
    fails.exitCode = 1;
    m_fixture->emulator().setDefaultResponse(fails);
    letNoDeviceBoot(30);

    int level = -1;
    QString error;
    QString details;
    QVERIFY(configurations().launchAVD(&level, "broken", &error, &details).isEmpty());
    // The sentence quotes the last line of the error output, not the warning on the other channel.
    // The details keep both.
    QCOMPARE(error,
        QString("The emulator for the AVD \"broken\" ended before it booted (exit code 1):\n"
                "PANIC: Missing emulator engine program for 'x86' CPU."));
    QCOMPARE(details,
        QString("emulator: WARNING: no skin\n"
                "PANIC: Missing emulator engine program for 'x86' CPU."));

    // The deploy step's search hands the same report on.
    m_fixture->adb().addOutput("devices", "List of devices attached\n\n");
    m_fixture->androidTool().addOutput("list avd",
        "Available Android Virtual Devices:\n    Name: broken\n  Target: Android (API level 15)\n");
    // The AVD's level 15 suffices for 9, so the search starts the same failing emulator and must
    // give the same text.
    level = 9;
    QString deployError;
    QVERIFY(configurations().deviceSerialForDeployment(&level, &deployError).isEmpty());
    QCOMPARE(deployError, error);
}

void tst_AndroidDevices::emulatorWaitCanBeCancelled()
{
    FakeTool::Response runs;
    runs.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(runs);
    // The emulator and adb both run for 30 seconds, so only the click on the button can end the
    // wait within the 10 seconds allowed below.
    m_fixture->adb().addResponse("-e wait-for-device", runs);
    QString label;
    // Runs 300 milliseconds into the wait, which keeps handling events. It looks for a visible
    // progress dialog among the top-level windows, notes its text and clicks its button. The label
    // is captured by reference, so the callback has to fire before the test returns.
    QTimer::singleShot(300, [&label] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto progress = qobject_cast<QProgressDialog *>(widget);
            if (progress && progress->isVisible()) {
                label = progress->labelText();
                if (auto cancel = progress->findChild<QPushButton *>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            }
        }
    });

    QElapsedTimer timer;
    timer.start();
    int level = -1;
    QVERIFY(configurations().launchAVD(&level, "slow").isEmpty());
    QVERIFY2(timer.elapsed() < 10000, QByteArray::number(timer.elapsed()));
    QVERIFY2(label.contains("slow"), qPrintable(label));
    // A cancelled wait goes no further: the devices are not listed.
    QVERIFY(!m_fixture->adb().commandLines().contains("devices"));
}

void tst_AndroidDevices::emulatorWaitIsBounded()
{
    FakeTool::Response runs;
    runs.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(runs);
    m_fixture->adb().addResponse("-e wait-for-device", runs);
    // A limit of 300 milliseconds against tools that run for 30 seconds: here the limit ends the
    // wait.
    configurations().setEmulatorWaitTimes(300, 50);

    QElapsedTimer timer;
    timer.start();
    int level = -1;
    QVERIFY(configurations().launchAVD(&level, "slow").isEmpty());
    QVERIFY2(timer.elapsed() < 10000, QByteArray::number(timer.elapsed()));
}

// Lines of n bytes and more in UTF-8 ("ü" two bytes, "€" three, "𝄞" four): reads and cuts that
// go by bytes fall inside a character somewhere.
static QByteArray manyLines(const char *what, int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QString::asprintf("%s %04d: Grüße € 𝄞 ", what, i).toUtf8() + QByteArray(i % 7, 'x')
            + '\n';
    return text;
}

static QString nthLine(const char *what, int i)
{
    // Must stay the same formula as in manyLines(), without the line end, since the expected texts
    // are built from it.
    return QString::asprintf("%s %04d: Grüße € 𝄞 ", what, i) + QString(i % 7, QLatin1Char('x'));
}

void tst_AndroidDevices::toolFailureIsToldInALine_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("details");

    // The 500 latest lines of each channel, whole, with a note of what was left out.
    QStringList outLines({ "(2500 earlier lines left out)" });
    // Of 3000 lines the last 500 stay, from 2501 on, and 2500 are reported as left out.
    for (int i = 2501; i <= 3000; ++i)
        outLines << nthLine("out", i);
    QStringList errLines({ "(1000 earlier lines left out)" });
    // The error output is cut on its own: 1500 lines less 500 leaves out 1000.
    for (int i = 1001; i <= 1500; ++i)
        errLines << nthLine("err", i);
    QTest::newRow("thousands of lines") << manyLines("out", 3000) << manyLines("err", 1500)
                                        << nthLine("err", 1500)
                                        << (outLines + errLines).join('\n');
    // With an empty error output the message quotes the standard output instead. Blank lines, also
    // those of spaces, and carriage returns are gone from the details, and the last line that has
    // text is the one quoted.
    QTest::newRow("output only, blank lines after it")
        << QByteArray("\nstarting\r\nPANIC: no such AVD\r\n\n  \n") << QByteArray()
        << QString("PANIC: no such AVD") << QString("starting\nPANIC: no such AVD");
    // Text without a final line end still counts as a line, and the two channels are not run
    // together: "two" and "three" stay apart.
    QTest::newRow("an unfinished last line") << QByteArray("one\ntwo") << QByteArray("three")
                                             << QString("three") << QString("one\ntwo\nthree");
    // One endless line: the message shows its start, the details somewhat more.
    const QByteArray endless = "PANIC: " + QByteArray(100000, 'y');
    // The message cuts the line at 160 UTF-16 units: "PANIC: " has 7, and 153 letters follow. The
    // details cut at 1000, which is 7 + 993. An ellipsis marks the cut in both.
    QTest::newRow("one endless line")
        << QByteArray() << endless << QString("PANIC: " + QString(153, 'y') + QChar(0x2026))
        << QString("PANIC: " + QString(993, 'y') + QChar(0x2026));
    // A character of two UTF-16 units at the cut is kept whole or left out, never halved.
    const QString clef = QString::fromUtf8("𝄞");
    const QByteArray clefs = "PANIC: " + QByteArray(152, 'z') + clef.repeated(600).toUtf8();
    // 7 + 152 makes 159 units, so a clef of two would reach 161 and is left out of the message. In
    // the details 420 clefs make 159 + 840 = 999, and one more would pass 1000.
    QTest::newRow("a character across the cut")
        << QByteArray() << clefs << QString("PANIC: " + QString(152, 'z') + QChar(0x2026))
        << QString("PANIC: " + QString(152, 'z') + clef.repeated(420) + QChar(0x2026));
    // With nothing to quote, the sentence ends in a full stop and the details are empty.
    QTest::newRow("nothing printed") << QByteArray() << QByteArray() << QString() << QString();
}

// A failed emulator or android tool is told in a sentence and its last line that says
// something; the output goes to the details, cut by whole lines and characters.
void tst_AndroidDevices::toolFailureIsToldInALine()
{
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);
    QFETCH(QString, lastLine);
    QFETCH(QString, details);
    // One response serves both tools, so the emulator's report and that of "create avd" are held
    // to the same last line and details.
    FakeTool::Response fails;
    fails.standardOutput = output;
    fails.standardError = error;
    fails.exitCode = 3;
    m_fixture->emulator().setDefaultResponse(fails);
    // The android tool reads its answer to the question it asks.
    fails.stdinLines = -1;
    m_fixture->androidTool().addResponse("create avd *", fails);
    letNoDeviceBoot(30);
    // A quoted line follows a colon and a line break; without one the sentence just ends.
    const QString told = lastLine.isEmpty() ? QString(".") : QString(":\n" + lastLine);

    int level = -1;
    QString message;
    QString shown;
    QVERIFY(configurations().launchAVD(&level, "phone", &message, &shown).isEmpty());
    QCOMPARE(message,
        QString("The emulator for the AVD \"phone\" ended before it booted (exit code 3)" + told));
    QCOMPARE(shown, details);

    // Cleared so that the second half cannot pass on the texts of the first.
    message.clear();
    shown.clear();
    QVERIFY(!configurations().runCreateAVD("android-8", "tablet", 50, &message, &shown));
    QCOMPARE(message, QString("Cannot create the AVD \"tablet\" (exit code 3)" + told));
    QCOMPARE(shown, details);
}

// The emulator that does not boot in the time allowed is told and stopped: nothing of it, or
// of the adb that waited for it, is left.
void tst_AndroidDevices::emulatorThatNeverBootsIsStopped()
{
    FakeTool::Response hangs;
    hangs.standardOutput = "emulator: starting\n";
    hangs.standardError = "emulator: warning: slow host\n";
    hangs.delaySeconds = 60;
    m_fixture->emulator().setDefaultResponse(hangs);
    FakeTool::Response neverBoots;
    neverBoots.delaySeconds = 60;
    m_fixture->adb().addResponse("-e wait-for-device", neverBoots);
    // Another emulator the user runs by hand: not the one started here.
    FakeTool other(m_fixture->rootPath() + "/elsewhere/emulator64-arm", m_fixture->logPath());
    other.setDefaultResponse(neverBoots);
    // Started by the test itself and not through the configurations, so stopping the AVD must
    // leave it alone.
    QProcess userEmulator;
    userEmulator.start(other.path(), { "-avd", "mine" });
    QVERIFY(userEmulator.waitForStarted());
    // Two seconds, against tools that would run for 60.
    configurations().setEmulatorWaitTimes(2000, 50);

    QElapsedTimer timer;
    timer.start();
    int level = -1;
    QString error;
    QString details;
    QVERIFY(configurations().launchAVD(&level, "stuck", &error, &details).isEmpty());
    QVERIFY2(timer.elapsed() < 10000, QByteArray::number(timer.elapsed()));
    QCOMPARE(error,
        QString("The AVD \"stuck\" did not boot within 2 seconds; its emulator was stopped."));
    // What the emulator printed before it was stopped is kept, although it never ended by itself.
    QCOMPARE(details, QString("emulator: starting\nemulator: warning: slow host"));
    const qint64 emulator = pidOfLastRun(m_fixture->logPath(), "emulator");
    // Makes sure that a run was logged: with -1 the next check would pass without testing
    // anything.
    QVERIFY(emulator > 0);
    QTRY_VERIFY(!processRuns(emulator));
    QVERIFY(!m_fixture->adb().commandLines().contains("devices"));
    // The user's emulator and its pause remain; nothing else does.
    QTRY_COMPARE(m_fixture->log().runningProcesses().size(), 2);
    QCOMPARE(userEmulator.state(), QProcess::Running);
    // The test ends its own emulator and waits for it; after that no logged process may be left.
    userEmulator.kill();
    QVERIFY(userEmulator.waitForFinished());
    QTRY_VERIFY(m_fixture->log().runningProcesses().isEmpty());
}

// An emulator that stays after it was asked to end is killed a little later.
void tst_AndroidDevices::emulatorThatIgnoresTheStopIsKilled()
{
    // The script ignores the request to terminate and loops for ever. It writes its pid to a file
    // beside itself, because it replaces the fake tool and with it the log entry that
    // pidOfLastRun() reads.
    QVERIFY(replaceEmulator(
        "#!/bin/sh\n"
        "trap '' TERM\n"
        "echo \"$$\" > \"$0.pid\"\n"
        "while :; do sleep 0.1; done\n"));
    letNoDeviceBoot();
    configurations().setEmulatorWaitTimes(2000, 50);

    int level = -1;
    QString error;
    QVERIFY(configurations().launchAVD(&level, "stubborn", &error).isEmpty());
    QCOMPARE(error,
        QString("The AVD \"stubborn\" did not boot within 2 seconds; its emulator was stopped."));
    QFile pidFile(m_fixture->sdkPath() + "/tools/emulator.pid");
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const qint64 pid = pidFile.readAll().trimmed().toLongLong();
    // Still running when launchAVD() has returned: the call does not wait for the stop to take
    // effect, and the kill follows later.
    QVERIFY(processRuns(pid));
    // Allows more time than the macro's usual five seconds, since the kill comes only after a
    // grace period.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid), 10000);
    QTRY_VERIFY(m_fixture->log().runningProcesses().isEmpty());
}

// An emulator killed by a signal has no exit code to tell.
void tst_AndroidDevices::emulatorThatCrashesIsTold()
{
    // The shell sends itself a segmentation fault signal after one line of error output, so the
    // process ends by a signal and the message says "crashed" instead of giving an exit code.
    QVERIFY(replaceEmulator(
        "#!/bin/sh\n"
        "echo 'emulator: out of memory' >&2\n"
        "kill -SEGV $$\n"));
    letNoDeviceBoot();

    int level = -1;
    QString error;
    QString details;
    QVERIFY(configurations().launchAVD(&level, "phone", &error, &details).isEmpty());
    QCOMPARE(error,
        QString("The emulator for the AVD \"phone\" crashed before it booted:\n"
                "emulator: out of memory"));
    QCOMPARE(details, QString("emulator: out of memory"));
    QTRY_VERIFY(m_fixture->log().runningProcesses().isEmpty());
}

// The two bytes of "é" come in two writes, read apart: the report has the character, whole.
void tst_AndroidDevices::characterSplitBetweenWritesIsReadWhole()
{
    // The octal numbers 303 and 251 are the two UTF-8 bytes of the character. The backslashes are
    // doubled so that the shell's printf, not the C++ compiler, turns them into bytes. The
    // half-second pause makes the bytes arrive separately, so decoding each read by itself would
    // garble the character.
    QVERIFY(replaceEmulator(
        "#!/bin/sh\n"
        "printf 'PANIC: caf\\303' >&2\n"
        "sleep 0.5\n"
        "printf '\\251 au lait\\n' >&2\n"
        "exit 4\n"));
    letNoDeviceBoot();

    int level = -1;
    QString error;
    QString details;
    QVERIFY(configurations().launchAVD(&level, "phone", &error, &details).isEmpty());
    // The message and the details are both compared, as both come from the decoded output.
    QCOMPARE(error,
        QString::fromUtf8("The emulator for the AVD \"phone\" ended before it booted (exit code 4):\n"
                          "PANIC: café au lait"));
    QCOMPARE(details, QString::fromUtf8("PANIC: café au lait"));
}

// Without adb there is no wait: that is told, and the emulator is left to the user.
void tst_AndroidDevices::emulatorWaitWithoutAdbIsTold()
{
    FakeTool::Response runs;
    runs.delaySeconds = 60;
    m_fixture->emulator().setDefaultResponse(runs);
    const QString adb = m_fixture->sdkPath() + "/platform-tools/adb";
    // Only adb is taken away; the emulator can still be started.
    QVERIFY(QFile::remove(adb));

    int level = -1;
    QString error;
    QVERIFY(configurations().launchAVD(&level, "phone", &error).isEmpty());
    // Only the start is compared. After the colon comes the reason why the program could not be
    // run, whose wording the test leaves open.
    QVERIFY2(error.startsWith("Cannot wait for the AVD \"phone\" to boot: cannot run \"" + adb
                 + "\": "),
        qPrintable(error));
    // The emulator logs its run on its own time, so the entry is awaited first. Then the process
    // must still be running: this failure does not stop it. cleanup() ends it.
    QTRY_VERIFY(pidOfLastRun(m_fixture->logPath(), "emulator") > 0);
    QVERIFY(processRuns(pidOfLastRun(m_fixture->logPath(), "emulator")));
}

void tst_AndroidDevices::emulatorEndsWithTheConfigurations()
{
    FakeTool::Response runs;
    runs.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(runs);
    int level = -1;
    // The result does not matter here; the call is made to have an emulator running.
    configurations().launchAVD(&level, "phone");
    qint64 emulator = -1;
    // The assignment is part of the retried condition, so the pid is read anew until the log has
    // an entry.
    QTRY_VERIFY((emulator = pidOfLastRun(m_fixture->logPath(), "emulator")) > 0);
    QVERIFY(processRuns(emulator));

    // Deleting the configurations ends the emulator they started. cleanup() then calls
    // configurations() again, and so deletes a new instance and not this one twice.
    delete &configurations();
    QTRY_VERIFY(!processRuns(emulator));
}

// Sets up a full QApplication, which the message boxes, the creation dialog and the progress
// dialog need.
QTEST_MAIN(tst_AndroidDevices)
#include "tst_androiddevices.moc"
