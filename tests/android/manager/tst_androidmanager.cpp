// A project's Android directory: its creation from the Qt installation's template and its
// updates, the retargeting of the Java sources with Ant and the SDK tool (fake tools log their
// command lines), and the manifest, library lists, string resources and project.properties.
// The Qt version and profile managers are process-wide, so this suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androidmanager.h>
#include <android/androidqtversion.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/fixturefile.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using TestKit::FakeTool;
using TestKit::writeFile;
using Utils::FileName;

namespace {

// Its package name and empty lib_name value are what a fresh directory starts from: creation
// appends the project name to the first and fills the second. The single quotes in the declaration
// let manifestValues() check that a write keeps them.
const char manifestXml[] = R"(<?xml version='1.0' encoding='utf-8'?>
<manifest package="org.kde.necessitas.origo" xmlns:android="http://schemas.android.com/apk/res/android" android:versionName="1.0" android:versionCode="1">
    <application android:name="org.kde.necessitas.origo.QtApplication" android:label="@string/app_name">
        <activity android:name="org.kde.necessitas.origo.QtActivity" android:label="@string/app_name">
            <meta-data android:name="android.app.qt_libs_resource_id" android:resource="@array/qt_libs"/>
            <meta-data android:name="android.app.lib_name" android:value=""/>
        </activity>
    </application>
    <uses-sdk android:minSdkVersion="4"/>
</manifest>
)";

// Holds a filled array, an empty one written as a single tag, and a string that is no array, so
// that libraryLists() can tell which entries a write moves and which it leaves.
const char libsXml[] = R"(<?xml version='1.0' encoding='utf-8'?>
<resources>
    <array name="qt_sources">
        <item>https://example.org/qt</item>
    </array>
    <array name="bundled_libs"/>
    <array name="qt_libs">
        <item>QtCore</item>
    </array>
    <string name="other">x</string>
</resources>
)";

// "Origo" marks a file that was not processed: creating or updating the directory changes the name
// to "Hello", after the project hello.pro.
const char stringsXml[] = R"(<?xml version='1.0' encoding='utf-8'?>
<resources>
    <string name="app_name">Origo</string>
</resources>
)";

// The two equal marker lines enclose code for API level 11 and up. With a platform below that,
// such as android-8, the line between them is commented out.
const char javaSource[] = "package org.kde.necessitas.origo;\n"
                          "public class QtActivity {\n"
                          "//@ANDROID-11\n"
                          "    void onNewApi() {}\n"
                          "//@ANDROID-11\n"
                          "}\n";

// A file that cannot be opened gives a marker text rather than an empty array, so that a missing
// file cannot pass for an empty one in a comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// versionXml("2", { "AndroidManifest.xml" }) gives a version element with value 2 that holds an
// ignore element with one file entry. Without ignored files there is no ignore element at all.
QByteArray versionXml(const QByteArray &value, const QStringList &ignored = QStringList())
{
    QByteArray xml = "<version value=\"" + value + "\">";
    if (!ignored.isEmpty()) {
        xml += "<ignore>";
        for (const QString &file : ignored)
            xml += "<file>" + file.toUtf8() + "</file>";
        xml += "</ignore>";
    }
    return xml + "</version>\n";
}

// Parses an XML file into a compact form that ignores formatting.
QString canonical(const QString &path)
{
    QDomDocument document;
    if (!document.setContent(readFile(path)))
        return QLatin1String("<unparsable>");
    QString text;
    QTextStream stream(&text);
    // An indent of -1 writes no white space between the elements. Saving from the root element
    // leaves out the XML declaration, so quotes or encoding there do not affect the comparison.
    document.documentElement().save(stream, -1);
    return text;
}

// A Qt version that differs from the Android one by its class and type while it can share the same
// qmake. androidTarget() uses it to show that the kind of Qt version decides, not the qmake path.
class DesktopQtVersion : public Versiona::BaseQtVersion
{
public:
    explicit DesktopQtVersion(const FileName &qmake)
        : BaseQtVersion(qmake, false, QString())
    {
    }
    BaseQtVersion *clone() const override { return new DesktopQtVersion(*this); }
    QString type() const override { return QLatin1String("Makora.QtVersion.Desktop"); }
    QString description() const override { return QLatin1String("Desktop"); }

protected:
    QList<Buildora::Abi> computeAbis() const override { return {}; }
};

// A project that is not a Qt4Project. Paired with an Android Qt version, it shows that the Qt
// version alone does not make an Android target.
class OtherProject : public Buildora::Project
{
public:
    QString displayName() const override { return QLatin1String("other"); }
    QString projectDirectory() const override { return QDir::tempPath(); }
};

// Collects the texts of the message boxes a call shows and closes each with OK.
class BoxCollector : public QObject
{
public:
    // A modal message box blocks its caller in an event loop of its own. The timer keeps firing in
    // that loop, finds the box and clicks OK, so the call under test returns. The collector must
    // therefore exist before that call, and the box must have an OK button.
    BoxCollector()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Null while no modal widget is up or when the widget is not a message box; the timer
            // then just tries again 10 ms later.
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The box is read before the click, because the click ends it and its owner may then
            // destroy it.
            texts.append(box->windowTitle() + QLatin1String(": ") + box->text());
            icons.append(box->icon());
            parentless.append(box->parentWidget() == nullptr);
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start(10);
    }
    // The three lists grow together, one entry per box, so equal indexes belong to one box. A test
    // that clears just the texts gives up that pairing.
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<bool> parentless;

private:
    QTimer m_timer;
};

} // namespace

// The fake tools, the settings and the Android Qt version last for the whole run; the template and
// the projects' directory are made anew before each test. Tests build a target with makeTarget(),
// let AndroidManager work on its directory, then compare files, logged tool calls and collected
// message boxes.
class tst_AndroidManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void androidTarget_data();
    void androidTarget();
    void paths();
    void icons();
    void createsTheDirectoryFromTheTemplate();
    void updatesWhenTheTemplateIsNewer_data();
    void updatesWhenTheTemplateIsNewer();
    void updateKeepsIgnoredFilesAndNamesThePackageOnce();
    void updateKeepsAPackageTheUserSet();
    void missingTemplateIsNamed_data();
    void missingTemplateIsNamed();
    void qtWithoutPrefixIsNamed_data();
    void qtWithoutPrefixIsNamed();
    void directoryThatCannotBeMadeIsReported();
    void incompleteDirectoryIsFilledAgain();
    void incompleteTemplateIsNamedAndNeverCopied_data();
    void incompleteTemplateIsNamedAndNeverCopied();
    void noInstalledPlatform();
    void brokenTemplateVersionFile();
    void retargetRunsAntAndTheSdkTool_data();
    void retargetRunsAntAndTheSdkTool();
    void javaMarkers_data();
    void javaMarkers();
    void javaFilesWithoutChangeAreNotRewritten();
    void packageName_data();
    void packageName();
    void versionCode_data();
    void versionCode();
    void manifestValues();
    void otherNamespacePrefixIsNotRecognised();
    void manifestWritesKeepTheFilesOrder();
    void writesKeepTheFilesEncodingAndLineEnds_data();
    void writesKeepTheFilesEncodingAndLineEnds();
    void latin1ManifestKeepsEntriesThatWereNotTouched();
    void permissions();
    void libraryLists();
    void applicationName();
    void targetSdk_data();
    void targetSdk();
    void apkFilePath_data();
    void apkFilePath();
    void unparsableFilesAreReportedAndKept();
    void unwritableFileIsReported();
    void missingDirectoryIsNotCreatedByReading();
    void projectLibraries();
    void appLibraryFilePath_data();
    void appLibraryFilePath();

private:
    // A qmake project "hello" in a fresh directory, built with the version.
    Buildora::Target *makeTarget(Versiona::BaseQtVersion *version);
    // A complete, current Android directory made from the template files by hand.
    void writeAndroidDirectory(Buildora::Target *target);
    QString androidDir(Buildora::Target *target) const
    {
        return AndroidManager::androidDirectory(target).toString();
    }
    // Follows from the install prefix that the fake qmake reports, which is the path of m_qt.
    // AndroidManager has to arrive at the same directory through the qmake query.
    QString templateDir() const { return m_qt.filePath(QLatin1String("src/android/java")); }
    void writeTemplate(const QByteArray &version, const QStringList &ignored = QStringList());

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    std::unique_ptr<FakeTool> m_ant;
    std::unique_ptr<FakeTool> m_qmake;
    QTemporaryDir m_qt;
    // Replaced before each test, which deletes the files of the test before. The project objects
    // live on in m_trash.
    std::unique_ptr<QTemporaryDir> m_projects;
    // Lives as long as the suite, so that the object given to AndroidConfigurations::instance()
    // does not go away between tests.
    QObject m_owner;
    AndroidQtVersion *m_android = nullptr;
    // The projects made by the tests; they are deleted together at the end of the run, not after
    // each test.
    QList<QObject *> m_trash;
};

// The temporary settings come first, so that what follows does not work on the user's own. Ant
// must exist before the settings name its path, and the qmake needs its answer before the Qt
// version built on it is used.
void tst_AndroidManager::initTestCase()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_settings->useGlobalSettings();
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // The two platforms lie on either side of the marker level 11 in the Java source: 8 comments
    // the region out, 14 leaves it in. Being the lower one, 8 is also what a new directory is
    // expected to get.
    QVERIFY(m_fixture->addPlatform(8));
    QVERIFY(m_fixture->addPlatform(14));
    m_ant = m_fixture->makeTool(QLatin1String("ant/bin/ant"));
    QVERIFY(m_ant->isValid());

    AndroidSettings settings = TestKit::androidFixtureSettings(*m_fixture);
    settings.antLocation = FileName::fromString(m_ant->path());
    AndroidConfigurations::instance(&m_owner).setSettings(settings);

    // A Qt for Android: its qmake tells where it is installed.
    m_qmake = m_fixture->makeTool(QLatin1String("qt/bin/qmake"));
    // The prefix is the path of m_qt, so the template is looked for in src/android/java below it,
    // where writeTemplate() puts the files.
    m_qmake->addOutput(QLatin1String("-query"),
        "QT_INSTALL_PREFIX:" + m_qt.path().toUtf8() + "\nQT_INSTALL_LIBS:" + m_qt.path().toUtf8()
            + "/lib\nQT_VERSION:4.8.2\n");
    m_android = new AndroidQtVersion(FileName::fromString(m_qmake->path()));
    Versiona::QtVersionManager::instance()->addVersion(m_android);
}

