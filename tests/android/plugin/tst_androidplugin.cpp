// The Android plugin as the plugin manager sees it: its two exports, its initialisation (the
// settings singleton first, then the pooled factories, then the one Android device), and a full
// load after the core. The settings singleton and the device manager are process-wide, so this
// suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androiddevice.h>
#include <android/androiddevicefactory.h>
#include <android/androidplugin.h>
#include <buildora/devicemanager.h>
#include <buildora/idevicefactory.h>
#include <core/icore.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QtTest>

#include <dlfcn.h>

using Android::AndroidPlugin;
using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidDevice;
using Buildora::DeviceManager;
using Buildora::IDevice;

// dlsym() returns a plain void *, so these types are all the compiler knows of the two exports.
// They have to match the real signatures, or the calls below are undefined.
typedef QObject *(*InstanceFunction)();
typedef const char *(*VerificationFunction)();

// VX_BUILD_DIR must be a string literal set by the build, since it is joined to the rest at
// compile time.
static const char pluginDir[] = VX_BUILD_DIR "/lib/veltranix/plugins";

// RTLD_NOW resolves all symbols at once, so a library with an undefined function fails here,
// giving null and a text in dlerror(), and not at some later call. The handle is never closed, so
// the library stays loaded for the tests that follow.
static void *openLibrary(const char *name)
{
    const QByteArray path = QByteArray(pluginDir) + "/" + name;
    return dlopen(path.constData(), RTLD_NOW);
}

// Counts by id over all devices, because find() gives one device and would not show a second with
// the same id.
static int androidDeviceCount()
{
    int count = 0;
    DeviceManager *manager = DeviceManager::instance();
    for (int i = 0; i < manager->deviceCount(); ++i) {
        if (manager->deviceAt(i)->id() == Core::Id("Android Device"))
            ++count;
    }
    return count;
}

// The class names of the pooled objects that live in the Android plugin, in pool order.
static QStringList pooledAndroidObjects()
{
    QStringList names;
    for (QObject *obj : Modulix::PluginManager::allObjects()) {
        const QString name = QLatin1String(obj->metaObject()->className());
        // The package creation factory has no meta-object of its own and shows as its base.
        if (name.startsWith(QLatin1String("Android::"))
            || name == QLatin1String("Buildora::IBuildStepFactory"))
            names.append(name);
    }
    return names;
}

// What the plugin pools, in this order.
static QStringList pooledInOrder()
{
    // The fourth entry is the package creation factory under its base's name, so its place in the
    // list is what identifies it.
    return QStringList({ "Android::Internal::AndroidRunControlFactory",
        "Android::Internal::AndroidRunConfigurationFactory",
        "Android::Internal::AndroidPackageInstallationFactory",
        "Buildora::IBuildStepFactory", "Android::Internal::AndroidDeployStepFactory", "Android::Internal::AndroidSettingsPage",
        "Android::Internal::AndroidQtVersionFactory",
        "Android::Internal::AndroidToolChainFactory",
        "Android::Internal::AndroidDeployConfigurationFactory",
        "Android::Internal::AndroidDeviceFactory" });
}

// Each test gets a new plugin manager with settings in m_dir, but the device manager lasts for the
// whole process. init() therefore takes the Android device out again, so the tests that count
// devices start from none.
class tst_AndroidPlugin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exports();
    void pluginInstanceIsShared();
    void initializationAddsOneDevice();
    void existingAndroidDeviceIsKept();
    void recreatedPluginGetsFreshSettings();
    // Last: the core cannot be started twice in one process.
    void loadsAfterCoreThroughPluginManager();

private:
    // One directory serves all tests, so the ini files have the same paths each time and a value
    // written by one test can be read by the next.
    QTemporaryDir m_dir;
    Modulix::PluginManager *m_pluginManager = nullptr;
};

void tst_AndroidPlugin::init()
{
    QVERIFY(m_dir.isValid());
    // Made first, as the settings are then handed to it through static functions.
    m_pluginManager = new Modulix::PluginManager;
    Modulix::PluginManager::setSettings(new QSettings(
        m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat));
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        m_dir.filePath(QLatin1String("system/Veltranix.ini")), QSettings::IniFormat));
    // The device added by an earlier test outlives its plugin. Left in place, it would make
    // initializationAddsOneDevice() pass without the plugin adding anything.
    DeviceManager::instance()->removeDevice(Core::Id("Android Device"));
}

