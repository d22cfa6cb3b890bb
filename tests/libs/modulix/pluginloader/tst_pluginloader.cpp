/*
 * Runs the plugin loader on directories that each test fills with plugin descriptions and
 * libraries, and checks the order of life cycle steps, the error reports, the settings and the
 * views. Test plugins and tests talk through dynamic properties of qApp: lists of plugin names
 * switch on special behaviour, and the plugins append their steps to a log. A test sets the
 * properties and settings first, then calls startManager(), then compares the log and the state of
 * each PluginSpec it cares about. The properties outlive a test, so init() resets those that could
 * change the next one.
 */
#include <modulix/iplugin.h>
#include <modulix/plugindetailsview.h>
#include <modulix/pluginerrorview.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>
#include <modulix/pluginview.h>

#include <testplugindirectory.h>

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Modulix;
using TestKit::TestPluginDirectory;

class tst_PluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void verificationText();
    void instanceExportKeepsOneObject();
    void lifeCycleInOrder();
    void failuresAreReportedAndOthersStart_data();
    void failuresAreReportedAndOthersStart();
    void failedInitializationStopsDependents();
    void brokenDescriptions_data();
    void brokenDescriptions();
    void plainNamesAreAccepted();
    void circularDependency();
    void versionRanges_data();
    void versionRanges();
    void disabledPluginIsNotLoaded();
    void remoteCommandReachesRunningPlugins();
    void asynchronousShutdownIsAwaited();
    void autoReleasedObjectsOfLoadedPlugin();
    void viewsShowPluginsAndErrors();

private:
    static QStringList takeLog();
    void startManager(const TestPluginDirectory &dir);

    std::unique_ptr<PluginManager> m_pm;
    // Stays owned by the test: the manager is given the bare pointer only.
    std::unique_ptr<QSettings> m_settings;
    // One directory serves the whole run, so user.ini keeps its contents from test to test until
    // init() clears it.
    QTemporaryDir m_settingsDir;
};

// Returns the steps logged since the last call and empties the log, so that a comparison covers
// only what happened in between. Call it without using the result to drop steps that do not
// matter.
QStringList tst_PluginLoader::takeLog()
{
    const QStringList log = qApp->property("testplugin.log").toStringList();
    qApp->setProperty("testplugin.log", QStringList());
    return log;
}

void tst_PluginLoader::init()
{
    // Drops what was logged after the previous test last read the log, such as steps from its
    // cleanup().
    takeLog();
    for (const char *p :
        { "testplugin.failInit", "testplugin.autoRelease", "testplugin.asyncShutdown" })
        qApp->setProperty(p, QStringList());
    qApp->setProperty("testplugin.badInstanceCreated", false);
    m_settings.reset(new QSettings(m_settingsDir.filePath("user.ini"), QSettings::IniFormat));
    // The file is the same one the previous test used. A "Plugins/Ignored" list left in it would
    // switch off plugins of the same name here.
    m_settings->clear();
    m_pm.reset(new PluginManager);
    PluginManager::setSettings(m_settings.get());
}

void tst_PluginLoader::cleanup()
{
    // The manager goes first because it still points to the settings.
    m_pm.reset();
    m_settings.reset();
}

// setPluginPaths() reads the descriptions and resolves the dependencies, and loadPlugins() then
// loads and initializes. Arguments, settings and behaviour properties must be in place before this
// call. On return a plugin without problems is Running, but initializeLater() still waits for the
// event loop.
void tst_PluginLoader::startManager(const TestPluginDirectory &dir)
{
    PluginManager::setPluginPaths(QStringList(dir.path()));
    PluginManager::loadPlugins();
}

void tst_PluginLoader::verificationText()
{
    const QByteArray text = PluginManager::verificationData();
    const QList<QByteArray> lines = text.split('\n');
    // Four parts mean three line breaks and none at the end: a trailing one would give a fifth,
    // empty part.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA"));
    QCOMPARE(lines.at(1), QByteArray("version=" QT_VERSION_STR));
    QVERIFY(lines.at(2) == "debug=true" || lines.at(2) == "debug=false");
    // The prefix holds no blank, so three parts mean that the build key itself has at least three
    // words.
    QVERIFY2(lines.at(3).startsWith("buildkey=") && lines.at(3).split(' ').size() >= 3,
        lines.at(3).constData());

    // A plugin built with this tree exports exactly the loader's text.
    QLibrary lib(TestPluginDirectory::builtLibraryPath(TestPluginDirectory::WellFormed));
    QVERIFY2(lib.load(), qPrintable(lib.errorString()));
    // resolve() returns an untyped function pointer, null if the symbol is missing. The cast must
    // match the signature of the export, as the compiler cannot check it.
    auto verification
        = reinterpret_cast<const char *(*)()>(lib.resolve("qt_plugin_query_verification_data"));
    QVERIFY(verification);
    QCOMPARE(QByteArray(verification()), text);
}

