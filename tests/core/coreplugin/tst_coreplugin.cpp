// The core plugin as the plugin manager sees it: its two exports, its argument parsing, its
// failing initialisation, remote commands, and a full load and shutdown through the plugin
// manager. Each core start creates process-wide singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/coreplugin.h>
#include <core/designmode.h>
#include <core/editmode.h>
#include <core/findplaceholder.h>
#include <core/helpmanager.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/imode.h>
#include <core/mainwindow.h>
#include <core/modemanager.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>
#include <utils/stylehelper.h>

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

using namespace Core;
using namespace Core::Internal;

// dlsym() returns an untyped pointer, so nothing checks these signatures against the library's
// exports; they have to be kept in step by hand.
typedef QObject *(*InstanceFunction)();
typedef const char *(*VerificationFunction)();

// The built-in MIME types are compiled into the core library; taking them away makes the
// core's initialisation fail the way a broken installation would.
static void removeMimeResource()
{
    // The resource macros declare a function at the place of use and don't work inside a
    // namespace, which is why both helpers are static functions outside the anonymous one.
    Q_CLEANUP_RESOURCE(mimetypes);
}

// Resources are registered for the whole process, so each removal has to be paired with this call
// before another test initialises the core.
static void restoreMimeResource()
{
    Q_INIT_RESOURCE(mimetypes);
}

using TestKit::TestDocument;

namespace {

// Opens binary files without an editor, and records what it was asked to open.
class TestDocumentFactory : public IDocumentFactory
{
public:
    Id id() const override { return Id("Test.DocumentFactory"); }
    QString displayName() const override { return QLatin1String("Test Documents"); }
    QStringList mimeTypes() const override
    {
        return QStringList(QLatin1String("application/octet-stream"));
    }
    IDocument *open(const QString &fileName) override
    {
        // Recorded before the failure check, so a refused open still shows up in the list;
        // stopOnFirstFailure() counts on that.
        m_opened.append(fileName);
        if (m_fail)
            return nullptr;
        auto document = new TestDocument(
            fileName, QLatin1String("application/octet-stream"), false);
        // The factory owns the documents it hands out. In the tests it is declared after the
        // plugin, so it and its documents are destroyed first.
        document->setParent(this);
        return document;
    }

    QStringList m_opened;
    bool m_fail = false;
};

class RecordingCorePlugin : public CorePlugin
{
public:
    void handleRemoteCommand(const QStringList &options, const QStringList &arguments) override
    {
        // Only the lists of the last call are kept; the counter is what reveals a second one.
        m_options = options;
        m_arguments = arguments;
        ++m_calls;
    }
    QStringList m_options;
    QStringList m_arguments;
    int m_calls = 0;
};

} // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so each gets its
// own plugin manager. The library handle and the directory last for the whole suite.
class tst_CorePlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void exportsFoundWithDlsym();
    void pluginInstanceIsShared();
    void initializeFailsWithoutMimeResource();
    void argumentParsing_data();
    void argumentParsing();
    void designModeJoinsOnlyWhenRequired_data();
    void designModeJoinsOnlyWhenRequired();
    void fileOpenRequestIsARemoteCommand();
    void remoteCommandOpensFiles();
    void stopOnFirstFailure();
    void loadAndShutdownThroughPluginManager();
    void modeLeftInPoolAtShutdown();

private:
    void *openCoreLibrary();
    bool startPlugin(CorePlugin *plugin, const QStringList &arguments = QStringList());

    // Each init() opens the same ini file in here, so settings written during one test can be read
    // by the next.
    QTemporaryDir m_dir;
    Modulix::PluginManager *m_pluginManager = nullptr;
    void *m_library = nullptr;
};

void *tst_CorePlugin::openCoreLibrary()
{
    // Opened on first use and kept for later callers; after a failed open the handle stays null
    // and the next call tries again. RTLD_NOW resolves the functions at once, so an unresolved one
    // fails here and not in the middle of a test.
    if (!m_library)
        m_library = dlopen(VX_BUILD_DIR "/lib/veltranix/plugins/libCore.so", RTLD_NOW);
    return m_library;
}

