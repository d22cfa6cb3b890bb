/*
 * Checks the pool of objects shared through PluginManager, and who owns the settings, without
 * loading a plugin library. Each test function runs with its own PluginManager, and the pool is
 * emptied before that manager is deleted. Objects enter and leave through static functions while
 * the signals come from the instance in m_pm, so both need a live manager. Pool order is part of
 * what is checked, since type lookups return their results in it.
 */
#include <aggregation/aggregate.h>
#include <modulix/iplugin.h>
#include <modulix/pluginmanager.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Modulix;

// A type to look up by: getObjects<IFoo>() has to tell these objects from plain QObjects. Q_OBJECT
// gives the class a meta-object of its own, which qobject_cast needs.
class IFoo : public QObject
{
    Q_OBJECT
};

class FooImpl : public IFoo
{
    Q_OBJECT
};

// A plugin object used without a library: the pool helpers and the auto-release behave alike.
class LocalPlugin : public IPlugin
{
    Q_OBJECT

public:
    bool initializePlugin(const QStringList &, QString *) override { return true; }
    void allPluginsInitialized() override { }
};

class tst_ObjectPool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keepsPoolOrder();
    void signalsBracketMembership();
    void duplicateAndUnknownObjectsAreIgnored();
    void getObjectsFindsAggregateComponents();
    void writersWaitForReaders();
    void autoReleasedObjectsDeletedInReverseOrder();
    void settingsOwnership();
    void writeSettingsKeepsDisabledPlugins();

private:
    // Owned here, made in init() and deleted in cleanup(). A test that deletes it must put a new
    // one in its place.
    PluginManager *m_pm = nullptr;
};

void tst_ObjectPool::init()
{
    m_pm = new PluginManager;
}

void tst_ObjectPool::cleanup()
{
    for (QObject *obj : PluginManager::allObjects())
        PluginManager::removeObject(obj);
    delete m_pm;
    m_pm = nullptr;
}

void tst_ObjectPool::keepsPoolOrder()
{
    QObject a, b, c;
    PluginManager::addObject(&b);
    PluginManager::addObject(&a);
    PluginManager::addObject(&c);
    QCOMPARE(PluginManager::allObjects(), (QList<QObject *> { &b, &a, &c }));
    PluginManager::removeObject(&a);
    QCOMPARE(PluginManager::allObjects(), (QList<QObject *> { &b, &c }));
    // An object that comes back has lost its old place: from b, a, c the pool goes to b, c and
    // then to b, c, a.
    PluginManager::addObject(&a);
    QCOMPARE(PluginManager::allObjects(), (QList<QObject *> { &b, &c, &a }));
}

void tst_ObjectPool::signalsBracketMembership()
{
    QObject obj;
    bool listedWhenAdded = false;
    bool listedWhenRemoved = false;
    int added = 0;
    int removed = 0;
    // A failing QCOMPARE in a lambda returns from the lambda only, so the flags start as false and
    // are checked at the end. The lambdas hold references to locals and stay connected until m_pm
    // is deleted, so obj must leave the pool within this function.
    connect(m_pm, &PluginManager::objectAdded, this, [&](QObject *o) {
        ++added;
        QCOMPARE(o, &obj);
        listedWhenAdded = PluginManager::allObjects().contains(o);
    });
    connect(m_pm, &PluginManager::aboutToRemoveObject, this, [&](QObject *o) {
        ++removed;
        QCOMPARE(o, &obj);
        listedWhenRemoved = PluginManager::allObjects().contains(o);
    });
    PluginManager::addObject(&obj);
    PluginManager::removeObject(&obj);
    QCOMPARE(added, 1);
    QCOMPARE(removed, 1);
    QVERIFY2(listedWhenAdded, "objectAdded must come after the object joined the pool");
    QVERIFY2(listedWhenRemoved, "aboutToRemoveObject must come while the object is still pooled");
    QVERIFY(!PluginManager::allObjects().contains(&obj));
}

void tst_ObjectPool::duplicateAndUnknownObjectsAreIgnored()
{
    QObject obj;
    QSignalSpy addedSpy(m_pm, &PluginManager::objectAdded);
    QSignalSpy removedSpy(m_pm, &PluginManager::aboutToRemoveObject);
    PluginManager::addObject(&obj);
    // The expected warning has to be announced before the call that prints it. The test also fails
    // if the warning does not come.
    QTest::ignoreMessage(
        QtWarningMsg, "PluginManager::addObject(): trying to add duplicate object");
    PluginManager::addObject(&obj);
    QCOMPARE(PluginManager::allObjects().count(&obj), 1);
    QCOMPARE(addedSpy.count(), 1);

    QObject stranger;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("PluginManager::removeObject\\(\\): object not in list"));
    PluginManager::removeObject(&stranger);
    QCOMPARE(removedSpy.count(), 0);

    // Null is a soft assertion, not a crash.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"obj\" in file .*, line \\d+"));
    PluginManager::addObject(nullptr);
    QCOMPARE(PluginManager::allObjects().size(), 1);
}