void tst_AndroidPlugin::cleanup()
{
    // A core that ran deletes the user settings it was handed.
    QPointer<QSettings> userSettings = Modulix::PluginManager::settings();
    Modulix::PluginManager::shutdown();
    // The guarded pointer is taken before shutdown() and turns null if the object has been deleted
    // by then. Deleting null does nothing, so the settings are deleted once in either case.
    delete userSettings.data();
    delete m_pluginManager;
    m_pluginManager = nullptr;
}

// Opens the built libraries without the plugin manager and reads the verification text straight
// from the exported function.
void tst_AndroidPlugin::exports()
{
    void *android = openLibrary("libAndroid.so");
    QVERIFY2(android, dlerror());
    void *core = openLibrary("libCore.so");
    QVERIFY2(core, dlerror());
    auto verification = reinterpret_cast<VerificationFunction>(
        dlsym(android, "qt_plugin_query_verification_data"));
    auto coreVerification
        = reinterpret_cast<VerificationFunction>(dlsym(core, "qt_plugin_query_verification_data"));
    QVERIFY(verification);
    QVERIFY(coreVerification);
    // Only its presence is checked here; pluginInstanceIsShared() calls it.
    QVERIFY(dlsym(android, "qt_plugin_instance"));

    // Exactly what the loader expects, and the core's record.
    const QByteArray text(verification());
    QCOMPARE(text, Modulix::PluginManager::verificationData());
    // Debug and release builds differ in this text, so Android and Core have to come from the same
    // kind of build.
    QCOMPARE(text, QByteArray(coreVerification()));
    const QList<QByteArray> lines = text.split('\n');
    // A newline at the end would make split() give a fifth, empty entry.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA"));
    QCOMPARE(lines.at(1), QByteArray("version=" QT_VERSION_STR));
    QVERIFY(lines.at(2) == "debug=true" || lines.at(2) == "debug=false");
    QVERIFY(lines.at(3).startsWith("buildkey="));
    QVERIFY(!text.endsWith('\n'));
}

// Two calls give one object, and after that object is deleted the next call makes a new one
// instead of returning a dead pointer. The test deletes both itself, so no instance is left for
// the later tests.
void tst_AndroidPlugin::pluginInstanceIsShared()
{
    void *android = openLibrary("libAndroid.so");
    QVERIFY2(android, dlerror());
    auto instance = reinterpret_cast<InstanceFunction>(dlsym(android, "qt_plugin_instance"));
    QVERIFY(instance);
    QPointer<QObject> first = instance();
    QVERIFY(qobject_cast<AndroidPlugin *>(first));
    QCOMPARE(instance(), first.data());
    delete first.data();
    QPointer<QObject> second = instance();
    QVERIFY(qobject_cast<AndroidPlugin *>(second));
    delete second.data();
}