bool tst_CorePlugin::startPlugin(CorePlugin *plugin, const QStringList &arguments)
{
    QString error;
    // Returns a bool instead of using QVERIFY, which would only leave this helper and let the
    // calling test run on with a half-started core. The warning carries the reason, and the
    // caller's own QVERIFY ends the test.
    if (!plugin->initializePlugin(arguments, &error)) {
        qWarning("initializePlugin failed: %s", qPrintable(error));
        return false;
    }
    plugin->allPluginsInitialized();
    return true;
}

void tst_CorePlugin::initTestCase()
{
    // A failure here makes QtTest skip all the test functions, so none runs without a place for
    // its settings.
    QVERIFY(m_dir.isValid());
}

void tst_CorePlugin::cleanupTestCase()
{
    if (m_library)
        dlclose(m_library);
}

void tst_CorePlugin::init()
{
    // Made before the settings are handed over, and again for each data row, so that no pooled
    // object is carried into the next run.
    m_pluginManager = new Modulix::PluginManager;
    Modulix::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat));
}

void tst_CorePlugin::cleanup()
{
    // Whatever a test left behind goes with the plugin manager's settings; the main window
    // deleted the user settings object when it was destroyed.
    delete Modulix::PluginManager::settings();
    // Has to come after the settings are deleted, since they are looked up through the plugin
    // manager.
    delete m_pluginManager;
    m_pluginManager = nullptr;
}

void tst_CorePlugin::exportsFoundWithDlsym()
{
    void *library = openCoreLibrary();
    // dlerror() describes the latest loader failure and forgets it once asked, so it is read right
    // after the open.
    QVERIFY2(library, dlerror());
    // The lookup uses the plain names, so both functions must be exported with C linkage. A
    // missing one gives null, which is checked before either is called.
    auto instance = reinterpret_cast<InstanceFunction>(dlsym(library, "qt_plugin_instance"));
    auto verification = reinterpret_cast<VerificationFunction>(
        dlsym(library, "qt_plugin_query_verification_data"));
    QVERIFY(instance);
    QVERIFY(verification);

    const QStringList lines = QString::fromLatin1(verification()).split(QLatin1Char('\n'));
    // split() keeps empty parts, so this also rules out a newline at the end: four lines closed by
    // one would give five entries.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QLatin1String("pattern=QT_PLUGIN_VERIFICATION_DATA"));
    // The literals are joined at compile time, which compares the library with the Qt headers this
    // suite was built against.
    QCOMPARE(lines.at(1), QLatin1String("version=" QT_VERSION_STR));
    QVERIFY(
        lines.at(2) == QLatin1String("debug=true") || lines.at(2) == QLatin1String("debug=false"));
    QVERIFY(lines.at(3).startsWith(QLatin1String("buildkey=")));
    // The prefix has 9 characters, so a line of 9 has an empty key and fails, while one of 10
    // passes.
    QVERIFY(lines.at(3).size() > int(qstrlen("buildkey=")));
}

void tst_CorePlugin::pluginInstanceIsShared()
{
    void *library = openCoreLibrary();
    QVERIFY2(library, dlerror());
    auto instance = reinterpret_cast<InstanceFunction>(dlsym(library, "qt_plugin_instance"));
    QVERIFY(instance);

    // The QPointer turns null when the object is destroyed, so the test can watch the deletion
    // without touching a dangling pointer.
    QPointer<QObject> first = instance();
    QVERIFY(qobject_cast<CorePlugin *>(first));
    QCOMPARE(instance(), first.data());

    // Once the plugin manager deleted it, the next call makes a fresh one.
    delete first.data();
    QVERIFY(first.isNull());
    // The core's singleton has to go with the plugin, or the second instance would start beside a
    // stale one.
    QVERIFY(!ICore::instance());
    // The settings from init() went with the first plugin's main window, so the second instance
    // needs a new object.
    Modulix::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat));
    QPointer<QObject> second = instance();
    QVERIFY(qobject_cast<CorePlugin *>(second));
    delete second.data();
}

