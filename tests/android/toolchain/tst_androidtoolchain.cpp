// The Android tool chain and its factory: one tool chain per valid Android Qt version, kept in
// step with the Qt versions, default profiles made once, restoring, and the NDK variables an
// Android build gets. The tool chain, profile and Qt version managers are process-wide, so this
// suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androidprofilematcher.h>
#include <android/androidqtversion.h>
#include <android/androidtoolchain.h>
#include <android/androidtoolchainfactory.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/projectregistries.h>
#include <buildora/buildoraplugin.h>
#include <buildora/profile.h>
#include <buildora/profileinformation.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <buildora/toolchainconfigwidget.h>
#include <buildora/toolchainmanager.h>
#include <makora/qt4project.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using Buildora::Profile;
using Buildora::ProfileManager;
using Buildora::ToolChain;
using Buildora::ToolChainManager;
using Utils::FileName;
using Versiona::BaseQtVersion;
using Versiona::QtVersionManager;

// Lets a QVariant carry the host system, which the "host" column of ndkVariables_data and the
// matching QFETCH need. The macro has to stand outside any namespace and before that use.
Q_DECLARE_METATYPE(Utils::HostOsInfo::HostOs)

namespace {

// A desktop Qt: valid, but no Android version.
class DesktopQtVersion : public BaseQtVersion
{
public:
    // The tests pass the qmake of an Android version, so both versions name the same file and
    // differ in their class and what it reports.
    explicit DesktopQtVersion(const FileName &qmake)
        : BaseQtVersion(qmake, false, QString())
    {
    }
    BaseQtVersion *clone() const override { return new DesktopQtVersion(*this); }
    QString type() const override { return QLatin1String("Makora.QtVersion.Desktop"); }
    QString description() const override { return QLatin1String("Desktop"); }

protected:
    // A fixed answer that does not depend on what the qmake file says: 64-bit x86 Linux, which no
    // Android tool chain of this suite targets.
    QList<Buildora::Abi> computeAbis() const override
    {
        return { Buildora::Abi(Buildora::Abi::X86Architecture, Buildora::Abi::LinuxOS,
            Buildora::Abi::GenericLinuxFlavor, Buildora::Abi::ElfFormat, 64) };
    }
};

// Any project that is not a qmake project.
class OtherProject : public Buildora::Project
{
public:
    QString displayName() const override { return QLatin1String("other"); }
    QString projectDirectory() const override { return QDir::tempPath(); }
};

} // namespace

// The tests share one NDK fixture, one set of Android settings and one factory, all made in
// initTestCase. A test adds Qt versions, lets the factory turn them into tool chains and, where it
// needs them in the manager, registers these itself. The registries outlive a test function, so
// cleanup empties them after each one and each data row; pointers to versions, tool chains or
// profiles must not be kept across tests.
class tst_AndroidToolChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void oneToolChainPerValidAndroidVersion();
    void changedVersionsReplaceTheirToolChains();
    void defaultProfilesAreMadeOnce();
    void restore_data();
    void restore();
    void environmentOfAndroidProjectsOnly();
    void ndkVariables_data();
    void ndkVariables();
    void describesItself();

private:
    AndroidQtVersion *addAndroidVersion(const QString &name);
    QList<AndroidToolChain *> androidToolChains() const;
    QList<Profile *> androidProfiles() const;
    // A qmake project whose active target's profile has the version.
    Makora::Qt4Project *makeProject(BaseQtVersion *version);

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    // Lives as long as the suite, so stub qmakes and project files of one test are still on disk
    // in the next, although the registries have been emptied.
    QTemporaryDir m_dir;
    // Handed to the first AndroidConfigurations::instance() call; later calls go without an
    // argument and rely on that one having come first.
    QObject m_owner;
    AndroidToolChainFactory *m_factory = nullptr;
    // Projects made by a test. They are deleted in cleanup rather than at the end of the test,
    // because a failed check returns early and would skip a deletion there.
    QList<QObject *> m_trash;
};

