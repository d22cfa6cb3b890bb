// The Qt installation's libraries in load order, found with the NDK's readelf (the Debian
// readelf, run on small libraries built with gcc), and the local libraries and Java archives
// to load that the installation's rules file names for an API level. The Qt version and
// profile managers are process-wide, so this suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androidmanager.h>
#include <android/androidqtversion.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/fixturefile.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/runconfiguration.h>
#include <buildora/target.h>
#include <makora/qt4project.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using TestKit::writeFile;
using Utils::FileName;

namespace {

// A shared library named soname, built with gcc, that needs the given libraries.
bool buildLibrary(const QString &path, const QStringList &needed)
{
    // The file name, without its directory, becomes the soname. The linker copies a library's
    // soname into the NEEDED entry of whatever links against it, so a library passed here by full
    // path is still recorded as plain "libQtCore.so".
    const QString soname = QFileInfo(path).fileName();
    const QString source = path + QLatin1String(".c");
    // The function name carries a hash of the path: digits only, so it is a valid C identifier,
    // which the path itself would not be.
    if (!writeFile(source, "int f_" + QByteArray::number(qHash(path)) + "(void) { return 1; }\n"))
        return false;
    QDir().mkpath(QFileInfo(path).path());
    // The generated code calls nothing in the other libraries, so a linker that defaults to
    // --as-needed would drop them and leave no NEEDED entries to read. The option acts only on
    // libraries that follow it, which is why the needed ones are appended last.
    QStringList arguments { QLatin1String("-shared"), QLatin1String("-fPIC"), QLatin1String("-o"),
        path, QLatin1String("-Wl,-soname,") + soname, QLatin1String("-Wl,--no-as-needed"), source };
    arguments += needed;
    QProcess gcc;
    gcc.start(QLatin1String("gcc"), arguments);
    // waitForFinished() is false both when gcc cannot be started and when it runs longer than a
    // minute; the exit code is looked at only after a finished run.
    const bool ok = gcc.waitForFinished(60000) && gcc.exitCode() == 0;
    QFile::remove(source);
    if (!ok)
        qWarning("gcc failed: %s", gcc.readAllStandardError().constData());
    return ok;
}

// Gives a target an ABI. A target without such a run configuration gets an empty library list, as
// nothingToOrder() checks.
class ArmRunConfiguration : public Buildora::RunConfiguration
{
public:
    explicit ArmRunConfiguration(Buildora::Target *target)
        : RunConfiguration(target, Core::Id("Test.RunConfiguration"))
    {
    }
    QWidget *createConfigurationWidget() override { return nullptr; }
    Buildora::Abi abi() const override
    {
        // This describes the target, not the files on disk: the test libraries are whatever gcc
        // builds by default, and only their dynamic sections are read.
        return Buildora::Abi(Buildora::Abi::ArmArchitecture, Buildora::Abi::LinuxOS,
            Buildora::Abi::AndroidLinuxFlavor, Buildora::Abi::ElfFormat, 32);
    }
};

// "%1" stands for the API level after mapping, and libs and jars have separate maps: level 16
// becomes 14 for libs and 11 for jars. The "plain.so" under QtGui's replaces matches only the tail
// of "plugins/libplain.so" and so must remove nothing. NotSelected is named by no test row, so
// never.so must not turn up in a result.
const char rulesXml[] = R"(<rules>
    <platforms>
        <libs>
            <version value="9"/>
            <version value="16" symlink="14"/>
        </libs>
        <jars>
            <version value="16" symlink="11"/>
        </jars>
    </platforms>
    <dependencies>
        <lib name="QtCore">
            <depends>
                <lib file="plugins/libcore-%1.so"/>
                <jar file="jar/QtAndroid-%1.jar"/>
                <lib file="plugins/libplain.so"/>
            </depends>
        </lib>
        <lib name="QtGui">
            <depends>
                <lib file="plugins/libgui.so"/>
            </depends>
            <replaces>
                <lib file="plugins/libcore-%1.so"/>
                <lib file="plain.so"/>
                <jar file="jar/QtAndroid-%1.jar"/>
            </replaces>
        </lib>
        <lib name="QtSql">
            <depends>
                <lib file="plugins/libcore-%1.so"/>
                <lib file="plugins/libgui.so"/>
            </depends>
        </lib>
        <lib name="NotSelected">
            <depends>
                <lib file="never.so"/>
            </depends>
        </lib>
    </dependencies>
</rules>
)";

} // namespace

