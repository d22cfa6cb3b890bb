// The "Android Configurations" options page: its page object, the tests of the SDK and NDK
// folders, the tool chain version box, when the edited settings are handed over, and the AVD
// list with its buttons and the AVD manager.

#include <android/androidconfigurations.h>
#include <android/androidsettingspage.h>
#include <android/avdmodel.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <utils/hostosinfo.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <signal.h>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidDeviceEntry;
using Android::Internal::AndroidSettings;
using Android::Internal::AndroidSettingsPage;
using Android::Internal::AVDModel;
using TestKit::AndroidFixture;
using TestKit::FakeTool;
using Utils::FileName;
using Utils::HostOsInfo;

// Drives the options page through its widgets, found by object name, and judges it by the stored
// settings, the message boxes and the command lines that fake tools log. init() gives each test
// its own SDK, NDK and stored settings, so a test may change them freely. A test creates the page
// object, then the widget with createPage(), types or clicks, and reads
// configurations().settings() back. The moment of reading matters: SDK, NDK and tool chain version
// are stored during the edit, the other fields once the widget is gone after apply().
Q_DECLARE_METATYPE(Utils::HostOsInfo::HostOs)

namespace {

// Records every message box that comes up while it lives and answers it with OK.
class MessageBoxRecorder : public QObject
{
public:
    // The timer also fires inside the nested event loop of a modal dialog. So a box that the page
    // opens in the middle of a call is answered from here, and that call can return to the test.
    MessageBoxRecorder()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                // Any other dialog (a chooser) is recorded and closed.
                if (auto dialog = qobject_cast<QDialog *>(modal)) {
                    // The prefix "dialog | " keeps such an entry apart from a message box entry,
                    // so a test that compares the list fails when an unexpected chooser comes up.
                    boxes << "dialog | " + dialog->windowTitle();
                    dialog->reject();
                }
                // Also the way out when no modal widget is up: the casts of a null pointer give
                // null and the tick does nothing.
                return;
            }
            // Recorded before the click, because the click ends the box. The box must have an OK
            // button.
            boxes << box->windowTitle() + " | " + box->text();
            box->button(QMessageBox::Ok)->click();
        });
        // The timer repeats, so boxes that follow one another are each answered by a later tick.
        m_timer.start(10);
    }
    // Entries of the form "title | text" in the order of appearance. Tests compare the whole list,
    // so a box too many fails as well as a missing one.
    QStringList boxes;

private:
    QTimer m_timer;
};

// Two AVDs, phone first, but the page shows old in row 0 and phone in row 1. Tests that click a
// row count on that order. No separator line follows the last entry, which must be read all the
// same.
const char avdListing[] = "Available Android Virtual Devices:\n"
                          "    Name: phone\n  Target: Android 4.0.3 (API level 15)\n"
                          "     ABI: armeabi-v7a\n---------\n"
                          "    Name: old\n  Target: Android 2.2 (API level 8)\n     ABI: x86\n";

} // namespace

// QTest calls init() and cleanup() around each data row, not just around each test function, so
// the rows of a table do not see each other's changes. The settings and the configurations object
// last for the whole run.
class tst_AndroidSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pageFields();
    void avdModel();
    void formTexts();
    void chooserCaptions_data();
    void chooserCaptions();
    void openingShowsTheAppliedSettings();
    void openingKeepsLocationsThatFailTheirTest();
    void sdkTest_data();
    void sdkTest();
    void emptySdkDisablesTheAvdManager();
    void debianSdkIsRefused();
    void ndkThatFailsDisablesItsWidgets();
    void ndkEditRefillsTheToolchainVersions();
    void cancelledChoosers();
    void handOver_data();
    void handOver();
    void pathEdits();
    void returnInAFailingFieldChecksOnce_data();
    void returnInAFailingFieldChecksOnce();
    void searchKeywords();
    void avdButtons();
    void avdButtonsAfterReload();
    void avdManagerEndsWithTheWidget();

private:
    // The tests go through this one call to reach the configurations object, the same one that
    // cleanupTestCase() deletes.
    AndroidConfigurations &configurations() { return AndroidConfigurations::instance(&m_owner); }
    AndroidSettings fixtureSettings() const;
    void makeNdk(const QString &path);
    // Searches the whole tree below the widget and matches both the type and the object name. When
    // nothing fits, the warning names the child before the caller uses the null result.
    template <typename T> T *child(QWidget *widget, const char *name)
    {
        T *found = widget->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }
    // Types the text into the line edit and presses Return, as the user finishes an edit.
    static void edit(QLineEdit *lineEdit, const QString &text)
    {
        // Typed keys are inserted at the cursor, so the old text has to go first, or the new path
        // would be joined to it.
        lineEdit->selectAll();
        lineEdit->del();
        QTest::keyClicks(lineEdit, text);
        QTest::keyClick(lineEdit, Qt::Key_Return);
    }

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    // Null outside init() and cleanup(). QTest runs the _data functions before init(), so they
    // must not use it.
    std::unique_ptr<AndroidFixture> m_fixture;
    QObject m_owner;
};