void tst_AndroidToolChain::initTestCase()
{
    // Comes before the fixture, the configuration and the factory, so that whatever they read or
    // write as settings goes to the temporary ones.
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    QVERIFY(m_fixture->addToolchain(QLatin1String("arm-linux-androideabi"),
        QLatin1String("arm-linux-androideabi"), QLatin1String("4.6")));
    // These two platforms decide the results in ndkVariables: a target of 15 has to fall back to
    // 14, and one of 10 to 8.
    QVERIFY(m_fixture->addPlatform(8));
    QVERIFY(m_fixture->addPlatform(14));

    // The compiler path, the debugger and the NDK variables checked later all come from these
    // settings, so they must be in place before a tool chain is made. The version "4.6" has to
    // match the tool chain added to the fixture above.
    AndroidConfigurations::instance(&m_owner).setSettings(
        TestKit::androidFixtureSettings(*m_fixture, QLatin1String("4.6")));

    // The suite keeps ownership: adding the factory to the plugin manager does not hand it over,
    // and cleanupTestCase both removes and deletes it.
    m_factory = new AndroidToolChainFactory;
    Modulix::PluginManager::addObject(m_factory);
}

void tst_AndroidToolChain::cleanupTestCase()
{
    // Removing comes before deleting, so the plugin manager never holds a pointer to a dead
    // factory.
    Modulix::PluginManager::removeObject(m_factory);
    delete m_factory;
    m_settings.reset();
}

// The order matters. The current project is unset first, so that the plugin is not left with a
// deleted one; the projects go next, as their targets refer to profiles; only then are the
// registries emptied. The wait at the end is twice the 10 ms after which default profiles are
// made, so a pending timer fires here and not in the next test.
void tst_AndroidToolChain::cleanup()
{
    Buildora::BuildoraPlugin::setCurrentProject(nullptr);
    qDeleteAll(m_trash);
    m_trash.clear();
    TestKit::clearProjectRegistries();
    // Let the profile timers of the removals run out.
    QTest::qWait(20);
}

AndroidQtVersion *tst_AndroidToolChain::addAndroidVersion(const QString &name)
{
    const QString qmake = m_dir.filePath(name + QLatin1String("/bin/qmake"));
    QDir().mkpath(QFileInfo(qmake).path());
    QFile file(qmake);
    // Several tests and data rows use the same name, and m_dir keeps the file between them, so an
    // existing stub is used again.
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        // The script prints nothing, so asking it for Qt properties yields none. The message about
        // the missing install prefix in environmentOfAndroidProjectsOnly depends on that.
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    auto version = new AndroidQtVersion(FileName::fromString(qmake));
    // The tests look for this name in profile names, tool chain names and messages.
    version->setDisplayName(name);
    QtVersionManager::instance()->addVersion(version);
    return version;
}

// Asks the manager afresh on each call. Tests should call it again after changing a version rather
// than keep the list, since its tool chains may have been replaced.
QList<AndroidToolChain *> tst_AndroidToolChain::androidToolChains() const
{
    QList<AndroidToolChain *> result;
    for (ToolChain *tc : ToolChainManager::instance()->toolChains()) {
        if (auto android = dynamic_cast<AndroidToolChain *>(tc))
            result.append(android);
    }
    return result;
}

QList<Profile *> tst_AndroidToolChain::androidProfiles() const
{
    QList<Profile *> result;
    for (Profile *p : ProfileManager::instance()->profiles()) {
        // Selects by device type and not by name, so a renamed profile is still counted.
        if (Buildora::DeviceTypeProfileInformation::deviceTypeId(p) == Core::Id("Android.Device.Type"))
            result.append(p);
    }
    return result;
}