void tst_AndroidPlugin::initializationAddsOneDevice()
{
    // The settings singleton must exist before the first factory joins the pool.
    QPointer<AndroidPlugin> plugin = new AndroidPlugin;
    // -1: no factory pooled yet; then whether the singleton existed when the first one joined.
    int configurationsBeforeFactory = -1;
    // Connected before initializePlugin(), because the factories join the pool during that call
    // and the order can only be seen from inside it.
    QObject::connect(m_pluginManager, &Modulix::PluginManager::objectAdded, this,
        [&](QObject *obj) {
            // The -1 lets only the first of the plugin's objects decide; later ones would find the
            // singleton in any case. It is looked up among the plugin's children, since the plugin
            // is its parent.
            if (configurationsBeforeFactory == -1
                && pooledInOrder().contains(QLatin1String(obj->metaObject()->className())))
                configurationsBeforeFactory = plugin->findChild<AndroidConfigurations *>() ? 1 : 0;
        });

    QString error;
    // An argument the plugin does not know must not make the initialisation fail.
    QVERIFY(plugin->initializePlugin(QStringList(QLatin1String("-whatever")), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(configurationsBeforeFactory, 1);
    QCOMPARE(AndroidConfigurations::instance().parent(), plugin.data());
    // Compares names and order together, so a missing, extra or moved object fails.
    QCOMPARE(pooledAndroidObjects(), pooledInOrder());
    QCOMPARE(androidDeviceCount(), 1);
    QCOMPARE(DeviceManager::instance()->find(Core::Id("Android Device"))->displayName(),
        QLatin1String("Run on Android"));
    plugin->allPluginsInitialized();

    // The plugin's pooled objects go with it; the device stays with the device manager.
    delete plugin.data();
    QVERIFY(pooledAndroidObjects().isEmpty());
    QCOMPARE(androidDeviceCount(), 1);
}

void tst_AndroidPlugin::existingAndroidDeviceIsKept()
{
    // As restored from the saved devices through the Android device factory.
    const IDevice::Ptr restored
        = Android::Internal::AndroidDeviceFactory().restore(AndroidDevice().toMap());
    restored->setDisplayName(QLatin1String("Restored"));
    // Must be there before the plugin starts, which is when the plugin decides whether to add its
    // own.
    DeviceManager::instance()->addDevice(restored);

    AndroidPlugin plugin;
    QString error;
    QVERIFY(plugin.initializePlugin(QStringList(), &error));
    QCOMPARE(androidDeviceCount(), 1);
    // Compares the pointers, so replacing the restored device with an equal one would fail too.
    QCOMPARE(DeviceManager::instance()->find(Core::Id("Android Device")).data(),
        restored.data());
}

void tst_AndroidPlugin::recreatedPluginGetsFreshSettings()
{
    QSettings *settings = Modulix::PluginManager::settings();
    settings->setValue(QLatin1String("AndroidConfigurations/SDKLocation"), QLatin1String("/one"));
    {
        AndroidPlugin first;
        // A null error pointer has to be accepted.
        QVERIFY(first.initializePlugin(QStringList(), nullptr));
        QCOMPARE(AndroidConfigurations::instance().settings().sdkLocation.toString(),
            QLatin1String("/one"));
    }
    settings->setValue(QLatin1String("AndroidConfigurations/SDKLocation"), QLatin1String("/two"));
    AndroidPlugin second;
    QVERIFY(second.initializePlugin(QStringList(), nullptr));
    QCOMPARE(AndroidConfigurations::instance().parent(), &second);
    QCOMPARE(AndroidConfigurations::instance().settings().sdkLocation.toString(),
        QLatin1String("/two"));
    // The first plugin's device is still registered, so the second must find it and leave the
    // count at 1, not raise it to 2.
    QCOMPARE(androidDeviceCount(), 1);
}

void tst_AndroidPlugin::loadsAfterCoreThroughPluginManager()
{
    Modulix::PluginManager::setPluginPaths(QStringList(QLatin1String(pluginDir)));
    Modulix::PluginManager::loadPlugins();
    QVERIFY2(!Modulix::PluginManager::hasError(),
        qPrintable(Modulix::PluginManager::errorSummary()));

    QStringList order;
    for (Modulix::PluginSpec *spec : Modulix::PluginManager::loadQueue())
        order.append(spec->name());
    // indexOf() gives -1 for a name that is absent, so a queue without Android fails here.
    QVERIFY2(order.indexOf(QLatin1String("Core")) < order.indexOf(QLatin1String("Android")),
        qPrintable(order.join(QLatin1String(", "))));
    Modulix::PluginSpec *android = Modulix::PluginManager::pluginByName(QLatin1String("Android"));
    QVERIFY(android);
    QVERIFY(qobject_cast<AndroidPlugin *>(android->plugin()));
    // Shows that Core really started. The order check alone would also pass if Core were absent,
    // as -1 is less than any position.
    QVERIFY(Core::ICore::instance());

    // The same pool and the same device count as when the plugin was initialised by hand, now with
    // the core's objects around them.
    QCOMPARE(pooledAndroidObjects(), pooledInOrder());
    QCOMPARE(androidDeviceCount(), 1);
    QCOMPARE(AndroidConfigurations::instance().parent(), android->plugin());

    // close() returns true only if the window accepts it, so nothing in the loaded plugins may
    // hold it open.
    QVERIFY(Core::ICore::mainWindow()->close());
}

// The last test opens the core's main window, so the suite needs a full application object.
QTEST_MAIN(tst_AndroidPlugin)

#include "tst_androidplugin.moc"