void tst_AndroidSettingsPage::initTestCase()
{
    // A failed check in this function keeps the test functions from running, so none of them works
    // without the temporary settings.
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
}

void tst_AndroidSettingsPage::cleanupTestCase()
{
    // The configurations object goes first, so the temporary settings are in place for as long as
    // it exists.
    delete &configurations();
    m_settings.reset();
}

void tst_AndroidSettingsPage::init()
{
    // The steps depend on each other: the tool chains go into the NDK made here, and the settings
    // applied at the end hold this fixture's paths.
    m_fixture.reset(new AndroidFixture);
    QVERIFY(m_fixture->isValid());
    makeNdk(m_fixture->ndkPath());
    // Version 4.6 exists for two targets and 4.4.3 for one. The version box must still offer 4.6
    // once, which openingShowsTheAppliedSettings() checks.
    QVERIFY(m_fixture->addToolchain("arm-linux-androideabi", "arm-linux-androideabi", "4.6"));
    QVERIFY(m_fixture->addToolchain("x86", "i686-android-linux", "4.6"));
    QVERIFY(m_fixture->addToolchain("arm-linux-androideabi", "arm-linux-androideabi", "4.4.3"));
    // A one-digit version is no tool chain version the box offers.
    QVERIFY(QDir().mkpath(m_fixture->ndkPath() + "/toolchains/mipsel-linux-android-4"));
    // The page lists the AVDs as soon as it is created, so the answer must be ready before a test
    // calls createPage().
    m_fixture->androidTool().addOutput("list avd", avdListing);
    configurations().setSettings(fixtureSettings());
}

void tst_AndroidSettingsPage::cleanup()
{
    // cleanup() runs after a failed test too, so an overridden host system does not reach the next
    // one.
    HostOsInfo::resetHostOs();
    m_fixture.reset();
}

// Builds the value anew from the fixture's paths, so within one test it can be called again to
// compare the stored settings with what init() applied.
AndroidSettings tst_AndroidSettingsPage::fixtureSettings() const
{
    AndroidSettings settings = TestKit::androidFixtureSettings(*m_fixture, QLatin1String("4.6"));
    // No test edits this value. It is there so that handOver() can check that a field nobody
    // edited survives the hand-over.
    settings.keystoreLocation = FileName::fromString(QLatin1String("/keys/release.keystore"));
    // Differs from the 512 typed in handOver(), and returns as "-partition-size 2048" on the
    // emulator's command line in avdButtons().
    settings.partitionSize = 2048;
    return settings;
}

// Makes the folders the NDK test looks for. A QVERIFY that fails in here returns from this helper
// alone: the test counts as failed, but the caller goes on.
void tst_AndroidSettingsPage::makeNdk(const QString &path)
{
    QVERIFY(QDir().mkpath(path + "/platforms"));
    QVERIFY(QDir().mkpath(path + "/toolchains"));
    // Leaving out this folder is enough for the NDK to be refused, as
    // ndkThatFailsDisablesItsWidgets() shows.
    QVERIFY(QDir().mkpath(path + "/sources/cxx-stl"));
}

void tst_AndroidSettingsPage::pageFields()
{
    AndroidSettingsPage page;
    QCOMPARE(page.id(), QString("ZZ.Android Configurations"));
    QCOMPARE(page.displayName(), QString("Android Configurations"));
    QCOMPARE(page.category(), QString("X.Android"));
    QCOMPARE(page.displayCategory(), QString("Android"));
    QVERIFY(!page.categoryIcon().isNull());
    // A path that begins with ":/" is looked up in Qt's resources, so this passes only if the
    // image is compiled into the program.
    QVERIFY(QFile::exists(":/android/images/QtAndroid.png"));
}

void tst_AndroidSettingsPage::avdModel()
{
    AVDModel model;
    AndroidDeviceEntry avd;
    avd.serial = "froyo";
    avd.cpuAbi = "armeabi";
    avd.apiLevel = 8;
    // The model is filled by hand and needs neither a page nor the fake tools.
    model.setAvdList({ avd });
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    // A flat table: nothing below a cell.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("AVD Name"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("AVD Target"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("CPU/ABI"));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("froyo"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("API 8"));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("armeabi"));
    // The cells answer the display role but not the edit role, and an invalid index gives an
    // invalid value.
    QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    // The index is in column 2, the ABI: the name is found by the row, whichever cell was chosen.
    QCOMPARE(model.avdName(model.index(0, 2)), QString("froyo"));
}

