// The wizard registry over the object pool: which wizards are listed, and on which platforms
// the pooled feature providers make them available. The core creates process-wide singletons, so
// this suite has its own executable.

#include <aggregation/aggregate.h>
#include <core/icore.h>
#include <core/ifeatureprovider.h>
#include <core/iwizard.h>
#include <core/wizarddialogparameters.h>
#include <corestarter.h>
#include <modulix/pluginmanager.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

namespace {

// The tests put fake wizards and feature providers into the plugin manager's object pool and
// compare what IWizard's static queries and its availability checks report. TestWizard returns
// fixed values, and TestProvider answers platform questions from a list given at construction. The
// core is started once before the first slot and stopped after the last, so all slots share one
// pool. Each slot therefore removes what it added: a leftover would appear in later listings and,
// for the objects on the stack, leave a dangling pointer.
class TestWizard : public IWizard
{
public:
    // The id also serves as the display name. Without the last argument the wizard requires
    // nothing, which makes it available even where no provider exists.
    TestWizard(WizardKind kind, const QString &id, const FeatureSet &required = FeatureSet())
        : m_kind(kind)
        , m_id(id)
        , m_required(required)
    {
    }
    WizardKind kind() const override { return m_kind; }
    QIcon icon() const override { return QIcon(); }
    QString description() const override { return QString(); }
    QString displayName() const override { return m_id; }
    QString id() const override { return m_id; }
    QString category() const override { return QString(); }
    QString displayCategory() const override { return QString(); }
    QString descriptionImage() const override { return QString(); }
    FeatureSet requiredFeatures() const override { return m_required; }
    WizardFlags flags() const override { return WizardFlags(); }
    void runWizard(const QString &, QWidget *, const QString &, const QVariantMap &) override { }

    WizardKind m_kind;
    QString m_id;
    FeatureSet m_required;
};

// Offers each listed platform with the given features and display name.
class TestProvider : public IFeatureProvider
{
public:
    // A plain aggregate, so the tests can write entries as braced lists in the order name, display
    // name, features.
    struct Platform
    {
        QString name;
        QString displayName;
        FeatureSet features;
    };
    explicit TestProvider(const QList<Platform> &platforms)
        : m_platforms(platforms)
    {
    }
    // Entries that share a name are united; an unknown or null name gives the empty set.
    FeatureSet availableFeatures(const QString &platformName) const override
    {
        FeatureSet features;
        for (const Platform &platform : m_platforms) {
            if (platform.name == platformName)
                features |= platform.features;
        }
        return features;
    }
    // Keeps the order of the list and any duplicates, which the expected lists in
    // platformsFromProviders() rely on.
    QStringList availablePlatforms() const override
    {
        QStringList names;
        for (const Platform &platform : m_platforms)
            names.append(platform.name);
        return names;
    }
    // The first entry with the name wins, even if its display name is empty. An unknown platform
    // gives a null string rather than an empty one.
    QString displayNameForPlatform(const QString &platformName) const override
    {
        for (const Platform &platform : m_platforms) {
            if (platform.name == platformName)
                return platform.displayName;
        }
        return QString();
    }

    QList<Platform> m_platforms;
};

// Keeps order and duplicates, so comparisons also catch a wizard listed twice, and a failure
// prints ids instead of pointers.
QStringList ids(const QList<IWizard *> &wizards)
{
    QStringList result;
    for (IWizard *wizard : wizards)
        result.append(wizard->id());
    return result;
}

} // namespace

class tst_WizardRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void withoutProviders();
    void listingAnnouncesItself();
    void platformsFromProviders();
    void aggregateComponentsListedEach();
    void dialogParameters();

private:
    // Declared before m_core, so it is destroyed after it and the directory outlasts the core that
    // was started in it.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
};

void tst_WizardRegistry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // If a check fails in this slot, Qt Test runs none of the test slots, so they can take a
    // started core for granted.
    QVERIFY(m_core.finishStartup());
}