void tst_PluginLoader::instanceExportKeepsOneObject()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Single"));
    QLibrary lib(dir.path() + "/libSingle.so");
    QVERIFY2(lib.load(), qPrintable(lib.errorString()));
    auto instance = reinterpret_cast<QObject *(*)()>(lib.resolve("qt_plugin_instance"));
    QVERIFY(instance);
    // init() does not reset this counter, so the checks compare with its value at this point: one
    // more after the first call, two more after the object was deleted and made anew.
    const int before = qApp->property("testplugin.constructed").toInt();
    QPointer<QObject> first = instance();
    QVERIFY(first);
    QCOMPARE(instance(), first.data());
    QCOMPARE(qApp->property("testplugin.constructed").toInt(), before + 1);
    QVERIFY(qobject_cast<IPlugin *>(first));

    // After the plugin object is gone, the next call makes a new one instead of returning a
    // dangling pointer.
    delete first.data();
    QVERIFY(first.isNull());
    QVERIFY(instance() != nullptr);
    QCOMPARE(qApp->property("testplugin.constructed").toInt(), before + 2);
    // instance() returns the second object here, it does not make a third, so nothing is left
    // behind.
    delete instance();
    takeLog();
}

void tst_PluginLoader::lifeCycleInOrder()
{
    // "Alpha" depends on "Zulu": Zulu must go first although it sorts last by name.
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Alpha", { "Zulu" }));
    QVERIFY(dir.addPlugin("Zulu"));
    PluginManager::setArguments({ "-color", "red" });
    // The spy must exist before the event loop runs, or it could miss the signal that is awaited
    // below.
    QSignalSpy done(m_pm.get(), &PluginManager::initializationDone);
    startManager(dir);

    QVERIFY2(!PluginManager::hasError(), qPrintable(PluginManager::errorSummary()));
    QCOMPARE(PluginManager::loadQueue().size(), 2);
    QCOMPARE(PluginManager::loadQueue().at(0)->name(), QLatin1String("Zulu"));
    // initialize runs along the load queue, dependencies first, and allPluginsInitialized runs
    // against it. Alpha can thus rely on Zulu in its first step, and Zulu hears from its
    // dependents before its own second step.
    QCOMPARE(takeLog(),
        (QStringList { "Zulu:initialize", "Alpha:initialize", "Alpha:allPluginsInitialized",
            "Zulu:allPluginsInitialized" }));
    for (PluginSpec *spec : PluginManager::plugins())
        QCOMPARE(spec->state(), PluginSpec::Running);
    QCOMPARE(qApp->property("testplugin.arguments.Alpha").toStringList(),
        (QStringList { "-color", "red" }));

    // initializeLater() waits for the event loop.
    QVERIFY(done.wait(5000));
    QCOMPARE(
        takeLog(), (QStringList { "Alpha:initializeLater loop=1", "Zulu:initializeLater loop=1" }));

    PluginManager::shutdown();
    // Both plugins prepare before either is deleted, so Zulu still exists while Alpha prepares.
    // Both rounds run against the load queue, dependents first.
    QCOMPARE(takeLog(),
        (QStringList {
            "Alpha:prepareShutdown", "Zulu:prepareShutdown", "Alpha:delete", "Zulu:delete" }));
    // The descriptions outlive the plugin objects: a PluginSpec can still be asked for its state
    // after shutdown, but its plugin() is null.
    for (PluginSpec *spec : PluginManager::plugins()) {
        QCOMPARE(spec->state(), PluginSpec::Deleted);
        QCOMPARE(spec->plugin(), nullptr);
    }
    PluginManager::shutdown(); // a second time does nothing
    QVERIFY(takeLog().isEmpty());
}