Makora::Qt4Project *tst_AndroidToolChain::makeProject(BaseQtVersion *version)
{
    // The directory is the same for all projects made here. What ndkVariables writes into its
    // android subdirectory stays on disk, so a test that needs a project without that subdirectory
    // has to run earlier, as environmentOfAndroidProjectsOnly does.
    const QString dir = m_dir.filePath(QLatin1String("project"));
    QDir().mkpath(dir);
    auto project = new Makora::Qt4Project(dir + QLatin1String("/hello.pro"));
    auto profile = new Profile;
    Versiona::QtProfileInformation::setQtVersion(profile, version);
    ProfileManager::instance()->registerProfile(profile);
    project->addTarget(new Buildora::Target(project, profile));
    // Only the project goes into the trash. The profile is registered and left to the manager;
    // deleting it here as well would free it twice.
    m_trash.append(project);
    return project;
}

void tst_AndroidToolChain::oneToolChainPerValidAndroidVersion()
{
    AndroidQtVersion *first = addAndroidVersion(QLatin1String("first"));
    AndroidQtVersion *second = addAndroidVersion(QLatin1String("second"));
    // Uses the same qmake as the first Android version, so a missing file cannot be the reason why
    // this version gets no tool chain.
    QtVersionManager::instance()->addVersion(
        new DesktopQtVersion(first->qmakeCommand()));
    // An Android version whose qmake is gone is not valid.
    auto broken = new AndroidQtVersion(FileName::fromString(m_dir.filePath(QLatin1String("no/qmake"))));
    QtVersionManager::instance()->addVersion(broken);

    const QList<ToolChain *> detected = m_factory->detectToolChains();
    // Four versions were added; the desktop one and the broken one must drop out.
    QCOMPARE(detected.size(), 2);
    const QString gcc = m_fixture->ndkPath()
        + QLatin1String("/toolchains/arm-linux-androideabi-4.6/prebuilt/linux-x86/bin/"
                        "arm-linux-androideabi-gcc");
    // Collected in the order of detection and compared below without sorting, so the factory has
    // to follow the order in which the versions were added.
    QList<int> ids;
    for (ToolChain *tc : detected) {
        auto android = dynamic_cast<AndroidToolChain *>(tc);
        QVERIFY(android);
        ids.append(android->qtVersionId());
        QVERIFY(tc->isAutoDetected());
        QVERIFY(tc->id().startsWith(QLatin1String("Makora.ToolChain.Android:")));
        QCOMPARE(tc->displayName(), QLatin1String("Android GCC (arm-4.6)"));
        QCOMPARE(tc->compilerCommand().toString(), gcc);
        QCOMPARE(tc->targetAbi().toString(), QLatin1String("arm-linux-android-elf-32bit"));
        QVERIFY(tc->isValid());
        // Comparing with the first version is right for both tool chains, because the two versions
        // have stubs with the same content and so the same ABIs.
        QCOMPARE(android->offeredAbis(), first->qtAbis());
        // Detected tool chains are not registered by the factory. Until this call succeeds, the
        // manager does not know them.
        QVERIFY(ToolChainManager::instance()->registerToolChain(tc));
    }
    QCOMPARE(ids, QList<int>({ first->uniqueId(), second->uniqueId() }));

    // Detecting again replaces the registered ones instead of adding to them.
    for (ToolChain *tc : m_factory->detectToolChains())
        QVERIFY(ToolChainManager::instance()->registerToolChain(tc));
    // Two and not four: a second tool chain for the same Qt version pushes out the first.
    QCOMPARE(androidToolChains().size(), 2);
}