void tst_AndroidManager::cleanupTestCase()
{
    // Before the settings go, so that the projects are torn down while the temporary settings
    // still apply.
    qDeleteAll(m_trash);
    m_settings.reset();
}

void tst_AndroidManager::init()
{
    // The old directory is deleted by the reset, together with everything the previous test wrote.
    m_projects.reset(new QTemporaryDir);
    // Tests remove or add template files, and writeTemplate() by itself would leave the added ones
    // in place.
    QDir(templateDir()).removeRecursively();
    writeTemplate("1");
    // noInstalledPlatform() takes the listing away, so it is set again here for the test that
    // follows.
    m_fixture->androidTool().clearResponses();
    m_fixture->androidTool().addOutput(
        QLatin1String("list target"), TestKit::AndroidFixture::targetListing({ 8, 14 }));
    // Comes last, so that a test finds just its own tool calls in the log.
    m_fixture->log().clear();
}

void tst_AndroidManager::cleanup()
{
    // A box still open here would mean that a call showed it without waiting, and it could disturb
    // the next test.
    QVERIFY(!QApplication::activeModalWidget());
}

// Writes its six files over existing ones and deletes nothing, so a test can call it again with a
// higher version to stage an update. A QVERIFY that fails here records the failure but returns
// from this helper alone.
void tst_AndroidManager::writeTemplate(const QByteArray &version, const QStringList &ignored)
{
    const QString t = templateDir();
    QVERIFY(writeFile(t + QLatin1String("/AndroidManifest.xml"), manifestXml));
    QVERIFY(writeFile(t + QLatin1String("/res/values/libs.xml"), libsXml));
    QVERIFY(writeFile(t + QLatin1String("/res/values/strings.xml"), stringsXml));
    // Not a real image; the tests that copy the template need the file to exist, not to be
    // readable as a picture.
    QVERIFY(writeFile(t + QLatin1String("/res/drawable-ldpi/icon.png"), "ldpi"));
    QVERIFY(
        writeFile(t + QLatin1String("/src/org/kde/necessitas/origo/QtActivity.java"), javaSource));
    QVERIFY(writeFile(t + QLatin1String("/version.xml"), versionXml(version, ignored)));
}

// Each call makes a project of its own: a profile with the given Qt version, or none for null, and
// a target for it. The Android directory is not made, so a test can decide how it comes to be.
Buildora::Target *tst_AndroidManager::makeTarget(Versiona::BaseQtVersion *version)
{
    // Counts over the whole run, so that no two projects share a path. Some errors are told once
    // per directory, and a path used again could hide them.
    static int count = 0;
    const QString dir = m_projects->filePath(QString::number(++count));
    QDir().mkpath(dir);
    auto project = new Makora::Qt4Project(dir + QLatin1String("/hello.pro"));
    Makora::TargetInformation info;
    // The library name without "lib" and ".so" is what the manifest's lib_name should become:
    // libhello.so gives "hello".
    info.target = QLatin1String("libhello.so");
    info.buildDir = dir + QLatin1String("/build");
    project->rootQt4ProjectNode()->setTargetInformation(info);
    auto profile = new Buildora::Profile;
    if (version)
        Versiona::QtProfileInformation::setQtVersion(profile, version);
    Buildora::ProfileManager::instance()->registerProfile(profile);
    auto target = new Buildora::Target(project, profile);
    project->addTarget(target);
    // The project is kept for deletion at the end; the target belongs to it and is not listed
    // separately.
    m_trash.append(project);
    return target;
}

// Writes the parts that make a directory count as complete, with the same version 1 as the
// template, so that no call finds a reason to copy. The package and the name "Origo" stay as in
// the template, and there is no Java file, which lets tests notice a copy.
void tst_AndroidManager::writeAndroidDirectory(Buildora::Target *target)
{
    const QString a = androidDir(target);
    QVERIFY(writeFile(a + QLatin1String("/AndroidManifest.xml"), manifestXml));
    QVERIFY(writeFile(a + QLatin1String("/res/values/libs.xml"), libsXml));
    QVERIFY(writeFile(a + QLatin1String("/res/values/strings.xml"), stringsXml));
    // An empty directory is enough: it has to exist for the directory to be complete, whatever it
    // holds.
    QVERIFY(QDir().mkpath(a + QLatin1String("/src")));
    QVERIFY(writeFile(a + QLatin1String("/version.xml"), versionXml("1")));
}

// The kind picks the branch in androidTarget(): "other" replaces the project type, "desktop" and
// "none" the Qt version.
void tst_AndroidManager::androidTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expected");
    QTest::newRow("android qmake project") << "android" << true;
    QTest::newRow("no qt version") << "none" << false;
    QTest::newRow("desktop qt version") << "desktop" << false;
    QTest::newRow("not a qmake project") << "other" << false;
}

void tst_AndroidManager::androidTarget()
{
    QFETCH(QString, kind);
    QFETCH(bool, expected);
    Buildora::Target *target = nullptr;
    if (kind == QLatin1String("other")) {
        auto project = new OtherProject;
        m_trash.append(project);
        auto profile = new Buildora::Profile;
        // The same Qt version as in the row that succeeds, so the project type is the only reason
        // for the refusal.
        Versiona::QtProfileInformation::setQtVersion(profile, m_android);
        Buildora::ProfileManager::instance()->registerProfile(profile);
        target = new Buildora::Target(project, profile);
        project->addTarget(target);
        QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    } else if (kind == QLatin1String("desktop")) {
        // Uses the qmake of the Android version, so nothing but the class of the Qt version
        // differs.
        auto desktop = new DesktopQtVersion(FileName::fromString(m_qmake->path()));
        Versiona::QtVersionManager::instance()->addVersion(desktop);
        target = makeTarget(desktop);
    } else {
        target = makeTarget(kind == QLatin1String("android") ? m_android : nullptr);
    }
    QCOMPARE(AndroidManager::isAndroidTarget(target), expected);
    if (kind == QLatin1String("none")) {
        // The refusal must come before anything is written: a project that is not for Android gets
        // no directory.
        QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
        QVERIFY(!QFileInfo::exists(androidDir(target)));
    }
}

void tst_AndroidManager::paths()
{
    Buildora::Target *target = makeTarget(m_android);
    const QString a = target->project()->projectDirectory() + QLatin1String("/android");
    QCOMPARE(androidDir(target), a);
    QCOMPARE(AndroidManager::manifestFilePath(target).toString(),
        a + QLatin1String("/AndroidManifest.xml"));
    // The path is cleaned before the comparison, so the check is about the location and not about
    // doubled or trailing separators.
    QCOMPARE(QDir::cleanPath(AndroidManager::libsXmlPath(target).toString()),
        a + QLatin1String("/res/values/libs.xml"));
    QCOMPARE(QDir::cleanPath(AndroidManager::stringsXmlPath(target).toString()),
        a + QLatin1String("/res/values/strings.xml"));
    QCOMPARE(AndroidManager::projectPropertiesPath(target).toString(),
        a + QLatin1String("/project.properties"));
    QCOMPARE(QDir::cleanPath(AndroidManager::javaSourceDirectory(target).toString()),
        a + QLatin1String("/src"));
    // The densities are numbered from high to low: 0 is hdpi, 1 is mdpi, 2 is ldpi. A number
    // outside that range, such as 3 below, gives an empty path.
    QCOMPARE(
        AndroidManager::iconFilePath(target, 0), a + QLatin1String("/res/drawable-hdpi/icon.png"));
    QCOMPARE(
        AndroidManager::iconFilePath(target, 1), a + QLatin1String("/res/drawable-mdpi/icon.png"));
    QCOMPARE(
        AndroidManager::iconFilePath(target, 2), a + QLatin1String("/res/drawable-ldpi/icon.png"));
    QCOMPARE(AndroidManager::iconFilePath(target, 3), QString());
}

// Goes through the states of one icon in order: no file, a failed copy over an old file, a good
// copy. The later steps rely on the files that the earlier ones left.
void tst_AndroidManager::icons()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString ldpi = androidDir(target) + QLatin1String("/res/drawable-ldpi/icon.png");
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString source = m_projects->filePath(QLatin1String("chosen.png"));
    QVERIFY(image.save(source));
    // writeAndroidDirectory() writes no icons, so there is nothing to load yet.
    QVERIFY(AndroidManager::ldpiIcon(target).isNull());

    QVERIFY(writeFile(ldpi, "old icon"));
    // The source does not exist. The old icon must survive, so it may not be removed before the
    // source is known to be there.
    QVERIFY(!AndroidManager::copyLdpiIcon(target, m_projects->filePath(QLatin1String("none.png"))));
    QCOMPARE(readFile(ldpi), QByteArray("old icon"));

    QVERIFY(AndroidManager::copyLdpiIcon(target, source));
    // Compared byte for byte: the file is copied as it is, not loaded and saved again.
    QCOMPARE(readFile(ldpi), readFile(source));
    QVERIFY(!AndroidManager::ldpiIcon(target).isNull());
    // The hdpi directory is missing: the copy fails, nothing is made.
    QVERIFY(!AndroidManager::copyHdpiIcon(target, source));
    QVERIFY(!QFileInfo::exists(androidDir(target) + QLatin1String("/res/drawable-hdpi")));
    // No density has the number 3, so there is no path to copy to.
    QVERIFY(!AndroidManager::copyIconForDensity(target, 3, source));
}