void tst_PluginLoader::failuresAreReportedAndOthersStart_data()
{
    // The enum is passed as int, a type that test data can hold without registration, and is cast
    // back where the plugin is added.
    QTest::addColumn<int>("library");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("missing library") << int(TestPluginDirectory::NoLibrary) << QString("not found");
    QTest::newRow("missing instance export")
        << int(TestPluginDirectory::NoInstance) << QString("does not export qt_plugin_instance");
    QTest::newRow("verification mismatch")
        << int(TestPluginDirectory::BadVerification) << QString("verification data mismatch");
}

void tst_PluginLoader::failuresAreReportedAndOthersStart()
{
    QFETCH(int, library);
    QFETCH(QString, expectedError);

    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Broken", {}, TestPluginDirectory::Library(library)));
    QVERIFY(dir.addPlugin("Good"));
    // Its own library is well formed, so an error here can come only from the dependency.
    QVERIFY(dir.addPlugin("NeedsBroken", { "Broken" }));
    startManager(dir);

    PluginSpec *broken = PluginManager::pluginByName("Broken");
    QVERIFY(broken);
    QVERIFY(broken->hasError());
    QVERIFY2(broken->errorString().contains(expectedError), qPrintable(broken->errorString()));
    QCOMPARE(broken->plugin(), nullptr);

    PluginSpec *dependent = PluginManager::pluginByName("NeedsBroken");
    QVERIFY(dependent->hasError());
    QVERIFY2(dependent->errorString().contains("dependency failed to load: Broken"),
        qPrintable(dependent->errorString()));
    QCOMPARE(dependent->plugin(), nullptr);

    PluginSpec *good = PluginManager::pluginByName("Good");
    QVERIFY2(!good->hasError(), qPrintable(good->errorString()));
    QCOMPARE(good->state(), PluginSpec::Running);
    QVERIFY(PluginManager::hasError());
    QVERIFY(PluginManager::errorSummary().contains("Broken: "));
    QVERIFY(!PluginManager::errorSummary().contains("Good"));

    // Neither Broken nor NeedsBroken appears: a dependent of a plugin that failed to load is not
    // initialized at all.
    QCOMPARE(takeLog(), (QStringList { "Good:initialize", "Good:allPluginsInitialized" }));
    // The refused library's code never ran.
    QVERIFY(!qApp->property("testplugin.badInstanceCreated").toBool());
}

void tst_PluginLoader::failedInitializationStopsDependents()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Base"));
    QVERIFY(dir.addPlugin("Failing", { "Base" }));
    QVERIFY(dir.addPlugin("Top", { "Failing" }));
    qApp->setProperty("testplugin.failInit", QStringList { "Failing" });
    startManager(dir);

    PluginSpec *failing = PluginManager::pluginByName("Failing");
    QVERIFY(failing->hasError());
    QCOMPARE(
        failing->errorString(), QLatin1String("Plugin initialization failed: failed on purpose"));
    PluginSpec *top = PluginManager::pluginByName("Top");
    QVERIFY(top->hasError());
    QVERIFY2(top->errorString().contains("dependency failed to load: Failing"),
        qPrintable(top->errorString()));
    QCOMPARE(PluginManager::pluginByName("Base")->state(), PluginSpec::Running);
    // Failing logs its step and then reports the failure, so it gets no allPluginsInitialized. Top
    // is not initialized, but its object already exists, which is why a Top:delete follows at
    // shutdown.
    QCOMPARE(takeLog(),
        (QStringList { "Base:initialize", "Failing:initialize", "Base:allPluginsInitialized" }));

    // Every plugin object that was created is deleted at shutdown, the failed one too, but only
    // running plugins are asked to prepare for it.
    PluginManager::shutdown();
    QCOMPARE(takeLog(),
        (QStringList { "Base:prepareShutdown", "Top:delete", "Failing:delete", "Base:delete" }));
}