void tst_CorePlugin::initializeFailsWithoutMimeResource()
{
    removeMimeResource();
    auto plugin = new CorePlugin;
    QString error;
    // The result is only stored here and checked after the resource is back. A failing QVERIFY
    // returns at once and would leave the following tests without the MIME types.
    const bool ok = plugin->initializePlugin(QStringList(), &error);
    restoreMimeResource();

    QVERIFY(!ok);
    // Only the start is compared, because the text after the path is not fixed here.
    QVERIFY2(
        error.startsWith(QLatin1String("Cannot open :/core/editormanager/BinFiles.mimetypes.xml")),
        qPrintable(error));
    // A failed initialisation must leave no mode behind and must not have put the core object into
    // the pool.
    QVERIFY(!plugin->editMode());
    QVERIFY(!plugin->designMode());
    QVERIFY(!ModeManager::currentMode());
    QVERIFY(!Modulix::PluginManager::allObjects().contains(ICore::instance()));
    // Only the output area's find tool bar spot, which exists with the main window, is pooled.
    const QList<QObject *> left = Modulix::PluginManager::allObjects();
    // The cast gives null for an object of another type, and the failure message then names its
    // class.
    for (QObject *obj : left)
        QVERIFY2(qobject_cast<FindToolBarPlaceHolder *>(obj), obj->metaObject()->className());
    // Deleting a plugin whose initialisation failed has to work too, and must empty the pool of
    // the place holder tolerated above.
    delete plugin;
    QVERIFY(Modulix::PluginManager::allObjects().isEmpty());
    QVERIFY(!ICore::instance());
}

void tst_CorePlugin::argumentParsing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // An invalid colour, QColor(), stands for "no override set".
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("presentationMode");

    const QString c = QLatin1String("-color");
    const QString p = QLatin1String("-presentationMode");
    QTest::newRow("none") << QStringList() << QColor() << false;
    // The number is read as red, green and blue bytes, here 16, 32 and 48, and gives an opaque
    // colour equal to the parsed "#102030".
    QTest::newRow("hex colour") << QStringList { c, QLatin1String("#102030") } << QColor(0x102030)
                                << false;
    QTest::newRow("svg keyword") << QStringList { c, QLatin1String("red") } << QColor(Qt::red)
                                 << false;
    // The option is the last argument, so the parser must not read past the end of the list.
    QTest::newRow("colour missing at end") << QStringList { c } << QColor() << false;
    QTest::newRow("unparsable colour")
        << QStringList { c, QLatin1String("nocolour") } << QColor() << false;
    // An option in the place of the value is not swallowed as a colour: the colour stays unset and
    // the presentation mode is still switched on.
    QTest::newRow("colour spelled as option") << QStringList { c, p } << QColor() << true;
    QTest::newRow("mode before colour")
        << QStringList { p, c, QLatin1String("#102030") } << QColor(0x102030) << true;
    QTest::newRow("mode after colour")
        << QStringList { c, QLatin1String("#102030"), p } << QColor(0x102030) << true;
    QTest::newRow("unknown arguments")
        << QStringList { QLatin1String("-foo"), QLatin1String("bar") } << QColor() << false;
    QTest::newRow("last colour wins")
        << QStringList { c, QLatin1String("#102030"), c, QLatin1String("#405060") }
        << QColor(0x405060) << false;
}

void tst_CorePlugin::argumentParsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QColor, color);
    QFETCH(bool, presentationMode);

    // The plugin is constructed but not initialised; the main window already exists at this point
    // and parseArguments() is called directly.
    CorePlugin plugin;
    // The presentation mode is static state that outlives the plugin. Resetting it first matters
    // as well, because a failed comparison leaves the previous row before its own reset at the
    // end.
    ActionManager::setPresentationModeEnabled(false);
    plugin.parseArguments(arguments);
    QCOMPARE(plugin.mainWindow()->overrideColor(), color);
    QCOMPARE(ActionManager::isPresentationModeEnabled(), presentationMode);
    ActionManager::setPresentationModeEnabled(false);
}

