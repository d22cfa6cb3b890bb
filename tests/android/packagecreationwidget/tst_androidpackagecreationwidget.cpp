// The package creation step's settings widget, made by the real step of the real plugin over a
// project's Android directory: its two list models, the refresh from disk (which must settle
// instead of refreshing itself without end), the manifest fields with version codes above 99,
// the permission editing, the library lists, the icons, and signing: keystores made by the JDK's
// keytool (directly and through the keystore dialog), the aliases they hold, and a "Sign package"
// box that decides whether real Ant and jarsigner build a signed or an unsigned package.
//
// The real program opens no projects, so the widget cannot be reached through bin/veltranix;
// these tests drive it in-process, with the objects the plugin makes.

#include <android/androidconfigurations.h>
#include <android/androidmanager.h>
#include <android/androidpackagecreationfactory.h>
#include <android/androidpackagecreationstep.h>
#include <android/androidpackagecreationwidget.h>
#include <android/androidqtversion.h>
#include <androidkit/androidfixture.h>
#include <androidkit/androidfixturesettings.h>
#include <androidkit/fakeandroidqt.h>
#include <androidkit/packagingtools.h>
#include <buildora/buildmanager.h>
#include <buildora/buildsteplist.h>
#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/target.h>
#include <makora/qmakestep.h>
#include <makora/qt4buildconfiguration.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <versiona/qtprofileinformation.h>
#include <versiona/qtversionmanager.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Android::Internal;
using Buildora::BuildStep;
using Utils::FileName;

// A clean step that logs when it is prepared and when it runs.
class LoggingCleanStep : public BuildStep
{
public:
    // The log is borrowed, not owned. The tests hand in a list that lives on their own stack,
    // while the step stays in the clean list until cleanup() deletes the project, so neither
    // init() nor run() may be called once the test function has returned.
    LoggingCleanStep(Buildora::BuildStepList *parent, QStringList *log)
        : BuildStep(parent, Core::Id("Test.Clean"))
        , m_log(log)
    {
    }
    // The entry lets a test count how often the step was prepared; returning true lets the build
    // go on to run().
    bool init() override
    {
        m_log->append(QLatin1String("init clean"));
        return true;
    }
    // Runs on the build's worker thread. The entry is written before the step stops at the gate,
    // so a test that has seen the started semaphore knows the line is in the log.
    void run(QFutureInterface<bool> &fi) override
    {
        // The log is read once the build has finished; the name the step was queued under stays
        // while it runs.
        m_log->append(QLatin1String("run clean as ")
            + Buildora::BuildManager::instance()->currentDisplayName());
        // Held, when asked to, until the test lets it go on.
        if (started)
            started->release();
        // Blocks the worker thread, not the GUI thread, so a test can go on sending keys to the
        // widget while the clean counts as running.
        if (gate)
            gate->acquire();
        // This result is what makes buildFinished carry true, which both platform tests check.
        fi.reportResult(true);
    }
    // Both semaphores are optional and belong to the test. Left null, as in
    // targetPlatformRetargetsAndForcesQmake(), run() goes straight through; set, the step signals
    // that it has begun and then waits for one release of the gate.
    QSemaphore *started = nullptr;
    QSemaphore *gate = nullptr;
    Buildora::BuildStepConfigWidget *createConfigWidget() override { return nullptr; }

private:
    QStringList *m_log;
};

// The store and its keys get different passwords, so that using one in place of the other does not
// go unnoticed. Both contain blanks and so have to be handed on as one argument. The signing test
// also checks that neither shows up in the build's output.
static const char storePassword[] = "store secret 1";
static const char keyPassword[] = "key secret 2";

// A small real Ant project: compile feeds both package targets, and the jar task simply zips the
// classes under the package names the step goes on to work with. The debug target gives
// Demo-debug.apk, the release target Demo-release-unsigned.apk, which is the input for signing.
// The clean target removes both output directories, so a package found after a "clean" build comes
// from that build.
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

// Builds the manifest by plain concatenation without escaping, so the arguments must already be
// valid XML text and the permissions complete uses-permission elements with their line ends. The
// default library name fits the libdemo.so that useProject() reports. The label only points to
// @string/app_name, so the application's name itself lives in strings.xml.
static QByteArray manifest(const QByteArray &package, const QByteArray &versionCode,
    const QByteArray &libName = "demo", const QByteArray &permissions = QByteArray())
{
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<manifest package=\""
        + package
        + "\" xmlns:android=\"http://schemas.android.com/apk/res/android\" "
          "android:versionCode=\""
        + versionCode + "\" android:versionName=\"2.1\">\n" + permissions
        + "    <application android:label=\"@string/app_name\">\n"
          "        <activity android:name=\"org.qtproject.qt5.android.bindings.QtActivity\">\n"
          "            <meta-data android:name=\"android.app.lib_name\" android:value=\""
        + libName
        + "\"/>\n"
          "        </activity>\n"
          "    </application>\n"
          "</manifest>\n";
}

// With withAppName false the file is still well-formed but holds a different string, so there is
// no app_name element to read or to write into.
static QByteArray stringsXml(const QByteArray &appName, bool withAppName = true)
{
    // The parentheses are needed because ?: binds more loosely than +. The second branch is
    // wrapped in a QByteArray so that both branches have one type.
    return "<?xml version='1.0' encoding='utf-8'?>\n<resources>\n"
        + (withAppName ? "    <string name=\"app_name\">" + appName + "</string>\n"
                       : QByteArray("    <string name=\"other\">x</string>\n"))
        + "</resources>\n";
}

// The Qt list starts with one entry and the bundled list with none. A test that changes the
// bundled libraries can then tell from QtCore whether the other list was touched.
static const char libsXml[]
    = "<?xml version='1.0' encoding='utf-8'?>\n<resources>\n"
      "    <array name=\"qt_libs\">\n        <item>QtCore</item>\n    </array>\n"
      "    <array name=\"bundled_libs\">\n    </array>\n"
      "</resources>\n";