// QtTest runs the slots in the order declared, between initTestCase() and cleanupTestCase(). They
// share one installation directory and the process-wide managers, so a test that changes the
// settings or adds a library has to undo it before the next one runs.
class tst_AndroidLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void neededLibrariesOfRealLibraries();
    void neededLibrariesParsesReadelfOutput();
    void ordersQtLibrariesByLevel();
    void withoutReadelfByName();
    void nothingToOrder();
    // QtTest finds this by its name and calls it before localItems(), which then runs once for
    // each row.
    void localItems_data();
    void localItems();
    void rulesFileMissingOrBroken();

private:
    Buildora::Target *makeTarget(Versiona::BaseQtVersion *version, bool withRunConfiguration);
    // The same path that the fake qmake reports as QT_INSTALL_LIBS, so what is written here is
    // what the Qt version sees as its libraries.
    QString libDir() const { return m_qt.filePath(QLatin1String("lib")); }

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<TestKit::FakeTool> m_qmake;
    QTemporaryDir m_qt;
    QTemporaryDir m_projects;
    QObject m_owner;
    AndroidQtVersion *m_android = nullptr;
    Buildora::Target *m_target = nullptr;
    // The projects made by makeTarget(), kept until cleanupTestCase() because the targets handed
    // out belong to them.
    QList<QObject *> m_trash;
};

void tst_AndroidLibraries::initTestCase()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // The version has to agree with the "4.6" in the settings below, since readelf is looked up in
    // that toolchain. withoutReadelfByName() relies on the reverse by choosing "9.9", which is not
    // installed.
    QVERIFY(m_fixture->addToolchain(QLatin1String("arm-linux-androideabi"),
        QLatin1String("arm-linux-androideabi"), QLatin1String("4.6")));
    AndroidConfigurations::instance(&m_owner).setSettings(
        TestKit::androidFixtureSettings(*m_fixture, QLatin1String("4.6")));

    m_qmake = m_fixture->makeTool(QLatin1String("qt/bin/qmake"));
    // The answer is in place before a Qt version is created on this qmake, so a query finds the
    // temporary installation from the start.
    m_qmake->addOutput(QLatin1String("-query"),
        "QT_INSTALL_PREFIX:" + m_qt.path().toUtf8() + "\nQT_INSTALL_LIBS:" + libDir().toUtf8()
            + "\n");
    m_android = new AndroidQtVersion(FileName::fromString(m_qmake->path()));
    Versiona::QtVersionManager::instance()->addVersion(m_android);
    m_target = makeTarget(m_android, true);

    // The installation: QtCore needs only the C and maths libraries; QtSelf names itself; QtA
    // and QtB need each other; QtSub lies in a subdirectory; plugin.so has no "lib" name.
    const QString lib = libDir();
    const QString stubs = m_qt.filePath(QLatin1String("stubs"));
    auto at = [&](const QString &dir, const char *name) -> QString {
        return dir + QLatin1Char('/') + QLatin1String(name);
    };
    // Dependencies are built before the libraries that link against them: QtCore, then QtGui and
    // QtNetwork, then QtDeclarative.
    QVERIFY(buildLibrary(at(lib, "libQtCore.so"), { QLatin1String("-lm") }));
    QVERIFY(buildLibrary(at(lib, "libQtGui.so"), { at(lib, "libQtCore.so") }));
    QVERIFY(buildLibrary(at(lib, "libQtNetwork.so"), { at(lib, "libQtCore.so") }));
    QVERIFY(buildLibrary(
        at(lib, "libQtDeclarative.so"), { at(lib, "libQtGui.so"), at(lib, "libQtNetwork.so") }));
    QVERIFY(buildLibrary(at(lib, "sub/libQtSub.so"), { at(lib, "libQtGui.so") }));
    QVERIFY(buildLibrary(at(stubs, "libQtSelf.so"), {}));
    QVERIFY(buildLibrary(at(lib, "libQtSelf.so"), { at(stubs, "libQtSelf.so") }));
    QVERIFY(buildLibrary(at(stubs, "libQtA.so"), {}));
    QVERIFY(buildLibrary(at(stubs, "libQtB.so"), {}));
    QVERIFY(buildLibrary(at(lib, "libQtA.so"), { at(stubs, "libQtB.so") }));
    QVERIFY(buildLibrary(at(lib, "libQtB.so"), { at(stubs, "libQtA.so") }));
    QVERIFY(buildLibrary(at(lib, "plugin.so"), { at(lib, "libQtCore.so") }));
}