void tst_PluginLoader::brokenDescriptions_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("not xml") << QByteArray("<plugin name=\"X\" version=\"1.0\"")
                             << "Error parsing file";
    QTest::newRow("wrong root") << QByteArray("<thing name=\"X\" version=\"1.0\"/>")
                                << "Expected element \"plugin\"";
    QTest::newRow("empty file") << QByteArray() << "Error parsing file";
    QTest::newRow("no name") << QByteArray("<plugin version=\"1.0\"/>")
                             << "Missing attribute \"name\"";
    QTest::newRow("bad version") << QByteArray("<plugin name=\"X\" version=\"1.x\"/>")
                                 << "Invalid version \"1.x\"";
    // The name becomes part of the library's file name, as Single gives libSingle.so, so a name
    // with path parts would lead out of the plugin's own folder.
    QTest::newRow("path in name") << QByteArray("<plugin name=\"../../evil\" version=\"1.0\"/>")
                                  << "Invalid plugin name";
    QTest::newRow("blank in name") << QByteArray("<plugin name=\"My Plugin\" version=\"1.0\"/>")
                                   << "Invalid plugin name \"My Plugin\"";
    QTest::newRow("dot in name") << QByteArray("<plugin name=\"X.so\" version=\"1.0\"/>")
                                 << "Invalid plugin name \"X.so\"";
    QTest::newRow("dash in name") << QByteArray("<plugin name=\"X-1\" version=\"1.0\"/>")
                                  << "Invalid plugin name \"X-1\"";
    // The two bytes are the UTF-8 form of one letter. Unicode counts it as a letter, but names are
    // limited to ASCII. The hex escape ends before the "g", which is no hex digit.
    QTest::newRow("letter outside ASCII in name")
        << QByteArray("<plugin name=\"Pl\xc3\xbcgin\" version=\"1.0\"/>")
        << QString::fromUtf8("Invalid plugin name \"Pl\xc3\xbcgin\"");
    QTest::newRow("slash in name") << QByteArray("<plugin name=\"/tmp/X\" version=\"1.0\"/>")
                                   << "Invalid plugin name";
    // Four parts are one too many: "1.0" and "1.0.0" are accepted as versions in these tests.
    QTest::newRow("bad compatibility version")
        << QByteArray("<plugin name=\"X\" version=\"1.0\" compatVersion=\"1.0.0.0\"/>")
        << "Invalid compatibility version \"1.0.0.0\"";
    QTest::newRow("missing dependency")
        << QByteArray("<plugin name=\"X\" version=\"1.0\"><dependencyList>"
                      "<dependency name=\"Nowhere\" version=\"1.0\"/></dependencyList></plugin>")
        << "Could not resolve dependency 'Nowhere(1.0)'";
}

void tst_PluginLoader::brokenDescriptions()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expectedError);

    TestPluginDirectory dir;
    QVERIFY(dir.addSpecFile("X.pluginspec", xml));
    QVERIFY(dir.addPlugin("Good"));
    startManager(dir);

    // A broken description is still listed, so that its error can be shown.
    QCOMPARE(PluginManager::plugins().size(), 2);
    PluginSpec *bad = nullptr;
    // Looked up by file path, because a description that could not be read may have given no name
    // to search for.
    for (PluginSpec *spec : PluginManager::plugins()) {
        if (spec->filePath().endsWith("X.pluginspec"))
            bad = spec;
    }
    QVERIFY(bad);
    QVERIFY(bad->hasError());
    QVERIFY2(bad->errorString().contains(expectedError), qPrintable(bad->errorString()));
    QCOMPARE(PluginManager::pluginByName("Good")->state(), PluginSpec::Running);
}

// Letters, digits and underscores of ASCII, in any order, make a name.
void tst_PluginLoader::plainNamesAreAccepted()
{
    // Covers the edges of the rule: a single letter, a leading digit and an underscore alone.
    const QStringList names { "a", "Z", "Plugin_2", "9lives", "_", "ABCxyz_0123456789" };
    TestPluginDirectory dir;
    for (const QString &name : names)
        QVERIFY(dir.addPlugin(name));
    startManager(dir);
    for (const QString &name : names) {
        PluginSpec *spec = PluginManager::pluginByName(name);
        QVERIFY2(spec, qPrintable(name));
        QVERIFY2(!spec->hasError(), qPrintable(spec->errorString()));
        QCOMPARE(spec->state(), PluginSpec::Running);
    }
}

void tst_PluginLoader::circularDependency()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Egg", { "Hen" }));
    QVERIFY(dir.addPlugin("Hen", { "Egg" }));
    QVERIFY(dir.addPlugin("Good"));
    startManager(dir);
    QVERIFY(PluginManager::pluginByName("Egg")->hasError());
    QVERIFY(PluginManager::pluginByName("Hen")->hasError());
    QVERIFY2(PluginManager::errorSummary().contains("Circular dependency"),
        qPrintable(PluginManager::errorSummary()));
    // A cycle stops only its own members. Good is outside it and runs as usual.
    QCOMPARE(PluginManager::pluginByName("Good")->state(), PluginSpec::Running);
    QCOMPARE(takeLog(), (QStringList { "Good:initialize", "Good:allPluginsInitialized" }));
}