// Replaces an existing file and makes missing parent directories. Returns false if the file cannot
// be opened or takes fewer bytes than given; the file is closed on return, so the widget and the
// tools can read it at once.
static bool writeFile(const QString &path, const QByteArray &contents)
{
    // The result can be dropped: if the directory is missing afterwards, open() fails and the
    // caller gets false.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A file that cannot be read gives an empty array, just as an empty file does. A comparison
// therefore needs one side known to have content, such as the PNG saved in launcherIcons().
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers a file dialog with a file, or cancels it (an empty name); records caption and filters.
static std::function<void(QWidget *)> answerFile(const QString &fileName, QString *seen)
{
    // The name is copied because the function runs later, when the dialog is up; the string behind
    // the pointer must still exist by then.
    return [fileName, seen](QWidget *widget) {
        auto dialog = qobject_cast<QFileDialog *>(widget);
        // A dialog of another kind is left unanswered and the record stays as it was, so the
        // caller's comparison of caption and filters fails.
        if (!dialog)
            return;
        *seen = dialog->windowTitle() + QLatin1Char('|') + dialog->nameFilters().join(';');
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        // selectFile() leaves the name field alone while it has the focus: type the name too.
        if (auto edit = dialog->findChild<QLineEdit *>(QLatin1String("fileNameEdit")))
            edit->setText(fileName);
        // QFileDialog declares accept() as protected, while it is public in QDialog. The cast
        // makes the call possible, and since accept() is virtual the file dialog's own version
        // still runs.
        static_cast<QDialog *>(dialog)->accept();
    };
}

// Drives the widget through its child controls, found by object name, and judges the outcome from
// the step and from the files, mostly read back with AndroidManager. The SDK fixture, settings and
// keystore are made once in initTestCase(); directory, Qt version, profile, project and step are
// new for each test. Modal dialogs block the click that opens them, so their answers are set up
// before the click.
class tst_AndroidPackageCreationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkModel();
    void checkModelMoves_data();
    void checkModelMoves();
    void permissionsModel();

    void stepMakesTheWidget();
    void firstFillShowsTheAndroidDirectory();
    void emptyApplicationNameTakesProjectDefaultsOnce_data();
    void emptyApplicationNameTakesProjectDefaultsOnce();
    void versionCodeAbove99RoundTrips_data();
    void versionCodeAbove99RoundTrips();
    void packageNameIsChecked_data();
    void packageNameIsChecked();
    void validatorRefusesKeystrokes_data();
    void validatorRefusesKeystrokes();
    void fieldsWriteAtOnce();
    void targetPlatformRetargetsAndForcesQmake();
    void targetPlatformTellsThatQmakeWasNotRun();
    void permissionEditing();
    void prebundledLibraryOrder();
    void requiredLibrariesAreReadAgain();
    void launcherIcons_data();
    void launcherIcons();

    void browsedKeystoreListsItsAliases();
    void wrongKeystorePasswordAndCancelledPrompt();
    void signWithoutKeystoreOnlyEnablesAliases();
    void uncheckingSignBuildsUnsignedPackage();
    void createdKeystoreIsUsed();
    void newWidgetShowsTheStepSigning();

private:
    // The outcome of one run of the deploy list. Success stays false if the build is refused or
    // does not finish in time.
    struct Build
    {
        bool success = false;
        QStringList lines; // "<format>:<text>"
        QString allText() const { return lines.join(QLatin1Char('\n')); }
    };
    Build build();
    QString androidDir() const { return m_projectDir + QLatin1String("/android"); }
    QString manifestPath() const { return androidDir() + QLatin1String("/AndroidManifest.xml"); }
    QString libsXmlPath() const { return androidDir() + QLatin1String("/res/values/libs.xml"); }
    // The step's widget, shown, once its first fill has run.
    AndroidPackageCreationWidget *openWidget();
    // Searches the whole tree below the widget. The name must match the object name in the form
    // and T the control's class; otherwise, or when no widget is open, the result is null.
    template <typename T> T *child(const char *name) const
    {
        return m_widget ? m_widget->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Counts refreshes by a side effect: each one asks the android tool for its targets. The count
    // compares whole command lines, so calls such as "update project" do not add to it. It starts
    // again from zero whenever a test clears the fixture's log.
    int refreshCount() const
    {
        return m_fixture->androidTool().commandLines().count(QLatin1String("list target"));
    }
    void useProject(const QString &proFileName);

    // Members are destroyed in reverse order, so the fixture goes before the temporary settings it
    // was made under.
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    // Lives as long as the suite, unlike m_dir, because the keystore in it is shared by the
    // signing tests.
    QTemporaryDir m_keys;
    QString m_keystore;
    std::unique_ptr<QTemporaryDir> m_dir;
    QObject m_owner;
    // The settings as initTestCase() made them. init() sets them again, so a change made in one
    // test does not reach the next.
    AndroidSettings m_androidSettings;
    // The suite deletes the project itself, in useProject() and cleanup(). The target, build
    // configuration, deploy list and step below are set up anew with each project, so the pointers
    // to them must not be used after the project is gone.
    Makora::Qt4Project *m_project = nullptr;
    Buildora::Profile *m_profile = nullptr;
    Buildora::Target *m_target = nullptr;
    Makora::Qt4BuildConfiguration *m_bc = nullptr;
    Buildora::BuildStepList *m_deploy = nullptr;
    AndroidPackageCreationStep *m_step = nullptr;
    // Becomes null by itself when the widget is deleted. That makes the repeated delete in
    // useProject() and cleanup() harmless and lets child() notice that there is no widget.
    QPointer<AndroidPackageCreationWidget> m_widget;
    QString m_projectDir;
};

// The tools are looked for first, with a message that names the missing one. A failure here makes
// QtTest skip the test functions, so none of them runs against a half-built setup.
void tst_AndroidPackageCreationWidget::initTestCase()
{
    const QString jdk = TestKit::AndroidFixture::debianJdkPath();
    QVERIFY2(!jdk.isEmpty(), "the JDK's keytool is missing");
    const QString ant = QStandardPaths::findExecutable(QLatin1String("ant"));
    QVERIFY2(!ant.isEmpty(), "ant is missing");
    // In place before the fixture and the configurations are made, so that what they read and
    // store lies below a temporary path. The global settings get a file below the same path.
    m_settings.reset(new TestKit::TemporarySettings);
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        m_settings->path() + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // Two platforms are the least that lets the target box change. Level 9 is the one the project
    // starts with; 8 is the one the tests switch to.
    QVERIFY(m_fixture->addPlatform(8));
    QVERIFY(m_fixture->addPlatform(9));
    const QString gdbserver = m_fixture->rootPath() + QLatin1String("/gdbserver");
    QVERIFY(writeFile(gdbserver, "gdbserver binary"));

    m_androidSettings = TestKit::androidPackagingSettings(*m_fixture, ant, jdk, gdbserver);
    // The first call passes the owner for the shared instance; later calls in the suite do without
    // it.
    AndroidConfigurations::instance(&m_owner).setSettings(m_androidSettings);

    // The blank in the file name checks that the path reaches keytool and jarsigner in one piece.
    // The order of the aliases matters too: demokey comes first, and the tests expect it to be
    // chosen when signing is turned on.
    m_keystore = m_keys.filePath(QLatin1String("release keys.jks"));
    QVERIFY(TestKit::makeKeystore(AndroidConfigurations::instance().keytoolCommand().toString(),
        m_keystore, QLatin1String(storePassword), QLatin1String(keyPassword),
        { QLatin1String("demokey"), QLatin1String("otherkey") }));
}

// QtTest calls this before each test function, and for a function with data before each row, so
// rows do not see each other's files.
void tst_AndroidPackageCreationWidget::init()
{
    m_dir.reset(new QTemporaryDir);
    AndroidQtVersion *version
        = TestKit::addFakeAndroidQt(m_dir->filePath(QLatin1String("qt/bin/qmake")));
    QVERIFY(version);
    m_profile = new Buildora::Profile;
    // The version goes into the profile before the profile is registered, so whoever looks at the
    // registered profile finds it complete.
    Versiona::QtProfileInformation::setQtVersion(m_profile, version);
    QVERIFY(Buildora::ProfileManager::instance()->registerProfile(m_profile));

    // The blank in the directory's name is deliberate input: Ant, the android tool and jarsigner
    // all get paths below it.
    m_projectDir = m_dir->filePath(QLatin1String("demo project"));
    QVERIFY(writeFile(androidDir() + QLatin1String("/build.xml"), buildXml));
    QVERIFY(writeFile(manifestPath(), manifest("org.example", "7")));
    QVERIFY(writeFile(androidDir() + QLatin1String("/src/org/demo/Main.java"),
        "package org.demo;\npublic class Main {\n    int x = 1;\n}\n"));
    QVERIFY(writeFile(androidDir() + QLatin1String("/res/values/strings.xml"), stringsXml("Demo")));
    QVERIFY(writeFile(libsXmlPath(), libsXml));
    // This line is why the target box starts on android-9.
    QVERIFY(writeFile(androidDir() + QLatin1String("/project.properties"), "target=android-9\n"));
    QVERIFY(QDir().mkpath(androidDir() + QLatin1String("/libs/armeabi")));
    AndroidConfigurations::instance().setSettings(m_androidSettings);
    // The answer to "list target"; the two levels become the two entries of the target box,
    // android-8 before android-9.
    m_fixture->androidTool().setDefaultOutput(TestKit::AndroidFixture::targetListing({ 8, 9 }));
    // Sets refreshCount() back to zero, so that the first fill of this test's widget is refresh
    // number one.
    m_fixture->log().clear();
    useProject(QLatin1String("demo.pro"));
}

// Replaces the current project with one named after the given file and hangs a target, a build
// configuration and a deploy list with the packaging step under it. A test may call it again after
// init(), but has to do so before openWidget(), as it deletes the open widget.
void tst_AndroidPackageCreationWidget::useProject(const QString &proFileName)
{
    // The widget goes first because it works on the step, which belongs to the project about to be
    // deleted. On the first call both pointers are null and the deletes do nothing.
    delete m_widget;
    delete m_project;
    // The suite writes no such .pro file; the path is enough here. Its base name serves as the
    // project's name, so "my demo.pro" leads to a package ending in my_demo.
    m_project = new Makora::Qt4Project(m_projectDir + QLatin1Char('/') + proFileName);
    Makora::TargetInformation info;
    info.valid = true;
    // The run box shows this library as "demo", which is also the library name in the default
    // manifest, so the first fill finds a match.
    info.target = QLatin1String("libdemo.so");
    m_project->rootQt4ProjectNode()->setTargetInformation(info);
    m_target = new Buildora::Target(m_project, m_profile);
    m_project->addTarget(m_target);
    m_bc = new Makora::Qt4BuildConfiguration(m_target);
    m_target->addBuildConfiguration(m_bc);
    m_deploy
        = new Buildora::BuildStepList(m_target, m_target, Core::Id("Buildora.BuildSteps.Deploy"));
    AndroidPackageCreationFactory factory;
    // The cast is unchecked: it relies on the factory making a packaging step for this id. The
    // step outlives the factory, which is a local.
    m_step = static_cast<AndroidPackageCreationStep *>(
        factory.create(m_deploy, Core::Id("Makora.AndroidPackageCreationStep")));
    m_deploy->appendStep(m_step);
    // Keeps a build that ends with a signed package from opening a file browser.
    m_step->setOpenPackageLocation(false);
}

// Runs after failed tests too. It takes things down against the order of their making: the widget
// uses the step, the project's target uses the profile, and the profile refers to the Qt version.
void tst_AndroidPackageCreationWidget::cleanup()
{
    delete m_widget;
    delete m_project;
    m_project = nullptr;
    // Takes out whatever is registered, not just m_profile, so the next init() starts with empty
    // lists of profiles and Qt versions.
    for (Buildora::Profile *p : Buildora::ProfileManager::instance()->profiles())
        Buildora::ProfileManager::instance()->deregisterProfile(p);
    for (Versiona::BaseQtVersion *v : Versiona::QtVersionManager::instance()->versions())
        Versiona::QtVersionManager::instance()->removeVersion(v);
}

// Returns null if the step makes another kind of widget, the window does not become active or the
// first fill does not come within ten seconds. Tests wrap the call in QVERIFY, and cleanup()
// deletes the widget in any case because m_widget keeps it.
AndroidPackageCreationWidget *tst_AndroidPackageCreationWidget::openWidget()
{
    // The step gives a new widget without a parent on each call, so the suite has to delete it.
    m_widget = qobject_cast<AndroidPackageCreationWidget *>(m_step->createConfigWidget());
    if (!m_widget)
        return nullptr;
    m_widget->show();
    m_widget->activateWindow();
    // Key presses, setFocus() and the check of the focus widget depend on an active window.
    if (!QTest::qWaitForWindowActive(m_widget))
        return nullptr;
    // The first fill runs 50 ms after construction; it lists the SDK's targets.
    const bool filled = QTest::qWaitFor(
        [this] {
            // Both signs are needed: the tool's log shows that a refresh has begun, the model on
            // the view that the lists are in place.
            return child<QListView>("qtLibsListView")->model() != nullptr && refreshCount() >= 1;
        },
        10000);
    return filled ? m_widget.data() : nullptr;
}

// Runs the deploy list through the build manager and waits up to two minutes, keeping the event
// loop going. Output is gathered on whichever thread emits it and is read after the build has
// finished.
tst_AndroidPackageCreationWidget::Build tst_AndroidPackageCreationWidget::build()
{
    Build result;
    const QMetaObject::Connection c = connect(
        m_step, &BuildStep::addOutput, m_step,
        [&result](const QString &text, BuildStep::OutputFormat format) {
            // The format's number goes in front, so "2:Signing package ..." checks the kind of
            // output along with its text.
            result.lines.append(QString::number(int(format)) + QLatin1Char(':') + text);
        },
        Qt::DirectConnection);
    // The spy must exist before the build is started, or an early end of the build could be
    // missed.
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    if (Buildora::BuildManager::instance()->buildList(m_deploy) && finished.wait(120000))
        result.success = finished.first().first().toBool();
    // The function above writes into a local of this call, so it has to be disconnected before the
    // return; later output would otherwise go to a variable that is gone.
    disconnect(c);
    return result;
}

// ---------------------------------------------------------------------------------- models

void tst_AndroidPackageCreationWidget::checkModel()
{
    // The checked names are a list of their own, kept apart from the rows. A name may be checked
    // although no row shows it, like QtHidden here, and must survive changes of the rows.
    CheckModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // No rows: nothing to announce.
    model.setCheckedItems({ "QtHidden" });
    QCOMPARE(changed.count(), 0);

    model.setAvailableItems({ "libA.so", "libB.so", "libC.so" });
    QCOMPARE(model.checkedItems(), QStringList({ "QtHidden" })); // untouched by the reset
    QCOMPARE(model.rowCount(), 3);
    // A row has no children, as a flat list model has to report.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    QCOMPARE(model.flags(model.index(1)),
        Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QCOMPARE(model.data(model.index(1)).toString(), QLatin1String("libB.so"));
    QCOMPARE(model.data(model.index(1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!model.data(model.index(1), Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());

    model.setCheckedItems({ "QtHidden", "libC.so" });
    // One announcement covers the whole range, rows 0 to 2, although just the state of libC.so
    // changed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(model.data(model.index(2), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Checking appends in the order of the clicks; the hidden name stays.
    changed.clear();
    // Row 1 is checked before row 0, so libB.so is appended before libA.so: the list follows the
    // clicks, not the rows.
    QVERIFY(model.setData(model.index(1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.checkedItems(), QStringList({ "QtHidden", "libC.so", "libB.so", "libA.so" }));
    // One signal for each change, with the changed row as its range.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toModelIndex(), model.index(0));
    // Checking twice lists the name twice; unchecking removes every occurrence.
    QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.checkedItems(), QStringList({ "QtHidden", "libC.so", "libB.so" }));
    // Only the check state of a valid index is taken.
    QVERIFY(!model.setData(model.index(0), Qt::Checked, Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.checkedItems(), QStringList({ "QtHidden", "libC.so", "libB.so" }));
}

void tst_AndroidPackageCreationWidget::checkModelMoves_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("checkedAfter");
    const QStringList abc = { "libA.so", "libB.so", "libC.so" };
    // The rows start as A, B, C. Moving row 1 up gives B, A, C, and since both moved names are
    // checked, they change places in the checked list too: B, A becomes A, B.
    QTest::newRow("both checked swap") << QStringList({ "libB.so", "libA.so" }) << 1
                                       << QStringList({ "libB.so", "libA.so", "libC.so" })
                                       << QStringList({ "libA.so", "libB.so" });
    // Moving row 2 up gives A, C, B. The row it passes, libB.so, is not checked, so the checked
    // list keeps its order C, A.
    QTest::newRow("one unchecked") << QStringList({ "libC.so", "libA.so" }) << 2
                                   << QStringList({ "libA.so", "libC.so", "libB.so" })
                                   << QStringList({ "libC.so", "libA.so" });
    // Row 0 has nothing above it and row 3 is one past the end of three rows; both calls must
    // leave rows and checked names alone.
    QTest::newRow("first row") << QStringList({ "libA.so" }) << 0 << abc
                               << QStringList({ "libA.so" });
    QTest::newRow("beyond the last")
        << QStringList({ "libA.so" }) << 3 << abc << QStringList({ "libA.so" });
}

void tst_AndroidPackageCreationWidget::checkModelMoves()
{
    QFETCH(QStringList, checked);
    QFETCH(int, row);
    QFETCH(QStringList, items);
    QFETCH(QStringList, checkedAfter);
    CheckModel model;
    model.setAvailableItems({ "libA.so", "libB.so", "libC.so" });
    model.setCheckedItems(checked);
    // Made after the model is filled, so that it counts what moveUp() itself announces and not the
    // setup.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.moveUp(row);
    QStringList shown;
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.data(model.index(i)).toString();
    QCOMPARE(shown, items);
    QCOMPARE(model.checkedItems(), checkedAfter);
    // The widget writes the libraries on dataChanged. prebundledLibraryOrder() shows the effect: a
    // moved row reaches the file with the next check box change.
    QCOMPARE(changed.count(), 0); // a move writes nothing by itself
}

void tst_AndroidPackageCreationWidget::permissionsModel()
{
    PermissionsModel model;
    model.setPermissions({ "android.permission.INTERNET", "android.permission.CAMERA" });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1)).toString(), QLatin1String("android.permission.CAMERA"));
    // The view offers no editing in place; texts are changed through updatePermission(), which the
    // widget feeds from its combo box.
    QVERIFY(!model.data(model.index(1), Qt::EditRole).isValid());
    QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEditable));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const QModelIndex added = model.addPermission(QLatin1String("x"));
    // The returned index points at the new last row, so the caller can make it current and edit
    // it.
    QCOMPARE(added.row(), 2);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // An unchanged text and an invalid index are both refused without a signal. That leaves one
    // dataChanged, from the change to the NFC permission.
    QVERIFY(!model.updatePermission(added, QLatin1String("x"))); // the same text
    QVERIFY(!model.updatePermission(QModelIndex(), QLatin1String("y")));
    QVERIFY(model.updatePermission(added, QLatin1String("android.permission.NFC")));
    QCOMPARE(changed.count(), 1);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The rows are 0 to 2, so -1 and 3 lie just outside. -1 is also the row of an invalid index,
    // which is what a view without a current row yields.
    model.removePermission(-1);
    model.removePermission(3);
    QCOMPARE(removed.count(), 0);
    model.removePermission(0);
    QCOMPARE(model.permissions(),
        QStringList({ "android.permission.CAMERA", "android.permission.NFC" }));
}