void tst_AndroidManager::createsTheDirectoryFromTheTemplate()
{
    Buildora::Target *target = makeTarget(m_android);
    const QString a = androidDir(target);
    // Has to exist before the call, which would otherwise wait for ever on a box that nobody
    // closes.
    BoxCollector boxes;
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts, QStringList());

    // Every template file, the ones the project did not have added to the project.
    for (const char *file : { "/AndroidManifest.xml", "/version.xml", "/res/values/libs.xml",
             "/res/drawable-ldpi/icon.png", "/src/org/kde/necessitas/origo/QtActivity.java" }) {
        QVERIFY2(QFileInfo(a + QLatin1String(file)).isFile(), file);
        QVERIFY2(target->project()->files().contains(a + QLatin1String(file)), file);
    }
    // Retargeted to the first installed platform: Ant clean, the Java regions, the SDK tool.
    const QList<TestKit::FakeToolCall> calls = m_fixture->log().calls();
    // The SDK tool is also asked for its list of targets. Such queries are left out here; the Ant
    // calls and the project update are what counts, in the order they ran.
    QStringList lines;
    for (const TestKit::FakeToolCall &call : calls) {
        if (call.tool == QLatin1String("ant")
            || call.arguments.value(0) == QLatin1String("update")) {
            lines << call.tool + QLatin1Char(' ') + call.arguments.join(QLatin1Char(' '));
            // The canonical path is needed because a process reports its working directory with
            // symbolic links resolved, and the temporary directory may lie behind one.
            QCOMPARE(call.workingDirectory, QFileInfo(a).canonicalFilePath());
        }
    }
    // Ant cleans first, then the SDK tool updates. Of the platforms 8 and 14 the lower is chosen,
    // and no -n argument is passed, since creation gives no project name.
    QCOMPARE(lines,
        QStringList({ QLatin1String("ant clean"),
            QLatin1String("android update project -p ") + a + QLatin1String(" -t android-8") }));
    // The platform is 8 and the marker 11, so the line between the markers got the comment prefix
    // and one blank before its original indentation.
    QCOMPARE(readFile(a + QLatin1String("/src/org/kde/necessitas/origo/QtActivity.java")),
        QByteArray("package org.kde.necessitas.origo;\n"
                   "public class QtActivity {\n"
                   "//@ANDROID-11\n"
                   "//Veltranix     void onNewApi() {}\n"
                   "//@ANDROID-11\n"
                   "}\n"));
    // The native library, the package and the application are named after the project.
    QCOMPARE(AndroidManager::appLibName(target), QLatin1String("hello"));
    // The template's package org.kde.necessitas.origo gets ".hello" appended. The application name
    // "Origo" is replaced by the project name with a capital first letter.
    QCOMPARE(AndroidManager::packageName(target), QLatin1String("org.kde.necessitas.origo.hello"));
    QCOMPARE(AndroidManager::applicationName(target), QLatin1String("Hello"));

    // Now complete and current: nothing runs again.
    m_fixture->log().clear();
    // The directory now has version 1 like the template and lacks no part, so the call has to
    // succeed without a single tool call.
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")), QStringList());
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("android")), QStringList());
    QCOMPARE(boxes.texts, QStringList());
}

// The two versions are attribute texts that the test puts into a version file. A null directory
// version means no file, and one that starts with "<" is written as the whole file.
void tst_AndroidManager::updatesWhenTheTemplateIsNewer_data()
{
    QTest::addColumn<QByteArray>("templateVersion");
    QTest::addColumn<QByteArray>("directoryVersion");
    QTest::addColumn<bool>("updates");
    QTest::newRow("2 against 1.5")
        << QByteArray("value=\"2\"") << QByteArray("value=\"1.5\"") << true;
    // Versions are compared as decimal numbers, not part by part: 1.10 equals 1.1, so the template
    // is not newer.
    QTest::newRow("1.10 against 1.1")
        << QByteArray("value=\"1.10\"") << QByteArray("value=\"1.1\"") << false;
    // Without a value the template counts as 0, which is not above 0.5.
    QTest::newRow("template without value")
        << QByteArray("") << QByteArray("value=\"0.5\"") << false;
    // Text that is no number counts as 0, so a template with 1 is newer.
    QTest::newRow("directory value not a number")
        << QByteArray("value=\"1\"") << QByteArray("value=\"new\"") << true;
    QTest::newRow("directory file missing") << QByteArray("value=\"1\"") << QByteArray() << true;
    // The file cannot be parsed: this is reported, and then the update runs as if the directory
    // had no version.
    QTest::newRow("directory file broken")
        << QByteArray("value=\"1\"") << QByteArray("<broken") << true;
}

void tst_AndroidManager::updatesWhenTheTemplateIsNewer()
{
    QFETCH(QByteArray, templateVersion);
    QFETCH(QByteArray, directoryVersion);
    QFETCH(bool, updates);

    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString a = androidDir(target);
    // The root element is called "version" here and "v" in the directory's file below, so the rows
    // pass just when the value attribute is read whatever its element is called.
    QVERIFY(writeFile(
        templateDir() + QLatin1String("/version.xml"), "<version " + templateVersion + "/>"));
    // isNull() separates the row without a file from one with an empty text; isEmpty() would treat
    // both alike.
    if (directoryVersion.isNull())
        QFile::remove(a + QLatin1String("/version.xml"));
    else if (directoryVersion.startsWith('<'))
        QVERIFY(writeFile(a + QLatin1String("/version.xml"), directoryVersion));
    else
        QVERIFY(writeFile(a + QLatin1String("/version.xml"), "<v " + directoryVersion + "/>"));
    // Stands for a user's change. An update puts the template's strings.xml back and names it
    // "Hello"; without one, no name is found.
    QVERIFY(writeFile(a + QLatin1String("/res/values/strings.xml"), "<resources/>"));

    BoxCollector boxes;
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QStringList expected;
    // The parse error comes before the warning about the update, because the version has to be
    // read before the decision to copy.
    if (directoryVersion.startsWith('<'))
        expected << QLatin1String("Error creating Android templates: Can't parse '")
                + QDir::toNativeSeparators(a + QLatin1String("/version.xml")) + QLatin1Char('\'');
    if (updates)
        expected << QLatin1String("Warning: Android files have been updated automatically");
    QCOMPARE(boxes.texts, expected);
    // An update replaces the user's changes to a template file.
    QCOMPARE(
        canonical(a + QLatin1String("/res/values/strings.xml")).contains(QLatin1String("Hello")),
        updates);
    // writeAndroidDirectory() makes no Java file, so this one can come from the template alone and
    // proves that a copy took place.
    QCOMPARE(QFileInfo::exists(a + QLatin1String("/src/org/kde/necessitas/origo/QtActivity.java")),
        updates);
}

void tst_AndroidManager::updateKeepsIgnoredFilesAndNamesThePackageOnce()
{
    Buildora::Target *target = makeTarget(m_android);
    const QString a = androidDir(target);
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    // The package already ends in ".hello". If the update named the manifest again, it would end
    // in ".hello.hello" or lose the user's value.
    QVERIFY(AndroidManager::setPackageName(target, QLatin1String("com.example.mine.hello")));
    QVERIFY(AndroidManager::setVersionName(target, QLatin1String("7.0")));
    // A file of the same name one level down. The ignore list holds bare file names, so this one
    // has to be spared as well.
    QVERIFY(writeFile(a + QLatin1String("/res/AndroidManifest.xml"), "nested, kept"));
    QVERIFY(writeFile(a + QLatin1String("/res/values/strings.xml"), "<resources/>"));
    QVERIFY(writeFile(a + QLatin1String("/user.txt"), "not in the template"));
    // Taken before the updates, to show at the end that new.xml joined the project because of
    // them.
    const QStringList filesBefore = target->project()->files();

    // Two updates in a row, since a suffix added wrongly could show up only the second time. After
    // the first round the directory has version 2, so the second needs 3 to be newer.
    for (const QByteArray &version : { QByteArray("2"), QByteArray("3") }) {
        writeTemplate(version, { QLatin1String("AndroidManifest.xml") });
        // Written after writeTemplate(), which knows neither of these extra files and leaves them
        // alone in the second round.
        QVERIFY(writeFile(templateDir() + QLatin1String("/res/AndroidManifest.xml"), "template"));
        QVERIFY(writeFile(templateDir() + QLatin1String("/res/values/new.xml"), "<resources/>"));
        m_fixture->log().clear();
        BoxCollector boxes;
        QVERIFY(AndroidManager::ensureAndroidDirectory(target));
        QCOMPARE(boxes.texts,
            QStringList(QLatin1String("Warning: Android files have been updated automatically")));
        QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Warning }));
        QCOMPARE(boxes.parentless, QList<bool>({ true }));
        // One clean for each update: the copy and the retargeting happen once, not once per file.
        QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")),
            QStringList(QLatin1String("clean")));
    }
    // The user's manifest stays (and is not named a second time), in whichever directory.
    QCOMPARE(AndroidManager::packageName(target), QLatin1String("com.example.mine.hello"));
    QCOMPARE(AndroidManager::versionName(target), QLatin1String("7.0"));
    QCOMPARE(readFile(a + QLatin1String("/res/AndroidManifest.xml")), QByteArray("nested, kept"));
    // Other template files are replaced, new ones added, the user's own untouched.
    QCOMPARE(AndroidManager::applicationName(target), QLatin1String("Hello"));
    QCOMPARE(readFile(a + QLatin1String("/user.txt")), QByteArray("not in the template"));
    // The version file is copied along with the rest. If it were not, each later call would find
    // the template newer and copy again.
    QCOMPARE(canonical(a + QLatin1String("/version.xml")),
        canonical(templateDir() + QLatin1String("/version.xml")));
    const QStringList added = target->project()->files();
    QVERIFY(added.contains(a + QLatin1String("/res/values/new.xml")));
    QVERIFY(!filesBefore.contains(a + QLatin1String("/res/values/new.xml")));
}

void tst_AndroidManager::updateKeepsAPackageTheUserSet()
{
    Buildora::Target *target = makeTarget(m_android);
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    // Unlike in the test above, this package does not end in the project name, so an update that
    // checked for the suffix and then appended it would be caught here.
    QVERIFY(AndroidManager::setPackageName(target, QLatin1String("com.example.app")));
    writeTemplate("2", { QLatin1String("AndroidManifest.xml") });
    BoxCollector boxes;
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Warning: Android files have been updated automatically")));
    QCOMPARE(AndroidManager::packageName(target), QLatin1String("com.example.app"));
}

void tst_AndroidManager::missingTemplateIsNamed_data()
{
    QTest::addColumn<QString>("removed");
    // An empty text stands for the whole template directory; any other is the path of the one file
    // to remove.
    QTest::newRow("no template directory") << QString();
    QTest::newRow("no manifest in the template") << QString("/AndroidManifest.xml");
}