void tst_CorePlugin::designModeJoinsOnlyWhenRequired_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("requiredLater");
    QTest::newRow("not required") << false << false;
    QTest::newRow("required") << true << false;
    // A design widget registered once all plugins are initialised: the mode never joined.
    QTest::newRow("required too late") << false << true;
}

// A message handler is a plain function without a context pointer, so what it collects and the
// handler it forwards to have to be static.
static QStringList s_poolWarnings;
static QtMessageHandler s_previousHandler = nullptr;

static void collectPoolWarnings(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    if (message.contains(QLatin1String("not in list")))
        s_poolWarnings.append(message);
    // Messages are passed on whether or not they match, so the test log stays complete.
    s_previousHandler(type, context, message);
}

void tst_CorePlugin::designModeJoinsOnlyWhenRequired()
{
    QFETCH(bool, required);
    QFETCH(bool, requiredLater);
    auto plugin = new CorePlugin;
    QString error;
    QVERIFY2(plugin->initializePlugin(QStringList(), &error), qPrintable(error));
    QVERIFY(plugin->editMode());
    QVERIFY(plugin->designMode());
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(ModeManager::currentMode(), static_cast<IMode *>(plugin->editMode()));
    QVERIFY(Modulix::PluginManager::allObjects().contains(plugin->editMode()));
    // Not pooled before all plugins are initialised, whatever happens later.
    QVERIFY(!Modulix::PluginManager::allObjects().contains(plugin->designMode()));

    // This lies between the two start-up steps, the last moment at which the requirement still
    // counts.
    if (required)
        plugin->designMode()->setDesignModeIsRequired();
    plugin->allPluginsInitialized();
    // In the "required too late" row this expects false as well, since the widget is registered
    // further down.
    QCOMPARE(Modulix::PluginManager::allObjects().contains(plugin->designMode()), required);
    QCOMPARE(ModeManager::mode(Id("Design")) != nullptr, required);

    QVERIFY(plugin->initializeLater());
    QVERIFY(HelpManager::instance()->isSetUp());
    // The plugin lends the widget; it stays the plugin's to delete.
    QPointer<QWidget> designWidget;
    if (requiredLater) {
        designWidget = new QWidget;
        plugin->designMode()->registerDesignWidget(
            designWidget, QStringList(QLatin1String("text/plain")), Context("Test.Form"));
        // Registering a widget marks the mode as required by itself, without
        // setDesignModeIsRequired().
        QVERIFY(plugin->designMode()->designModeIsRequired());
    }

    plugin->prepareShutdown();
    s_poolWarnings.clear();
    // Installed only around the deletion, so warnings from start-up don't count, and taken out
    // again before the first check that could leave the function.
    s_previousHandler = qInstallMessageHandler(collectPoolWarnings);
    delete plugin; // takes out of the pool only what it put there
    qInstallMessageHandler(s_previousHandler);
    QVERIFY2(s_poolWarnings.isEmpty(), qPrintable(s_poolWarnings.join(QLatin1Char('\n'))));
    QVERIFY(Modulix::PluginManager::allObjects().isEmpty());
    if (requiredLater) {
        QVERIFY2(!designWidget.isNull(), "the design mode deleted a widget it was lent");
        QVERIFY(!designWidget->parent());
        delete designWidget.data();
    }
}

void tst_CorePlugin::fileOpenRequestIsARemoteCommand()
{
    RecordingCorePlugin plugin;
    // Called by name, as a signal-like caller would, so this fails if the method is not known to
    // the meta-object system. Within one thread the call runs at once, and its effects can be
    // checked right after.
    QVERIFY(QMetaObject::invokeMethod(
        &plugin, "fileOpenRequest", Q_ARG(QString, QLatin1String("/some/file.so"))));
    QCOMPARE(plugin.m_calls, 1);
    QCOMPARE(plugin.m_options, QStringList());
    QCOMPARE(plugin.m_arguments, QStringList(QLatin1String("/some/file.so")));
}