void tst_AndroidToolChain::changedVersionsReplaceTheirToolChains()
{
    AndroidQtVersion *first = addAndroidVersion(QLatin1String("first"));
    AndroidQtVersion *second = addAndroidVersion(QLatin1String("second"));
    for (ToolChain *tc : m_factory->detectToolChains())
        QVERIFY(ToolChainManager::instance()->registerToolChain(tc));
    QCOMPARE(androidToolChains().size(), 2);
    // The ids are noted now because both objects go away below: one is replaced and the other
    // removed.
    const int firstId = first->uniqueId();
    const int secondId = second->uniqueId();

    // A changed version: its tool chain is replaced, never doubled.
    for (int round = 0; round < 3; ++round) {
        // The clone keeps the id of its original, which is how the manager knows what to replace.
        // The checks after each round still expect firstId.
        auto changed = static_cast<AndroidQtVersion *>(first->clone());
        changed->setDisplayName(QLatin1String("first, round %1").arg(round));
        QtVersionManager::instance()->replaceVersion(changed);
        // The replaced object must not be used any more, so the next round has to clone the new
        // one.
        first = changed;
        QList<int> versionIds;
        for (AndroidToolChain *tc : androidToolChains())
            versionIds.append(tc->qtVersionId());
        // A replaced tool chain may end up at another place in the list. Sorting leaves only the
        // question of which ids are there; a doubled one would show as firstId, firstId, secondId.
        // The expected list relies on ids growing in the order of adding.
        std::sort(versionIds.begin(), versionIds.end());
        QCOMPARE(versionIds, QList<int>({ firstId, secondId }));
    }

    // A removed version loses its tool chain and gets none.
    QtVersionManager::instance()->removeVersion(second);
    QCOMPARE(androidToolChains().size(), 1);
    // Checks which one is left, as the count alone would also fit if the wrong tool chain had
    // gone.
    QCOMPARE(androidToolChains().first()->qtVersionId(), firstId);

    // An added desktop version gets no Android tool chain.
    QtVersionManager::instance()->addVersion(new DesktopQtVersion(first->qmakeCommand()));
    // The count was 1 before the desktop version came, so a tool chain made for it would raise it
    // to 2.
    QCOMPARE(androidToolChains().size(), 1);
}

void tst_AndroidToolChain::defaultProfilesAreMadeOnce()
{
    AndroidQtVersion *first = addAndroidVersion(QLatin1String("first"));
    addAndroidVersion(QLatin1String("second"));
    for (ToolChain *tc : m_factory->detectToolChains())
        QVERIFY(ToolChainManager::instance()->registerToolChain(tc));

    // The profiles follow 10 ms later.
    QTRY_COMPARE(androidProfiles().size(), 2);
    Profile *profile = androidProfiles().first();
    // The profile takes its name from the Qt version, and the profiles come in the order of the
    // versions.
    QCOMPARE(profile->displayName(), QLatin1String("first"));
    QCOMPARE(profile->iconPath(), QLatin1String(":/android/images/QtAndroid.png"));
    QVERIFY(!QIcon(profile->iconPath()).isNull());
    QCOMPARE(Buildora::DeviceProfileInformation::deviceId(profile), Core::Id("Android Device"));
    QCOMPARE(Versiona::QtProfileInformation::qtVersion(profile), first);
    auto toolChain = dynamic_cast<AndroidToolChain *>(
        Buildora::ToolChainProfileInformation::toolChain(profile));
    QVERIFY(toolChain);
    QCOMPARE(toolChain->qtVersionId(), first->uniqueId());
    // The debugger is the one configured for ARM, the architecture of the only tool chain in the
    // fixture.
    QCOMPARE(Buildora::DebuggerProfileInformation::debuggerCommand(profile),
        AndroidConfigurations::instance().gdbCommand(Buildora::Abi::ArmArchitecture));

    // A renamed profile still counts as there.
    profile->setDisplayName(QLatin1String("My phone"));
    // Called directly instead of through the timer, so the count can be checked at once. If
    // profiles were recognized by name, "My phone" would not count and a third one would appear.
    m_factory->createDefaultProfiles();
    m_factory->createDefaultProfiles();
    QCOMPARE(androidProfiles().size(), 2);

    // The matcher compares device, Qt version, tool chain and debugger only.
    const AndroidProfileMatcher matcher(profile);
    // A missing profile on either side is no match, and neither side may be dereferenced before
    // that is known.
    QVERIFY(!matcher.matches(nullptr));
    QVERIFY(!AndroidProfileMatcher(nullptr).matches(profile));
    QVERIFY(matcher.matches(profile));
    Profile other;
    // A fresh profile has none of the compared values set, so it cannot match a complete one.
    QVERIFY(!matcher.matches(&other));

    // Without valid tool chains no profile is made.
    for (Profile *p : ProfileManager::instance()->profiles())
        ProfileManager::instance()->deregisterProfile(p);
    // The Qt versions stay registered on purpose of the check: with them still there, the absence
    // of tool chains is what keeps profiles from being made. The old profiles had to go first, or
    // the list below would not be empty.
    for (ToolChain *tc : ToolChainManager::instance()->toolChains())
        ToolChainManager::instance()->deregisterToolChain(tc);
    m_factory->createDefaultProfiles();
    QVERIFY(androidProfiles().isEmpty());
}