// ---------------------------------------------------------------------------------- refresh

void tst_AndroidPackageCreationWidget::stepMakesTheWidget()
{
    // Made without openWidget(): no event loop runs here, so the delayed first fill cannot happen
    // and the form is seen as it was built. The unique_ptr frees the widget, which has no parent.
    std::unique_ptr<Buildora::BuildStepConfigWidget> widget(m_step->createConfigWidget());
    auto packageWidget = qobject_cast<AndroidPackageCreationWidget *>(widget.get());
    QVERIFY(packageWidget);
    QVERIFY(!widget->parent());
    QCOMPARE(widget->objectName(), QLatin1String("AndroidPackageCreationWidget"));
    QCOMPARE(widget->summaryText(), QLatin1String("<b>Package configurations</b>"));
    QCOMPARE(widget->displayName(), QLatin1String("Packaging for Android"));
    QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(widget->sizePolicy().horizontalStretch(), 0);

    auto tabs = widget->findChild<QTabWidget *>(QLatin1String("tabWidget"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabPosition(), QTabWidget::South);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles,
        QStringList({ "Manifest", "Application", "Permissions", "Libraries", "Sign package" }));
    QCOMPARE(tabs->currentIndex(), 0);

    // The form's defaults until the first fill.
    auto spin = widget->findChild<QSpinBox *>(QLatin1String("versionCode"));
    // The manifest in the directory says 7 and 2.1, so 1 and 1.0.0 show that nothing has been read
    // yet.
    QCOMPARE(spin->value(), 1);
    QCOMPARE(widget->findChild<QLineEdit *>(QLatin1String("versionNameLinedit"))->text(),
        QLatin1String("1.0.0"));
    auto permissions = widget->findChild<QComboBox *>(QLatin1String("permissionsComboBox"));
    // Indexes run from 0 to 117. First, last and one entry in between are compared, so a lost or
    // moved entry shows up without listing them all.
    QCOMPARE(permissions->count(), 118);
    QCOMPARE(
        permissions->currentText(), QLatin1String("android.permission.ACCESS_CHECKIN_PROPERTIES"));
    QCOMPARE(permissions->itemText(68),
        QLatin1String("com.android.browser.permission.READ_HISTORY_BOOKMARKS"));
    QCOMPARE(permissions->itemText(117), QLatin1String("android.permission.WRITE_SYNC_SETTINGS"));
    auto sign = widget->findChild<QCheckBox *>(QLatin1String("signPackageCheckBox"));
    QVERIFY(!sign->isChecked());
    // useProject() has switched this option off in the step, yet the box is checked: this too is
    // the form's own default.
    QVERIFY(
        widget->findChild<QCheckBox *>(QLatin1String("openPackageLocationCheckBox"))->isChecked());
    auto aliases = widget->findChild<QComboBox *>(QLatin1String("certificatesAliasComboBox"));
    QVERIFY(!aliases->isEnabled());
    QVERIFY(!widget->findChild<QPushButton *>(QLatin1String("savePermissionsButton"))->isEnabled());
    QVERIFY(!widget->findChild<QPushButton *>(QLatin1String("upPushButton"))->isEnabled());
    QCOMPARE(widget->findChild<QToolButton *>(QLatin1String("hIconButton"))->toolTip(),
        QLatin1String("Select high dpi icon"));
}

