/*
 * Tests a set of named features and how the sets of several providers combine. The first functions
 * build sets by hand and check adding, removing, containment, union and the conversion to names.
 * The last one puts two providers into the plugin manager's pool and unites what they offer for a
 * platform, which shows that a requirement can be met by the providers together when neither meets
 * it alone. Names come back in no agreed order, so sets with several members are compared by size,
 * by containment or after sorting.
 */
#include <core/featureset.h>
#include <core/ifeatureprovider.h>
#include <modulix/pluginmanager.h>

#include <QtTest>

using namespace Core;

// ignoreMessage() compares the whole text and fails the test when the message does not arrive. The
// condition, file name and line number must therefore match id.cpp, and moving that check to
// another line means a change here.
static const char assertEmptyName[] = "\"str && *str\" in file id.cpp, line 103";

// Qt on every platform it knows.
class QtProvider : public IFeatureProvider
{
public:
    // Ignores the platform, so it gives the same answer even for one that availablePlatforms()
    // does not list.
    FeatureSet availableFeatures(const QString &) const override
    {
        return FeatureSet(Feature("Versiona.Wizards.FeatureQt"));
    }
    QStringList availablePlatforms() const override
    {
        return { QStringLiteral("Desktop"), QStringLiteral("Android") };
    }
    QString displayNameForPlatform(const QString &platform) const override
    {
        // Android is offered but gets no name from here. An empty string means that this provider
        // has none, and another one may supply it.
        return platform == QLatin1String("Desktop") ? QStringLiteral("Desktop") : QString();
    }
};

// The mobile feature, on Android only.
class MobileProvider : public IFeatureProvider
{
public:
    FeatureSet availableFeatures(const QString &platform) const override
    {
        if (platform == QLatin1String("Android"))
            return FeatureSet(Feature("Versiona.Wizards.FeatureMobile"));
        return FeatureSet();
    }
    QStringList availablePlatforms() const override { return { QStringLiteral("Android") }; }
    QString displayNameForPlatform(const QString &platform) const override
    {
        return platform == QLatin1String("Android") ? QStringLiteral("Android") : QString();
    }
};

// What the new-item dialog does with the pooled providers: unites their features for a platform.
static FeatureSet unitedFeatures(const QString &platform)
{
    FeatureSet united;
    // Starts from an empty set and adds to it, so a feature offered by several providers appears
    // once, and an empty pool gives an empty set.
    for (const IFeatureProvider *provider : Modulix::PluginManager::getObjects<IFeatureProvider>())
        united |= provider->availableFeatures(platform);
    return united;
}

class tst_FeatureSet : public QObject
{
    Q_OBJECT

private slots:
    void emptyNamesAreNeverAdded();
    void containment_data();
    void containment();
    void addingAndRemoving();
    void unionLeavesOperandsAlone();
    void toStringListHasOneNamePerMember();
    void providersAreUnitedPerPlatform();
};

void tst_FeatureSet::emptyNamesAreNeverAdded()
{
    // Each call covers one message, so every construction from an empty name needs its own, placed
    // before it.
    QTest::ignoreMessage(QtWarningMsg, assertEmptyName);
    const Feature empty("");
    QVERIFY(!empty.isValid());
    QTest::ignoreMessage(QtWarningMsg, assertEmptyName);
    QVERIFY(!Feature(QString()).isValid());

    QVERIFY(FeatureSet(empty).toStringList().isEmpty());
    QVERIFY(!FeatureSet(empty).contains(empty));

    FeatureSet set(Feature("A"));
    // Adding an invalid feature is silently skipped, both in place and in the operator that
    // returns a new set. A set can therefore never claim to contain one.
    set |= empty;
    QCOMPARE(set.toStringList(), QStringList(QStringLiteral("A")));
    QCOMPARE((set | empty).toStringList(), QStringList(QStringLiteral("A")));
    QVERIFY(!set.contains(empty));
}

void tst_FeatureSet::containment_data()
{
    QTest::addColumn<QStringList>("have");
    QTest::addColumn<QStringList>("need");
    QTest::addColumn<bool>("contained");
    // An empty requirement is met by every set, even an empty one, since nothing in it can be
    // missing.
    QTest::newRow("empty in empty") << QStringList() << QStringList() << true;
    QTest::newRow("empty in some") << QStringList { QStringLiteral("A") } << QStringList() << true;
    QTest::newRow("one missing") << QStringList() << QStringList { QStringLiteral("A") } << false;
    QTest::newRow("subset") << QStringList { QStringLiteral("A"), QStringLiteral("B") }
                            << QStringList { QStringLiteral("B") } << true;
    QTest::newRow("equal") << QStringList { QStringLiteral("A"), QStringLiteral("B") }
                           << QStringList { QStringLiteral("B"), QStringLiteral("A") } << true;
    QTest::newRow("one of two missing")
        << QStringList { QStringLiteral("A") }
        << QStringList { QStringLiteral("A"), QStringLiteral("C") } << false;
    QTest::newRow("case matters") << QStringList { QStringLiteral("a") }
                                  << QStringList { QStringLiteral("A") } << false;
}

void tst_FeatureSet::containment()
{
    QFETCH(QStringList, have);
    QFETCH(QStringList, need);
    QFETCH(bool, contained);
    FeatureSet haveSet, needSet;
    for (const QString &name : have)
        haveSet |= Feature(name);
    for (const QString &name : need)
        needSet |= Feature(name);
    QCOMPARE(haveSet.contains(needSet), contained);
    // A single name can also be asked for as a feature instead of a set, and both forms have to
    // agree.
    if (need.size() == 1)
        QCOMPARE(haveSet.contains(Feature(need.first())), contained);
}