void tst_AndroidToolChain::restore_data()
{
    // The three columns follow the two steps of restoring. "claimed" is the answer of canRestore,
    // "restored" tells whether restore then returns a tool chain.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<bool>("restored");
    QTest::newRow("saved tool chain") << "" << true << true;
    // This row and the next two keep a proper id, so the factory claims the map, and the missing
    // or bad value is found only by restore, which then returns null.
    QTest::newRow("no Qt version key") << "dropQtVersion" << true << false;
    QTest::newRow("negative Qt version") << "negativeQtVersion" << true << false;
    QTest::newRow("invalid ABI") << "dropAbi" << true << false;
    // Here the name of the kind is right, but the colon that sets off the rest of the id is
    // missing, so the map is refused before anything else is read.
    QTest::newRow("id without colon") << "bareId" << false << false;
    QTest::newRow("other kind") << "otherId" << false << false;
}

void tst_AndroidToolChain::restore()
{
    QFETCH(QString, change);
    QFETCH(bool, claimed);
    QFETCH(bool, restored);

    AndroidQtVersion *version = addAndroidVersion(QLatin1String("saved"));
    // Makes the tool chain for this one version without registering it, so the test owns it and
    // can delete it.
    const QList<ToolChain *> detected = m_factory->createToolChainList({ version->uniqueId() });
    QCOMPARE(detected.size(), 1);
    std::unique_ptr<ToolChain> original(detected.first());
    QVariantMap map = original->toMap();
    QCOMPARE(map.value(QLatin1String("Makora.Android.QtVersion")).toInt(), version->uniqueId());

    // The keys belong to the library; find them by their texts.
    const auto keyOf = [&map](const QString &text) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // The type is checked before the text, because toString() would also turn numbers into
            // text and could find the wrong key.
            if (it.value().userType() == QMetaType::QString && it.value().toString() == text)
                return it.key();
        }
        return QString();
    };
    // Both keys are looked up before the map is changed, as the search goes by the original
    // values. Were one empty, the insertions below would add a useless entry instead of spoiling
    // the real one; hence the check.
    const QString idKey = keyOf(original->id());
    const QString abiKey = keyOf(original->targetAbi().toString());
    QVERIFY(!idKey.isEmpty() && !abiKey.isEmpty());
    // Changes at most one value, so a failure can be traced to it. The empty text of the first row
    // fits no branch and leaves the map as it was saved.
    if (change == QLatin1String("dropQtVersion"))
        map.remove(QLatin1String("Makora.Android.QtVersion"));
    else if (change == QLatin1String("negativeQtVersion"))
        map.insert(QLatin1String("Makora.Android.QtVersion"), -1);
    else if (change == QLatin1String("dropAbi"))
        map.insert(abiKey, QString());
    else if (change == QLatin1String("bareId"))
        map.insert(idKey, QLatin1String("Makora.ToolChain.Android"));
    else if (change == QLatin1String("otherId"))
        map.insert(idKey, QLatin1String("Buildora.ToolChain.Gcc:1"));

    QCOMPARE(m_factory->canRestore(map), claimed);
    // restore is only asked for maps that canRestore has accepted; for the others the test ends
    // here.
    if (!claimed)
        return;
    std::unique_ptr<ToolChain> result(m_factory->restore(map));
    QCOMPARE(bool(result), restored);
    if (!result)
        return;
    auto android = dynamic_cast<AndroidToolChain *>(result.get());
    QVERIFY(android);
    // A tool chain read from saved data does not count as detected, whatever the map was made
    // from.
    QVERIFY(!result->isAutoDetected());
    QCOMPARE(result->id(), original->id());
    QCOMPARE(android->qtVersionId(), version->uniqueId());
    QVERIFY(*result == *original);
}