void tst_AndroidPackageCreationWidget::firstFillShowsTheAndroidDirectory()
{
    // Replaces the manifest from init() before the widget opens, so there is one permission to
    // show and the remove button has something to act on.
    QVERIFY(writeFile(manifestPath(),
        manifest("org.example", "7", "demo",
            "    <uses-permission android:name=\"android.permission.INTERNET\"/>\n")));
    // Kept as bytes, so that even a rewrite with the same libraries but another layout would be
    // noticed.
    const QByteArray libsBefore = readFile(libsXmlPath());
    QVERIFY(openWidget());

    auto sdk = child<QComboBox>("targetSDKComboBox");
    QCOMPARE(sdk->count(), 2);
    QCOMPARE(sdk->itemText(0), QLatin1String("android-8"));
    QCOMPARE(sdk->currentText(), QLatin1String("android-9"));
    QCOMPARE(child<QLineEdit>("packageNameLineEdit")->text(), QLatin1String("org.example"));
    QCOMPARE(child<QLineEdit>("appNameLineEdit")->text(), QLatin1String("Demo"));
    QCOMPARE(child<QSpinBox>("versionCode")->value(), 7);
    QCOMPARE(child<QLineEdit>("versionNameLinedit")->text(), QLatin1String("2.1"));
    QCOMPARE(child<QListView>("permissionsListView")->model()->rowCount(), 1);
    QVERIFY(child<QPushButton>("removePermissionButton")->isEnabled());
    QCOMPARE(child<QComboBox>("targetComboBox")->currentText(), QLatin1String("demo"));
    // The first fill writes nothing back.
    QCOMPARE(readFile(libsXmlPath()), libsBefore);
    // Exactly one listing of targets: the fill has not set off another refresh.
    QCOMPARE(refreshCount(), 1);
}

void tst_AndroidPackageCreationWidget::emptyApplicationNameTakesProjectDefaultsOnce_data()
{
    QTest::addColumn<QString>("proFile");
    QTest::addColumn<bool>("appNameString"); // strings.xml has an "app_name" to write into
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("appName");
    // The project name is appended to the package, org.example becoming org.example.demo, and
    // serves with a capital first letter as the application name.
    QTest::newRow("project demo") << "demo.pro" << true << "org.example.demo"
                                  << "Demo";
    // The blank turns into an underscore in the package, where it would not be allowed, but stays
    // in the application name.
    QTest::newRow("name with a blank") << "my demo.pro" << true << "org.example.my_demo"
                                       << "My demo";
    // The written name cannot be read back: without the guard, each refresh would append the
    // project name again.
    QTest::newRow("no app_name string") << "demo.pro" << false << "org.example.demo"
                                        << "";
    // No project name: nothing to write, the package stays as it is.
    QTest::newRow("no project name") << ".pro" << true << "org.example"
                                     << "";
}

void tst_AndroidPackageCreationWidget::emptyApplicationNameTakesProjectDefaultsOnce()
{
    QFETCH(QString, proFile);
    QFETCH(bool, appNameString);
    QFETCH(QString, package);
    QFETCH(QString, appName);
    // Must be on disk before openWidget(), because the first fill is what looks at the empty name
    // and writes the defaults.
    QVERIFY(writeFile(androidDir() + QLatin1String("/res/values/strings.xml"),
        stringsXml(QByteArray(), appNameString)));
    useProject(proFile);
    QVERIFY(openWidget());
    QCOMPARE(AndroidManager::packageName(m_target), package);
    // The first fill runs before the watcher is armed; a change on disk makes the next one.
    QVERIFY(AndroidManager::setVersionCode(m_target, 8));
    // Read before the event loop runs again, so these are the bytes written by setVersionCode()
    // and not by a refresh.
    const QByteArray changed = readFile(manifestPath());
    QTRY_VERIFY_WITH_TIMEOUT(refreshCount() >= 2, 10000);
    // Then the widget settles: a refresh that writes the manifest would set off the next one,
    // so the refresh after the change must leave the file as the change wrote it.
    QCoreApplication::processEvents();
    QCOMPARE(readFile(manifestPath()), changed);
    QCOMPARE(AndroidManager::packageName(m_target), package);
    // In the row without an app_name string this is still empty, although the defaults were
    // applied once.
    QCOMPARE(AndroidManager::applicationName(m_target), appName);
    QCOMPARE(child<QLineEdit>("packageNameLineEdit")->text(), package);
    QCOMPARE(child<QLineEdit>("appNameLineEdit")->text(), appName);
}