void tst_CorePlugin::remoteCommandOpensFiles()
{
    CorePlugin plugin;
    QVERIFY(startPlugin(&plugin));
    TestDocumentFactory factory;
    Modulix::PluginManager::addObject(&factory);

    // A document factory decides for the files of its type, and opens the absolute path.
    const QString relative = QLatin1String("relative/library.so");
    plugin.handleRemoteCommand(QStringList(QLatin1String("-ignored")), QStringList(relative));
    // The path is completed from the current directory without looking at the disk, so the file
    // need not exist: from /tmp it would be /tmp/relative/library.so.
    QCOMPARE(factory.m_opened, QStringList(QFileInfo(relative).absoluteFilePath()));
    QVERIFY(ModeManager::currentMode());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));

    // The factory lives on the stack, so it has to leave the pool before it goes out of scope.
    Modulix::PluginManager::removeObject(&factory);
    plugin.prepareShutdown();
}

void tst_CorePlugin::stopOnFirstFailure()
{
    CorePlugin plugin;
    QVERIFY(startPlugin(&plugin));
    TestDocumentFactory factory;
    factory.m_fail = true;
    Modulix::PluginManager::addObject(&factory);

    const QStringList files { QLatin1String("/a/one.so"), QLatin1String("/a/two.so") };
    ICore::openFiles(files, ICore::StopOnFirstFailure);
    // Both files would be refused. With the flag, the second is not even tried, so the list holds
    // only "/a/one.so"; without it, both are tried in order.
    QCOMPARE(factory.m_opened, QStringList(files.first()));
    factory.m_opened.clear();
    ICore::openFiles(files, ICore::None);
    QCOMPARE(factory.m_opened, files);

    Modulix::PluginManager::removeObject(&factory);
    plugin.prepareShutdown();
}

void tst_CorePlugin::loadAndShutdownThroughPluginManager()
{
    // The paths and arguments have to be set before loadPlugins(), which uses them.
    Modulix::PluginManager::setPluginPaths(
        QStringList(QLatin1String(VX_BUILD_DIR "/lib/veltranix/plugins")));
    Modulix::PluginManager::setArguments(
        QStringList { QLatin1String("-color"), QLatin1String("#123456") });
    Modulix::PluginManager::loadPlugins();

    Modulix::PluginSpec *core = Modulix::PluginManager::pluginByName(QLatin1String("Core"));
    QVERIFY(core);
    QVERIFY2(!core->hasError(), qPrintable(Modulix::PluginManager::errorSummary()));
    QVERIFY(ICore::instance());
    QVERIFY(ICore::mainWindow()->isVisible());
    QVERIFY(Modulix::PluginManager::allObjects().contains(ICore::instance()));
    // The plugin manager handed the core its own arguments.
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(0x123456));

    // close() returns true only if the window accepted the close event, so nothing may veto it
    // here.
    QVERIFY(ICore::mainWindow()->close());
    Modulix::PluginManager::shutdown();
    QVERIFY(!ICore::instance());
}

// A plugin that forgets to take its mode out of the pool: the window deletes the mode's page
// with its other children, after its own members are gone, and must not hear of it.
void tst_CorePlugin::modeLeftInPoolAtShutdown()
{
    auto *plugin = new CorePlugin;
    QVERIFY(startPlugin(plugin));
    // On the stack and outliving the plugin, so the mode still exists when the window deletes the
    // page.
    TestKit::TestMode mode;
    Modulix::PluginManager::addObject(&mode);
    QPointer<QWidget> page = mode.widget();
    // Pooling the mode moved its page into the main window, which is what exposes it to the
    // window's destruction.
    QVERIFY(page->window() == ICore::mainWindow());

    plugin->prepareShutdown();
    delete plugin;
    QVERIFY(page.isNull());
    // The forgotten step, made up for once the window is gone, so that the pool doesn't keep a
    // pointer to a local object.
    Modulix::PluginManager::removeObject(&mode);
}

QTEST_MAIN(tst_CorePlugin)

#include "tst_coreplugin.moc"