void tst_AndroidLibraries::cleanupTestCase()
{
    // The projects go first, while the temporary settings are still in place.
    qDeleteAll(m_trash);
    m_settings.reset();
}

Buildora::Target *tst_AndroidLibraries::makeTarget(
    Versiona::BaseQtVersion *version, bool withRunConfiguration)
{
    // Each target gets a numbered directory of its own, so the libs.xml written for one is not
    // read for another. Only the directory is created; hello.pro is just a name.
    static int count = 0;
    const QString dir = m_projects.filePath(QString::number(++count));
    QDir().mkpath(dir);
    auto project = new Makora::Qt4Project(dir + QLatin1String("/hello.pro"));
    auto profile = new Buildora::Profile;
    // With a null version the profile simply has no Qt version, the case nothingToOrder() needs.
    if (version)
        Versiona::QtProfileInformation::setQtVersion(profile, version);
    Buildora::ProfileManager::instance()->registerProfile(profile);
    auto target = new Buildora::Target(project, profile);
    project->addTarget(target);
    if (withRunConfiguration)
        target->addRunConfiguration(new ArmRunConfiguration(target));
    m_trash.append(project);
    return target;
}

void tst_AndroidLibraries::neededLibrariesOfRealLibraries()
{
    const FileName readelf
        = AndroidConfigurations::instance().readelfCommand(Buildora::Abi::ArmArchitecture);
    QVERIFY(readelf.exists());
    const QStringList gui
        = AndroidManager::neededLibraries(readelf, libDir() + QLatin1String("/libQtGui.so"));
    // A containment check, because gcc also links the C library, whose name depends on the system.
    QVERIFY2(gui.contains(QLatin1String("libQtCore.so")), qPrintable(gui.join(QLatin1Char(','))));
    // The library's own name stands in its SONAME entry, which must not be taken for a need.
    QVERIFY(!gui.contains(QLatin1String("libQtGui.so")));
    // A library that does need itself is reported as such, once; the SONAME entry would make it
    // two. Ignoring the self-reference is left to the ordering.
    QCOMPARE(AndroidManager::neededLibraries(readelf, libDir() + QLatin1String("/libQtSelf.so"))
                 .count(QLatin1String("libQtSelf.so")),
        1);
    // Not an ELF file, and no program at all: nothing needed.
    QCOMPARE(AndroidManager::neededLibraries(readelf, m_qmake->path()), QStringList());
    QCOMPARE(
        AndroidManager::neededLibraries(FileName::fromString(QLatin1String("/nonexistent/readelf")),
            libDir() + QLatin1String("/libQtGui.so")),
        QStringList());
}

void tst_AndroidLibraries::neededLibrariesParsesReadelfOutput()
{
    std::unique_ptr<TestKit::FakeTool> readelf = m_fixture->makeTool(QLatin1String("fake/readelf"));
    // Two lines must be skipped: the SONAME one, and the NEEDED one without "Shared library:". In
    // "[odd[libm.so]]" the name runs from the last opening bracket to the last closing one, which
    // gives "libm.so]".
    readelf->setDefaultOutput(
        "\nDynamic section at offset 0x2e20 contains 24 entries:\n"
        "  Tag        Type                         Name/Value\n"
        " 0x00000001 (NEEDED)                     Shared library: [libQtCore.so]\n"
        " 0x0000000e (SONAME)                     Library soname: [libQtGui.so]\n"
        " 0x00000001 (NEEDED)                     [libnot.so]\n"
        " 0x00000001 (NEEDED)                     Shared library: [odd[libm.so]]\n"
        " 0x00000001 (NEEDED)                     Shared library: [libc.so]\n\n");
    QCOMPARE(AndroidManager::neededLibraries(
                 FileName::fromString(readelf->path()), QLatin1String("/some/libQtGui.so")),
        QStringList({ QLatin1String("libQtCore.so"), QLatin1String("libm.so]"),
            QLatin1String("libc.so") }));
    // One recorded line also shows that readelf ran just once for the call.
    QCOMPARE(readelf->commandLines(), QStringList(QLatin1String("-d -W /some/libQtGui.so")));
}