void tst_AndroidPackageCreationWidget::versionCodeAbove99RoundTrips_data()
{
    QTest::addColumn<QByteArray>("inManifest");
    QTest::addColumn<QString>("typed"); // empty: leave the field as it is
    QTest::addColumn<QString>("written");
    QTest::newRow("100 kept") << QByteArray("100") << QString() << "100";
    QTest::newRow("large kept") << QByteArray("2000001") << QString() << "2000001";
    // The largest value an int can hold, and so the upper limit for a QSpinBox.
    QTest::newRow("largest") << QByteArray("2147483647") << QString() << "2147483647";
    QTest::newRow("typed 4711") << QByteArray("7") << "4711"
                                << "4711";
}

// A QSpinBox goes up to 99 unless told otherwise, and would turn 100 into 99. The test follows a
// value from the manifest to the box, back to the manifest with Return, and through the refresh
// after that.
void tst_AndroidPackageCreationWidget::versionCodeAbove99RoundTrips()
{
    QFETCH(QByteArray, inManifest);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QVERIFY(writeFile(manifestPath(), manifest("org.example", inManifest)));
    QVERIFY(openWidget());
    auto spin = child<QSpinBox>("versionCode");
    QCOMPARE(spin->value(), inManifest.toInt());
    if (!typed.isEmpty()) {
        // Typing replaces the selection; without it the digits would be added to the 7 already
        // there.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
    }
    // Sent in the rows without typing as well. The wait for a second refresh below means that
    // Return writes the manifest even when the value is the same.
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_COMPARE(AndroidManager::versionCode(m_target), written.toInt());
    // Looks at the literal attribute, so a number that reads back equal but is written in another
    // form would fail.
    QVERIFY(readFile(manifestPath()).contains("android:versionCode=\"" + written.toLatin1() + '"'));
    // The refresh that follows the write shows the same value.
    QTRY_VERIFY_WITH_TIMEOUT(refreshCount() >= 2, 10000);
    QCOMPARE(spin->value(), written.toInt());
}

void tst_AndroidPackageCreationWidget::packageNameIsChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    // A name needs no full stop and may begin with an underscore. Capitals and digits are accepted
    // in later parts, as in ab.C9, and later parts may be a single letter, as in ab.c.d.
    for (const char *good : { "my.app", "ab.C9", "_a", "ab.c.d" })
        QTest::newRow(good) << QString::fromLatin1(good) << true;
    // Refused are a capital or digit at the start, a lone letter, a hyphen, an empty part between
    // two full stops and a full stop at the end.
    for (const char *bad : { "My.app", "a", "1app", "a-b.c", "ab..c", "ab.c." })
        QTest::newRow(bad) << QString::fromLatin1(bad) << false;
}

void tst_AndroidPackageCreationWidget::packageNameIsChecked()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QVERIFY(openWidget());
    auto edit = child<QLineEdit>("packageNameLineEdit");
    // setText() does not ask the line edit's validator, so names that could not be typed still get
    // into the field and reach the check in the slot.
    edit->setText(name);
    QString box;
    // Set up before the slot is called, because the message box blocks that call until it is
    // answered. For a valid name nothing appears and the answerer is still waiting at the end.
    auto answerer = TestKit::answerNextModalDialog(
        [&box](QWidget *w) {
            if (auto message = qobject_cast<QMessageBox *>(w))
                box = message->windowTitle() + QLatin1Char('|') + message->text();
            TestKit::clickButton(QDialogButtonBox::Ok)(w);
        },
        2000);
    // Calls the slot by name, since setting the text from code does not count as finished editing.
    QVERIFY(QMetaObject::invokeMethod(m_widget, "setPackageName"));
    if (valid) {
        QVERIFY(box.isEmpty());
        QCOMPARE(AndroidManager::packageName(m_target), name);
    } else {
        QCOMPARE(box,
            QLatin1String("Invalid Package Name|The package name '") + name
                + QLatin1String("' is not valid.\nPlease choose a valid package name for your "
                                "application (e.g. \"org.example.myapplication\")."));
        QCOMPARE(AndroidManager::packageName(m_target), QLatin1String("org.example"));
        // The refused name stays in the field, fully selected and with the focus, so the user can
        // type over it at once; the manifest keeps the old package.
        QCOMPARE(edit->selectedText(), name);
        QCOMPARE(m_widget->focusWidget(), edit);
    }
    // After a valid name it could still answer a dialog of a later row, writing into a string that
    // no longer exists.
    delete answerer;
}

void tst_AndroidPackageCreationWidget::validatorRefusesKeystrokes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written"); // after Return; empty: nothing written
    // A refused key is dropped and the rest goes in: of "Xab.cd" the X is lost and "ab.cd"
    // remains.
    QTest::newRow("upper-case first") << "Xab.cd"
                                      << "ab.cd"
                                      << "ab.cd";
    QTest::newRow("digit first") << "9ab.c"
                                 << "ab.c"
                                 << "ab.c";
    QTest::newRow("hyphen") << "ab-c.d"
                            << "abc.d"
                            << "abc.d";
    QTest::newRow("double full stop") << "ab..c"
                                      << "ab.c"
                                      << "ab.c";
    // A lone letter and a name ending in a full stop are beginnings of valid names, so the field
    // shows them while typing, but they are not complete.
    QTest::newRow("single letter") << "a"
                                   << "a"
                                   << "";
    QTest::newRow("trailing full stop") << "ab."
                                        << "ab."
                                        << "";
}

void tst_AndroidPackageCreationWidget::validatorRefusesKeystrokes()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QVERIFY(openWidget());
    auto edit = child<QLineEdit>("packageNameLineEdit");
    edit->clear();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    // A line edit does not report Return while its validator finds the text incomplete, so in
    // those rows the package stays org.example.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(AndroidManager::packageName(m_target),
        written.isEmpty() ? QStringLiteral("org.example") : written);
}

void tst_AndroidPackageCreationWidget::fieldsWriteAtOnce()
{
    // A native library name that no application has: the first one is chosen and written.
    QVERIFY(writeFile(manifestPath(), manifest("org.example", "7", "gone")));
    // A second application, so that the run box has a choice. It has to be in the project before
    // openWidget(), as the first fill collects the applications.
    Makora::TargetInformation other;
    other.target = QLatin1String("zeta");
    auto node = new Makora::Qt4ProFileNode(m_projectDir + QLatin1String("/zeta/zeta.pro"));
    node->setTargetInformation(other);
    m_project->rootQt4ProjectNode()->addSubProject(node);
    QVERIFY(openWidget());
    QCOMPARE(AndroidManager::appLibName(m_target), QLatin1String("demo"));
    auto run = child<QComboBox>("targetComboBox");
    QCOMPARE(run->count(), 2);
    QCOMPARE(run->currentText(), QLatin1String("demo"));

    auto appName = child<QLineEdit>("appNameLineEdit");
    appName->selectAll();
    QTest::keyClicks(appName, QLatin1String("Demo App"));
    QTest::keyClick(appName, Qt::Key_Return);
    QCOMPARE(AndroidManager::applicationName(m_target), QLatin1String("Demo App"));

    auto versionName = child<QLineEdit>("versionNameLinedit");
    versionName->selectAll();
    QTest::keyClicks(versionName, QLatin1String("3.0"));
    QTest::keyClick(versionName, Qt::Key_Return);
    QCOMPARE(AndroidManager::versionName(m_target), QLatin1String("3.0"));

    // In a combo box the Down key picks the next entry as a user's choice, and that is written at
    // once, without Return.
    run->setFocus();
    QTest::keyClick(run, Qt::Key_Down);
    QCOMPARE(AndroidManager::appLibName(m_target), QLatin1String("zeta"));
}

void tst_AndroidPackageCreationWidget::targetPlatformRetargetsAndForcesQmake()
{
    // Written by the GUI thread and the build's worker thread in turn, never at once.
    QStringList steps;
    // The library's own qmake step, which refuses to be queued: the project layer runs no qmake.
    auto qmake = new Makora::QMakeStep(m_bc->buildSteps(), Core::Id("Makora.QMakeStep"));
    m_bc->buildSteps()->appendStep(qmake);
    m_bc->cleanSteps()->appendStep(new LoggingCleanStep(m_bc->cleanSteps(), &steps));
    // Given a value so that the check at the end can see it cleared: the clean has to cover the
    // whole project, not one node.
    m_bc->setSubNodeBuild(m_project->rootQt4ProjectNode());
    const bool useSystemEnvironment = m_bc->useSystemEnvironment();
    QSignalSpy environmentChanged(m_bc, &Buildora::BuildConfiguration::environmentChanged);
    QVERIFY(!qmake->forced());
    QVERIFY(openWidget());
    // Drops the calls of the first fill, so what remains in the log comes from the change of
    // platform.
    m_fixture->log().clear();
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    auto sdk = child<QComboBox>("targetSDKComboBox");
    sdk->setFocus();
    QTest::keyClick(sdk, Qt::Key_Up); // android-9 to android-8, as the user chooses it
    QVERIFY(qmake->forced());
    const QStringList android = m_fixture->androidTool().commandLines();
    QVERIFY2(android.filter(QRegularExpression("^update project .*-t android-8")).size() == 1,
        qPrintable(android.join('\n')));
    // A clean, queued under its list's name; qmake stays forced for a build that runs it.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), true);
    // One preparation and one run, under the name "Clean".
    QCOMPARE(steps, QStringList({ "init clean", "run clean as Clean" }));
    QVERIFY(qmake->forced());
    QVERIFY(!m_bc->subNodeBuild());
    // The signal is expected twice, though the setting ends with the value it had before the
    // change.
    QCOMPARE(environmentChanged.size(), 2);
    QCOMPARE(m_bc->useSystemEnvironment(), useSystemEnvironment);
}