void tst_ObjectPool::getObjectsFindsAggregateComponents()
{
    QObject plain;
    FooImpl direct;
    auto aggregate = new Aggregation::Aggregate;
    auto front = new QObject;
    auto fooPart = new FooImpl;
    aggregate->add(front);
    aggregate->add(fooPart);

    PluginManager::addObject(&plain);
    PluginManager::addObject(front);
    PluginManager::addObject(&direct);

    // Only front was pooled, yet fooPart is found through the aggregate they share. It comes
    // before direct because front was added before direct.
    QCOMPARE(PluginManager::getObjects<IFoo>(), (QList<IFoo *> { fooPart, &direct }));
    QCOMPARE(PluginManager::getObject<IFoo>(), static_cast<IFoo *>(fooPart));
    QCOMPARE(PluginManager::getObjects<QObject>().size(), 4); // plain, front+fooPart, direct

    // front leaves the pool before its aggregate is deleted, so the pool is not left with a part
    // of a deleted aggregate.
    PluginManager::removeObject(front);
    delete aggregate;
    QCOMPARE(PluginManager::getObjects<IFoo>(), (QList<IFoo *> { &direct }));
}

void tst_ObjectPool::writersWaitForReaders()
{
    // A std::thread, joined: the thread checker sees the join. It cannot see the ordering that
    // QThread::wait() or an uncontended QReadWriteLock give, which lives in atomics inside
    // libQt5Core, and would report the pool's list as raced between the writer and this thread.
    QObject obj;
    std::atomic<bool> added { false };
    std::thread writer;
    bool addedUnderReader = false;
    {
        // A reader walking the pool holds the read lock; a writer must not change the list
        // under it.
        QReadLocker locker(PluginManager::listLock());
        writer = std::thread([&obj, &added] {
            PluginManager::addObject(&obj);
            added = true;
        });
        // Gives the writer 100 ms to reach addObject(). If the pool did not take the lock for
        // writing, added would be true by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        addedUnderReader = added;
    }
    // Joined only after the locker's scope has ended: joining inside it would deadlock, with this
    // thread waiting for the writer and the writer for the lock.
    writer.join();
    QVERIFY2(!addedUnderReader, "the writer changed the pool while a reader held the lock");
    QVERIFY(added);
    QVERIFY(PluginManager::allObjects().contains(&obj));
}

void tst_ObjectPool::autoReleasedObjectsDeletedInReverseOrder()
{
    QStringList events;
    auto plugin = new LocalPlugin;
    QList<QPointer<QObject>> objects;
    for (const char *name : { "first", "second", "third" }) {
        auto obj = new QObject;
        obj->setObjectName(QLatin1String(name));
        // The name is captured by value, so the handler need not ask an object that is already
        // being destroyed for it.
        connect(obj, &QObject::destroyed, this,
            [&events, n = QString::fromLatin1(name)] { events << QLatin1String("deleted ") + n; });
        plugin->addAutoReleasedObject(obj);
        objects << obj;
    }
    connect(m_pm, &PluginManager::aboutToRemoveObject, this,
        [&events](QObject *o) { events << QLatin1String("removing ") + o->objectName(); });
    QCOMPARE(PluginManager::allObjects().size(), 3);

    delete plugin;
    // Each object leaves the pool just before its own deletion, so listeners are told while it is
    // still whole. The last one added goes first.
    QCOMPARE(events,
        (QStringList { "removing third", "deleted third", "removing second", "deleted second",
            "removing first", "deleted first" }));
    QVERIFY(PluginManager::allObjects().isEmpty());
    for (const QPointer<QObject> &p : objects)
        QVERIFY(p.isNull());
}

void tst_ObjectPool::settingsOwnership()
{
    QTemporaryDir dir;
    QPointer<QSettings> user = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
    QPointer<QSettings> system = new QSettings(dir.filePath("system.ini"), QSettings::IniFormat);
    PluginManager::setSettings(user);
    PluginManager::setGlobalSettings(system);
    QCOMPARE(PluginManager::settings(), user.data());
    QCOMPARE(PluginManager::globalSettings(), system.data());

    // Whoever deletes the user settings (the core's main window) leaves no dangling pointer.
    delete user.data();
    QCOMPARE(PluginManager::settings(), nullptr);

    // The system settings go with the manager.
    delete m_pm;
    // cleanup() still calls the static functions and deletes m_pm, so it needs a live manager here
    // and not the deleted one.
    m_pm = new PluginManager;
    QVERIFY(system.isNull());
}

void tst_ObjectPool::writeSettingsKeepsDisabledPlugins()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("user.ini");
    auto user = new QSettings(file, QSettings::IniFormat);
    user->setValue("Plugins/Ignored", QStringList { "NotInstalled" });
    PluginManager::setSettings(user);
    PluginManager::setPluginPaths(QStringList()); // reads the switched-off plugins
    PluginManager::writeSettings();
    // Destroying a QSettings writes its pending changes, so the second object reads what really
    // reached the file.
    delete user;
    QSettings reread(file, QSettings::IniFormat);
    QCOMPARE(reread.value("Plugins/Ignored").toStringList(), QStringList { "NotInstalled" });
}

QTEST_GUILESS_MAIN(tst_ObjectPool)
#include "tst_objectpool.moc"
