// The tool commands derived from the Android settings, for Windows and Linux hosts, and the
// queries over the SDK and NDK: installed platforms, the closest platform, the NDK tool chain
// versions and the android tool's target listing.

#include <androidkit/androidfixture.h>
#include <android/androidconfigurations.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <utils/hostosinfo.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <memory>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidSettings;
using Buildora::Abi;
using Utils::FileName;
using Utils::HostOsInfo;

// Checks the tool commands and the SDK and NDK queries that AndroidConfigurations derives from an
// AndroidSettings value. The tests fill such a value, install it into the one shared
// AndroidConfigurations instance and then question that instance, so whatever was installed last
// decides the answers. init() puts default settings back before each test row and cleanup() drops
// the host override after it, which keeps rows independent of each other. Some tests only compare
// path text for locations that need not exist; others work on temporary directories, a fixture or
// the Debian SDK and JDK. The metatype declared here lets the host enum serve as a test data
// column.
Q_DECLARE_METATYPE(Utils::HostOsInfo::HostOs)

class tst_AndroidToolCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void toolPaths_data();
    void toolPaths();
    void androidToolPrefersExecutableOnWindows();
    void configuredLocationsAreTakenAsTheyAre();
    void ndkPrefixes_data();
    void ndkPrefixes();
    void commandsMatchRealTrees();

    void installedPlatformsAndClosest_data();
    void installedPlatformsAndClosest();
    void ndkToolchainVersionsComeFromDirectoryNames();
    void sdkTargets_data();
    void sdkTargets();
    void sdkTargetsOfMissingTool();

private:
    // Takes no owner, so it relies on initTestCase() having called instance(&m_owner) first.
    AndroidConfigurations &configurations() { return AndroidConfigurations::instance(); }
    void install(const AndroidSettings &settings) { configurations().setSettings(settings); }
    static AndroidSettings tableSettings();

    // Has to outlive the AndroidConfigurations instance; cleanupTestCase() keeps that order.
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    QObject m_owner;
};

// The temporary settings are made global before the instance is first asked for, so the tests do
// not start from the settings of the user who runs them.
void tst_AndroidToolCommands::initTestCase()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
    AndroidConfigurations::instance(&m_owner);
}

// The instance is deleted first, while the temporary settings it was obtained under are still in
// place.
void tst_AndroidToolCommands::cleanupTestCase()
{
    delete &AndroidConfigurations::instance();
    m_settings.reset();
}

// Runs before every data row, not just once per test function, so locations installed by one row
// or test are gone when the next one starts.
void tst_AndroidToolCommands::init()
{
    install(AndroidSettings());
}

// A failing QCOMPARE or QVERIFY returns from the test at once, so the override is reset here,
// where it happens after failures too. Otherwise commandsMatchRealTrees(), which sets no host,
// could run with Windows names.
void tst_AndroidToolCommands::cleanup()
{
    HostOsInfo::resetHostOs();
}

// Settings with made-up roots for comparing path text. The gdb, gdbserver and ant locations stay
// unset, so those commands have to be derived; configuredLocationsAreTakenAsTheyAre() fills them
// in on top of this value.
AndroidSettings tst_AndroidToolCommands::tableSettings()
{
    AndroidSettings s;
    s.sdkLocation = FileName::fromString(QLatin1String("/sdk"));
    s.ndkLocation = FileName::fromString(QLatin1String("/ndk"));
    // Becomes the suffix of the tool chain directory, as in "x86-4.6".
    s.ndkToolchainVersion = QLatin1String("4.6");
    s.openJDKLocation = FileName::fromString(QLatin1String("/jdk"));
    return s;
}