// With the library's own qmake step, which the project layer never runs: the user is told so
// each time. The second change comes while the clean of the first still runs: the running
// clean is not prepared again on the GUI thread, nor queued a second time.
void tst_AndroidPackageCreationWidget::targetPlatformTellsThatQmakeWasNotRun()
{
    auto qmake = new Makora::QMakeStep(m_bc->buildSteps(), Core::Id("Makora.QMakeStep"));
    m_bc->buildSteps()->appendStep(qmake);
    QStringList steps;
    QSemaphore started;
    QSemaphore gate;
    // The semaphores are set before the step joins the clean list, so the first run already finds
    // them.
    auto clean = new LoggingCleanStep(m_bc->cleanSteps(), &steps);
    clean->started = &started;
    clean->gate = &gate;
    m_bc->cleanSteps()->appendStep(clean);
    // A failed check still lets the held clean end.
    struct Opener
    {
        QSemaphore &gate;
        // QVERIFY and QCOMPARE leave the function on failure and would skip the release further
        // down. Declared after the gate, the opener is destroyed before it. Two releases are
        // enough even if a second clean had been queued.
        ~Opener() { gate.release(2); }
    } opener { gate };
    QStringList told;
    // Collects output and tasks in one list in the order they come, so the final comparison covers
    // their sequence as well as their texts.
    connect(qmake, &BuildStep::addOutput, qmake,
        [&told](const QString &text, BuildStep::OutputFormat format) {
            told << QString::number(int(format)) + QLatin1Char(':') + text;
        });
    connect(qmake, &BuildStep::addTask, qmake, [&told](const Buildora::Task &task) {
        told << QLatin1String("task ") + QString::number(int(task.type)) + QLatin1Char(':')
                + task.description + QLatin1Char(':') + task.category.toString();
    });
    QVERIFY(openWidget());
    m_fixture->log().clear();
    QSignalSpy finished(Buildora::BuildManager::instance(), &Buildora::BuildManager::buildFinished);
    auto sdk = child<QComboBox>("targetSDKComboBox");
    sdk->setFocus();
    QTest::keyClick(sdk, Qt::Key_Up); // android-9 to android-8
    // One permit means that the clean has written its log entries and is on its way to the gate,
    // which is still closed; from here until the release it is running.
    QTRY_COMPARE_WITH_TIMEOUT(started.available(), 1, 10000);
    QTest::keyClick(sdk, Qt::Key_Down); // and back, while the clean runs
    // Has to come before the wait: with the gate closed the clean could not end and buildFinished
    // would not arrive.
    gate.release();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);

    // Two changes of platform, but one preparation and one run of the clean.
    QCOMPARE(steps, QStringList({ "init clean", "run clean as Clean" }));
    const QString message = QLatin1String("qmake was not run: running qmake is not supported yet.");
    const QStringList once = { QLatin1String("3:") + message,
        QLatin1String("task 2:") + message + QLatin1String(":Task.Category.Buildsystem") };
    // Each change gives the output line and then the task, so two changes give four entries.
    QCOMPARE(told, once + once);
    QVERIFY(qmake->forced());
    const QStringList android = m_fixture->androidTool().commandLines();
    // Expects exactly two update calls, android-8 before android-9. value(0) yields an empty
    // string for a missing call, so the comparison fails with a readable list instead of reading
    // past the end.
    QCOMPARE(android.filter(QRegularExpression("^update project .* -t android-[89] ")),
        QStringList({ android.filter(QLatin1String("-t android-8")).value(0),
            android.filter(QLatin1String("-t android-9")).value(0) }));
}

void tst_AndroidPackageCreationWidget::permissionEditing()
{
    QVERIFY(writeFile(manifestPath(),
        manifest("org.example", "7", "demo",
            "    <uses-permission android:name=\"android.permission.INTERNET\"/>\n")));
    QVERIFY(openWidget());
    auto save = child<QPushButton>("savePermissionsButton");
    auto discard = child<QPushButton>("discardPermissionsButton");
    auto remove = child<QPushButton>("removePermissionButton");
    auto list = child<QListView>("permissionsListView");
    auto combo = child<QComboBox>("permissionsComboBox");

    // Remove with no current row: nothing goes, but the list counts as edited.
    list->setCurrentIndex(QModelIndex());
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(save->isEnabled() && discard->isEnabled());
    QCOMPARE(list->model()->rowCount(), 1);

    // Add then Save without editing writes the placeholder.
    QTest::mouseClick(child<QPushButton>("addPermissionButton"), Qt::LeftButton);
    QCOMPARE(combo->lineEdit()->text(), QLatin1String("< type or choose a permission >"));
    // The new row is made current, so what is typed in the combo box goes to it.
    QCOMPARE(list->currentIndex().row(), 1);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!save->isEnabled() && !discard->isEnabled());
    QCOMPARE(AndroidManager::permissions(m_target),
        QStringList({ "android.permission.INTERNET", "< type or choose a permission >" }));

    // Editing the current row through the combo box, then discarding.
    QTRY_COMPARE(list->model()->rowCount(), 2);
    // Set again because the refresh after Save reloads the model, and a reload can drop the
    // current row.
    list->setCurrentIndex(list->model()->index(1, 0));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QLatin1String("android.permission.CAMERA"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(
        list->model()->index(1, 0).data().toString(), QLatin1String("android.permission.CAMERA"));
    QVERIFY(save->isEnabled());
    // Discard goes back to what the manifest holds. The camera permission was not saved, so the
    // placeholder saved earlier shows again.
    QTest::mouseClick(discard, Qt::LeftButton);
    QVERIFY(!save->isEnabled());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(list->model()->index(1, 0).data().toString(),
        QLatin1String("< type or choose a permission >"));

    // Activating a row shows its permission in the combo box.
    emit list->activated(list->model()->index(0, 0));
    QCOMPARE(combo->currentText(), QLatin1String("android.permission.INTERNET"));
    // The box must stand on the list entry itself and not just show the text in its edit field.
    QCOMPARE(combo->itemText(combo->currentIndex()), QLatin1String("android.permission.INTERNET"));

    // An unsaved edit is lost to a refresh from disk; Save and Discard stay enabled.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(save->isEnabled());
    QCOMPARE(list->model()->rowCount(), 1);
    // Taken right before the change, because earlier steps of this test have caused refreshes of
    // their own.
    const int before = refreshCount();
    auto spin = child<QSpinBox>("versionCode");
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String("8"));
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(refreshCount() > before, 10000);
    // The removed row is back, since the removal had not been saved and the refresh reads the
    // manifest.
    QTRY_COMPARE(list->model()->rowCount(), 2);
    QVERIFY(save->isEnabled() && discard->isEnabled());
}