void tst_AndroidManager::missingTemplateIsNamed()
{
    QFETCH(QString, removed);
    // The template is damaged before the target is made, so the project never sees a usable one.
    if (removed.isEmpty())
        QVERIFY(QDir(templateDir()).removeRecursively());
    else
        QVERIFY(QFile::remove(templateDir() + removed));
    Buildora::Target *target = makeTarget(m_android);
    BoxCollector boxes;
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: The Android template file "
                                  "'AndroidManifest.xml' is missing: it was looked for in '")
            + QDir::toNativeSeparators(templateDir()) + QLatin1String("'.")));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Critical }));
    QVERIFY(!QFileInfo::exists(androidDir(target)));
    // Asked again (as every build environment asks for the target SDK): told once.
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts.size(), 1);
}

// Three ways for qmake to give no prefix: the line is absent, the value is empty, or qmake itself
// fails with exit code 1. All lead to the same message.
void tst_AndroidManager::qtWithoutPrefixIsNamed_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no prefix in the answer")
        << QByteArray("QT_INSTALL_LIBS:/opt/qt/lib\nQT_VERSION:4.8.2\n") << 0;
    QTest::newRow("an empty prefix") << QByteArray("QT_INSTALL_PREFIX:\nQT_VERSION:4.8.2\n") << 0;
    QTest::newRow("qmake fails") << QByteArray("qmake: cannot read its configuration\n") << 1;
}

// A Qt whose qmake tells no installation prefix has no template: the user learns which Qt it is
// and why, once per directory, and nothing is made.
void tst_AndroidManager::qtWithoutPrefixIsNamed()
{
    QFETCH(QByteArray, query);
    QFETCH(int, exitCode);
    // Gives each row a qmake path of its own, noprefix1, noprefix2 and so on, so that an answer
    // remembered for one path could not serve another row.
    static int count = 0;
    std::unique_ptr<FakeTool> qmake
        = m_fixture->makeTool(QString("noprefix%1/bin/qmake").arg(++count));
    // The default output answers whatever arguments qmake is called with, so the test does not
    // depend on the exact query.
    qmake->setDefaultOutput(query, exitCode);
    auto version = new AndroidQtVersion(FileName::fromString(qmake->path()));
    // Set by hand because the message quotes the display name, which must be known in advance for
    // the comparison.
    version->setDisplayName(QLatin1String("Qt 4.8.2 for Android (no prefix)"));
    Versiona::QtVersionManager::instance()->addVersion(version);
    Buildora::Target *target = makeTarget(version);

    BoxCollector boxes;
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList("Error creating Android templates: The Android template files cannot be "
                    "found: the Qt version 'Qt 4.8.2 for Android (no prefix)' gives no install "
                    "prefix (QT_INSTALL_PREFIX) through its qmake '"
            + QDir::toNativeSeparators(qmake->path()) + "'."));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Critical }));
    QVERIFY(!QFileInfo::exists(androidDir(target)));
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts.size(), 1);
    // The missing prefix is found before the SDK tool is asked for its platforms, so the log has
    // no call of it.
    QVERIFY(m_fixture->androidTool().calls().isEmpty());
}

// A file where the directory should go: the directory cannot be made, even by root.
void tst_AndroidManager::directoryThatCannotBeMadeIsReported()
{
    Buildora::Target *target = makeTarget(m_android);
    // A directory cannot be made where a regular file already has that name, and the file must not
    // be removed to make room, as the last check shows.
    QVERIFY(writeFile(androidDir(target), "a file, not a directory"));
    BoxCollector boxes;
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String(
            "Error creating Android templates: Error creating Android directory 'android'.")));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Critical }));
    QCOMPARE(readFile(androidDir(target)), QByteArray("a file, not a directory"));
}

// A directory without "res" counts as incomplete even when its version is current. The whole
// template is copied again, and no update warning appears because this is a repair, not a newer
// version.
void tst_AndroidManager::incompleteDirectoryIsFilledAgain()
{
    Buildora::Target *target = makeTarget(m_android);
    const QString a = androidDir(target);
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    // A value that differs from the template's 1, so that the check at the end can tell whether
    // the manifest was replaced.
    QVERIFY(AndroidManager::setVersionCode(target, 9));
    QVERIFY(QDir(a + QLatin1String("/res")).removeRecursively());

    BoxCollector boxes;
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(QFileInfo::exists(a + QLatin1String("/res/values/libs.xml")));
    // The manifest was copied again, too.
    QCOMPARE(AndroidManager::versionCode(target), 1);
}

// "removed" is what the template loses and "lacks" the same as the message shows it, quoted and
// joined by commas. "usable" is the expected result: the user's directory can still be used if it
// is complete itself.
void tst_AndroidManager::incompleteTemplateIsNamedAndNeverCopied_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("lacks");
    QTest::addColumn<QString>("directory"); // "missing", "incomplete" or "outdated"
    QTest::addColumn<bool>("usable");
    const QStringList res(QLatin1String("res"));
    const QStringList src(QLatin1String("src"));
    const QStringList both({ QLatin1String("src"), QLatin1String("res") });
    const QStringList manifestAndRes(
        { QLatin1String("AndroidManifest.xml"), QLatin1String("res") });
    QTest::newRow("no res, no directory yet") << res << "'res'"
                                              << "missing" << false;
    QTest::newRow("no src, no directory yet") << src << "'src'"
                                              << "missing" << false;
    QTest::newRow("no res, the user's directory lacks it too") << res << "'res'"
                                                               << "incomplete" << false;
    QTest::newRow("no src and no res, the user's directory lacks res") << both << "'src', 'res'"
                                                                       << "incomplete" << false;
    QTest::newRow("no manifest and no res, the user's directory lacks res")
        << manifestAndRes << "'AndroidManifest.xml', 'res'"
        << "incomplete" << false;
    // The directory has version 1 and the template 2, which would normally start an update. As the
    // template is incomplete, the update is dropped and the complete directory is used as it is.
    QTest::newRow("no res, the user's directory complete but older") << res << "'res'"
                                                                     << "outdated" << true;
}

// A template without "res" or "src" would leave the directory incomplete after every copy, so
// that every call copied it again over the user's files. It is named and never copied.
void tst_AndroidManager::incompleteTemplateIsNamedAndNeverCopied()
{
    QFETCH(QStringList, removed);
    QFETCH(QString, lacks);
    QFETCH(QString, directory);
    QFETCH(bool, usable);
    for (const QString &entry : removed) {
        const QString path = templateDir() + QLatin1Char('/') + entry;
        // "src" and "res" are directories and the manifest is a file, which need different calls
        // to remove.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    }
    // Newer than the version 1 that writeAndroidDirectory() writes, so that the missing parts are
    // the only thing that holds an update back.
    writeFile(templateDir() + QLatin1String("/version.xml"), versionXml("2"));
    Buildora::Target *target = makeTarget(m_android);
    const QString a = androidDir(target);
    const QString manifest = a + QLatin1String("/AndroidManifest.xml");
    // A manifest that differs from the template's in version code and package. The quote at the
    // end of the second pattern limits it to the package attribute: the application and activity
    // names go on with a dot there.
    const QByteArray users = QByteArray(manifestXml)
                                 .replace("android:versionCode=\"1\"", "android:versionCode=\"42\"")
                                 .replace("org.kde.necessitas.origo\"", "com.example.mine\"");
    if (directory != QLatin1String("missing")) {
        writeAndroidDirectory(target);
        QVERIFY(writeFile(manifest, users));
        if (directory == QLatin1String("incomplete"))
            QVERIFY(QDir(a + QLatin1String("/res")).removeRecursively());
    }
    const QByteArray strings = readFile(a + QLatin1String("/res/values/strings.xml"));

    BoxCollector boxes;
    // Called repeatedly because the result has to stay the same and the message must not come
    // again.
    for (int call = 0; call < 3; ++call)
        QCOMPARE(AndroidManager::ensureAndroidDirectory(target), usable);
    // Told once, with what the template lacks.
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: The Android template in '")
            + QDir::toNativeSeparators(templateDir()) + QLatin1String("' is incomplete: it lacks ")
            + lacks
            + QLatin1String(". The Android files were neither created nor updated from it.")));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Critical }));
    // Nothing was copied, retargeted or renamed.
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")), QStringList());
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("android")), QStringList());
    if (directory == QLatin1String("missing")) {
        QVERIFY(!QFileInfo::exists(a));
        return;
    }
    // Compared byte for byte with the user's text, so even a rewrite that just changed the
    // formatting would be noticed.
    QCOMPARE(readFile(manifest), users);
    QCOMPARE(readFile(a + QLatin1String("/version.xml")), versionXml("1"));
    QVERIFY(!QFileInfo::exists(a + QLatin1String("/src/org/kde/necessitas/origo/QtActivity.java")));
    if (!usable) {
        QVERIFY(!QFileInfo::exists(a + QLatin1String("/res")));
        // The setter needs a usable directory too. It fails, and the user's manifest stays as it
        // was, although that file itself exists and could be read.
        QVERIFY(!AndroidManager::setVersionCode(target, 7));
        QCOMPARE(readFile(manifest), users);
        return;
    }
    QCOMPARE(readFile(a + QLatin1String("/res/values/strings.xml")), strings);
    // The user's directory stays theirs: what is set is read back.
    QVERIFY(AndroidManager::setVersionCode(target, 43));
    QCOMPARE(AndroidManager::versionCode(target), 43);
    QCOMPARE(AndroidManager::packageName(target), QLatin1String("com.example.mine"));
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")), QStringList());
    QCOMPARE(boxes.texts.size(), 1);
}

void tst_AndroidManager::noInstalledPlatform()
{
    // Without its canned listing the SDK tool reports no targets, which is the same as having no
    // platform installed.
    m_fixture->androidTool().clearResponses();
    Buildora::Target *target = makeTarget(m_android);
    const QString a = androidDir(target);
    BoxCollector boxes;
    QVERIFY(!AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: No Qt for Android SDKs were "
                                  "found.\nPlease install at least one SDK.")));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>({ QMessageBox::Critical }));
    QCOMPARE(boxes.parentless, QList<bool>({ true }));
    // The copy stays, neither retargeted nor named; the next call finds it complete.
    QVERIFY(QFileInfo::exists(a + QLatin1String("/AndroidManifest.xml")));
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")), QStringList());
    // Still the template's package without ".hello": the naming comes after the retargeting, which
    // had no platform to work with.
    QCOMPARE(AndroidManager::packageName(target), QLatin1String("org.kde.necessitas.origo"));
    // The copied files make the directory complete and current, so this call has nothing to create
    // and needs no platform.
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts.size(), 1);
}