void tst_PluginLoader::versionRanges_data()
{
    QTest::addColumn<QString>("required");
    QTest::addColumn<bool>("resolves");

    // The provider has version 2.5.81, compatible down to 2.5.0.
    QTest::newRow("exact") << "2.5.81" << true;
    QTest::newRow("compat lower bound") << "2.5.0" << true;
    // 9 lies between 0 and 81 as a number, though as text "2.5.9" would sort after "2.5.81".
    QTest::newRow("between") << "2.5.9" << true;
    // 100 is greater than 81, so the provider is too old. Compared as text, "2.5.100" would sort
    // before "2.5.81" and wrongly resolve.
    QTest::newRow("numeric, not textual") << "2.5.100" << false;
    QTest::newRow("newer") << "2.6.0" << false;
    QTest::newRow("older than compat") << "2.4.99" << false;
}

void tst_PluginLoader::versionRanges()
{
    QFETCH(QString, required);
    QFETCH(bool, resolves);

    TestPluginDirectory dir;
    QVERIFY(dir.addSpecFile("Provider.pluginspec",
        "<plugin name=\"Provider\" version=\"2.5.81\" compatVersion=\"2.5.0\"/>"));
    QVERIFY(dir.addPlugin("User", { "Provider:" + required }, TestPluginDirectory::NoLibrary));
    // loadPlugins() is left out on purpose of the check: dependencies are resolved by
    // setPluginPaths() alone, so the state stops at Resolved and the missing libraries do not
    // matter.
    PluginManager::setPluginPaths({ dir.path() });
    PluginSpec *user = PluginManager::pluginByName("User");
    QCOMPARE(user->state() == PluginSpec::Resolved, resolves);
    QCOMPARE(user->hasError(), !resolves);
}

void tst_PluginLoader::disabledPluginIsNotLoaded()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Optional"));
    QVERIFY(dir.addPlugin("NeedsOptional", { "Optional" }));
    QVERIFY(dir.addPlugin("Essential", {}, TestPluginDirectory::WellFormed,
        "")); // not required: may be switched off too
    QVERIFY(dir.addSpecFile(
        "Must.pluginspec", "<plugin name=\"Must\" version=\"1.0.0\" required=\"true\"/>"));
    // Must be set before startManager(), as the list is read when the plugin paths are set.
    m_settings->setValue("Plugins/Ignored", QStringList { "Optional", "Must" });
    startManager(dir);

    PluginSpec *optional = PluginManager::pluginByName("Optional");
    QVERIFY(!optional->isEnabled());
    QVERIFY(!optional->hasError());
    QCOMPARE(optional->plugin(), nullptr);
    QCOMPARE(PluginManager::pluginByName("NeedsOptional")->plugin(), nullptr);
    // A required plugin ignores the setting (and fails here only for lack of a library).
    QVERIFY(PluginManager::pluginByName("Must")->isEnabled());
    QCOMPARE(
        takeLog(), (QStringList { "Essential:initialize", "Essential:allPluginsInitialized" }));

    optional->setEnabled(true);
    PluginManager::pluginByName("Essential")->setEnabled(false);
    PluginManager::writeSettings();
    // The list follows the enabled flags: Optional is on again and drops out, Essential is off and
    // comes in. Must is not written because it counts as enabled, and NeedsOptional was held back
    // by its dependency, not switched off itself.
    QCOMPARE(m_settings->value("Plugins/Ignored").toStringList(), QStringList { "Essential" });
}

void tst_PluginLoader::remoteCommandReachesRunningPlugins()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("One"));
    QVERIFY(dir.addPlugin("Two", { "One" }));
    QVERIFY(dir.addPlugin("Failing"));
    qApp->setProperty("testplugin.failInit", QStringList { "Failing" });
    startManager(dir);
    takeLog();
    PluginManager::handleRemoteCommand({ "-color", "blue" }, { "/tmp/a b.txt", "/tmp/c.txt" });
    // The log joins options and arguments with commas, with a bar between the two lists. The path
    // with a blank arrives as one argument. Failing gets nothing, since it is not running, and One
    // is told before Two, which depends on it.
    QCOMPARE(takeLog(),
        (QStringList { "One:remote -color,blue|/tmp/a b.txt,/tmp/c.txt",
            "Two:remote -color,blue|/tmp/a b.txt,/tmp/c.txt" }));
}