void tst_AndroidPackageCreationWidget::prebundledLibraryOrder()
{
    for (const char *name : { "A", "B" }) {
        // Library projects, in contrast to the applications of the run box. A target named A is
        // listed as libA.so.
        Makora::TargetInformation info;
        info.target = QLatin1String(name);
        auto node = new Makora::Qt4ProFileNode(
            m_projectDir + QLatin1Char('/') + QLatin1String(name) + QLatin1String(".pro"),
            Makora::LibraryTemplate);
        node->setTargetInformation(info);
        m_project->rootQt4ProjectNode()->addSubProject(node);
    }
    QVERIFY(openWidget());
    auto view = child<QListView>("prebundledLibsListView");
    QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QLatin1String("libA.so"));

    // Checking libB.so, then libA.so, writes them in that order.
    QVERIFY(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(AndroidManager::prebundledLibs(m_target), QStringList({ "libB.so", "libA.so" }));
    // The Qt list the directory holds is left as it is.
    QCOMPARE(AndroidManager::qtLibs(m_target), QStringList({ "QtCore" }));

    auto up = child<QPushButton>("upPushButton");
    auto down = child<QPushButton>("downPushButton");
    const QRect first = view->visualRect(model->index(0, 0));
    // A real click on row 0 rather than a call on the view, so the buttons react as they do for a
    // user: nothing lies above, so Up is off and Down is on.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(model->index(0, 0).data().toString(), QLatin1String("libB.so"));
    QCOMPARE(view->currentIndex().row(), 1); // the moved row stays current
    // The move is written only with the next check box change.
    QCOMPARE(AndroidManager::prebundledLibs(m_target), QStringList({ "libB.so", "libA.so" }));
    QTest::mouseClick(down, Qt::LeftButton); // last row: nothing moves
    QCOMPARE(model->index(1, 0).data().toString(), QLatin1String("libA.so"));
    // Row 0 is libB.so after the move, and the move has turned the checked list from B, A into A,
    // B. Checking B once more appends it, giving A, B, B, and this change also writes the new
    // order.
    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(
        AndroidManager::prebundledLibs(m_target), QStringList({ "libA.so", "libB.so", "libB.so" }));
}

void tst_AndroidPackageCreationWidget::requiredLibrariesAreReadAgain()
{
    Makora::TargetInformation info;
    info.target = QLatin1String("A");
    auto node = new Makora::Qt4ProFileNode(
        m_projectDir + QLatin1String("/A.pro"), Makora::LibraryTemplate);
    node->setTargetInformation(info);
    m_project->rootQt4ProjectNode()->addSubProject(node);
    QVERIFY(openWidget());
    QAbstractItemModel *model = child<QListView>("prebundledLibsListView")->model();
    // The bundled list in libs.xml is empty at the start, so the library is shown unchecked.
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // The step wrote new lists: the widget shows them (from the build's worker thread too).
    QVERIFY(AndroidManager::setPrebundledLibs(m_target, { "libA.so" }));
    QThread worker;
    QObject emitter;
    // The emitter lives in the worker thread, so the function connected to it runs there and the
    // step's signal is sent from outside the GUI thread. The widget must still change its model in
    // the GUI thread.
    emitter.moveToThread(&worker);
    connect(&worker, &QThread::started, &emitter,
        [this] { emit m_step->updateRequiredLibrariesModels(); });
    worker.start();
    // The update reaches the widget through the event loop, which this wait keeps running.
    QTRY_COMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A QThread must have ended before it is destroyed, hence quit() and then wait().
    worker.quit();
    worker.wait();

    // Reading the application without a built library reports it and changes no list.
    QList<Buildora::Task> tasks;
    connect(m_step, &BuildStep::addTask, this,
        [&tasks](const Buildora::Task &task) { tasks.append(task); });
    QTest::mouseClick(child<QPushButton>("readInfoPushButton"), Qt::LeftButton);
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first().description, QLatin1String("Cannot find read elf information"));
    QCOMPARE(AndroidManager::prebundledLibs(m_target), QStringList({ "libA.so" }));
}

void tst_AndroidPackageCreationWidget::launcherIcons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::newRow("high") << "hIconButton"
                          << "Choose High DPI Icon"
                          << "drawable-hdpi";
    QTest::newRow("medium") << "mIconButton"
                            << "Choose Medium DPI Icon"
                            << "drawable-mdpi";
    QTest::newRow("low") << "lIconButton"
                         << "Choose Low DPI Icon"
                         << "drawable-ldpi";
}

void tst_AndroidPackageCreationWidget::launcherIcons()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString png = m_dir->filePath(QLatin1String("chosen.png"));
    QVERIFY(image.save(png));
    // No icon file is put into the directory, so the button starts without an icon.
    QVERIFY(QDir().mkpath(androidDir() + QLatin1String("/res/") + file));
    QVERIFY(openWidget());
    auto toolButton = m_widget->findChild<QToolButton *>(button);
    QVERIFY(toolButton->icon().isNull());

    QString seen;
    // An empty name cancels the dialog. The button must stay without an icon, while the recorded
    // caption shows that the right dialog was up.
    TestKit::answerNextModalDialog(answerFile(QString(), &seen));
    QTest::mouseClick(toolButton, Qt::LeftButton);
    QCOMPARE(seen, caption + QLatin1String("|png images (*.png)"));
    QVERIFY(toolButton->icon().isNull());

    TestKit::answerNextModalDialog(answerFile(png, &seen));
    QTest::mouseClick(toolButton, Qt::LeftButton);
    const QString icon = androidDir() + QLatin1String("/res/") + file + QLatin1String("/icon.png");
    // Equal bytes: the chosen image is copied under the name icon.png, not scaled or encoded anew.
    QCOMPARE(readFile(icon), readFile(png));
    QVERIFY(!toolButton->icon().isNull());
}

// ---------------------------------------------------------------------------------- signing

void tst_AndroidPackageCreationWidget::browsedKeystoreListsItsAliases()
{
    QVERIFY(openWidget());
    auto sign = child<QCheckBox>("signPackageCheckBox");
    auto aliases = child<QComboBox>("certificatesAliasComboBox");
    QString seen;
    TestKit::answerNextModalDialog(answerFile(m_keystore, &seen));
    QTest::mouseClick(child<QPushButton>("KeystoreLocationPushButton"), Qt::LeftButton);
    QCOMPARE(seen, QLatin1String("Select keystore file|Keystore files (*.keystore *.jks)"));
    QCOMPARE(
        child<QLineEdit>("KeystoreLocationLineEdit")->text(), QDir::toNativeSeparators(m_keystore));
    QCOMPARE(m_step->keystorePath().toString(), m_keystore);
    // Choosing a keystore does not turn signing on, unlike creating one, as
    // createdKeystoreIsUsed() shows.
    QVERIFY(!sign->isChecked());

    // Turning signing on asks the step for the aliases, which asks for the store's password.
    QString prompt;
    TestKit::answerNextModalDialog(TestKit::answerPassword(QLatin1String(storePassword), &prompt), 60000);
    QTest::mouseClick(sign, Qt::LeftButton);
    QCOMPARE(prompt, QLatin1String("Keystore|Keystore password:|hidden"));
    QVERIFY(sign->isChecked());
    QVERIFY(aliases->isEnabled());
    QCOMPARE(aliases->count(), 2);
    QCOMPARE(aliases->itemText(1), QLatin1String("otherkey"));
    // The first alias goes to the step as soon as the list is filled, without a choice by the
    // user.
    QCOMPARE(m_step->certificateAlias(), QLatin1String("demokey"));
    aliases->setFocus();
    QTest::keyClick(aliases, Qt::Key_Down);
    QCOMPARE(m_step->certificateAlias(), QLatin1String("otherkey"));

    // Unchecked, the step no longer signs; the box is the only switch.
    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(!aliases->isEnabled());
    // An empty alias is how the step knows not to sign, so unchecking has to clear it.
    QVERIFY(m_step->certificateAlias().isEmpty());

    // Choosing the keystore again forgets its password: the aliases need it anew.
    TestKit::answerNextModalDialog(answerFile(m_keystore, &seen));
    QTest::mouseClick(child<QPushButton>("KeystoreLocationPushButton"), Qt::LeftButton);
    // Emptied so that the comparison below proves a second prompt and does not pass on the text of
    // the first.
    prompt.clear();
    TestKit::answerNextModalDialog(TestKit::answerPassword(QLatin1String(storePassword), &prompt), 60000);
    QTest::mouseClick(sign, Qt::LeftButton);
    QCOMPARE(prompt, QLatin1String("Keystore|Keystore password:|hidden"));
    // The list was filled anew, so the choice is back on the first alias and not on otherkey from
    // before.
    QCOMPARE(m_step->certificateAlias(), QLatin1String("demokey"));

    // A cancelled file dialog changes nothing.
    TestKit::answerNextModalDialog(answerFile(QString(), &seen));
    QTest::mouseClick(child<QPushButton>("KeystoreLocationPushButton"), Qt::LeftButton);
    QVERIFY(sign->isChecked());
    QCOMPARE(m_step->certificateAlias(), QLatin1String("demokey"));
}