void tst_AndroidSettingsPage::formTexts()
{
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    // The first strings are object names and must match the form letter for letter,
    // "DataPartitionSizeLable" included. The second ones are the texts the user sees.
    const QList<QPair<const char *, QString>> labels = {
        { "SDKLocationLabel", "Android SDK location:" },
        { "NDKLocationLabel", "Android NDK location:" },
        { "NDKToolchainVersionLabel", "Android NDK toolchain version:" },
        { "AntLocationLabel", "Ant location:" },
        { "GdbLocationLabel", "arm GDB location:" },
        { "GdbserverLocationLabel", "arm GDBserver location:" },
        { "GdbLocationLabelx86", "x86 GDB location:" },
        { "GdbserverLocationLabelx86", "x86 GDBserver location:" },
        { "OpenJDKLocationLabel", "OpenJDK location:" },
        { "AVDManagerLabel", "AVD Manager" },
        { "DataPartitionSizeLable", "System/data partition size:" },
    };
    for (const auto &label : labels)
        QCOMPARE(child<QLabel>(widget.get(), label.first)->text(), label.second);
    const QList<QPair<const char *, QString>> buttons = {
        { "SDKLocationPushButton", "Browse" },
        { "NDKLocationPushButton", "Browse" },
        { "AntLocationPushButton", "Browse" },
        { "GdbLocationPushButton", "Browse" },
        { "GdbserverLocationPushButton", "Browse" },
        { "GdbLocationPushButtonx86", "Browse" },
        { "GdbserverLocationPushButtonx86", "Browse" },
        { "OpenJDKLocationPushButton", "Browse" },
        { "manageAVDPushButton", "Start Android AVD Manager" },
        { "AVDAddPushButton", "Add" },
        { "AVDRemovePushButton", "Remove" },
        { "AVDStartPushButton", "Start" },
    };
    for (const auto &button : buttons)
        QCOMPARE(child<QPushButton>(widget.get(), button.first)->text(), button.second);
    // The space belongs to the suffix, so the box shows "2048 Mb".
    QCOMPARE(child<QSpinBox>(widget.get(), "DataPartitionSizeSpinBox")->suffix(), QString(" Mb"));
}

// One row for each button, so that each chooser opens from a fresh page. The arm and x86 buttons
// share their captions, so the rows tell them apart by the button name.
void tst_AndroidSettingsPage::chooserCaptions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("SDK") << "SDKLocationPushButton"
                         << "Select Android SDK folder";
    QTest::newRow("NDK") << "NDKLocationPushButton"
                         << "Select Android NDK folder";
    QTest::newRow("Ant") << "AntLocationPushButton"
                         << "Select ant Script";
    QTest::newRow("arm gdb") << "GdbLocationPushButton"
                             << "Select gdb executable";
    QTest::newRow("arm gdbserver") << "GdbserverLocationPushButton"
                                   << "Select gdbserver android executable";
    QTest::newRow("x86 gdb") << "GdbLocationPushButtonx86"
                             << "Select gdb executable";
    QTest::newRow("x86 gdbserver") << "GdbserverLocationPushButtonx86"
                                   << "Select gdbserver android executable";
    QTest::newRow("OpenJDK") << "OpenJDKLocationPushButton"
                             << "Select OpenJDK path";
}

void tst_AndroidSettingsPage::chooserCaptions()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    QString title;
    // Must be set up before the click: the click does not return until the chooser is closed. The
    // title is read inside the callback, while the dialog still exists.
    auto answerer = TestKit::answerNextModalDialog([&title](QWidget *dialog) {
        title = dialog->windowTitle();
        TestKit::rejectDialog()(dialog);
    });
    QTest::mouseClick(child<QPushButton>(widget.get(), qPrintable(button)), Qt::LeftButton);
    // Tells a button that opened nothing from one with a wrong caption; in both cases the title
    // would differ.
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, caption);
}

void tst_AndroidSettingsPage::openingShowsTheAppliedSettings()
{
    // Created before the page, because createPage() itself tests the stored folders and may open
    // boxes.
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    QCOMPARE(widget->objectName(), QString("AndroidSettingsWidget"));
    QCOMPARE(widget->windowTitle(), QString("Android Configuration"));
    QCOMPARE(child<QLineEdit>(widget.get(), "SDKLocationLineEdit")->text(), m_fixture->sdkPath());
    QCOMPARE(child<QLineEdit>(widget.get(), "NDKLocationLineEdit")->text(), m_fixture->ndkPath());
    QCOMPARE(child<QSpinBox>(widget.get(), "DataPartitionSizeSpinBox")->value(), 2048);

    auto versions = child<QComboBox>(widget.get(), "toolchainVersionComboBox");
    QStringList offered;
    for (int i = 0; i < versions->count(); ++i)
        offered << versions->itemText(i);
    // Sorting makes the check independent of the order in the box. The two 4.6 tool chains give
    // one entry, and the one-digit mipsel folder gives none.
    offered.sort();
    QCOMPARE(offered, QStringList({ "4.4.3", "4.6" }));
    QCOMPARE(versions->currentText(), QString("4.6"));
    QVERIFY(versions->isEnabled());

    auto table = child<QTableView>(widget.get(), "AVDTableView");
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QString("old"));
    QCOMPARE(table->model()->index(0, 1).data().toString(), QString("API 8"));
    QCOMPARE(table->model()->index(1, 2).data().toString(), QString("armeabi-v7a"));
    // No row is current after opening, so there is nothing to remove or start.
    QVERIFY(!child<QPushButton>(widget.get(), "AVDRemovePushButton")->isEnabled());
    QVERIFY(!child<QPushButton>(widget.get(), "AVDStartPushButton")->isEnabled());
    QVERIFY(recorder.boxes.isEmpty());

    // The box was filled: the copy went over at once, and the stored version is the same.
    widget.reset();
    // Compares the whole settings object: opening and closing the page without an edit must not
    // change any field.
    QCOMPARE(configurations().settings(), fixtureSettings());
}