void tst_AndroidLibraries::ordersQtLibrariesByLevel()
{
    // Level 0 holds QtB, QtCore and QtSelf, level 1 QtA, QtGui and QtNetwork, level 2
    // QtDeclarative and QtSub; within a level the names are sorted. The cycle is cut on one side,
    // so QtB counts as needing nothing and QtA comes one level above it. plugin.so is left out for
    // want of the "lib" prefix.
    QCOMPARE(AndroidManager::qtLibrariesByLevel(m_target),
        QStringList({ QLatin1String("QtB"), QLatin1String("QtCore"), QLatin1String("QtSelf"),
            QLatin1String("QtA"), QLatin1String("QtGui"), QLatin1String("QtNetwork"),
            QLatin1String("QtDeclarative"), QLatin1String("QtSub") }));

    // The names run against the levels here, "Zeta" at 0 and "Alpha" at 1, so the first two checks
    // pass only if the level is compared before the name.
    AndroidManager::QtLibraryRecord low;
    low.level = 0;
    low.name = QLatin1String("Zeta");
    AndroidManager::QtLibraryRecord high;
    high.level = 1;
    high.name = QLatin1String("Alpha");
    AndroidManager::QtLibraryRecord upper = low;
    upper.name = QLatin1String("Qt");
    QVERIFY(AndroidManager::libraryLessThan(low, high));
    QVERIFY(!AndroidManager::libraryLessThan(high, low));
    QVERIFY(AndroidManager::libraryLessThan(upper, low));
    // A sort needs a strict order: a record must not be less than itself.
    QVERIFY(!AndroidManager::libraryLessThan(low, low));
}

void tst_AndroidLibraries::withoutReadelfByName()
{
    AndroidSettings settings = AndroidConfigurations::instance().settings();
    const AndroidSettings saved = settings;
    settings.ndkToolchainVersion = QLatin1String("9.9");
    AndroidConfigurations::instance().setSettings(settings);
    // A versioned name that does not end in ".so", which the listing must pass over.
    QVERIFY(writeFile(libDir() + QLatin1String("/libQtOld.so.4"), "not a library"));
    const QStringList names = AndroidManager::qtLibrariesByLevel(m_target);
    // The file and the settings are put back before the comparison, because a failing QCOMPARE
    // returns at once and would leave both changed for the tests that follow.
    QFile::remove(libDir() + QLatin1String("/libQtOld.so.4"));
    AndroidConfigurations::instance().setSettings(saved);
    // The top level only, by name.
    QCOMPARE(names,
        QStringList({ QLatin1String("QtA"), QLatin1String("QtB"), QLatin1String("QtCore"),
            QLatin1String("QtDeclarative"), QLatin1String("QtGui"), QLatin1String("QtNetwork"),
            QLatin1String("QtSelf") }));
}

void tst_AndroidLibraries::nothingToOrder()
{
    // A run configuration and a Qt version are both required; lacking either gives an empty list,
    // not an error.
    QCOMPARE(AndroidManager::qtLibrariesByLevel(makeTarget(m_android, false)), QStringList());
    QCOMPARE(AndroidManager::qtLibrariesByLevel(makeTarget(nullptr, true)), QStringList());
    QCOMPARE(AndroidManager::rulesXmlPath(makeTarget(nullptr, true)), FileName());
    // The path is only composed: no rules.xml has been written at this point.
    QCOMPARE(
        AndroidManager::rulesXmlPath(m_target).toString(), libDir() + QLatin1String("/rules.xml"));
}