void tst_PluginLoader::asynchronousShutdownIsAwaited()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Slow"));
    QVERIFY(dir.addPlugin("Quick"));
    qApp->setProperty("testplugin.asyncShutdown", QStringList { "Slow" });
    startManager(dir);
    takeLog();
    // Returns only when Slow has reported its end, so the whole sequence is in the log at once.
    // Quick has nothing to wait for but is still deleted after Slow, in the usual order.
    PluginManager::shutdown();
    // Nothing is deleted before the slow plugin said it is done.
    QCOMPARE(takeLog(),
        (QStringList { "Slow:prepareShutdown", "Quick:prepareShutdown",
            "Slow:asynchronousShutdownFinished", "Slow:delete", "Quick:delete" }));
}

void tst_PluginLoader::autoReleasedObjectsOfLoadedPlugin()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Owner"));
    qApp->setProperty("testplugin.autoRelease", QStringList { "Owner" });
    startManager(dir);
    QCOMPARE(PluginManager::allObjects().size(), 3);
    QCOMPARE(PluginManager::allObjects().first()->objectName(), QLatin1String("Owner.auto1"));
    takeLog();
    PluginManager::shutdown();
    // Owner:delete comes before the objects because IPlugin's destructor releases them, and a base
    // class destructor runs after that of the derived class. The last object added goes first.
    QCOMPARE(takeLog(),
        (QStringList { "Owner:prepareShutdown", "Owner:delete", "Owner.auto3:destroyed",
            "Owner.auto2:destroyed", "Owner.auto1:destroyed" }));
    QVERIFY(PluginManager::allObjects().isEmpty());
}

void tst_PluginLoader::viewsShowPluginsAndErrors()
{
    TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("Fine"));
    QVERIFY(dir.addPlugin("Ghost", {}, TestPluginDirectory::NoLibrary));
    startManager(dir);

    PluginView view;
    QTreeWidget *tree = view.treeWidget();
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(PluginView::NameColumn), QLatin1String("Fine"));
    QCOMPARE(tree->topLevelItem(0)->text(PluginView::StateColumn), QLatin1String("Running"));
    QCOMPARE(tree->topLevelItem(1)->text(PluginView::StateColumn), QLatin1String("Error"));
    QCOMPARE(view.currentPlugin(), nullptr);

    // Created after the view was filled, so it counts only the change made by setCurrentPlugin().
    QSignalSpy current(&view, &PluginView::currentPluginChanged);
    PluginSpec *ghost = PluginManager::pluginByName("Ghost");
    view.setCurrentPlugin(ghost);
    QCOMPARE(view.currentPlugin(), ghost);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).value<PluginSpec *>(), ghost);

    // Activating a row (double click, Return) asks for the plugin's details.
    QSignalSpy activated(&view, &PluginView::pluginActivated);
    // The tree's signal is emitted by hand, which needs neither a visible window nor real mouse
    // events.
    emit tree->itemActivated(tree->topLevelItem(0), 0);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<PluginSpec *>(), PluginManager::pluginByName("Fine"));

    PluginErrorView errorView;
    errorView.update(ghost);
    // The widgets are found by object name, so these names must stay the same in the views.
    auto errors = errorView.findChild<QPlainTextEdit *>("errors");
    QVERIFY(errors);
    QVERIFY2(errors->toPlainText().contains("not found"), qPrintable(errors->toPlainText()));
    QCOMPARE(errorView.findChild<QLabel *>("state")->text(), QLatin1String("Error"));

    PluginDetailsView details;
    details.update(PluginManager::pluginByName("Fine"));
    QCOMPARE(details.findChild<QLabel *>("name")->text(), QLatin1String("Fine"));
    QCOMPARE(details.findChild<QLabel *>("version")->text(), QLatin1String("1.0.0"));

    // Unticking "Load" is a settings change, written by writeSettings().
    QSignalSpy changed(&view, &PluginView::pluginSettingsChanged);
    // The tick changes the plugin's enabled flag at once, while the stored list changes only with
    // writeSettings().
    tree->topLevelItem(0)->setCheckState(PluginView::LoadColumn, Qt::Unchecked);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!PluginManager::pluginByName("Fine")->isEnabled());
    PluginManager::writeSettings();
    QCOMPARE(m_settings->value("Plugins/Ignored").toStringList(), QStringList { "Fine" });
}

// The views are widgets and need a QApplication, which the guiless variant of this macro does not
// create.
QTEST_MAIN(tst_PluginLoader)
#include "tst_pluginloader.moc"
