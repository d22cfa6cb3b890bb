// Tools > Options > Android in the real program, on fixture SDK and NDK trees with fake tools:
// the page shows the stored settings and the AVDs, adds, removes and starts AVDs, runs the AVD
// manager for as long as the dialog is open, and keeps a stored location that fails its test.

#include <androidkit/androidfixture.h>
#include <veltranixprocess.h>

#include <QDir>
#include <QSettings>
#include <QtTest>

#include <signal.h>

using TestKit::AndroidFixture;
using TestKit::FakeTool;
using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Drives the real program as a separate process and checks three things against each other: what
// its dialogs show, which command lines the fake Android tools logged, and what the settings file
// holds afterwards. A test prepares the fake trees, tool answers and stored settings first, then
// starts the program, opens the Android page and acts on widgets through locators. No state is
// shared between tests, since each builds its own process object. The program works in the
// background, so results are polled with the QTRY macros or awaited as a modal dialog before the
// next step. This listing is the tool answer that gives the tests their two AVDs, "phone" before
// "old".
static const char avdListing[] = "Available Android Virtual Devices:\n"
                                 "    Name: phone\n  Target: Android 4.0.3 (API level 15)\n"
                                 "     ABI: armeabi-v7a\n---------\n"
                                 "    Name: old\n  Target: Android 2.2 (API level 8)\n"
                                 "     ABI: x86\n";

// The pid of the newest run of a fake tool ("<ns>-<pid>-<tool>" in the log).
static qint64 newestRun(const QString &logDirectory, const QString &tool)
{
    // Sorting by name puts the latest start last, because the name begins with the time. For a run
    // named "500-42-emulator", section 1 between the dashes is 42. Without a run the result is -1,
    // which processRuns() rejects.
    const QStringList runs = QDir(logDirectory).entryList({ "*-" + tool }, QDir::Dirs, QDir::Name);
    return runs.isEmpty() ? -1 : runs.last().section('-', 1, 1).toLongLong();
}

// Signal 0 sends nothing; kill() then just reports whether the process can be signalled. The test
// for a positive pid has to come first, because kill() takes 0 as the caller's own process group
// and -1 as all processes it may signal.
static bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Qt Test runs the private slots as tests, in the order they are declared; the static helpers
// below them are not slots and so are not run. A failing QVERIFY or QCOMPARE returns from the
// function it stands in, so later steps of that test are skipped.
class tst_AndroidOptionsEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void pageListsAddsRemovesAndStartsAvds();
    void storedLocationThatFailsIsKept();
    void typedSdkTakesEffectAtOnce();
    void returnInAFailingFieldKeepsTheDialog();
    void avdFailuresAreTold();
    void longToolOutputGivesBoxesThatFit();

private:
    // Returns a bool instead of checking by itself, so that the caller's QVERIFY2 can end the test
    // and print errorString(). The steps are joined with && and stop at the first that fails.
    static bool openAndroidPage(VeltranixProcess &app);
    // Names the modal dialog and not Options in particular. Tests therefore wait until "Options"
    // is the modal dialog again before they look up widgets of the page.
    static WidgetLocator page() { return WidgetLocator::modalDialog(); }
};

bool tst_AndroidOptionsEndToEnd::openAndroidPage(VeltranixProcess &app)
{
    return app.triggerMenu("Tools/Options...") && app.waitForModalDialog("Options")
        && app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Android");
}