// A location that fails now (an unmounted disk) stays stored until the user changes it.
void tst_AndroidSettingsPage::openingKeepsLocationsThatFailTheirTest()
{
    AndroidSettings stored = fixtureSettings();
    // Neither of these two folders is ever made, so both locations fail when the page opens.
    stored.sdkLocation = FileName::fromString(m_fixture->rootPath() + "/gone-sdk");
    stored.ndkLocation = FileName::fromString(m_fixture->rootPath() + "/gone-ndk");
    configurations().setSettings(stored);

    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    // One box for each location, the SDK's before the NDK's.
    QCOMPARE(recorder.boxes,
        QStringList({ "Android SDK Folder | \"" + m_fixture->rootPath()
                + "/gone-sdk\" doesn't seem to be an Android SDK top folder",
            "Android NDK Folder | \"" + m_fixture->rootPath()
                + "/gone-ndk\" doesn't seem to be an Android NDK top folder" }));
    QCOMPARE(child<QLineEdit>(widget.get(), "SDKLocationLineEdit")->text(),
        m_fixture->rootPath() + "/gone-sdk");
    QVERIFY(!child<QComboBox>(widget.get(), "toolchainVersionComboBox")->isEnabled());
    // Opened, applied and closed: still the stored locations.
    page.apply();
    widget.reset();
    QCOMPARE(configurations().settings().sdkLocation, stored.sdkLocation);
    QCOMPARE(configurations().settings().ndkLocation, stored.ndkLocation);
}

void tst_AndroidSettingsPage::sdkTest_data()
{
    // The HostOs column needs the Q_DECLARE_METATYPE at the top, since QTest stores the columns by
    // their metatype.
    QTest::addColumn<HostOsInfo::HostOs>("host");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("passes");

    const auto lin = HostOsInfo::HostOsLinux;
    const auto win = HostOsInfo::HostOsWindows;
    QTest::newRow("linux complete")
        << lin << QStringList({ "platform-tools/adb", "tools/android", "tools/emulator" }) << true;
    QTest::newRow("linux without adb")
        << lin << QStringList({ "tools/android", "tools/emulator" }) << false;
    QTest::newRow("linux without emulator")
        << lin << QStringList({ "platform-tools/adb", "tools/android" }) << false;
    // On Windows the android tool passes as .bat or as .exe, while adb and emulator are given as
    // .exe in both rows.
    QTest::newRow("windows with android.bat")
        << win
        << QStringList({ "platform-tools/adb.exe", "tools/android.bat", "tools/emulator.exe" })
        << true;
    QTest::newRow("windows with android.exe")
        << win
        << QStringList({ "platform-tools/adb.exe", "tools/android.exe", "tools/emulator.exe" })
        << true;
    // The same three files pass in the first row. Only the host differs, so the expected names
    // must follow the host system.
    QTest::newRow("windows with Linux names")
        << win << QStringList({ "platform-tools/adb", "tools/android", "tools/emulator" }) << false;
}