// Each row names a host, a tool, an architecture and the full path expected for them. Tools that
// do not depend on the architecture get the ARM value as a filler, which toolPaths() then does not
// use.
void tst_AndroidToolCommands::toolPaths_data()
{
    QTest::addColumn<HostOsInfo::HostOs>("host");
    QTest::addColumn<QString>("tool");
    // Carried as an int, since only the host enum is declared as a metatype here; toolPaths()
    // casts it back.
    QTest::addColumn<int>("architecture");
    QTest::addColumn<QString>("path");

    const int arm = Abi::ArmArchitecture;
    const int x86 = Abi::X86Architecture;
    const int mips = Abi::MipsArchitecture;
    const auto win = HostOsInfo::HostOsWindows;
    const auto lin = HostOsInfo::HostOsLinux;
    // %1 is the host directory, "windows" or "linux-x86", and the rows append the tool. With
    // "windows" and "-strip.exe" this gives
    // "/ndk/toolchains/arm-linux-androideabi-4.6/prebuilt/windows/bin/arm-linux-androideabi-strip.exe".
    const QString armBin = QLatin1String("/ndk/toolchains/arm-linux-androideabi-4.6/prebuilt/%1/bin/"
                                         "arm-linux-androideabi");
    // For x86 the directory and the programs have different prefixes: "x86" names the tool chain,
    // "i686-android-linux" the tools inside it. ndkPrefixes() checks the two on their own.
    const QString x86Bin
        = QLatin1String("/ndk/toolchains/x86-4.6/prebuilt/%1/bin/i686-android-linux");
    // Expected for an architecture without a known prefix; the rows use MIPS for it.
    const QString unknownBin = QLatin1String("/ndk/toolchains/unknown-4.6/prebuilt/%1/bin/unknown");

    QTest::newRow("win adb") << win << "adb" << arm << "/sdk/platform-tools/adb.exe";
    // The batch file is expected because there is no "/sdk/tools/android.exe";
    // androidToolPrefersExecutableOnWindows() covers the case where the executable exists.
    QTest::newRow("win android") << win << "android" << arm << "/sdk/tools/android.bat";
    QTest::newRow("win emulator") << win << "emulator" << arm << "/sdk/tools/emulator.exe";
    QTest::newRow("win zipalign") << win << "zipalign" << arm << "/sdk/tools/zipalign.exe";
    // With no ant location set, the command is the bare name, without a suffix even on Windows.
    QTest::newRow("win ant") << win << "ant" << arm << "ant";
    QTest::newRow("win strip arm") << win << "strip" << arm
                                   << armBin.arg(QLatin1String("windows")) + "-strip.exe";
    QTest::newRow("win readelf x86") << win << "readelf" << x86
                                     << x86Bin.arg(QLatin1String("windows")) + "-readelf.exe";
    QTest::newRow("win gcc arm") << win << "gcc" << arm
                                 << armBin.arg(QLatin1String("windows")) + "-gcc.exe";
    QTest::newRow("win gdb arm") << win << "gdb" << arm
                                 << armBin.arg(QLatin1String("windows")) + "-gdb.exe";
    QTest::newRow("win gdb x86") << win << "gdb" << x86
                                 << x86Bin.arg(QLatin1String("windows")) + "-gdb.exe";
    // gdbserver runs on the device, not on the host, so its path has neither a host directory nor
    // an ".exe" suffix and is the same in the Linux rows.
    QTest::newRow("win gdbserver arm")
        << win << "gdbserver" << arm
        << "/ndk/toolchains/arm-linux-androideabi-4.6/prebuilt/gdbserver";
    QTest::newRow("win gdbserver x86") << win << "gdbserver" << x86
                                       << "/ndk/toolchains/x86-4.6/prebuilt/gdbserver";
    QTest::newRow("win keytool") << win << "keytool" << arm << "/jdk/bin/keytool";
    QTest::newRow("win jarsigner") << win << "jarsigner" << arm << "/jdk/bin/jarsigner";
    // Unknown architectures are handled in two ways: strip and readelf still get a full path built
    // around "unknown", while gdb and gdbserver come back as the single word "unknown".
    QTest::newRow("win strip other") << win << "strip" << mips
                                     << unknownBin.arg(QLatin1String("windows")) + "-strip.exe";
    QTest::newRow("win gdb other") << win << "gdb" << mips << "unknown";
    QTest::newRow("win gdbserver other") << win << "gdbserver" << mips << "unknown";

    // The Linux rows differ from the Windows ones in the missing suffixes and in the host
    // directory "linux-x86".
    QTest::newRow("linux adb") << lin << "adb" << arm << "/sdk/platform-tools/adb";
    QTest::newRow("linux android") << lin << "android" << arm << "/sdk/tools/android";
    QTest::newRow("linux emulator") << lin << "emulator" << arm << "/sdk/tools/emulator";
    QTest::newRow("linux zipalign") << lin << "zipalign" << arm << "/sdk/tools/zipalign";
    QTest::newRow("linux ant") << lin << "ant" << arm << "ant";
    QTest::newRow("linux strip arm") << lin << "strip" << arm
                                     << armBin.arg(QLatin1String("linux-x86")) + "-strip";
    QTest::newRow("linux readelf x86") << lin << "readelf" << x86
                                       << x86Bin.arg(QLatin1String("linux-x86")) + "-readelf";
    QTest::newRow("linux gcc x86") << lin << "gcc" << x86
                                   << x86Bin.arg(QLatin1String("linux-x86")) + "-gcc";
    QTest::newRow("linux gdb arm") << lin << "gdb" << arm
                                   << armBin.arg(QLatin1String("linux-x86")) + "-gdb";
    QTest::newRow("linux gdbserver arm")
        << lin << "gdbserver" << arm
        << "/ndk/toolchains/arm-linux-androideabi-4.6/prebuilt/gdbserver";
    QTest::newRow("linux keytool") << lin << "keytool" << arm << "/jdk/bin/keytool";
    QTest::newRow("linux jarsigner") << lin << "jarsigner" << arm << "/jdk/bin/jarsigner";
    QTest::newRow("linux readelf other")
        << lin << "readelf" << mips << unknownBin.arg(QLatin1String("linux-x86")) + "-readelf";
    QTest::newRow("linux gdb other") << lin << "gdb" << mips << "unknown";
}