void tst_AndroidManager::brokenTemplateVersionFile()
{
    // The text breaks off inside the tag, so it cannot be parsed at all, unlike a version file
    // that just has no value.
    QVERIFY(writeFile(templateDir() + QLatin1String("/version.xml"), "<version value="));
    Buildora::Target *target = makeTarget(m_android);
    BoxCollector boxes;
    // Reported, then as without the file: the missing directory is filled.
    QVERIFY(AndroidManager::ensureAndroidDirectory(target));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: Can't parse '")
            + QDir::toNativeSeparators(templateDir() + QLatin1String("/version.xml"))
            + QLatin1Char('\'')));
    QVERIFY(QFileInfo::exists(androidDir(target) + QLatin1String("/AndroidManifest.xml")));
}

// "expectedTail" is what follows the project path in the SDK tool's command line. An empty
// platform leaves out -t with its value, and an empty name leaves out -n.
void tst_AndroidManager::retargetRunsAntAndTheSdkTool_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedTail");
    QTest::newRow("platform and name") << "android-14"
                                       << "Demo"
                                       << " -t android-14 -n Demo";
    QTest::newRow("no platform") << ""
                                 << "Demo"
                                 << " -n Demo";
    QTest::newRow("no name") << "android-8"
                             << ""
                             << " -t android-8";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

void tst_AndroidManager::retargetRunsAntAndTheSdkTool()
{
    QFETCH(QString, platform);
    QFETCH(QString, name);
    QFETCH(QString, expectedTail);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    // Called directly, without creating the directory first, so the log holds exactly the two
    // calls that retargeting makes.
    AndroidManager::retargetAndroidProject(target, platform, name);
    const QList<TestKit::FakeToolCall> calls = m_fixture->log().calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).tool, QLatin1String("ant"));
    QCOMPARE(calls.at(0).arguments, QStringList(QLatin1String("clean")));
    QCOMPARE(calls.at(1).tool, QLatin1String("android"));
    // The arguments are joined by blanks for the comparison, which also checks their order: path,
    // platform, name.
    QCOMPARE(calls.at(1).arguments.join(QLatin1Char(' ')),
        QLatin1String("update project -p ") + androidDir(target) + expectedTail);
    for (const TestKit::FakeToolCall &call : calls)
        QCOMPARE(call.workingDirectory, QFileInfo(androidDir(target)).canonicalFilePath());
}

// Lines between two equal markers belong to that API level. They are commented out if the
// platform's level is lower and restored otherwise; lines outside the markers, like a and d here,
// stay as they are.
void tst_AndroidManager::javaMarkers_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray plain = "a;\n// @ANDROID-11\n    b();\n  c();\n// @ANDROID-11\nd;\n";
    // The prefix and one blank go in front of the whole line, so its own indentation follows: four
    // blanks before b() become five after the prefix.
    const QByteArray commented
        = "a;\n// @ANDROID-11\n//Veltranix     b();\n//Veltranix   c();\n// @ANDROID-11\nd;\n";
    QTest::newRow("level 8 comments out") << "android-8" << plain << commented;
    // The marker's own level counts as high enough: 11 is not below 11, so prefix and blank are
    // taken away again.
    QTest::newRow("level 11 restores") << "android-11" << commented << plain;
    QTest::newRow("level 14 leaves plain") << "android-14" << plain << plain;
    // Retargeting twice must give the same text as once, or each switch of the platform would add
    // another prefix.
    QTest::newRow("not prefixed twice") << "android-8" << commented << commented;
    // The level is the number behind the dash. Where there is none, it is 0, which is below the
    // marker's level, so the region is commented out.
    QTest::newRow("no number: level 0") << "android-x" << plain << commented;
    QTest::newRow("no dash, not a number") << "current" << plain << commented;
    // A number without "android-" is taken as the level itself.
    QTest::newRow("bare number") << "11" << commented << plain;
    // With platform 9 the first region stays, since 9 is not below 9, and the second is commented
    // out, since 9 is below 10. Each pair of markers is judged by its own number.
    QTest::newRow("two regions, one level each")
        << "android-9"
        << QByteArray("// @ANDROID-9\nx;\n// @ANDROID-9\n// @ANDROID-10\ny;\n// @ANDROID-10\n")
        << QByteArray("// @ANDROID-9\nx;\n// @ANDROID-9\n// @ANDROID-10\n//Veltranix y;\n"
                      "// @ANDROID-10\n");
    // A file that is rewritten loses the white space at both ends, including the indentation of
    // its first line, and gets a single line feed at the end.
    QTest::newRow("trimmed, one line feed at the end")
        << "android-8" << QByteArray("\n\n  a;\n//@ANDROID-11\nb;\n//@ANDROID-11\n\n\n")
        << QByteArray("a;\n//@ANDROID-11\n//Veltranix b;\n//@ANDROID-11\n");
    // A carriage return inside the file stays at the end of its line. The one after the last
    // marker goes with the trimming, so the file ends in a plain line feed.
    QTest::newRow("carriage returns stay")
        << "android-8" << QByteArray("//@ANDROID-11\r\nb;\r\n//@ANDROID-11\r\n")
        << QByteArray("//@ANDROID-11\r\n//Veltranix b;\r\n//@ANDROID-11\n");
    // A re-indented comment loses its prefix only, never other characters.
    QTest::newRow("re-indented comment")
        << "android-11"
        << QByteArray("//@ANDROID-11\n    //Veltranix foo();\n\t//Veltranixbar();\n//@ANDROID-11\n")
        << QByteArray("//@ANDROID-11\n    foo();\n\tbar();\n//@ANDROID-11\n");
}

void tst_AndroidManager::javaMarkers()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    // Several levels below src, to show that the sources are searched for in subdirectories too.
    const QString file = androidDir(target) + QLatin1String("/src/org/example/Deep.java");
    QVERIFY(writeFile(file, source));
    AndroidManager::retargetAndroidProject(target, platform, QString());
    QCOMPARE(readFile(file), expected);
}

// Works on a plain directory through retargetJavaSources(), which gives back the number of files
// it rewrote. Whether a file was written is read from its modification time, as equal bytes alone
// would not show a needless write.
void tst_AndroidManager::javaFilesWithoutChangeAreNotRewritten()
{
    QTemporaryDir dir;
    const QString noMarkers = dir.filePath(QLatin1String("a/NoMarkers.java"));
    const QString current = dir.filePath(QLatin1String("Current.java"));
    const QString other = dir.filePath(QLatin1String("notes.txt"));
    // The white space around the class would be trimmed by a rewrite, so its presence afterwards
    // shows that the file was left alone.
    QVERIFY(writeFile(noMarkers, "\n  class A {}  \n\n"));
    // With level 8 the region for 5 stays uncommented, as it already is, so the result equals the
    // file.
    QVERIFY(writeFile(current, "//@ANDROID-5\nx;\n//@ANDROID-5\n"));
    // Its region would change at level 8, since 8 is below 11, but the file does not end in .java
    // and has to be passed over.
    QVERIFY(writeFile(other, "//@ANDROID-11\nx;\n//@ANDROID-11\n"));
    // An hour back, far more than the resolution of file times, so a new write cannot end up with
    // the same time by chance.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &path : { noMarkers, current }) {
        QFile file(path);
        // ReadWrite does not empty the file, as WriteOnly would; setFileTime() needs the file
        // open.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QCOMPARE(AndroidManager::retargetJavaSources(dir.path(), 8), 0);
    QCOMPARE(readFile(noMarkers), QByteArray("\n  class A {}  \n\n"));
    QCOMPARE(QFileInfo(noMarkers).lastModified(), old);
    QCOMPARE(QFileInfo(current).lastModified(), old);
    QCOMPARE(readFile(other), QByteArray("//@ANDROID-11\nx;\n//@ANDROID-11\n"));
    // A rewritten file keeps its permissions.
    QVERIFY(QFile::setPermissions(current, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Level 4 is below the marker's 5, so now Current.java changes, and it is the one file
    // counted.
    QCOMPARE(AndroidManager::retargetJavaSources(dir.path(), 4), 1);
    // The mask drops the User bits (0x0700), which describe the access of the current user. The
    // Owner, Group and Other bits are left, and of these just read and write for the owner may be
    // set.
    QCOMPARE(QFileInfo(current).permissions() & 0x7077,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ASCII letters, digits, dots and underscores are kept; each other character becomes one
// underscore. So "my app-1.x" turns into "my_app_1.x".
void tst_AndroidManager::packageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("blank and dash") << "my app-1.x"
                                    << "my_app_1.x";
    // The letter takes two bytes in UTF-8 but is one character, so it gives one underscore, not
    // two.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("caf\xc3\xa9.app") << "caf_.app";
    QTest::newRow("empty") << ""
                           << "";
    // The case is kept and the doubled dot stays: characters are replaced, but the form of the
    // name is not corrected.
    QTest::newRow("kept as it is") << "org.Example_2..x"
                                   << "org.Example_2..x";
}

void tst_AndroidManager::packageName()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    QVERIFY(AndroidManager::setPackageName(target, name));
    QCOMPARE(AndroidManager::packageName(target), written);
    QDomDocument document;
    // Parsed once more because an empty package and a missing attribute read back the same. The
    // setter must leave the attribute in place even for an empty name.
    QVERIFY(document.setContent(readFile(AndroidManager::manifestFilePath(target).toString())));
    QVERIFY(document.documentElement().hasAttribute(QLatin1String("package")));
}

void tst_AndroidManager::versionCode_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<int>("code");
    QTest::newRow("number") << QByteArray("android:versionCode=\"17\"") << 17;
    // The whole text has to be a number: "1a" gives 0, not 1.
    QTest::newRow("letters") << QByteArray("android:versionCode=\"1a\"") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
}

void tst_AndroidManager::versionCode()
{
    QFETCH(QByteArray, attribute);
    QFETCH(int, code);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    // A manifest with nothing but its root element. In the row without the attribute, the setter
    // has to add it rather than change it.
    QVERIFY(writeFile(manifest, "<manifest " + attribute + "/>"));
    QCOMPARE(AndroidManager::versionCode(target), code);
    QVERIFY(AndroidManager::setVersionCode(target, 42));
    QVERIFY(readFile(manifest).contains("android:versionCode=\"42\""));
    QCOMPARE(AndroidManager::versionCode(target), 42);
}

// Reads the manifest's values, changes two of them and checks the rest of the file, then does the
// same with a manifest that has no activity.
void tst_AndroidManager::manifestValues()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    QCOMPARE(AndroidManager::versionName(target), QLatin1String("1.0"));
    QCOMPARE(
        AndroidManager::activityName(target), QLatin1String("org.kde.necessitas.origo.QtActivity"));
    // The component is the package, a slash and the full activity name. Without an activity, the
    // slash still follows the package, as "p/" shows further down.
    QCOMPARE(AndroidManager::activityComponent(target),
        QLatin1String("org.kde.necessitas.origo/org.kde.necessitas.origo.QtActivity"));
    QCOMPARE(AndroidManager::appLibName(target), QString());
    QVERIFY(AndroidManager::setAppLibName(target, QLatin1String("demo")));
    QCOMPARE(AndroidManager::appLibName(target), QLatin1String("demo"));
    QVERIFY(AndroidManager::setVersionName(target, QLatin1String("2.0 beta")));
    QCOMPARE(AndroidManager::versionName(target), QLatin1String("2.0 beta"));

    // What a setter does not touch stays: the other meta-data, the declaration, the namespace.
    const QByteArray written = readFile(AndroidManager::manifestFilePath(target).toString());
    // The single quotes show that the declaration was taken over from the file and not written
    // anew.
    QVERIFY(written.startsWith("<?xml version='1.0' encoding='utf-8'?>"));
    QVERIFY(written.contains("android:resource=\"@array/qt_libs\""));
    QVERIFY(written.contains("xmlns:android=\"http://schemas.android.com/apk/res/android\""));
    QVERIFY(written.contains("\n    <application"));

    // Without the activity: empty values, and the library name cannot be set.
    QVERIFY(writeFile(AndroidManager::manifestFilePath(target).toString(),
        "<manifest package=\"p\"><application/></manifest>"));
    QCOMPARE(AndroidManager::activityName(target), QString());
    QCOMPARE(AndroidManager::activityComponent(target), QLatin1String("p/"));
    // The library name is stored in a meta-data element inside the activity; with no activity
    // there is no place for it, and none is made.
    QVERIFY(!AndroidManager::setAppLibName(target, QLatin1String("demo")));
}