void tst_AndroidToolChain::environmentOfAndroidProjectsOnly()
{
    AndroidQtVersion *android = addAndroidVersion(QLatin1String("android"));
    auto desktop = new DesktopQtVersion(android->qmakeCommand());
    QtVersionManager::instance()->addVersion(desktop);
    std::unique_ptr<ToolChain> toolChain(m_factory->createToolChainList({ android->uniqueId() }).first());

    // The old NDK root makes it visible whether a value is replaced: it has to survive in the
    // cases without an Android build and disappear in the last one.
    const Utils::Environment base(QStringList({ QLatin1String("PATH=/usr/bin"),
        QLatin1String("ANDROID_NDK_ROOT=/old") }));
    // addToEnvironment gets no project and finds it through the plugin's current one, so that is
    // set first. Each call starts from a fresh copy of base, which keeps the cases independent.
    const auto environmentFor = [&](Buildora::Project *project) {
        Buildora::BuildoraPlugin::setCurrentProject(project);
        Utils::Environment env = base;
        toolChain->addToEnvironment(env);
        return env;
    };

    QCOMPARE(environmentFor(nullptr), base);
    // A desktop Qt: nothing, although the build would use this tool chain.
    QCOMPARE(environmentFor(makeProject(desktop)), base);
    // Not a qmake project.
    auto other = new OtherProject;
    m_trash.append(other);
    auto profile = new Profile;
    // The profile has the Android Qt version, so the kind of project is the one reason left for
    // adding nothing.
    Versiona::QtProfileInformation::setQtVersion(profile, android);
    ProfileManager::instance()->registerProfile(profile);
    other->addTarget(new Buildora::Target(other, profile));
    QCOMPARE(environmentFor(other), base);
    // A qmake project without a target.
    auto bare = new Makora::Qt4Project(m_dir.filePath(QLatin1String("bare.pro")));
    m_trash.append(bare);
    QCOMPARE(environmentFor(bare), base);

    // An Android project: exactly the six NDK variables, replacing earlier values; the compiler
    // is not put on the search path. Its Qt tells no installation prefix, so the Android
    // directory cannot be made: that is told once.
    QString told;
    // Has to be in place before the call below: the message box is modal and blocks inside
    // addToEnvironment until someone answers it. The text is taken before the click, while the box
    // still exists.
    std::unique_ptr<TestKit::ModalDialogAnswerer> box(
        TestKit::answerNextModalDialog([&told](QWidget *widget) {
            if (auto messageBox = qobject_cast<QMessageBox *>(widget))
                told = messageBox->text();
            TestKit::clickButton(QDialogButtonBox::Ok)(widget);
        }));
    const Utils::Environment env = environmentFor(makeProject(android));
    QVERIFY(box->hasAnswered());
    QVERIFY2(told.contains("the Qt version 'android' gives no install prefix"), qPrintable(told));
    QStringList added;
    // Collects keys that are new or have a new value. ANDROID_NDK_ROOT is found through the second
    // condition, as base already has it.
    for (const QString &key : env.keys()) {
        if (!base.hasKey(key) || env.value(key) != base.value(key))
            added.append(key);
    }
    QCOMPARE(added, QStringList({ "ANDROID_NDK_HOST", "ANDROID_NDK_PLATFORM", "ANDROID_NDK_ROOT",
        "ANDROID_NDK_TOOLCHAIN_PREFIX", "ANDROID_NDK_TOOLCHAIN_VERSION",
        "ANDROID_NDK_TOOLS_PREFIX" }));
    // Six variables are set, but one of them was there before: 2 + 6 - 1 = 7 entries.
    QCOMPARE(env.size(), base.size() + 5);
    QCOMPARE(env.value(QLatin1String("PATH")), QLatin1String("/usr/bin"));
}