// Turns the tool name of the row into a call on AndroidConfigurations and compares the resulting
// path as text; nothing is started.
void tst_AndroidToolCommands::toolPaths()
{
    QFETCH(HostOsInfo::HostOs, host);
    QFETCH(QString, tool);
    QFETCH(int, architecture);
    QFETCH(QString, path);

    // The host is chosen before the settings are installed and the command is asked for, so both
    // steps see the same host.
    HostOsInfo::setOverrideHostOs(host);
    install(tableSettings());
    const AndroidConfigurations &c = configurations();
    const auto arch = Abi::Architecture(architecture);
    // The entries are lambdas rather than finished paths, so only the command of the current row
    // is computed. A new tool needs an entry here as well as its rows.
    const QMap<QString, std::function<FileName()>> tools {
        { QLatin1String("adb"), [&] { return c.adbCommand(); } },
        { QLatin1String("android"), [&] { return c.androidToolCommand(); } },
        { QLatin1String("emulator"), [&] { return c.emulatorCommand(); } },
        { QLatin1String("zipalign"), [&] { return c.zipalignCommand(); } },
        { QLatin1String("ant"), [&] { return c.antCommand(); } },
        { QLatin1String("strip"), [&] { return c.stripCommand(arch); } },
        { QLatin1String("readelf"), [&] { return c.readelfCommand(arch); } },
        { QLatin1String("gcc"), [&] { return c.gccCommand(arch); } },
        { QLatin1String("gdb"), [&] { return c.gdbCommand(arch); } },
        { QLatin1String("gdbserver"), [&] { return c.gdbserverCommand(arch); } },
        { QLatin1String("keytool"), [&] { return c.keytoolCommand(); } },
        { QLatin1String("jarsigner"), [&] { return c.jarsignerCommand(); } },
    };
    // Guards the next call: value() returns an empty std::function for an unknown name, and
    // calling that would throw instead of reporting a plain failure.
    QVERIFY(tools.contains(tool));
    QCOMPARE(tools.value(tool)().toString(), path);
}

// Asks for the same command twice under unchanged settings, before and after android.exe appears.
// The second answer is right only if the file system is looked at on each call.
void tst_AndroidToolCommands::androidToolPrefersExecutableOnWindows()
{
    HostOsInfo::setOverrideHostOs(HostOsInfo::HostOsWindows);
    QTemporaryDir sdk;
    // Opening a file for writing does not create its directory, so "tools" must exist before
    // android.exe is created below.
    QVERIFY(QDir().mkpath(sdk.filePath(QLatin1String("tools"))));
    AndroidSettings s;
    s.sdkLocation = FileName::fromString(sdk.path());
    install(s);

    // Neither file exists: the batch file is named all the same.
    QCOMPARE(configurations().androidToolCommand().toString(),
        sdk.filePath(QLatin1String("tools/android.bat")));
    // An empty file is enough, as only its existence matters here.
    QFile exe(sdk.filePath(QLatin1String("tools/android.exe")));
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.close();
    QCOMPARE(configurations().androidToolCommand().toString(), exe.fileName());
}