void tst_AndroidManager::otherNamespacePrefixIsNotRecognised()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    // The first replacement changes the attribute prefixes. It misses the namespace declaration,
    // where "android" is followed by an equals sign, so that needs the second. The result is valid
    // XML with the same namespace under another prefix.
    const QByteArray other
        = QByteArray(manifestXml).replace("android:", "a:").replace("xmlns:android", "xmlns:a");
    QVERIFY(writeFile(manifest, other));
    // The attributes are looked up by their written name with "android:", so here they count as
    // missing: empty texts, and 0 for the version code.
    QCOMPARE(AndroidManager::versionName(target), QString());
    QCOMPARE(AndroidManager::versionCode(target), 0);
    QCOMPARE(AndroidManager::activityName(target), QString());
    QCOMPARE(AndroidManager::appLibName(target), QString());
    // With the activity's entry not recognised, the setter has nothing to change. It has to fail
    // and leave the file alone rather than add a second entry.
    QVERIFY(!AndroidManager::setAppLibName(target, QLatin1String("demo")));
    QCOMPARE(readFile(manifest), other);
}

// Every setter changes only what it sets: the attributes stay in the file's order (new ones
// follow by name), the declaration keeps its quotes.
void tst_AndroidManager::manifestWritesKeepTheFilesOrder()
{
    // The attributes are deliberately not in alphabetical order, and the meta-data has its value
    // before its name. A writer that sorted them or used its own order would change lines that no
    // setter touched.
    const QByteArray before = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="org.example.zeta" android:versionName="1.0" android:versionCode="1" android:installLocation="auto" android:sharedUserLabel="@string/u">
    <application android:name="z.App" android:label="@string/app_name" android:icon="@drawable/icon" android:debuggable="true" android:hasCode="true">
        <activity android:screenOrientation="unspecified" android:name="z.Activity" android:label="@string/app_name" android:configChanges="orientation|locale">
            <meta-data android:value="" android:name="android.app.lib_name"/>
        </activity>
    </application>
    <uses-sdk android:targetSdkVersion="14" android:minSdkVersion="4"/>
</manifest>
)";
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    QVERIFY(writeFile(manifest, before));

    // Four setters in a row, each of which reads and writes the whole file, so that small changes
    // by any of them would add up and be seen.
    QVERIFY(AndroidManager::setVersionCode(target, 7));
    QVERIFY(AndroidManager::setVersionName(target, QLatin1String("1.1")));
    QVERIFY(AndroidManager::setPackageName(target, QLatin1String("org.example.eta")));
    QVERIFY(AndroidManager::setAppLibName(target, QLatin1String("demo")));
    QByteArray expected = before;
    // The expected text is the original with four values replaced in place; everything else has to
    // match byte for byte.
    expected.replace("android:versionName=\"1.0\" android:versionCode=\"1\"",
                "android:versionName=\"1.1\" android:versionCode=\"7\"")
        .replace("org.example.zeta", "org.example.eta")
        .replace("android:value=\"\"", "android:value=\"demo\"");
    QCOMPARE(readFile(manifest), expected);

    // New elements and attributes: by name.
    QVERIFY(AndroidManager::setPermissions(target, { QLatin1String("android.permission.CAMERA") }));
    // Takes the attribute out again, so that the next setter has to add it and its place can be
    // checked.
    QVERIFY(writeFile(manifest,
        readFile(manifest).replace(" android:versionCode=\"7\"", "")));
    QVERIFY(AndroidManager::setVersionCode(target, 8));
    // The new attribute comes after all existing ones, not where the old one was. The new
    // permission is the last child of the root, indented by four blanks like its neighbours.
    expected.replace(" android:versionCode=\"7\"", "")
        .replace("android:sharedUserLabel=\"@string/u\"",
            "android:sharedUserLabel=\"@string/u\" android:versionCode=\"8\"")
        .replace("</manifest>",
            "    <uses-permission android:name=\"android.permission.CAMERA\"/>\n</manifest>");
    QCOMPARE(readFile(manifest), expected);
}

static QByteArray encoded(const char *codec, const QString &text)
{
    // IgnoreHeader keeps the codec from writing a byte order mark, so the rows can add the mark
    // themselves or leave it out.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

// Each row has a strings.xml as bytes, a new application name, and the bytes expected after
// setting it. Apart from the name, encoding, mark and line ends have to come out as they went in.
void tst_AndroidManager::writesKeepTheFilesEncodingAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("after");

    // Three kinds of characters: U+0218, which ISO-8859-1 and windows-1252 lack, an e with acute,
    // which both have, and U+1F600, which lies outside the basic plane.
    const QString stefan = QString::fromUtf8("\xc8\x98tefan Caf\xc3\xa9 \xf0\x9f\x98\x80");
    // Leaves out U+1F600, because a file in a single-byte encoding refuses such a character;
    // latin1ManifestKeepsEntriesThatWereNotTouched() covers that.
    const QString stefanBasic = QString::fromUtf8("\xc8\x98tefan Caf\xc3\xa9");
    // The second string is not changed by the test, so its byte 0xEF shows whether the rest of the
    // file survives the way through Unicode and back.
    const QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<resources>\r\n"
                              "    <string name=\"app_name\">Caf\xe9</string>\r\n"
                              "    <string name=\"other\">na\xefve</string>\r\n</resources>\r\n";
    // U+0218 does not exist in ISO-8859-1 and is written as the reference &#x218;, while the e
    // with acute stays the single byte 0xE9.
    QTest::newRow("ISO-8859-1 with CRLF")
        << latin1 << stefanBasic
        << QByteArray(latin1).replace(">Caf\xe9<", QByteArray(">&#x218;tefan Caf\xe9<"));
    // The encoding's name is recognised in either case and either kind of quotes, and is written
    // back as it was. The elements get the writer's own indentation of four blanks, since the file
    // had them on one line.
    QTest::newRow("declared in double quotes, lower case")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                      "<resources><string name=\"app_name\">\xe9</string></resources>\n")
        << QString::fromUtf8("M\xc3\xbcller")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                      "<resources>\n    <string name=\"app_name\">M\xfcller</string>\n"
                      "</resources>\n");
    // In this encoding the euro sign is the byte 0x80, which ISO-8859-1 does not have; decoding
    // with the wrong one of the two would show here. A lone carriage return ends each line and has
    // to stay.
    QTest::newRow("windows-1252, old Mac line ends")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?>\r<resources>\r"
                      "    <string name=\"app_name\">\x80 1</string>\r</resources>\r")
        << QString::fromUtf8("\xe2\x82\xac 2 \xc8\x98")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?>\r<resources>\r"
                      "    <string name=\"app_name\">\x80 2 &#x218;</string>\r</resources>\r");
    const QString utf16
        = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<resources>\n"
                            "    <string name=\"app_name\">Caf\xc3\xa9</string>\n</resources>\n");
    // The same text with just the name exchanged. UTF-16 can hold every character, so no
    // references are needed, and U+1F600 becomes a surrogate pair.
    const QString utf16After = QString(utf16).replace(QString::fromUtf8("Caf\xc3\xa9"), stefan);
    QTest::newRow("UTF-16 little endian with its mark")
        << QByteArray("\xff\xfe") + encoded("UTF-16LE", utf16) << stefan
        << QByteArray("\xff\xfe") + encoded("UTF-16LE", utf16After);
    QTest::newRow("UTF-16 big endian with its mark")
        << QByteArray("\xfe\xff") + encoded("UTF-16BE", utf16) << stefan
        << QByteArray("\xfe\xff") + encoded("UTF-16BE", utf16After);
    // With no mark the byte order has to be told from the bytes themselves, and the file must not
    // gain a mark by being written.
    QTest::newRow("UTF-16 little endian without a mark")
        << encoded("UTF-16LE", utf16) << stefan << encoded("UTF-16LE", utf16After);
    const QByteArray plain
        = "<resources>\n    <string name=\"app_name\">x</string>\n</resources>\n";
    QTest::newRow("no declaration: UTF-8")
        << plain << stefan << QByteArray(plain).replace(">x<", ">" + stefan.toUtf8() + "<");
    // The three bytes of the UTF-8 mark come back in front of the text, and still no declaration
    // is added.
    QTest::newRow("UTF-8 mark, no declaration") << QByteArray("\xef\xbb\xbf") + plain << stefan
                                                << QByteArray("\xef\xbb\xbf")
            + QByteArray(plain).replace(">x<", ">" + stefan.toUtf8() + "<");
}