void tst_AndroidOptionsEndToEnd::pageListsAddsRemovesAndStartsAvds()
{
    AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    for (const char *dir : { "/platforms", "/sources/cxx-stl" })
        QVERIFY(QDir().mkpath(fixture.ndkPath() + dir));
    // Two versions of one toolchain let the test check both that the box offers 2 entries and that
    // the stored 4.6 is the one selected.
    QVERIFY(fixture.addToolchain("arm-linux-androideabi", "arm-linux-androideabi", "4.6"));
    QVERIFY(fixture.addToolchain("arm-linux-androideabi", "arm-linux-androideabi", "4.4.3"));
    fixture.androidTool().addOutput("list avd", avdListing);
    // API levels 8 and 10 are offered; the create command expected below takes android-8, as the
    // test leaves the target untouched.
    fixture.androidTool().addOutput("list target", AndroidFixture::targetListing({ 8, 10 }));
    FakeTool::Response keepsRunning;
    // Long enough that a tool still running later in the test was left running, and one found gone
    // was ended by the program.
    keepsRunning.delaySeconds = 60;
    // The plain command "avd" opens the AVD manager, so this delay does not slow down "list avd"
    // or "create avd".
    fixture.androidTool().addResponse("avd", keepsRunning);
    fixture.emulator().setDefaultResponse(keepsRunning);

    // Declared after the fixture, so it is destroyed before it: the program object goes first, the
    // fixture's trees and tools after it.
    VeltranixProcess app;
    {
        // The inner block matters: QSettings writes its values out at the latest when it is
        // destroyed, which has to happen before the program starts and reads the file.
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("AndroidConfigurations/SDKLocation", fixture.sdkPath());
        settings.setValue("AndroidConfigurations/NDKLocation", fixture.ndkPath());
        settings.setValue("AndroidConfigurations/NDKToolchainVersion", "4.6");
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openAndroidPage(app), qPrintable(app.errorString()));

    QCOMPARE(app.describe(page().named("SDKLocationLineEdit")).value("text").toString(),
        fixture.sdkPath());
    QCOMPARE(app.property(page().named("toolchainVersionComboBox"), "currentText").toString(),
        QString("4.6"));
    QCOMPARE(app.property(page().named("toolchainVersionComboBox"), "count").toInt(), 2);
    QStringList rows;
    // Flattens a table row to one string, so that the whole table is compared at once: the columns
    // "old", "API 8" and "x86" become "old | API 8 | x86".
    for (const QJsonValue &row : app.itemTexts(page().named("AVDTableView"))) {
        QStringList columns;
        for (const QJsonValue &column : row.toObject().value("columns").toArray())
            columns << column.toString();
        rows << columns.join(" | ");
    }
    // The tool lists "phone" first, yet "old" is expected on top: the table is sorted by name. The
    // column shows the API level from the parentheses, 15 for "Android 4.0.3 (API level 15)".
    QCOMPARE(rows, QStringList({ "old | API 8 | x86", "phone | API 15 | armeabi-v7a" }));
    // No row is selected yet, so there is nothing to remove.
    QVERIFY(!app.describe(page().named("AVDRemovePushButton")).value("enabled").toBool());

    // Add: the dialog with every target, then the android tool makes the AVD.
    fixture.log().clear();
    // The log was emptied just before, so the "list avd" from opening the page does not count in
    // the exact comparison below.
    QVERIFY2(app.click(page().named("AVDAddPushButton")), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Create new AVD"), qPrintable(app.errorString()));
    // Typed text goes to the widget with the focus, so the field must get it first.
    QVERIFY(app.setFocus(WidgetLocator::modalDialog().named("nameLineEdit")));
    QVERIFY(app.typeText("tablet"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    // The order tells the story: the targets are read for the dialog, the AVD is created with the
    // typed name and the dialog's preset target and size, and the AVDs are listed again to refresh
    // the table. Polling is needed because the tool runs go on after OK is pressed.
    QTRY_COMPARE(fixture.androidTool().commandLines(),
        QStringList({ "list target", "create avd -a -t android-8 -n tablet -c 50M", "list avd" }));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    // Remove: no question asked.
    fixture.log().clear();
    QVERIFY(app.selectItem(page().named("AVDTableView"), "phone"));
    QVERIFY(app.describe(page().named("AVDRemovePushButton")).value("enabled").toBool());
    QVERIFY(app.click(page().named("AVDRemovePushButton")));
    // The name comes from the selected row, and the second command refreshes the table after the
    // removal.
    QTRY_COMPARE(
        fixture.androidTool().commandLines(), QStringList({ "delete avd -n phone", "list avd" }));
    // A confirmation box would be the modal dialog now, with another title.
    QCOMPARE(app.modalDialog().value("title").toString(), QString("Options"));

    // Start: the emulator on that AVD, behind a progress dialog while it boots; the user may
    // stop waiting, and the emulator goes on.
    FakeTool::Response bootsSlowly;
    bootsSlowly.delaySeconds = 60;
    // Set while the program already runs, but before Start is clicked, so that the boot wait finds
    // it. The delay keeps the progress dialog open until the test cancels it.
    fixture.adb().addResponse("-e wait-for-device", bootsSlowly);
    fixture.log().clear();
    QVERIFY(app.selectItem(page().named("AVDTableView"), "old"));
    QVERIFY(app.click(page().named("AVDStartPushButton")));
    QVERIFY2(
        app.waitForModalDialog("Starting Android Virtual Device"), qPrintable(app.errorString()));
    const QString waitText
        = app.describe(WidgetLocator::modalDialog().ofClass("QLabel")).value("text").toString();
    QVERIFY2(waitText.contains("\"old\""), qPrintable(waitText));
    // The log was cleared before the click, so this also shows that the emulator was started
    // exactly once.
    QTRY_COMPARE(fixture.emulator().commandLines(), QStringList("-partition-size 1024 -avd old"));
    // Cancel must come while adb is really waiting; pressed earlier, it would test a different
    // moment.
    QTRY_VERIFY(fixture.adb().commandLines().contains("-e wait-for-device"));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    // After a cancelled wait the program must not go on to ask adb for its devices.
    QVERIFY(!fixture.adb().commandLines().contains("devices"));
    const qint64 emulator = newestRun(fixture.logPath(), "emulator");
    // Cancel gave up the waiting, not the emulator. The pid is kept, to be checked again after the
    // dialog and then the program have closed.
    QVERIFY(processRuns(emulator));

    // The AVD manager runs until the dialog goes.
    QVERIFY(app.click(page().named("manageAVDPushButton")));
    // Waiting for this command first makes sure that the newest "android" run looked up next is
    // the AVD manager and not an earlier listing.
    QTRY_VERIFY(fixture.androidTool().commandLines().contains("avd"));
    QTRY_VERIFY(newestRun(fixture.logPath(), "android") > 0);
    const qint64 avdManager = newestRun(fixture.logPath(), "android");
    QVERIFY(processRuns(avdManager));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    // The manager would sleep for 60 seconds, while QTRY_VERIFY gives up after five by default, so
    // passing means that closing the dialog ended it.
    QTRY_VERIFY(!processRuns(avdManager));
    // Closing Options ends the manager but must leave the emulator alone.
    QVERIFY(processRuns(emulator));

    // The emulator ends with the program.
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // Same reasoning as for the manager: the emulator's own delay is far longer than this wait.
    QTRY_VERIFY(!processRuns(emulator));
    QCOMPARE(app.settingsValue("AndroidConfigurations/SDKLocation").toString(), fixture.sdkPath());
}

void tst_AndroidOptionsEndToEnd::storedLocationThatFailsIsKept()
{
    VeltranixProcess app;
    // A path below the settings folder that the test never creates, like a disk that is not
    // mounted at the moment.
    const QString missing = app.settingsPath() + "/unmounted/android-sdk";
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("AndroidConfigurations/SDKLocation", missing);
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    // Android comes last; its page is built, and the box shown, when the category is chosen.
    QVERIFY(app.setFocus(WidgetLocator::modalDialog().ofClass("QListView")));
    // The key press itself is expected to bring up the warning box, so the next step waits for a
    // new modal dialog instead of looking at the page.
    QVERIFY(app.pressKeys("End"));
    QVERIFY2(app.waitForModalDialog("Android SDK Folder"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        "\"" + missing + "\" doesn't seem to be an Android SDK top folder");
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    // The warning must not empty or replace the field; otherwise the OK below would store the
    // changed value.
    QCOMPARE(app.describe(page().named("SDKLocationLineEdit")).value("text").toString(), missing);

    // OK applies the page: the location is still the stored one.
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // Read after the program has exited, so it covers both applying the page and whatever is saved
    // on the way out.
    QCOMPARE(app.settingsValue("AndroidConfigurations/SDKLocation").toString(), missing);
}

// A typed SDK folder that passes is handed over at once: Cancel keeps it. It lists its AVDs,
// and Add tells when it has no target for a new one.
void tst_AndroidOptionsEndToEnd::typedSdkTakesEffectAtOnce()
{
    AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    // Just "list avd" gets an answer here. Nothing is set up for "list target", and the error that
    // Add shows further down depends on that.
    fixture.androidTool().addOutput("list avd", avdListing);

    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openAndroidPage(app), qPrintable(app.errorString()));
    // No SDK location was stored for this program, so the table starts empty and the two rows that
    // follow can come from the typed folder alone.
    QVERIFY(app.itemTexts(page().named("AVDTableView")).isEmpty());
    QVERIFY(app.setFocus(page().named("SDKLocationLineEdit")));
    QVERIFY(app.typeText(fixture.sdkPath()));
    // Tab ends the edit (Return would also press the dialog's OK).
    QVERIFY(app.pressKeys("Tab"));
    // The rows appear once the android tool from the typed folder has run, hence the polling.
    QTRY_COMPARE(app.itemTexts(page().named("AVDTableView")).size(), 2);
    QVERIFY(app.describe(page().named("AVDManagerFrame")).value("enabled").toBool());

    // This SDK offers no target: Add explains why no AVD can be made.
    QVERIFY(app.click(page().named("AVDAddPushButton")));
    QVERIFY2(app.waitForModalDialog("Create AVD Error"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("Cannot create a new AVD, not enough android SDKs available\n"
                "Please install one SDK with api version >=0"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // The dialog was left with Cancel, so the value can only have been stored when the edit ended.
    QCOMPARE(app.settingsValue("AndroidConfigurations/SDKLocation").toString(), fixture.sdkPath());
}

// Return in a field whose path fails: one box, and Options stays open with the typed text.
void tst_AndroidOptionsEndToEnd::returnInAFailingFieldKeepsTheDialog()
{
    AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    VeltranixProcess app;
    const QString missing = app.settingsPath() + "/no-such-tool";
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openAndroidPage(app), qPrintable(app.errorString()));

    // One row per field, with the box that its failure must bring up. The SDK and NDK fields
    // complain about a wrong top folder, the Ant and OpenJDK fields about a path that doesn't
    // exist.
    const struct
    {
        const char *lineEdit;
        const char *title;
        QString text;
    } fields[] = {
        { "SDKLocationLineEdit", "Android SDK Folder",
            "\"" + missing + "\" doesn't seem to be an Android SDK top folder" },
        { "NDKLocationLineEdit", "Android NDK Folder",
            "\"" + missing + "\" doesn't seem to be an Android NDK top folder" },
        { "AntLocationLineEdit", "Ant Location",
            "\"" + missing + "\" doesn't exist, so it was not taken as the Ant location" },
        { "OpenJDKLocationLineEdit", "OpenJDK Location",
            "\"" + missing + "\" doesn't exist, so it was not taken as the OpenJDK location" },
    };
    // The failing path stays in the fields already handled. When Return is pressed in the NDK
    // field, the SDK field still holds a bad path, but the box must be about the NDK.
    for (const auto &field : fields) {
        QVERIFY(app.setFocus(page().named(field.lineEdit)));
        QVERIFY(app.typeText(missing));
        QVERIFY(app.pressKeys("Return"));
        QVERIFY2(app.waitForModalDialog(field.title), qPrintable(app.errorString()));
        QCOMPARE(app.modalDialog().value("text").toString(), field.text);
        QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
        // No second box, and the dialog is still there with the typed path.
        QTRY_COMPARE(app.modalDialog().value("title").toString(), QString("Options"));
        QCOMPARE(app.describe(page().named(field.lineEdit)).value("text").toString(), missing);
        // Asked once more after another round trip to the program, which gives a late second box
        // the chance to show up.
        QCOMPARE(app.modalDialog().value("title").toString(), QString("Options"));
    }

    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // Unlike a folder that passes, a typed path that fails is never handed over, so nothing may be
    // stored.
    QVERIFY(app.settingsValue("AndroidConfigurations/SDKLocation").toString().isEmpty());
    QVERIFY(app.settingsValue("AndroidConfigurations/AntLocation").toString().isEmpty());
}

// A refused AVD creation and an emulator that ends at once are told with the tool's words.
void tst_AndroidOptionsEndToEnd::avdFailuresAreTold()
{
    AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.androidTool().addOutput("list avd", avdListing);
    fixture.androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    FakeTool::Response refused;
    refused.stdinLines = -1;
    refused.exitCode = 1;
    refused.standardError = "Error: Android Virtual Device 'old' already exists.\n";
    // The star lets the answer match whatever name, target and size the program puts after "create
    // avd".
    fixture.androidTool().addResponse("create avd *", refused);
    FakeTool::Response panics;
    panics.standardError = "PANIC: Could not open: old\n";
    panics.exitCode = 1;
    fixture.emulator().setDefaultResponse(panics);
    FakeTool::Response neverBoots;
    // adb would wait for a minute, so the error box can only come from the program noticing that
    // the emulator has ended.
    neverBoots.delaySeconds = 60;
    fixture.adb().addResponse("-e wait-for-device", neverBoots);

    VeltranixProcess app;
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("AndroidConfigurations/SDKLocation", fixture.sdkPath());
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openAndroidPage(app), qPrintable(app.errorString()));

    // OK without a name: refused before the tool runs, and the dialog comes back.
    QVERIFY(app.click(page().named("AVDAddPushButton")));
    QVERIFY2(app.waitForModalDialog("Create new AVD"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Create AVD Error"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("Cannot create a new AVD without a name.\nPlease enter a name for the AVD."));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Create new AVD"), qPrintable(app.errorString()));
    // The commands are joined into one string, so a single search covers them all. "list target"
    // may be there, as Add needs it for the dialog.
    QVERIFY(!fixture.androidTool().commandLines().join('|').contains("create avd"));

    QVERIFY(app.setFocus(WidgetLocator::modalDialog().named("nameLineEdit")));
    QVERIFY(app.typeText("old"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Create AVD Error"), qPrintable(app.errorString()));
    // The exit code is followed by the tool's error output, without the line break at its end.
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("Cannot create the AVD \"old\" (exit code 1):\n"
                "Error: Android Virtual Device 'old' already exists."));
    QCOMPARE(app.modalDialog().value("detailedText").toString(),
        QString("Error: Android Virtual Device 'old' already exists."));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    // After a refusal by the tool the user lands on Options, whereas the missing name above led
    // back to the create dialog.
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    QVERIFY(app.selectItem(page().named("AVDTableView"), "old"));
    QVERIFY(app.click(page().named("AVDStartPushButton")));
    QVERIFY2(app.waitForModalDialog("Start AVD Error"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("The emulator for the AVD \"old\" ended before it booted (exit code 1):\n"
                "PANIC: Could not open: old"));
    // The details hold the bare tool output, without the introducing sentence of the box.
    QCOMPARE(app.modalDialog().value("detailedText").toString(),
        QString("PANIC: Could not open: old"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

// What a tool that talks a lot prints: numbered lines with characters of two, three and four
// bytes in UTF-8, so that a cut by bytes falls inside one somewhere.
static QByteArray chatter(const char *what, int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QString::asprintf("%s %04d: Grüße € 𝄞 %s", what, i, QByteArray(i % 5, 'x').data())
                    .toUtf8()
            + '\n';
    return text;
}

// The box is read on the screen (the test platform's is 800 x 600): its text is short, the output
// is in its details, whole lines of whole characters, the latest last.
static void checkToolBox(const QJsonObject &box, const QString &text, const QString &lastLines)
{
    // Items 2 and 3 are the width and height, compared with the size of the screen.
    const QJsonArray geometry = box.value("geometry").toArray();
    QVERIFY2(geometry.at(2).toInt() <= 800 && geometry.at(3).toInt() <= 600,
        qPrintable(QString("%1 x %2").arg(geometry.at(2).toInt()).arg(geometry.at(3).toInt())));
    QCOMPARE(box.value("text").toString(), text);
    const QStringList details = box.value("detailedText").toString().split('\n');
    // The tools print 6000 lines in these tests, so details with the full output would fail here.
    QVERIFY2(details.size() <= 1002, qPrintable(QString::number(details.size())));
    // Decoding UTF-8 that was cut within a character gives the replacement character, so finding
    // one means that the cut was made by bytes.
    QVERIFY(!box.value("detailedText").toString().contains(QChar(QChar::ReplacementCharacter)));
    // Anchored at both ends: a line is either the note about omitted lines or a chatter line from
    // its "out" or "err" on. A line that lost its beginning does not match, nor does an empty one.
    const QRegularExpression wholeLine(
        QString::fromUtf8("^(\\(\\d+ earlier lines left out\\)|(out|err) \\d{4}: Grüße € 𝄞 x*)$"));
    for (const QString &line : details)
        QVERIFY2(wholeLine.match(line).hasMatch(), qPrintable(line));
    // On failure the last three lines are printed, not the whole text.
    QVERIFY2(box.value("detailedText").toString().endsWith(lastLines),
        qPrintable(details.mid(details.size() - 3).join('|')));
}

// An emulator and an android tool that print thousands of lines before they fail: the boxes fit
// the screen, and OK closes them.
void tst_AndroidOptionsEndToEnd::longToolOutputGivesBoxesThatFit()
{
    AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.androidTool().addOutput("list avd", avdListing);
    fixture.androidTool().addOutput("list target", AndroidFixture::targetListing({ 8 }));
    FakeTool::Response talks;
    // Both streams carry the same kind of line and differ in the word in front, so the checks can
    // tell which one a line came from.
    talks.standardOutput = chatter("out", 3000);
    talks.standardError = chatter("err", 3000);
    talks.exitCode = 1;
    fixture.emulator().setDefaultResponse(talks);
    // The same output is used again with exit code 2, which tells the android tool's box from the
    // emulator's with 1.
    talks.exitCode = 2;
    talks.stdinLines = -1;
    fixture.androidTool().addResponse("create avd *", talks);
    FakeTool::Response neverBoots;
    neverBoots.delaySeconds = 60;
    fixture.adb().addResponse("-e wait-for-device", neverBoots);

    VeltranixProcess app;
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("AndroidConfigurations/SDKLocation", fixture.sdkPath());
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openAndroidPage(app), qPrintable(app.errorString()));
    // Follows from chatter(): 2999 % 5 is 4, so four x, and 3000 % 5 is 0, so the last line ends
    // with the blank before the missing x.
    const QString lastLines = QString::fromUtf8("err 2999: Grüße € 𝄞 xxxx\nerr 3000: Grüße € 𝄞 ");

    QVERIFY(app.selectItem(page().named("AVDTableView"), "old"));
    QVERIFY(app.click(page().named("AVDStartPushButton")));
    QVERIFY2(app.waitForModalDialog("Start AVD Error"), qPrintable(app.errorString()));
    // The box's text quotes just the last error line, without its final blank, while the details
    // keep that blank.
    checkToolBox(app.modalDialog(),
        "The emulator for the AVD \"old\" ended before it booted (exit code 1):\n"
            + QString::fromUtf8("err 3000: Grüße € 𝄞"),
        lastLines);
    // A failed check inside checkToolBox() returns from that function only, so the test has to ask
    // and stop by itself.
    if (QTest::currentTestFailed())
        return;
    // Shown, the details still leave the box on the screen.
    QVERIFY2(app.answerDialog("Show Details..."), qPrintable(app.errorString()));
    // The details widget may exist while still hidden, so the test waits for it to exist and then
    // to be visible before it measures.
    QTRY_VERIFY(app.exists(WidgetLocator::modalDialog().ofClass("QTextEdit")));
    QTRY_VERIFY(app.describe(WidgetLocator::modalDialog().ofClass("QTextEdit"))
                    .value("visible")
                    .toBool());
    // Read afresh, because the box grows when the details open.
    const QJsonArray shown = app.modalDialog().value("geometry").toArray();
    QVERIFY2(shown.at(2).toInt() <= 800 && shown.at(3).toInt() <= 600,
        qPrintable(QString("%1 x %2").arg(shown.at(2).toInt()).arg(shown.at(3).toInt())));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    QVERIFY(app.click(page().named("AVDAddPushButton")));
    QVERIFY2(app.waitForModalDialog("Create new AVD"), qPrintable(app.errorString()));
    QVERIFY(app.setFocus(WidgetLocator::modalDialog().named("nameLineEdit")));
    QVERIFY(app.typeText("tablet"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Create AVD Error"), qPrintable(app.errorString()));
    checkToolBox(app.modalDialog(),
        "Cannot create the AVD \"tablet\" (exit code 2):\n" + QString::fromUtf8("err 3000: Grüße € 𝄞"),
        lastLines);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));

    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // With the program gone no fake tool may be left, and that includes the adb started with a 60
    // second wait.
    QTRY_VERIFY(fixture.log().runningProcesses().isEmpty());
}

// Supplies main(), which creates the application object and runs the test class. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_AndroidOptionsEndToEnd)
#include "tst_androidoptionsendtoend.moc"