// Locations set by the user replace the derived ones. The ARM and x86 values all differ, so a
// mix-up between architectures, or between gdb and gdbserver, shows. The "/opt" paths need not
// exist: they are expected back without a check of the file system.
void tst_AndroidToolCommands::configuredLocationsAreTakenAsTheyAre()
{
    AndroidSettings s = tableSettings();
    s.gdbLocation = FileName::fromString(QLatin1String("/opt/my-gdb"));
    s.x86GdbLocation = FileName::fromString(QLatin1String("/opt/my-x86-gdb"));
    s.gdbserverLocation = FileName::fromString(QLatin1String("/opt/my-gdbserver"));
    s.x86GdbserverLocation = FileName::fromString(QLatin1String("/opt/my-x86-gdbserver"));
    s.antLocation = FileName::fromString(QLatin1String("/opt/ant/bin/ant"));
    install(s);
    QCOMPARE(configurations().gdbCommand(Abi::ArmArchitecture).toString(),
        QLatin1String("/opt/my-gdb"));
    QCOMPARE(configurations().gdbCommand(Abi::X86Architecture).toString(),
        QLatin1String("/opt/my-x86-gdb"));
    QCOMPARE(configurations().gdbserverCommand(Abi::ArmArchitecture).toString(),
        QLatin1String("/opt/my-gdbserver"));
    QCOMPARE(configurations().gdbserverCommand(Abi::X86Architecture).toString(),
        QLatin1String("/opt/my-x86-gdbserver"));
    // The setting is the ant program itself, not its directory, so nothing is appended to it.
    QCOMPARE(configurations().antCommand().toString(), QLatin1String("/opt/ant/bin/ant"));
    // This is the JDK root; the "bin" part seen in toolPaths_data() is added for the tools.
    QCOMPARE(configurations().openJDKLocation().toString(), QLatin1String("/jdk"));

    // Without a JDK the JDK tools are bare names, found through the search path.
    install(AndroidSettings());
    // The directory has to be empty rather than "/bin", or the two names below would turn into
    // absolute paths.
    QVERIFY(configurations().openJDKBinDirectory().isEmpty());
    QCOMPARE(configurations().keytoolCommand().toString(), QLatin1String("keytool"));
    QCOMPARE(configurations().jarsignerCommand().toString(), QLatin1String("jarsigner"));
}

// The tool chain prefix starts a directory name below "toolchains", the tools prefix starts the
// program names in it. They are equal for ARM and differ for x86, so code that uses one for the
// other would still pass on ARM alone.
void tst_AndroidToolCommands::ndkPrefixes_data()
{
    QTest::addColumn<int>("architecture");
    QTest::addColumn<QString>("toolchainPrefix");
    QTest::addColumn<QString>("toolsPrefix");
    QTest::newRow("arm") << int(Abi::ArmArchitecture) << "arm-linux-androideabi"
                         << "arm-linux-androideabi";
    QTest::newRow("x86") << int(Abi::X86Architecture) << "x86" << "i686-android-linux";
    // A real but unsupported architecture gives the same answer as UnknownArchitecture.
    QTest::newRow("ppc") << int(Abi::PowerPCArchitecture) << "unknown" << "unknown";
    QTest::newRow("unknown") << int(Abi::UnknownArchitecture) << "unknown" << "unknown";
}

// Both functions are static and take only the architecture, so no settings are installed here.
void tst_AndroidToolCommands::ndkPrefixes()
{
    QFETCH(int, architecture);
    QFETCH(QString, toolchainPrefix);
    QFETCH(QString, toolsPrefix);
    const auto arch = Abi::Architecture(architecture);
    QCOMPARE(QLatin1String(AndroidConfigurations::ndkToolchainPrefix(arch)), toolchainPrefix);
    QCOMPARE(QLatin1String(AndroidConfigurations::ndkToolsPrefix(arch)), toolsPrefix);
}