// A file is written in the encoding it declares, with its mark and line ends: UTF-8 bytes under
// a declaration of ISO-8859-1 would turn every non-ASCII character of the file into others.
void tst_AndroidManager::writesKeepTheFilesEncodingAndLineEnds()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QByteArray, after);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString strings = QDir::cleanPath(AndroidManager::stringsXmlPath(target).toString());
    QVERIFY(writeFile(strings, before));
    BoxCollector boxes;
    QVERIFY(AndroidManager::setApplicationName(target, name));
    QCOMPARE(readFile(strings), after);
    // Read back through the parser, which resolves references, so the full name returns even where
    // the encoding could not hold it directly.
    QCOMPARE(AndroidManager::applicationName(target), name);
    QCOMPARE(boxes.texts, QStringList());
}

void tst_AndroidManager::latin1ManifestKeepsEntriesThatWereNotTouched()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    // Gives the version name a byte that is not valid UTF-8 where it stands, and CRLF line ends.
    // Both must survive a write that changes the version code alone.
    const QByteArray before
        = QByteArray(manifestXml)
              .replace("encoding='utf-8'", "encoding='ISO-8859-1'")
              .replace("android:versionName=\"1.0\"", "android:versionName=\"Caf\xe9\"")
              .replace("\n", "\r\n");
    QVERIFY(writeFile(manifest, before));
    QCOMPARE(AndroidManager::versionName(target), QString::fromUtf8("Caf\xc3\xa9"));
    QVERIFY(AndroidManager::setVersionCode(target, 42));
    // The expected bytes are the original with one attribute exchanged, so the accented letter
    // must still be the single byte 0xE9.
    QCOMPARE(readFile(manifest),
        QByteArray(before).replace("android:versionCode=\"1\"", "android:versionCode=\"42\""));
    QCOMPARE(AndroidManager::versionName(target), QString::fromUtf8("Caf\xc3\xa9"));
    QCOMPARE(AndroidManager::versionCode(target), 42);

    // An encoding that is not known is refused rather than guessed; the file stays.
    const QByteArray unknown = QByteArray(before).replace("ISO-8859-1", "x-no-such-encoding");
    QVERIFY(writeFile(manifest, unknown));
    BoxCollector boxes;
    QVERIFY(!AndroidManager::setVersionCode(target, 43));
    QCOMPARE(readFile(manifest), unknown);
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: Can't write '")
            + QDir::toNativeSeparators(manifest)
            + QLatin1String("': the encoding 'x-no-such-encoding' that it declares is unknown.")));

    // A character outside the basic plane, which no single-byte encoding holds, is refused
    // too: the reference it would need reads back as another character.
    QVERIFY(writeFile(manifest, before));
    // Removes the message from the step before, so that the comparison below sees the new one
    // alone.
    boxes.texts.clear();
    QVERIFY(!AndroidManager::setVersionName(target, QString::fromUtf8("\xf0\x9f\x98\x80")));
    QCOMPARE(readFile(manifest), before);
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: Can't write '")
            + QDir::toNativeSeparators(manifest)
            + QString::fromUtf8("': the encoding 'ISO-8859-1' that it declares cannot hold "
                                "'\xf0\x9f\x98\x80'.")));
}

void tst_AndroidManager::permissions()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    QVERIFY(writeFile(manifest,
        "<manifest><uses-permission android:name=\"A\"/><application>"
        "<uses-permission android:name=\"nested\"/></application><uses-permission/>"
        "<uses-permission android:name=\"B\"/></manifest>"));
    // Permissions are read from the direct children of the root in file order. The one inside the
    // application is left out, and the one without a name gives an empty text rather than being
    // dropped.
    QCOMPARE(AndroidManager::permissions(target),
        QStringList({ QLatin1String("A"), QString(), QLatin1String("B") }));

    // Duplicates and the given order are kept; the setter does not tidy the list.
    QVERIFY(AndroidManager::setPermissions(target,
        { QLatin1String("android.permission.INTERNET"), QLatin1String("X"),
            QLatin1String("android.permission.INTERNET") }));
    // The old direct entries are gone, the new ones stand at the end of the root, and the nested
    // one is untouched. Compared without formatting, as the layout is not the point here.
    QCOMPARE(canonical(manifest),
        QLatin1String(
            "<manifest><application><uses-permission android:name=\"nested\"/>"
            "</application><uses-permission android:name=\"android.permission.INTERNET\"/>"
            "<uses-permission android:name=\"X\"/>"
            "<uses-permission android:name=\"android.permission.INTERNET\"/></manifest>"));

    // An empty list removes the permissions of the root and writes none.
    QVERIFY(AndroidManager::setPermissions(target, QStringList()));
    QCOMPARE(AndroidManager::permissions(target), QStringList());
    QVERIFY(readFile(manifest).contains("nested"));
}

void tst_AndroidManager::libraryLists()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString libs = QDir::cleanPath(AndroidManager::libsXmlPath(target).toString());
    QCOMPARE(AndroidManager::qtLibs(target), QStringList(QLatin1String("QtCore")));
    QCOMPARE(AndroidManager::prebundledLibs(target), QStringList());
    QCOMPARE(AndroidManager::libsArray(target, QLatin1String("qt_sources")),
        QStringList(QLatin1String("https://example.org/qt")));
    // An array that does not exist reads as an empty list, the same as one without items.
    QCOMPARE(AndroidManager::libsArray(target, QLatin1String("none")), QStringList());

    // Not in alphabetical order, so the comparison also shows that the order is kept.
    const QStringList items { QLatin1String("QtGui"), QLatin1String("QtCore"),
        QLatin1String("QtSql") };
    QVERIFY(AndroidManager::setQtLibs(target, items));
    QCOMPARE(AndroidManager::qtLibs(target), items);
    QVERIFY(AndroidManager::setPrebundledLibs(target, { QLatin1String("libextra.so") }));
    // Each rewritten array goes last.
    QCOMPARE(canonical(libs),
        QLatin1String("<resources><array name=\"qt_sources\"><item>https://example.org/qt</item>"
                      "</array><string name=\"other\">x</string><array name=\"qt_libs\">"
                      "<item>QtGui</item><item>QtCore</item><item>QtSql</item></array>"
                      "<array name=\"bundled_libs\"><item>libextra.so</item></array></resources>"));

    // An array that is not there is never made; the file stays byte for byte.
    QVERIFY(writeFile(libs, "<resources>\n  <array name=\"bundled_libs\"/>\n</resources>\n"));
    // Although the file can be read and written, the setter fails because it finds no array named
    // qt_libs to replace.
    QVERIFY(!AndroidManager::setQtLibs(target, items));
    QCOMPARE(readFile(libs),
        QByteArray("<resources>\n  <array name=\"bundled_libs\"/>\n</resources>\n"));
}

void tst_AndroidManager::applicationName()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString strings = QDir::cleanPath(AndroidManager::stringsXmlPath(target).toString());
    QCOMPARE(AndroidManager::applicationName(target), QLatin1String("Origo"));
    // The characters that have a meaning in XML must be escaped in the file and come back
    // unchanged.
    QVERIFY(AndroidManager::setApplicationName(target, QLatin1String("My <App> & Co")));
    QCOMPARE(AndroidManager::applicationName(target), QLatin1String("My <App> & Co"));

    QVERIFY(writeFile(strings, "<resources><string name=\"other\">x</string></resources>"));
    // Without an app_name the call still succeeds but adds no such string; the other one stays,
    // and the name reads as empty.
    QVERIFY(AndroidManager::setApplicationName(target, QLatin1String("New")));
    QCOMPARE(canonical(strings),
        QLatin1String("<resources><string name=\"other\">x</string></resources>"));
    QCOMPARE(AndroidManager::applicationName(target), QString());
    // An empty app_name gets its text.
    QVERIFY(writeFile(strings, "<resources><string name=\"app_name\"/></resources>"));
    QVERIFY(AndroidManager::setApplicationName(target, QLatin1String("New")));
    QCOMPARE(AndroidManager::applicationName(target), QLatin1String("New"));
}

// The target is taken from the first line that starts with "target=". Where there is none, the
// answer is android-8, the lower of the two installed platforms.
void tst_AndroidManager::targetSdk_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QString>("platform");
    QTest::newRow("plain") << QByteArray("# comment\ntarget=android-14\n") << "android-14";
    // The carriage return belongs to the line end and is cut off the value.
    QTest::newRow("carriage return")
        << QByteArray("target=android-11\r\nsplit=1\r\n") << "android-11";
    // The line must begin with "target=" exactly, so this one does not count and the default
    // applies.
    QTest::newRow("blank before target") << QByteArray(" target=android-11\n") << "android-8";
    QTest::newRow("second line ignored")
        << QByteArray("target=android-9\ntarget=android-14\n") << "android-9";
    // Nothing is trimmed behind the equals sign, so the blank becomes part of the value.
    QTest::newRow("blank after the equals sign")
        << QByteArray("target= android-9\n") << " android-9";
    // An empty value is still a value: it is given back as it is, and the default does not step
    // in.
    QTest::newRow("nothing behind") << QByteArray("target=\n") << "";
    QTest::newRow("no target line") << QByteArray("split=1") << "android-8";
    // A null array means that the test writes no file at all, unlike the row above it, whose file
    // has no target line.
    QTest::newRow("no file") << QByteArray() << "android-8";
}