void tst_AndroidToolChain::ndkVariables_data()
{
    QTest::addColumn<Utils::HostOsInfo::HostOs>("host");
    QTest::addColumn<QByteArray>("projectProperties");
    QTest::addColumn<QString>("host_value");
    QTest::addColumn<QString>("platform");
    const auto lin = Utils::HostOsInfo::HostOsLinux;
    // The fixture has the platforms 8 and 14. Target 15 is missing, so the highest one below it is
    // expected, 14; in the next row target 10 gives 8 in the same way.
    QTest::newRow("linux, target 15") << lin << QByteArray("# comment\ntarget=android-15\n")
                                      << "linux-x86" << "android-14";
    // The line ends in a carriage return and a newline, neither of which may become part of the
    // number.
    QTest::newRow("linux, target 10") << lin << QByteArray("target=android-10\r\nsplit=1\n")
                                      << "linux-x86" << "android-8";
    // Without a target the lowest platform of the fixture is expected.
    QTest::newRow("linux, no target line") << lin << QByteArray("split=1\n") << "linux-x86"
                                           << "android-8";
    // Target 14 exists and is taken as it is; this row is about the host name and the separators
    // in the NDK path.
    QTest::newRow("windows") << Utils::HostOsInfo::HostOsWindows
                             << QByteArray("target=android-14\n") << "windows" << "android-14";
}

void tst_AndroidToolChain::ndkVariables()
{
    QFETCH(Utils::HostOsInfo::HostOs, host);
    QFETCH(QByteArray, projectProperties);
    QFETCH(QString, host_value);
    QFETCH(QString, platform);

    AndroidQtVersion *android = addAndroidVersion(QLatin1String("android"));
    std::unique_ptr<ToolChain> toolChain(m_factory->createToolChainList({ android->uniqueId() }).first());
    Makora::Qt4Project *project = makeProject(android);
    QVERIFY(QDir().mkpath(project->projectDirectory() + QLatin1String("/android")));
    // A complete Android directory: the platform is read from it, nothing is created.
    QVERIFY(QDir().mkpath(project->projectDirectory() + QLatin1String("/android/src")));
    QVERIFY(QDir().mkpath(project->projectDirectory() + QLatin1String("/android/res")));
    QFile manifest(project->projectDirectory() + QLatin1String("/android/AndroidManifest.xml"));
    // Opening and closing leaves an empty file. That is enough here, since the manifest only has
    // to exist.
    QVERIFY(manifest.open(QIODevice::WriteOnly));
    manifest.close();
    QFile properties(project->projectDirectory() + QLatin1String("/android/project.properties"));
    // Opening for writing empties the file, so nothing is left of the previous row. It must be
    // closed before the environment is asked for, or the text could still sit in the buffer.
    QVERIFY(properties.open(QIODevice::WriteOnly));
    properties.write(projectProperties);
    properties.close();

    // The override holds for the whole process. It is taken back before the first comparison,
    // because a failed one returns from the function and would leave later tests on the wrong
    // host.
    Utils::HostOsInfo::setOverrideHostOs(host);
    Buildora::BuildoraPlugin::setCurrentProject(project);
    // Starts empty, so the values compared below can only come from the tool chain.
    Utils::Environment env;
    toolChain->addToEnvironment(env);
    Utils::HostOsInfo::resetHostOs();

    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_HOST")), host_value);
    // On Windows the path is expected with native separators: "/a/b" becomes "\a\b".
    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_ROOT")),
        host == Utils::HostOsInfo::HostOsWindows
            ? QString(m_fixture->ndkPath()).replace(QLatin1Char('/'), QLatin1Char('\\'))
            : m_fixture->ndkPath());
    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_TOOLCHAIN_PREFIX")),
        QLatin1String("arm-linux-androideabi"));
    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_TOOLS_PREFIX")),
        QLatin1String("arm-linux-androideabi"));
    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_TOOLCHAIN_VERSION")), QLatin1String("4.6"));
    QCOMPARE(env.value(QLatin1String("ANDROID_NDK_PLATFORM")), platform);
}