// Complements toolPaths(), which only compares text. No host override is set, so the commands
// carry the names of the machine that runs the test.
void tst_AndroidToolCommands::commandsMatchRealTrees()
{
    // The Debian SDK and JDK, and the fixture's NDK with the Debian binutils in it: what the
    // commands name is there and runs.
    const QString sdk = TestKit::AndroidFixture::debianSdkPath();
    const QString jdk = TestKit::AndroidFixture::debianJdkPath();
    // A missing package fails the test rather than skipping it, so the Debian SDK and a JDK are
    // requirements of this test.
    QVERIFY2(!sdk.isEmpty(), "the Debian android-sdk package is missing");
    QVERIFY2(!jdk.isEmpty(), "no JDK on the search path");
    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    // The arguments are the directory prefix, the tool prefix and the version. The version must
    // equal the ndkToolchainVersion set below, or the commands would name a directory the fixture
    // does not have.
    QVERIFY(fixture.addToolchain(
        QLatin1String("arm-linux-androideabi"), QLatin1String("arm-linux-androideabi"),
        QLatin1String("4.6")));

    AndroidSettings s;
    s.sdkLocation = FileName::fromString(sdk);
    s.openJDKLocation = FileName::fromString(jdk);
    s.ndkLocation = FileName::fromString(fixture.ndkPath());
    s.ndkToolchainVersion = QLatin1String("4.6");
    install(s);

    // True only if the program starts, ends by itself within 30 seconds and returns 0. A program
    // that cannot be started makes waitForFinished() return false, so the exit status is not
    // looked at then.
    const auto runs = [](const FileName &command, const QStringList &arguments) {
        QProcess process;
        process.start(command.toString(), arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    };
    QVERIFY(runs(configurations().adbCommand(), { QLatin1String("version") }));
    QVERIFY(runs(configurations().keytoolCommand(), { QLatin1String("-help") }));
    // jarsigner, and gdbserver and zipalign further down, are only checked for being executable;
    // they are not run.
    QVERIFY(QFileInfo(configurations().jarsignerCommand().toString()).isExecutable());
    QVERIFY(runs(configurations().readelfCommand(Abi::ArmArchitecture),
        { QLatin1String("--version") }));
    QVERIFY(runs(configurations().stripCommand(Abi::ArmArchitecture),
        { QLatin1String("--version") }));
    QVERIFY(QFileInfo(configurations().gdbserverCommand(Abi::ArmArchitecture).toString())
                .isExecutable());

    // The fixture SDK's zipalign is the Debian one.
    s.sdkLocation = FileName::fromString(fixture.sdkPath());
    // Changing the local value has no effect on the instance until it is installed again.
    install(s);
    QVERIFY(QFileInfo(configurations().zipalignCommand().toString()).isExecutable());
}

// With 8, 10 and 14 installed, the closest platform is the highest one not above the target: 11
// gives 10, and 16 gives 14. If none qualifies, as for 7, for a name without a number or with
// nothing installed, the answer is "android-8".
void tst_AndroidToolCommands::installedPlatformsAndClosest_data()
{
    QTest::addColumn<QList<int>>("installed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("closest");
    const QList<int> three { 8, 10, 14 };
    QTest::newRow("between") << three << "android-11" << "android-10";
    QTest::newRow("exact") << three << "android-14" << "android-14";
    QTest::newRow("above all") << three << "android-16" << "android-14";
    QTest::newRow("below all") << three << "android-7" << "android-8";
    QTest::newRow("not a number") << three << "android-L" << "android-8";
    // Shows that "android-8" is a fixed fallback, not a lookup: it is returned although it is not
    // installed.
    QTest::newRow("none installed") << QList<int>() << "android-14" << "android-8";
}

// Builds an SDK holding exactly the platforms of the row, plus one add-on directory that must not
// count. The add-on's name ends in "-8", so reading it as a platform would add an 8 to the
// installed list, which the row without platforms would show at once.
void tst_AndroidToolCommands::installedPlatformsAndClosest()
{
    QFETCH(QList<int>, installed);
    QFETCH(QString, target);
    QFETCH(QString, closest);

    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    for (int level : installed)
        QVERIFY(fixture.addPlatform(level));
    // Not a platform directory.
    QVERIFY(QDir().mkpath(fixture.sdkPath() + QLatin1String("/platforms/addon-google_apis-8")));
    AndroidSettings s;
    s.sdkLocation = FileName::fromString(fixture.sdkPath());
    install(s);

    // The platforms are expected from highest to lowest, while the rows list them in rising order;
    // {8, 10, 14} has to come back as {14, 10, 8}.
    QList<int> expected = installed;
    std::sort(expected.begin(), expected.end(), std::greater<int>());
    QCOMPARE(configurations().installedPlatforms(), expected);
    QCOMPARE(configurations().closestInstalledPlatform(target), closest);
}

void tst_AndroidToolCommands::ndkToolchainVersionsComeFromDirectoryNames()
{
    // The NDK's own directory holds a version as well; only the tool chain directories count.
    // A version takes at least two characters after the dash: "x86-4" offers none.
    QTemporaryDir dir;
    // Picked up by mistake, the parent directory would add "9.1" to the result.
    const QString ndk = dir.filePath(QLatin1String("android-ndk-9.1"));
    // "4.4.3" occurs for two tool chains but is expected only once, so duplicates must be merged.
    // "llvm" has no version at all.
    for (const char *toolchain : { "arm-linux-androideabi-4.4.3", "x86-4.4.3",
             "arm-linux-androideabi-4.6", "llvm", "x86-4" })
        QVERIFY(QDir().mkpath(ndk + QLatin1String("/toolchains/") + QLatin1String(toolchain)));
    AndroidSettings s;
    s.ndkLocation = FileName::fromString(ndk);
    install(s);

    QStringList versions = configurations().availableNdkToolchainVersions();
    // Sorted because the test does not depend on the order in which the versions are returned.
    versions.sort();
    QCOMPARE(versions, QStringList({ QLatin1String("4.4.3"), QLatin1String("4.6") }));

    // Without an NDK location the list is empty.
    install(AndroidSettings());
    QVERIFY(configurations().availableNdkToolchainVersions().isEmpty());
}

// Rows pair the output of the android tool with a minimum level and the names expected from it.
// The names keep the order of the listing: "android-8" comes before "android-10", which sorting as
// text would reverse.
void tst_AndroidToolCommands::sdkTargets_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("minApiLevel");
    QTest::addColumn<QStringList>("targets");
    const QByteArray listing = TestKit::AndroidFixture::targetListing({ 8, 10, 17 });
    QTest::newRow("all") << listing << 0
                         << QStringList({ "android-8", "android-10", "android-17" });
    // The minimum is inclusive: 10 keeps "android-10" and drops "android-8".
    QTest::newRow("from 10") << listing << 10 << QStringList({ "android-10", "android-17" });
    QTest::newRow("above all") << listing << 18 << QStringList();
    // The final line has no newline, so a parser that handles only complete lines would lose
    // "android-9".
    QTest::newRow("last line not ended")
        << QByteArray("Available Android targets:\nid: 1 or \"android-9\"") << 0
        << QStringList({ "android-9" });
    QTest::newRow("no targets") << QByteArray("Available Android targets:\n") << 0
                                << QStringList();
}

// The fixture's android tool replies with the row's listing, so the parsing is tested without
// depending on what a real SDK has installed.
void tst_AndroidToolCommands::sdkTargets()
{
    QFETCH(QByteArray, listing);
    QFETCH(int, minApiLevel);
    QFETCH(QStringList, targets);

    TestKit::AndroidFixture fixture;
    QVERIFY(fixture.isValid());
    // The reply belongs to this exact command line and has to be registered before
    // listSdkTargets() runs the tool.
    fixture.androidTool().addOutput(QLatin1String("list target"), listing);
    AndroidSettings s;
    s.sdkLocation = FileName::fromString(fixture.sdkPath());
    install(s);

    QCOMPARE(configurations().listSdkTargets(minApiLevel), targets);
    // Proves that the tool was run exactly once and with these arguments, also in the rows where
    // the result is empty.
    QCOMPARE(fixture.androidTool().commandLines(), QStringList(QLatin1String("list target")));
}

// The temporary SDK is an empty directory, so there is no android tool to start. The query must
// then return an empty list instead of hanging or crashing.
void tst_AndroidToolCommands::sdkTargetsOfMissingTool()
{
    QTemporaryDir sdk;
    AndroidSettings s;
    s.sdkLocation = FileName::fromString(sdk.path());
    install(s);
    QVERIFY(configurations().listSdkTargets(0).isEmpty());
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_AndroidToolCommands)

#include "tst_androidtoolcommands.moc"