void tst_WizardRegistry::cleanupTestCase()
{
    // The core is stopped while the plugin manager still exists; only then is the manager deleted.
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_WizardRegistry::withoutProviders()
{
    TestWizard plain(IWizard::NewFileKind, "plain");
    TestWizard demanding(IWizard::NewFileKind, "demanding", FeatureSet(Feature("Test.Gui")));
    // Without providers a null platform and a named one must behave alike: no feature is offered,
    // so only the wizard that requires none is available.
    for (const QString &platform : { QString(), QStringLiteral("Desktop") }) {
        QVERIFY(plain.isAvailable(platform));
        QVERIFY(!demanding.isAvailable(platform));
    }
    // This also shows that the started core pools no provider of its own.
    QCOMPARE(IWizard::allAvailablePlatforms(), QStringList());
    // The list comes from the providers' platforms, so it is empty although isAvailable() accepted
    // "Desktop" above.
    QCOMPARE(plain.supportedPlatforms(), QStringList());
    QVERIFY(IWizard::displayNameForPlatform(QStringLiteral("Desktop")).isEmpty());
}

void tst_WizardRegistry::listingAnnouncesItself()
{
    TestWizard file(IWizard::NewFileKind, "file");
    TestWizard late(IWizard::NewProjectKind, "late");
    Modulix::PluginManager::addObject(&file);
    QSignalSpy requests(ICore::instance(), &ICore::newItemsDialogRequested);
    // A plugin that adds its wizard on the announcement is listed in the same call.
    QMetaObject::Connection adding = connect(ICore::instance(), &ICore::newItemsDialogRequested,
        this, [&late] {
            // The signal comes with every listing, so without this check a later one would pool
            // the same wizard again.
            if (!Modulix::PluginManager::allObjects().contains(&late))
                Modulix::PluginManager::addObject(&late);
        });
    QCOMPARE(ids(IWizard::allWizards()), QStringList({ "file", "late" }));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(ids(IWizard::wizardsOfKind(IWizard::NewProjectKind)), QStringList("late"));
    // The count goes from 1 to 3: one query by kind announces itself twice, while allWizards() did
    // so once.
    QCOMPARE(requests.count(), 3);
    // Must come before the removal, or the next query would announce itself and the handler would
    // add the wizard straight back.
    disconnect(adding);
    Modulix::PluginManager::removeObject(&late);
    // The "file" wizard is still pooled here, so the empty result also proves the filtering by
    // kind.
    QCOMPARE(IWizard::wizardsOfKind(IWizard::NewProjectKind), QList<IWizard *>());
    Modulix::PluginManager::removeObject(&file);
}

void tst_WizardRegistry::platformsFromProviders()
{
    const Feature gui("Test.Gui");
    const Feature phone("Test.Phone");
    // For "Desktop" this provider brings the feature but an empty display name, and the next one
    // brings the display name but no feature.
    TestProvider desktop({ { "Desktop", "", FeatureSet(gui) } });
    TestProvider devices({ { "Desktop", "Desktop Qt", FeatureSet() },
        { "Android", "Android Devices", FeatureSet(gui) | phone } });
    // The order of adding matters: the expected lists start with this provider's platform.
    Modulix::PluginManager::addObject(&desktop);
    Modulix::PluginManager::addObject(&devices);

    TestWizard guiWizard(IWizard::NewFileKind, "gui", FeatureSet(gui));
    TestWizard phoneWizard(IWizard::NewFileKind, "phone", FeatureSet(gui) | phone);
    TestWizard plain(IWizard::NewFileKind, "plain");

    // Both providers name "Desktop": it is listed twice, and supported twice.
    QCOMPARE(IWizard::allAvailablePlatforms(), QStringList({ "Desktop", "Desktop", "Android" }));
    // Pooled, "Desktop" offers Test.Gui and "Android" offers Test.Gui and Test.Phone. The gui
    // wizard fits all three entries, the phone wizard needs both features and fits only "Android".
    QCOMPARE(guiWizard.supportedPlatforms(), QStringList({ "Desktop", "Desktop", "Android" }));
    QCOMPARE(phoneWizard.supportedPlatforms(), QStringList("Android"));
    QVERIFY(plain.isAvailable(QString()));
    // No entry has an empty name, so the providers offer nothing for the null platform, and only a
    // wizard without requirements passes.
    QVERIFY(!guiWizard.isAvailable(QString()));
    // The features of one platform are pooled over all providers.
    QVERIFY(guiWizard.isAvailable(QStringLiteral("Desktop")));
    // An empty display name is passed over.
    QCOMPARE(IWizard::displayNameForPlatform(QStringLiteral("Desktop")), QStringLiteral("Desktop Qt"));
    QCOMPARE(IWizard::displayNameForPlatform(QStringLiteral("Android")),
        QStringLiteral("Android Devices"));
    // Stricter than a test for emptiness: a platform that no provider knows must give a null
    // string.
    QVERIFY(IWizard::displayNameForPlatform(QStringLiteral("Symbian")).isNull());

    // Both providers live on the stack and have to leave the pool before the slot returns.
    Modulix::PluginManager::removeObject(&devices);
    Modulix::PluginManager::removeObject(&desktop);
}

void tst_WizardRegistry::aggregateComponentsListedEach()
{
    auto first = new TestWizard(IWizard::NewFileKind, "first");
    auto second = new TestWizard(IWizard::NewClassKind, "second");
    Aggregation::Aggregate aggregate;
    aggregate.add(first);
    aggregate.add(second);
    Modulix::PluginManager::addObject(first);
    Modulix::PluginManager::addObject(second);
    // Each pooled object is expanded to all wizards of its aggregate: "first" yields both and
    // "second" yields both again, so two wizards make four entries.
    QCOMPARE(ids(IWizard::allWizards()), QStringList({ "first", "second", "first", "second" }));
    // Both wizards leave the pool before the aggregate goes out of scope at the end of the slot.
    Modulix::PluginManager::removeObject(second);
    Modulix::PluginManager::removeObject(first);
}

void tst_WizardRegistry::dialogParameters()
{
    QVariantMap extra;
    extra.insert(QStringLiteral("ProjectName"), QStringLiteral("demo"));
    const WizardDialogParameters parameters(QStringLiteral("/work"), {}, QStringLiteral("Android"),
        FeatureSet(Feature("Test.Gui")), WizardDialogParameters::UppercaseFirstLetter, extra);
    // The getters below read the copy, so a value lost in copying would fail its check.
    const WizardDialogParameters copy = parameters;
    QCOMPARE(copy.defaultPath(), QStringLiteral("/work"));
    QVERIFY(copy.extensionPages().isEmpty());
    QCOMPARE(copy.selectedPlatform(), QStringLiteral("Android"));
    QVERIFY(copy.requiredFeatures().contains(Feature("Test.Gui")));
    // UppercaseFirstLetter is the only flag passed, so its value must be 1 and no other bit may be
    // set.
    QCOMPARE(int(copy.flags()), 1);
    QCOMPARE(copy.extraValues(), extra);
}

QTEST_MAIN(tst_WizardRegistry)

#include "tst_wizardregistry.moc"