void tst_AndroidToolChain::describesItself()
{
    AndroidQtVersion *android = addAndroidVersion(QLatin1String("Qt for Android"));
    AndroidToolChain toolChain(false);
    // -1 stands for no Qt version. In that state the tool chain is invalid and offers no ABIs.
    QCOMPARE(toolChain.qtVersionId(), -1);
    QVERIFY(!toolChain.isValid());
    QVERIFY(toolChain.offeredAbis().isEmpty());
    // Setting the version also fills in the rest: the name is made from the version's name, and
    // the first of its ABIs becomes the target.
    toolChain.setQtVersionId(android->uniqueId());
    QCOMPARE(toolChain.displayName(), QLatin1String("Android Gcc for Qt for Android"));
    QCOMPARE(toolChain.targetAbi(), android->qtAbis().first());
    // Taking the version away clears the target ABI but keeps the name, as the last of the three
    // checks shows.
    toolChain.setQtVersionId(-1);
    QVERIFY(!toolChain.targetAbi().isValid());
    QCOMPARE(toolChain.qtVersionId(), -1);
    QCOMPARE(toolChain.displayName(), QLatin1String("Android Gcc for Qt for Android"));

    QCOMPARE(toolChain.type(), QLatin1String("androidgcc"));
    QCOMPARE(toolChain.kindDisplayName(), QLatin1String("Android GCC"));
    QCOMPARE(toolChain.proposedMkspecs(), QStringList(QLatin1String("android-g++")));
    QCOMPARE(m_factory->displayName(), QLatin1String("Android GCC"));
    QCOMPARE(m_factory->id(), QLatin1String("Makora.ToolChain.Android"));
    QCOMPARE(toolChain.makeCommand(), QLatin1String("make"));
    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOsWindows);
    QCOMPARE(toolChain.makeCommand(), QLatin1String("kv-make.exe"));
    Utils::HostOsInfo::resetHostOs();

    // Tool chains of different Qt versions differ.
    AndroidToolChain other(false);
    other.setQtVersionId(android->uniqueId());
    // At this point toolChain has the id -1 and other has a real one. Giving both the same version
    // makes them equal again.
    QVERIFY(!(other == toolChain));
    toolChain.setQtVersionId(android->uniqueId());
    QVERIFY(other == toolChain);
    std::unique_ptr<ToolChain> clone(toolChain.clone());
    // The clone must be of the same class and not just a plain tool chain; the comparison after it
    // covers the content.
    QVERIFY(dynamic_cast<AndroidToolChain *>(clone.get()));
    QVERIFY(*clone == toolChain);

    // The widget shows the NDK, not the tool chain, and has nothing to edit.
    std::unique_ptr<Buildora::ToolChainConfigWidget> widget(toolChain.configurationWidget());
    QVERIFY(widget);
    // The class is known to the test by name only, so it is checked through the meta object.
    QCOMPARE(widget->metaObject()->className(), "Android::Internal::AndroidToolChainConfigWidget");
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    // Exactly one label, so the check of its text covers all that the widget says.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QLatin1String("NDK Root: ") + m_fixture->ndkPath());
    QVERIFY(!widget->isDirty());
    // Neither call has anything to save or to take back; both must leave the widget unchanged.
    widget->apply();
    widget->discard();
    QVERIFY(!widget->isDirty());
}

// A full application is needed here, as the suite creates widgets and answers a message box.
QTEST_MAIN(tst_AndroidToolChain)

#include "tst_androidtoolchain.moc"