void tst_AndroidSettingsPage::sdkTest()
{
    QFETCH(HostOsInfo::HostOs, host);
    QFETCH(QStringList, files);
    QFETCH(bool, passes);

    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    QTemporaryDir sdk;
    for (const QString &file : files) {
        QVERIFY(QDir().mkpath(QFileInfo(sdk.filePath(file)).path()));
        QFile out(sdk.filePath(file));
        // Opening creates an empty file without execute permission. The passing rows show that the
        // SDK test asks for the presence of the files, not for tools that run.
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // Set after the page was created, so the fixture's SDK was tested under the real host, and
    // taken back right after the edit. The edit tests the folder before it returns, so the
    // override covers just that check.
    HostOsInfo::setOverrideHostOs(host);
    auto frame = child<QFrame>(widget.get(), "AVDManagerFrame");
    edit(child<QLineEdit>(widget.get(), "SDKLocationLineEdit"), sdk.path());
    HostOsInfo::resetHostOs();

    QCOMPARE(frame->isEnabled(), passes);
    // Read before any apply(): a passing SDK is stored by the edit itself, while a refused one
    // leaves the fixture's SDK in place.
    QCOMPARE(configurations().settings().sdkLocation.toString(),
        passes ? sdk.path() : m_fixture->sdkPath());
    if (passes) {
        QVERIFY(recorder.boxes.isEmpty());
    } else {
        // The message shows the path in the host's notation: under the Windows override /tmp/sdk
        // appears as \tmp\sdk. The copy is made because replace() changes the string it is called
        // on.
        QCOMPARE(recorder.boxes,
            QStringList("Android SDK Folder | \""
                + (host == HostOsInfo::HostOsWindows ? QString(sdk.path()).replace('/', '\\')
                                                     : sdk.path())
                + "\" doesn't seem to be an Android SDK top folder"));
    }
    // Cancelled afterwards: a passing SDK stays in force.
    page.finish();
    widget.reset();
    QCOMPARE(configurations().settings().sdkLocation.toString(),
        passes ? sdk.path() : m_fixture->sdkPath());
}

// An empty SDK field is not an error. It disables the AVD part like a failing folder does, but
// without a box, and a good path enables it again.
void tst_AndroidSettingsPage::emptySdkDisablesTheAvdManager()
{
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto sdk = child<QLineEdit>(widget.get(), "SDKLocationLineEdit");
    sdk->clear();
    QTest::keyClick(sdk, Qt::Key_Return);
    QVERIFY(!child<QFrame>(widget.get(), "AVDManagerFrame")->isEnabled());
    QVERIFY(!child<QPushButton>(widget.get(), "AVDAddPushButton")->isEnabled());
    QVERIFY(recorder.boxes.isEmpty());

    edit(sdk, m_fixture->sdkPath());
    QVERIFY(child<QFrame>(widget.get(), "AVDManagerFrame")->isEnabled());
}

// Debian's packaged SDK has no tools/android: the check wants the classic layout.
void tst_AndroidSettingsPage::debianSdkIsRefused()
{
    const QString debianSdk = AndroidFixture::debianSdkPath();
    // Without the Debian package this test fails rather than being skipped.
    QVERIFY2(!debianSdk.isEmpty(), "the Debian Android SDK is not installed");
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    edit(child<QLineEdit>(widget.get(), "SDKLocationLineEdit"), debianSdk);
    QCOMPARE(recorder.boxes,
        QStringList("Android SDK Folder | \"" + debianSdk
            + "\" doesn't seem to be an Android SDK top folder"));
    QCOMPARE(configurations().settings().sdkLocation.toString(), m_fixture->sdkPath());
}

void tst_AndroidSettingsPage::ndkThatFailsDisablesItsWidgets()
{
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    // The NDK governs the version box and the arm debugger rows. The x86 debugger row, Ant and
    // OpenJDK do not depend on it.
    const char *const dependent[] = { "toolchainVersionComboBox", "GdbLocationLineEdit",
        "GdbLocationPushButton", "GdbserverLocationLineEdit", "GdbserverLocationPushButton" };
    const char *const independent[]
        = { "GdbLocationLineEditx86", "AntLocationLineEdit", "OpenJDKLocationPushButton" };

    // Has platforms and toolchains but no sources/cxx-stl, so it is refused although it looks much
    // like an NDK.
    QTemporaryDir half;
    QVERIFY(QDir().mkpath(half.path() + "/platforms"));
    QVERIFY(QDir().mkpath(half.path() + "/toolchains"));
    edit(child<QLineEdit>(widget.get(), "NDKLocationLineEdit"), half.path());
    QCOMPARE(recorder.boxes,
        QStringList("Android NDK Folder | \"" + half.path()
            + "\" doesn't seem to be an Android NDK top folder"));
    // The widgets are of several classes, hence the lookup as QWidget. The name is the failure
    // message, as one line checks them all.
    for (const char *name : dependent)
        QVERIFY2(!child<QWidget>(widget.get(), name)->isEnabled(), name);
    for (const char *name : independent)
        QVERIFY2(child<QWidget>(widget.get(), name)->isEnabled(), name);
    // Applying does not force the refused folder through: the stored NDK is still the fixture's.
    page.apply();
    widget.reset();
    QCOMPARE(configurations().settings().ndkLocation.toString(), m_fixture->ndkPath());
}

void tst_AndroidSettingsPage::ndkEditRefillsTheToolchainVersions()
{
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto versions = child<QComboBox>(widget.get(), "toolchainVersionComboBox");

    // Another NDK that lacks the stored version: nothing is current, the version is emptied.
    AndroidFixture other;
    makeNdk(other.ndkPath());
    // The only version here is 4.7, while the stored one is 4.6.
    QVERIFY(other.addToolchain("arm-linux-androideabi", "arm-linux-androideabi", "4.7"));
    edit(child<QLineEdit>(widget.get(), "NDKLocationLineEdit"), other.ndkPath());
    QVERIFY(recorder.boxes.isEmpty());
    QCOMPARE(configurations().settings().ndkLocation.toString(), other.ndkPath());
    QCOMPARE(versions->count(), 1);
    QCOMPARE(versions->itemText(0), QString("4.7"));
    // The box does not fall back to its single entry. Index -1 goes with an empty stored version,
    // so neither the old 4.6 stays nor is 4.7 chosen unasked.
    QCOMPARE(versions->currentIndex(), -1);
    QCOMPARE(configurations().settings().ndkToolchainVersion, QString());

    // Choosing a version hands it over at once.
    versions->setCurrentIndex(0);
    QCOMPARE(configurations().settings().ndkToolchainVersion, QString("4.7"));
}

void tst_AndroidSettingsPage::cancelledChoosers()
{
    // No MessageBoxRecorder in this test: its timer closes choosers as well and would compete with
    // the answerer.
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    auto versions = child<QComboBox>(widget.get(), "toolchainVersionComboBox");

    // A cancelled SDK chooser changes nothing.
    auto answerer = TestKit::answerNextModalDialog(TestKit::rejectDialog());
    QTest::mouseClick(child<QPushButton>(widget.get(), "SDKLocationPushButton"), Qt::LeftButton);
    QVERIFY(answerer->hasAnswered());
    QVERIFY(child<QFrame>(widget.get(), "AVDManagerFrame")->isEnabled());
    QCOMPARE(child<QLineEdit>(widget.get(), "SDKLocationLineEdit")->text(), m_fixture->sdkPath());

    // A cancelled NDK chooser tests the empty folder: the NDK rows wait for a folder that passes.
    answerer = TestKit::answerNextModalDialog(TestKit::rejectDialog());
    QTest::mouseClick(child<QPushButton>(widget.get(), "NDKLocationPushButton"), Qt::LeftButton);
    QVERIFY(answerer->hasAnswered());
    QVERIFY(!versions->isEnabled());
    QVERIFY(!child<QPushButton>(widget.get(), "GdbserverLocationPushButton")->isEnabled());
    // The disabled rows are a matter of the widget alone. The stored NDK is untouched by the
    // cancelled chooser.
    QCOMPARE(configurations().settings().ndkLocation.toString(), m_fixture->ndkPath());
    // Typing the same folder again repeats the test and refills the box. That 4.6 is current
    // afterwards shows that the stored version was not emptied either.
    edit(child<QLineEdit>(widget.get(), "NDKLocationLineEdit"), m_fixture->ndkPath());
    QVERIFY(versions->isEnabled());
    QCOMPARE(versions->currentText(), QString("4.6"));
}

void tst_AndroidSettingsPage::handOver_data()
{
    QTest::addColumn<bool>("apply");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("apply") << true << true;
}

void tst_AndroidSettingsPage::handOver()
{
    QFETCH(bool, apply);
    QFETCH(bool, handedOver);
    // A folder that exists, because the page does not take an Ant location that is missing.
    QTemporaryDir ant;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    edit(child<QLineEdit>(widget.get(), "AntLocationLineEdit"), ant.path());
    auto size = child<QSpinBox>(widget.get(), "DataPartitionSizeSpinBox");
    // Replaces the number but keeps the suffix: "2048 Mb" becomes "512 Mb". Return then commits
    // the typed value.
    size->selectAll();
    QTest::keyClicks(size, "512");
    QTest::keyClick(size, Qt::Key_Return);
    if (apply)
        page.apply();
    // Nothing went over yet: path edits wait for the end of the dialog.
    QCOMPARE(configurations().settings().antLocation, FileName());
    // The settings are read after finish() and after the widget is deleted, so both steps of
    // closing the dialog have had their chance to store. In the "cancel" row neither may do so.
    page.finish();
    widget.reset();

    const AndroidSettings after = configurations().settings();
    QCOMPARE(after.antLocation.toString(), handedOver ? ant.path() : QString());
    // The u suffix gives both sides of QCOMPARE the same unsigned type.
    QCOMPARE(after.partitionSize, handedOver ? 512u : 2048u);
    // The page hands over its copy of the settings as a whole, so a field without an edit must
    // come back unchanged.
    QCOMPARE(after.keystoreLocation, fixtureSettings().keystoreLocation);
}

void tst_AndroidSettingsPage::pathEdits()
{
    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    // Pairs each line edit with the settings field it ends up in, so that a path stored in the
    // wrong field is noticed.
    const struct
    {
        const char *lineEdit;
        FileName AndroidSettings::*field;
    } edits[] = {
        { "AntLocationLineEdit", &AndroidSettings::antLocation },
        { "GdbLocationLineEdit", &AndroidSettings::gdbLocation },
        { "GdbserverLocationLineEdit", &AndroidSettings::gdbserverLocation },
        { "GdbLocationLineEditx86", &AndroidSettings::x86GdbLocation },
        { "GdbserverLocationLineEditx86", &AndroidSettings::x86GdbserverLocation },
        { "OpenJDKLocationLineEdit", &AndroidSettings::openJDKLocation },
    };
    for (const auto &e : edits) {
        // The missing path stays visible in the field though it is not taken. The existing folder
        // is then taken, and the second missing path must not displace it, so the folder is what
        // gets stored.
        edit(child<QLineEdit>(widget.get(), e.lineEdit), dir.path() + "/missing");
        QCOMPARE(child<QLineEdit>(widget.get(), e.lineEdit)->text(), dir.path() + "/missing");
        edit(child<QLineEdit>(widget.get(), e.lineEdit), dir.path());
        edit(child<QLineEdit>(widget.get(), e.lineEdit), dir.path() + "/missing");
    }
    // The tools that build and sign packages tell a path that was not taken, once per edit.
    const QString ant = "Ant Location | \"" + dir.path()
        + "/missing\" doesn't exist, so it was not taken as the Ant location";
    const QString jdk = "OpenJDK Location | \"" + dir.path()
        + "/missing\" doesn't exist, so it was not taken as the OpenJDK location";
    // Two missing paths for each of the six fields make twelve refusals, but only Ant and OpenJDK
    // report them, which gives four boxes in the order of the table.
    QCOMPARE(recorder.boxes, QStringList({ ant, ant, jdk, jdk }));
    // There is no finish() here: after apply(), deleting the widget is enough to store the paths.
    page.apply();
    widget.reset();
    // The parentheses are needed because the call of toString() binds tighter than the member
    // pointer operator.
    for (const auto &e : edits)
        QCOMPARE((configurations().settings().*e.field).toString(), dir.path());
}

void tst_AndroidSettingsPage::returnInAFailingFieldChecksOnce_data()
{
    QTest::addColumn<QString>("lineEdit");
    QTest::addColumn<QString>("box");

    // Built from the temporary folder because the fixture does not exist yet at this point. The
    // test types the same path again, so the two must stay equal.
    const QString missing = QDir::tempPath() + "/no-such-android-tool";
    QTest::newRow("SDK") << "SDKLocationLineEdit"
                         << "Android SDK Folder | \"" + missing
            + "\" doesn't seem to be an Android SDK top folder";
    QTest::newRow("NDK") << "NDKLocationLineEdit"
                         << "Android NDK Folder | \"" + missing
            + "\" doesn't seem to be an Android NDK top folder";
    QTest::newRow("Ant") << "AntLocationLineEdit"
                         << "Ant Location | \"" + missing
            + "\" doesn't exist, so it was not taken as the Ant location";
    QTest::newRow("OpenJDK") << "OpenJDKLocationLineEdit"
                             << "OpenJDK Location | \"" + missing
            + "\" doesn't exist, so it was not taken as the OpenJDK location";
}

// In a dialog with a default button, as the options dialog shows the page: Return ends the edit
// and the box takes the focus, which ends it a second time.
void tst_AndroidSettingsPage::returnInAFailingFieldChecksOnce()
{
    QFETCH(QString, lineEdit);
    QFETCH(QString, box);
    MessageBoxRecorder recorder;
    AndroidSettingsPage page;
    QDialog dialog;
    auto layout = new QVBoxLayout(&dialog);
    layout->addWidget(page.createPage(&dialog));
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The default button is what Return would press if the line edit let the key through to the
    // dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Return must press no button: neither OK nor a Browse button that has become the default.
    QStringList clicked;
    // Includes the page's own buttons as well as OK and Cancel, so a press of any of them is
    // listed by its text.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        connect(button, &QAbstractButton::clicked, this,
            [&clicked, button] { clicked << button->text(); });
    }
    dialog.show();
    // Focus moves only in an active window, and the loss of focus to the box is what this test is
    // about. Hence the real window and the waiting.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    auto field = child<QLineEdit>(&dialog, qPrintable(lineEdit));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QDir::tempPath() + "/no-such-android-tool");
    // The key press returns once its boxes have been answered.
    QTest::keyClick(field, Qt::Key_Return);
    // One entry, although Return and the loss of focus both ended the same edit.
    QCOMPARE(recorder.boxes, QStringList(box));
    // Back in the field without a change: Return checks nothing again.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return);
    // The list still holds the one entry from before: a text already refused is not tested again
    // until it changes.
    QCOMPARE(recorder.boxes, QStringList(box));
    QCOMPARE(clicked, QStringList());
    // An OK press would have accepted and hidden the dialog.
    QVERIFY(dialog.isVisible());
}