void tst_FeatureSet::addingAndRemoving()
{
    FeatureSet set;
    // The two lines use different constructors, one from a C string and one from a QString. Equal
    // names must give equal features, so the set keeps one member.
    set |= Feature("Versiona.Wizards.FeatureMobile");
    set |= Feature(QStringLiteral("Versiona.Wizards.FeatureMobile"));
    QCOMPARE(set.toStringList().size(), 1);
    QVERIFY(set.contains(Feature("Versiona.Wizards.FeatureMobile")));

    // remove() returns the number of members taken out: 0 for a name that is not there, 1 for one
    // that is, and 0 again when the same name is removed twice.
    QCOMPARE(set.remove(Feature("Missing")), 0);
    QCOMPARE(set.toStringList().size(), 1);
    QCOMPARE(set.remove(Feature("Versiona.Wizards.FeatureMobile")), 1);
    QVERIFY(set.toStringList().isEmpty());
    QCOMPARE(set.remove(Feature("Versiona.Wizards.FeatureMobile")), 0);

    // Union keeps shared members once.
    FeatureSet a = FeatureSet(Feature("X")) | Feature("Y");
    // {X, Y} united with {Y, Z} gives X, Y and Z, so 3 members rather than 4, and the empty set on
    // the next line adds none.
    a |= FeatureSet(Feature("Y")) | Feature("Z");
    a |= FeatureSet();
    QCOMPARE(a.toStringList().size(), 3);
}

void tst_FeatureSet::unionLeavesOperandsAlone()
{
    const FeatureSet base(Feature("Base"));
    FeatureSet other(Feature("Other"));
    // The operator must return a new set. Were it to add to its left side, base would hold "Extra"
    // as well and the comparison with "Base" alone would fail.
    const FeatureSet withOne = base | Feature("Extra");
    const FeatureSet united = base | other;
    QCOMPARE(base.toStringList(), QStringList(QStringLiteral("Base")));
    QCOMPARE(other.toStringList(), QStringList(QStringLiteral("Other")));
    QCOMPARE(withOne.toStringList().size(), 2);
    QCOMPARE(united.toStringList().size(), 2);

    // Copies are independent.
    FeatureSet copy = other;
    copy |= Feature("More");
    QCOMPARE(other.toStringList(), QStringList(QStringLiteral("Other")));
    // Checks the other direction too: the copy was changed first without touching its source, and
    // now the source loses its member while the copy keeps both.
    other.remove(Feature("Other"));
    QCOMPARE(copy.toStringList().size(), 2);
}

void tst_FeatureSet::toStringListHasOneNamePerMember()
{
    FeatureSet set;
    // The last name has a character outside ASCII, so the test fails if a name does not survive
    // the way into a feature and back to a string. The names are given out of order on purpose, as
    // both lists are sorted before they are compared.
    const QStringList names { QStringLiteral("Z.last"), QStringLiteral("A.first"),
        QString(QChar(0xe9)) + QStringLiteral(".accent") };
    for (const QString &name : names)
        set |= Feature(name);
    QStringList listed = set.toStringList();
    listed.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(listed, expected);
}

void tst_FeatureSet::providersAreUnitedPerPlatform()
{
    // Has to exist before the static calls that add objects to the pool. Being declared first, it
    // is also destroyed last, after both providers.
    Modulix::PluginManager pluginManager;
    QtProvider qt;
    MobileProvider mobile;
    Modulix::PluginManager::addObject(&qt);
    Modulix::PluginManager::addObject(&mobile);
    const FeatureSet required = FeatureSet(Feature("Versiona.Wizards.FeatureQt"))
        | Feature("Versiona.Wizards.FeatureMobile");

    // Neither provider offers both features; together they do, on Android only.
    QVERIFY(!qt.availableFeatures(QStringLiteral("Android")).contains(required));
    QVERIFY(!mobile.availableFeatures(QStringLiteral("Android")).contains(required));
    const FeatureSet android = unitedFeatures(QStringLiteral("Android"));
    QVERIFY(android.contains(required));
    // Exactly two: the providers add nothing beyond the required features, and the union holds no
    // duplicates.
    QCOMPARE(android.toStringList().size(), 2);
    const FeatureSet desktop = unitedFeatures(QStringLiteral("Desktop"));
    QVERIFY(!desktop.contains(required));
    QCOMPARE(desktop.toStringList(), QStringList(QStringLiteral("Versiona.Wizards.FeatureQt")));
    // Uniting leaves what a provider handed out alone.
    QCOMPARE(qt.availableFeatures(QStringLiteral("Android")).toStringList().size(), 1);
    QVERIFY(mobile.displayNameForPlatform(QStringLiteral("Desktop")).isEmpty());

    // The providers live on the stack and go before the manager does, so they are taken out of the
    // pool first; otherwise it would be left with dangling pointers.
    Modulix::PluginManager::removeObject(&mobile);
    Modulix::PluginManager::removeObject(&qt);
}

// Nothing here needs a window, so a main with only a QCoreApplication will do and the test runs
// without a display.
QTEST_GUILESS_MAIN(tst_FeatureSet)

#include "tst_featureset.moc"