void tst_AndroidPackageCreationWidget::wrongKeystorePasswordAndCancelledPrompt()
{
    // The step knows the keystore but not its password, so turning signing on has to prompt.
    m_step->setKeystorePath(FileName::fromString(m_keystore));
    QVERIFY(openWidget());
    auto sign = child<QCheckBox>("signPackageCheckBox");
    QString box;
    QString prompt;
    // Wrong password, "Invalid password", asked again, cancelled: no list, the box goes off.
    TestKit::answerNextModalDialog(
        [&](QWidget *w) {
            TestKit::answerPassword(QLatin1String("wrong password"), &prompt)(w);
            // Each dialog opens while the previous answer is still being handled, so the next
            // answerer is set up from inside the current one: password prompt, message box, second
            // prompt. The single click below returns after the whole chain.
            TestKit::answerNextModalDialog(
                [&](QWidget *w) {
                    if (auto message = qobject_cast<QMessageBox *>(w))
                        box = message->windowTitle() + QLatin1Char('|') + message->text();
                    TestKit::clickButton(QDialogButtonBox::Ok)(w);
                    TestKit::answerNextModalDialog(TestKit::answerPassword(QString(), &prompt), 60000);
                },
                60000);
        },
        60000);
    QTest::mouseClick(sign, Qt::LeftButton);
    QCOMPARE(box, QLatin1String("Error|Invalid password"));
    QVERIFY(!sign->isChecked());
    QVERIFY(!child<QComboBox>("certificatesAliasComboBox")->isEnabled());
    QVERIFY(m_step->certificateAlias().isEmpty());
}

void tst_AndroidPackageCreationWidget::signWithoutKeystoreOnlyEnablesAliases()
{
    QVERIFY(openWidget());
    auto sign = child<QCheckBox>("signPackageCheckBox");
    // Here the answerer is a detector: it would reject a dialog within half a second, and the test
    // wants it to run out unused.
    auto answerer = TestKit::answerNextModalDialog(TestKit::rejectDialog(), 500);
    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(sign->isChecked());
    QVERIFY(child<QComboBox>("certificatesAliasComboBox")->isEnabled());
    QTRY_VERIFY(answerer->hasTimedOut() || answerer->hasAnswered());
    QVERIFY(!answerer->hasAnswered()); // no dialog of any kind
    QVERIFY(m_step->certificateAlias().isEmpty());
}

void tst_AndroidPackageCreationWidget::uncheckingSignBuildsUnsignedPackage()
{
    // The same configuration serves all three builds, so the change between Ant's release and
    // debug targets comes from the "Sign package" box alone.
    m_bc->setQmakeBuildConfiguration(Makora::Qt4BuildConfiguration::QmakeBuildConfigs());
    // Keystore and both passwords are given to the step directly; the tests of the prompts are
    // separate, and a prompt during these builds would have nobody to answer it.
    m_step->setKeystorePath(FileName::fromString(m_keystore));
    m_step->setKeystorePassword(QLatin1String(storePassword));
    m_step->setCertificatePassword(QLatin1String(keyPassword));
    QVERIFY(openWidget());
    auto sign = child<QCheckBox>("signPackageCheckBox");
    const QString ant = m_androidSettings.antLocation.toString();
    const QString signedApk = androidDir() + QLatin1String("/bin/Demo-signed.apk");

    QTest::mouseClick(sign, Qt::LeftButton); // the store's password is held: no prompt
    QCOMPARE(m_step->certificateAlias(), QLatin1String("demokey"));
    Build result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY2(result.lines.contains(QLatin1String("2:Package deploy: Running command '") + ant
                 + QLatin1String(" clean release'.")),
        qPrintable(result.allText()));
    QVERIFY(result.lines.contains(QLatin1String("2:Signing package ...")));
    QVERIFY(QFile::exists(signedApk));
    // Removed so that the check after the unsigned build cannot be misled by the package of the
    // first build.
    QVERIFY(QFile::remove(signedApk));

    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(!sign->isChecked());
    result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY2(result.lines.contains(QLatin1String("2:Package deploy: Running command '") + ant
                 + QLatin1String(" clean debug'.")),
        qPrintable(result.allText()));
    QVERIFY(!result.lines.contains(QLatin1String("2:Signing package ...")));
    QVERIFY(QFile::exists(androidDir() + QLatin1String("/bin/Demo-debug.apk")));
    QVERIFY(!QFile::exists(signedApk));

    // Back on, the package is signed again with the alias of the list.
    QTest::mouseClick(sign, Qt::LeftButton);
    result = build();
    QVERIFY2(result.success, qPrintable(result.allText()));
    QVERIFY(result.lines.contains(QLatin1String("2:Signing package ...")));
    QVERIFY(QFile::exists(signedApk));
    // The last output is that of a signed build, in which both passwords were in use.
    for (const char *secret : { storePassword, keyPassword })
        QVERIFY(!result.allText().contains(QLatin1String(secret)));
}

void tst_AndroidPackageCreationWidget::createdKeystoreIsUsed()
{
    QVERIFY(openWidget());
    const QString keystore = m_dir->filePath(QLatin1String("new.keystore"));
    bool filled = false;
    QString fileSeen;
    // The keystore dialog, then its own file dialog inside it.
    TestKit::answerNextModalDialog(
        [&](QWidget *w) {
            auto dialog = qobject_cast<QDialog *>(w);
            // Any other dialog is left alone; filled then stays false and the test fails on it.
            if (!dialog
                || dialog->objectName() != QLatin1String("AndroidCreateKeystoreCertificate"))
                return;
            const auto set = [dialog](const char *name, const char *text) {
                dialog->findChild<QLineEdit *>(QLatin1String(name))->setText(QLatin1String(text));
            };
            set("keystorePassLineEdit", storePassword);
            set("keystoreRetypePassLineEdit", storePassword);
            set("certificatePassLineEdit", keyPassword);
            set("certificateRetypePassLineEdit", keyPassword);
            set("aliasNameLineEdit", "fresh");
            set("commonNameLineEdit", "Jane Doe");
            set("organizationNameLineEdit", "Tavix");
            set("localityNameLineEdit", "Cluj");
            set("countryLineEdit", "RO");
            filled = true;
            // Save opens the file dialog from within the keystore dialog and blocks until it is
            // closed, so its answer must be ready before the click.
            TestKit::answerNextModalDialog(answerFile(keystore, &fileSeen), 10000);
            dialog->findChild<QDialogButtonBox *>(QLatin1String("buttonBox"))
                ->button(QDialogButtonBox::Save)
                ->click();
        },
        10000);
    QTest::mouseClick(child<QPushButton>("KeystoreCreatePushButton"), Qt::LeftButton);
    QVERIFY(filled);
    QVERIFY(QFile::exists(keystore));
    QCOMPARE(
        child<QLineEdit>("KeystoreLocationLineEdit")->text(), QDir::toNativeSeparators(keystore));
    QCOMPARE(m_step->keystorePath().toString(), keystore);
    // The aliases came from the new keystore with the password the dialog had.
    auto sign = child<QCheckBox>("signPackageCheckBox");
    // Creating a keystore turns signing on by itself, as nobody has clicked the box in this test.
    QVERIFY(sign->isChecked());
    auto aliases = child<QComboBox>("certificatesAliasComboBox");
    QCOMPARE(aliases->count(), 1);
    QCOMPARE(aliases->currentText(), QLatin1String("fresh"));
    QCOMPARE(m_step->certificateAlias(), QLatin1String("fresh"));
}

void tst_AndroidPackageCreationWidget::newWidgetShowsTheStepSigning()
{
    m_step->setKeystorePath(FileName::fromString(m_keystore));
    // The second alias on purpose: a widget that fell back to the first entry would show demokey
    // and give itself away.
    m_step->setCertificateAlias(QLatin1String("otherkey"));
    QVERIFY(openWidget());
    QCOMPARE(
        child<QLineEdit>("KeystoreLocationLineEdit")->text(), QDir::toNativeSeparators(m_keystore));
    auto sign = child<QCheckBox>("signPackageCheckBox");
    QVERIFY(sign->isChecked());
    QCOMPARE(
        child<QComboBox>("certificatesAliasComboBox")->currentText(), QLatin1String("otherkey"));
    // The filling of the form has not written another alias back to the step.
    QCOMPARE(m_step->certificateAlias(), QLatin1String("otherkey"));
    QTest::mouseClick(sign, Qt::LeftButton);
    QVERIFY(m_step->certificateAlias().isEmpty());
}

// Provides main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code, as the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_AndroidPackageCreationWidget)

#include "tst_androidpackagecreationwidget.moc"