void tst_AndroidSettingsPage::searchKeywords()
{
    AndroidSettingsPage page;
    // The keywords come from the widget, so before the first createPage() nothing matches.
    QVERIFY(!page.matches("SDK"));
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    QVERIFY(page.matches("SDK"));
    QVERIFY(page.matches("sdk"));
    // Joins the end of the label "System/data partition size:" with the spin box's "2048 Mb": the
    // texts of neighbouring widgets are searched as one text.
    QVERIFY(page.matches("partition size: 2048 Mb"));
    // The contents of the line edits are searched too, but not the button texts.
    QVERIFY(page.matches(QDir(m_fixture->sdkPath()).dirName()));
    QVERIFY(!page.matches("Browse"));

    // Fixed at the first creation.
    QTemporaryDir later;
    edit(child<QLineEdit>(widget.get(), "AntLocationLineEdit"), later.path());
    // The new widget is created before reset() deletes the old one, so both exist for a moment.
    widget.reset(page.createPage(nullptr));
    QVERIFY(!page.matches(later.path()));
}

void tst_AndroidSettingsPage::avdButtons()
{
    FakeTool::Response emulatorRuns;
    // Keeps the fake emulator running while the test goes on, as a real one would.
    emulatorRuns.delaySeconds = 30;
    m_fixture->emulator().setDefaultResponse(emulatorRuns);
    configurations().setEmulatorWaitTimes(20000, 10);
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    // The table must be laid out before visualRect() gives the place of a row that a click can
    // hit.
    widget->show();
    auto table = child<QTableView>(widget.get(), "AVDTableView");
    auto remove = child<QPushButton>(widget.get(), "AVDRemovePushButton");
    auto start = child<QPushButton>(widget.get(), "AVDStartPushButton");

    // Item views take mouse events on their viewport, and visualRect() uses its coordinates. Row 1
    // is phone.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(1, 0)).center());
    QVERIFY(remove->isEnabled());
    QVERIFY(start->isEnabled());
    // Drops the calls made while the page opened, "list avd" among them, so that the checks below
    // see just what the buttons cause.
    m_fixture->log().clear();
    QTest::mouseClick(start, Qt::LeftButton);
    // The emulator is a process of its own and logs its call some time after the click, so the
    // comparison is repeated until it holds.
    QTRY_COMPARE(
        m_fixture->emulator().commandLines(), QStringList("-partition-size 2048 -avd phone"));
    // Starting does not reload the list.
    QVERIFY(m_fixture->androidTool().calls().isEmpty());

    // Removing asks nothing and reloads.
    m_fixture->log().clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    // Compared without waiting: both calls have ended when the click returns. The order matters,
    // as a list read before the deletion would still hold the AVD.
    QCOMPARE(m_fixture->androidTool().commandLines(),
        QStringList({ "delete avd -n phone", "list avd" }));
    QVERIFY(!QApplication::activeModalWidget());

    // Adding offers every target, then reloads even when nothing was made.
    m_fixture->log().clear();
    // The Add button asks for the targets before its dialog opens, so the answer must be there
    // first.
    m_fixture->androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    auto answerer = TestKit::answerNextModalDialog(TestKit::rejectDialog());
    QTest::mouseClick(child<QPushButton>(widget.get(), "AVDAddPushButton"), Qt::LeftButton);
    QVERIFY(answerer->hasAnswered());
    // The dialog was rejected, so no command that creates an AVD may stand between the two calls.
    QCOMPARE(m_fixture->androidTool().commandLines(), QStringList({ "list target", "list avd" }));
}