void tst_AndroidManager::targetSdk()
{
    QFETCH(QByteArray, properties);
    QFETCH(QString, platform);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    if (!properties.isNull())
        QVERIFY(writeFile(AndroidManager::projectPropertiesPath(target).toString(), properties));
    QCOMPARE(AndroidManager::targetSDK(target), platform);
    // The rows differ in how the file is read; setting the platform needs checking once, so the
    // other rows stop here.
    if (QByteArray(QTest::currentDataTag()) != "plain")
        return;

    // Setting the platform retargets with the application name.
    m_fixture->log().clear();
    // The name passed with -n comes from strings.xml, where writeAndroidDirectory() left "Origo".
    QVERIFY(AndroidManager::setTargetSDK(target, QLatin1String("android-14")));
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("android")),
        QStringList(QLatin1String("update project -p ") + androidDir(target)
            + QLatin1String(" -t android-14 -n Origo")));
}

// The file name is the application name with an ending for the kind: 0 is debug, 1 is unsigned
// release, and other values are treated as signed.
void tst_AndroidManager::apkFilePath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QString>("file");
    const QByteArray demo = "<resources><string name=\"app_name\">Demo</string></resources>";
    QTest::newRow("debug") << 0 << demo << "/bin/Demo-debug.apk";
    QTest::newRow("release unsigned") << 1 << demo << "/bin/Demo-release-unsigned.apk";
    QTest::newRow("signed") << 2 << demo << "/bin/Demo-signed.apk";
    QTest::newRow("other value") << 7 << demo << "/bin/Demo-signed.apk";
    // With no application name the file name just starts with the dash of its ending; the path is
    // still built.
    QTest::newRow("no name") << 1 << QByteArray("<resources/>") << "/bin/-release-unsigned.apk";
}

void tst_AndroidManager::apkFilePath()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, strings);
    QFETCH(QString, file);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    QVERIFY(writeFile(QDir::cleanPath(AndroidManager::stringsXmlPath(target).toString()), strings));
    // The cast lets the rows use a number, such as 7, that does not stand for a kind of its own.
    QCOMPARE(AndroidManager::apkFilePath(target, AndroidManager::ApkKind(kind)).toString(),
        androidDir(target) + file);
}

void tst_AndroidManager::unparsableFilesAreReportedAndKept()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    const QString manifest = AndroidManager::manifestFilePath(target).toString();
    const QString libs = QDir::cleanPath(AndroidManager::libsXmlPath(target).toString());
    // An empty file exists but is not XML, so it takes the path of a parse error, not that of a
    // missing file.
    QVERIFY(writeFile(manifest, ""));
    QVERIFY(writeFile(libs, "<resources><array name=\"qt_libs\">"));

    const QString manifestError = QLatin1String("Error creating Android templates: Can't parse '")
        + QDir::toNativeSeparators(manifest) + QLatin1Char('\'');
    BoxCollector boxes;
    QCOMPARE(AndroidManager::packageName(target), QString());
    QCOMPARE(AndroidManager::versionCode(target), 0);
    QCOMPARE(AndroidManager::permissions(target), QStringList());
    QVERIFY(!AndroidManager::setPackageName(target, QLatin1String("x")));
    QVERIFY(!AndroidManager::setPermissions(target, { QLatin1String("x") }));
    // Each of the five calls reads the file and reports the error itself. Unlike the messages
    // about the template, this one is repeated.
    QCOMPARE(boxes.texts,
        QStringList({ manifestError, manifestError, manifestError, manifestError, manifestError }));
    QVERIFY(!boxes.icons.contains(QMessageBox::Warning));
    boxes.texts.clear();
    // The same for the library list, once for the setter and once for the getter, which makes the
    // two boxes counted below.
    QVERIFY(!AndroidManager::setQtLibs(target, { QLatin1String("QtCore") }));
    QCOMPARE(AndroidManager::qtLibs(target), QStringList());
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY(boxes.texts.first().endsWith(QDir::toNativeSeparators(libs) + QLatin1Char('\'')));
    // Neither file was touched.
    QCOMPARE(readFile(manifest), QByteArray());
    QCOMPARE(readFile(libs), QByteArray("<resources><array name=\"qt_libs\">"));
}

void tst_AndroidManager::unwritableFileIsReported()
{
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    // A path below a regular file cannot be written, for root too.
    const FileName path
        = AndroidManager::manifestFilePath(target).pathAppended(QLatin1String("x.xml"));
    QDomDocument document;
    QVERIFY(document.setContent(QByteArray("<a/>")));
    BoxCollector boxes;
    QVERIFY(!AndroidManager::writeXmlFile(target, document, path));
    QCOMPARE(boxes.texts,
        QStringList(QLatin1String("Error creating Android templates: Can't open '")
            + QDir::toNativeSeparators(path.toString()) + QLatin1Char('\'')));
    // The failed write must not have touched the file that its path runs through.
    QCOMPARE(
        readFile(AndroidManager::manifestFilePath(target).toString()), QByteArray(manifestXml));
}

// The getters give empty values and the setter fails when there is no Android directory. None of
// them may create it, run a tool or show a box, since merely looking at a project must not change
// it.
void tst_AndroidManager::missingDirectoryIsNotCreatedByReading()
{
    Buildora::Target *target = makeTarget(m_android);
    BoxCollector boxes;
    QDomDocument document;
    QVERIFY(!AndroidManager::readManifest(target, document));
    QCOMPARE(AndroidManager::packageName(target), QString());
    QCOMPARE(AndroidManager::qtLibs(target), QStringList());
    QCOMPARE(AndroidManager::applicationName(target), QString());
    QVERIFY(!AndroidManager::setVersionCode(target, 3));
    QVERIFY(!QFileInfo::exists(androidDir(target)));
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("ant")), QStringList());
    QCOMPARE(m_fixture->log().commandLines(QLatin1String("android")), QStringList());
}

void tst_AndroidManager::projectLibraries()
{
    Buildora::Target *target = makeTarget(m_android);
    auto project = static_cast<Makora::Qt4Project *>(target->project());
    // The root is the project hello.pro itself, whose target makeTarget() set to libhello.so; the
    // nodes below are added to it as subprojects.
    Makora::Qt4ProFileNode *root = project->rootQt4ProjectNode();
    // Adds a subproject of the given type. The file name and the target name are separate, so a
    // row like app with libapp.so can show which of the two is used.
    auto addNode = [&](const QString &name, Makora::Qt4ProjectType type,
                       const QString &targetName) {
        auto node = new Makora::Qt4ProFileNode(
            project->projectDirectory() + QLatin1Char('/') + name + QLatin1String(".pro"), type);
        Makora::TargetInformation info;
        info.target = targetName;
        node->setTargetInformation(info);
        root->addSubProject(node);
    };
    addNode(QLatin1String("demo"), Makora::ApplicationTemplate, QLatin1String("demo"));
    addNode(QLatin1String("core"), Makora::LibraryTemplate, QLatin1String("core"));
    addNode(QLatin1String("tools"), Makora::SubDirsTemplate, QLatin1String("tools"));
    addNode(QLatin1String("app"), Makora::ApplicationTemplate, QLatin1String("libapp.so"));
    addNode(QLatin1String("util"), Makora::LibraryTemplate, QLatin1String("util"));

    // Just the library projects count: "core" and "util" become libcore.so and libutil.so. The
    // applications and the subdirs project are left out.
    QCOMPARE(AndroidManager::projectLibraryFileNames(target),
        QStringList({ QLatin1String("libcore.so"), QLatin1String("libutil.so") }));
    // The names come without "lib" and ".so", sorted and not in the order they were added:
    // libapp.so gives "app", and the root adds "hello".
    QCOMPARE(AndroidManager::applicationLibraryNames(target),
        QStringList({ QLatin1String("app"), QLatin1String("demo"), QLatin1String("hello") }));

    auto other = new OtherProject;
    m_trash.append(other);
    // Uses the profile of the Android target, so the project type alone makes the list empty. The
    // target is a local and is gone before the project in m_trash is deleted.
    Buildora::Target otherTarget(other, target->profile());
    QCOMPARE(AndroidManager::projectLibraryFileNames(&otherTarget), QStringList());
}

// "targetName" is what qmake calls the target and "libName" what the manifest holds. A bare name
// and its library file name both match; an empty file stands for an empty path.
void tst_AndroidManager::appLibraryFilePath_data()
{
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QString>("libName");
    QTest::addColumn<QString>("file");
    QTest::newRow("bare name") << "app"
                               << "app"
                               << "/libapp.so";
    QTest::newRow("library file name") << "libapp.so"
                                       << "app"
                                       << "/libapp.so";
    // The ending behind ".so" keeps this from being the library called "app", so no path is given.
    QTest::newRow("versioned file name") << "libapp.so.1"
                                         << "app"
                                         << "";
    QTest::newRow("other name") << "demo"
                                << "app"
                                << "";
    // An empty library name matches nothing, even though the project has a target.
    QTest::newRow("no library name") << "app"
                                     << ""
                                     << "";
}

void tst_AndroidManager::appLibraryFilePath()
{
    QFETCH(QString, targetName);
    QFETCH(QString, libName);
    QFETCH(QString, file);
    Buildora::Target *target = makeTarget(m_android);
    writeAndroidDirectory(target);
    auto project = static_cast<Makora::Qt4Project *>(target->project());
    Makora::TargetInformation info;
    // Takes the place of the libhello.so and the build directory that makeTarget() set.
    info.target = targetName;
    info.buildDir = QLatin1String("/build/dir");
    project->rootQt4ProjectNode()->setTargetInformation(info);
    // Puts the library name into the manifest, where appLibraryFilePath() looks for the name to
    // match against the target.
    QVERIFY(AndroidManager::setAppLibName(target, libName));
    QCOMPARE(AndroidManager::appLibraryFilePath(target),
        file.isEmpty() ? QString() : QLatin1String("/build/dir") + file);
}

// Message boxes and images need a full QApplication, so this suite cannot use the variant without
// a GUI.
QTEST_MAIN(tst_AndroidManager)
#include "tst_androidmanager.moc"