void tst_AndroidLibraries::localItems_data()
{
    QTest::addColumn<QStringList>("qtLibs");
    QTest::addColumn<QStringList>("bundledLibs");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("jars");
    // Every entry is followed by a colon, the last one too, and no entries give an empty string.
    QTest::addColumn<QString>("expected");

    const QStringList core { QLatin1String("QtCore") };
    QTest::newRow("libs, level mapped")
        << core << QStringList() << 16 << false << "plugins/libcore-14.so:plugins/libplain.so:";
    QTest::newRow("jars mapped apart")
        << core << QStringList() << 16 << true << "jar/QtAndroid-11.jar:";
    QTest::newRow("listed level without symlink")
        << core << QStringList() << 9 << false << "plugins/libcore-9.so:plugins/libplain.so:";
    // Level 12 has no version element, so the number is used unchanged.
    QTest::newRow("unlisted level")
        << core << QStringList() << 12 << true << "jar/QtAndroid-12.jar:";
    // QtGui takes out what QtCore added (whole entries only); the bundled QtSql adds it again.
    QTest::newRow("replaced, then added again")
        << QStringList({ QLatin1String("QtCore"), QLatin1String("QtGui") })
        << QStringList(QLatin1String("QtSql")) << 16 << false
        << "plugins/libplain.so:plugins/libgui.so:plugins/libcore-14.so:plugins/libgui.so:";
    // QtGui is named before QtCore here, yet the jar that QtCore brings in is still removed: the
    // order of the selection does not decide what is replaced.
    QTest::newRow("replaced jar") << QStringList(
        { QLatin1String("QtGui"), QLatin1String("QtCore") })
                                  << QStringList() << 16 << true << "";
    QTest::newRow("empty selection") << QStringList() << QStringList() << 16 << false << "";
    QTest::newRow("case matters") << QStringList(QLatin1String("qtcore")) << QStringList() << 16
                                  << false << "";
}

void tst_AndroidLibraries::localItems()
{
    QFETCH(QStringList, qtLibs);
    QFETCH(QStringList, bundledLibs);
    QFETCH(int, level);
    QFETCH(bool, jars);
    QFETCH(QString, expected);

    // Written anew for each row, as the rows share the one installation.
    QVERIFY(writeFile(libDir() + QLatin1String("/rules.xml"), rulesXml));
    // Names go in unescaped, which is enough for the plain names used in the rows; an empty list
    // leaves an empty array element.
    auto item = [](const QStringList &names) {
        QByteArray xml;
        for (const QString &name : names)
            xml += "<item>" + name.toUtf8() + "</item>";
        return xml;
    };
    Buildora::Target *target = makeTarget(m_android, true);
    QVERIFY(writeFile(
        AndroidManager::androidDirectory(target).toString() + QLatin1String("/res/values/libs.xml"),
        "<resources><array name=\"qt_libs\">" + item(qtLibs)
            + "</array><array name=\"bundled_libs\">" + item(bundledLibs)
            + "</array></resources>"));
    QCOMPARE(jars ? AndroidManager::localJarsToLoad(target, level)
                  : AndroidManager::localLibsToLoad(target, level),
        expected);
    // The lib and jar functions must agree with the general one, where the flag picks between
    // them.
    QCOMPARE(AndroidManager::localItemsToLoad(target, level, jars), expected);
}

void tst_AndroidLibraries::rulesFileMissingOrBroken()
{
    Buildora::Target *target = makeTarget(m_android, true);
    // QtCore is selected, so the empty results below come from the rules file and not from an
    // empty selection.
    QVERIFY(writeFile(
        AndroidManager::androidDirectory(target).toString() + QLatin1String("/res/values/libs.xml"),
        "<resources><array name=\"qt_libs\"><item>QtCore</item></array></resources>"));
    const QString rules = libDir() + QLatin1String("/rules.xml");

    // Well-formed but without dependencies: nothing to load.
    QVERIFY(writeFile(rules, "<rules><platforms/></rules>"));
    QCOMPARE(AndroidManager::localLibsToLoad(target, 16), QString());

    QFile::remove(rules);
    QCOMPARE(AndroidManager::localLibsToLoad(target, 16), QString());
    // A missing rules file is passed over quietly, unlike the unparsable one below, which raises a
    // message box.
    QVERIFY(!QApplication::activeModalWidget());

    QVERIFY(writeFile(rules, "<rules><dependencies>"));
    QString text;
    // The message box blocks the call under test in its own event loop, so it has to be answered
    // from inside that loop. The timer is started beforehand and fires every 10 ms until it finds
    // the box, keeps title and text, then clicks Ok; without it the test would hang.
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->windowTitle() + QLatin1String(": ") + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(10);
    // Once the box is dismissed, the call still returns an empty result.
    QCOMPARE(AndroidManager::localJarsToLoad(target, 16), QString());
    QCOMPARE(text,
        QLatin1String("Error creating Android templates: Can't parse '")
            + QDir::toNativeSeparators(rules) + QLatin1Char('\''));
    QFile::remove(rules);
}

// Message boxes need a QApplication, which this macro creates when Qt Widgets is in use. The moc
// output is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_AndroidLibraries)
#include "tst_androidlibraries.moc"