void tst_AndroidSettingsPage::avdButtonsAfterReload()
{
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    widget->show();
    auto table = child<QTableView>(widget.get(), "AVDTableView");
    auto remove = child<QPushButton>(widget.get(), "AVDRemovePushButton");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(0, 0)).center());
    QVERIFY(remove->isEnabled());
    // The fake tool answers with the same two AVDs after the deletion, so the table is not empty.
    // The current row is lost through the reload itself.
    QTest::mouseClick(remove, Qt::LeftButton);
    // The reload dropped the current row: the buttons wait for a new choice, and pressing them
    // anyway (as a stale click would) deletes and starts nothing.
    QVERIFY(!table->currentIndex().isValid());
    QVERIFY(!remove->isEnabled());
    m_fixture->log().clear();
    // Called by name because a disabled button ignores clicks. Both slots must cope with having no
    // current row.
    QMetaObject::invokeMethod(widget.get(), "removeAVD");
    QMetaObject::invokeMethod(widget.get(), "startAVD");
    QVERIFY(m_fixture->log().calls().isEmpty());
}

void tst_AndroidSettingsPage::avdManagerEndsWithTheWidget()
{
    FakeTool::Response runs;
    // Much longer than the wait at the end of this test, so the process cannot have ended by
    // itself when its end is checked.
    runs.delaySeconds = 30;
    m_fixture->androidTool().addResponse("avd", runs);
    AndroidSettingsPage page;
    std::unique_ptr<QWidget> widget(page.createPage(nullptr));
    QTest::mouseClick(child<QPushButton>(widget.get(), "manageAVDPushButton"), Qt::LeftButton);
    // Counts entries that equal "avd" exactly, so the "list avd" of the opening page does not
    // count.
    QTRY_COMPARE(m_fixture->androidTool().commandLines().count("avd"), 1);
    // The log has one folder for each call, and the last by name is the latest, the AVD manager's.
    // The process id is the second part between hyphens: from a name such as 7-4711 it takes 4711.
    const QStringList runsOfTool = QDir(m_fixture->logPath()).entryList(QDir::Dirs, QDir::Name);
    const qint64 pid = runsOfTool.last().section('-', 1, 1).toLongLong();
    // Signal 0 is not delivered. kill() just reports whether the process exists, and this must
    // hold first, or the check after the deletion would prove nothing.
    QVERIFY(::kill(pid_t(pid), 0) == 0);
    widget.reset();
    // A process that has ended but has not been waited for still counts as existing, so this also
    // needs the page's side to have collected it.
    QTRY_VERIFY(::kill(pid_t(pid), 0) != 0);
}

// Creates the QApplication that the widgets need and runs the private slots as tests.
QTEST_MAIN(tst_AndroidSettingsPage)
#include "tst_androidsettingspage.moc"
