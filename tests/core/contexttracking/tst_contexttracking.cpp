// Focus-driven context tracking in a started core: which registered object is current, the
// effective context handed to the action manager, and the two context signals. The core creates
// process-wide singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/actionmanager_p.h>
#include <core/coreplugin.h>
#include <core/icontext.h>
#include <core/icore.h>
#include <core/mainwindow.h>
#include <modulix/pluginmanager.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Core;
using namespace Core::Internal;

// Needed to turn the arguments recorded by QSignalSpy back into pointers with value<IContext *>().
Q_DECLARE_METATYPE(Core::IContext *)

namespace {

// Only builds the object; it takes no part in tracking until the test passes it to
// ICore::addContextObject(). With a null parent the test has to delete it itself.
IContext *makeContext(QWidget *widget, const Context &context, QObject *parent)
{
    auto c = new IContext(parent);
    c->setWidget(widget);
    c->setContext(context);
    return c;
}

// Contexts hold plain numbers, so names are converted before they are compared or looked up.
int uid(const char *name)
{
    return Id(name).uniqueIdentifier();
}

} // namespace

// One started core serves the whole suite, so a test must undo what it changes there. Qt Test runs
// the slots in the order of declaration, and shutdownStopsTracking() has to stay the last test
// because it shuts down tracking and hides the main window for good.
class tst_ContextTracking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void focusIntoRegisteredWidget();
    void focusIntoUnregisteredWidget();
    void menuKeepsContext();
    void idsOccurOnce();
    void additionalContexts_data();
    void additionalContexts();
    void removingCurrentObject();
    void twoObjectsOnOneWidget();
    void objectWithoutWidgetIsNeverFound();
    void destroyedWidgetNeverResolves();
    void destroyedObjectNeverResolves();
    void shutdownStopsTracking();

private:
    void focus(QWidget *w);
    // Returns a copy, so a test can inspect it while later focus changes move on.
    Context effective() const { return ActionManagerPrivate::instance()->activeContext(); }

    QTemporaryDir m_dir;
    // Raw pointers, because cleanupTestCase() deletes the plugin and the manager in a fixed order.
    Modulix::PluginManager *m_pluginManager = nullptr;
    CorePlugin *m_plugin = nullptr;
    QWidget *m_area = nullptr; // child of the main window, holds the test widgets
    QObject *m_owner = nullptr; // parent of the test's context objects
};

void tst_ContextTracking::initTestCase()
{
    // Registers the pointer type at run time, so that signal spies can record arguments of this
    // type.
    qRegisterMetaType<IContext *>();
    QVERIFY(m_dir.isValid());
    m_pluginManager = new Modulix::PluginManager;
    // Set before the plugin is initialized, so that the core starts with a settings file inside
    // the temporary directory.
    Modulix::PluginManager::setSettings(
        new QSettings(m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat));
    m_plugin = new CorePlugin;
    QString error;
    QVERIFY2(m_plugin->initializePlugin(QStringList(), &error), qPrintable(error));
    m_plugin->allPluginsInitialized();
    QMainWindow *mw = ICore::mainWindow();
    QApplication::setActiveWindow(mw);
    // Keyboard focus takes effect only in an active window. Without this wait the focus() helper
    // would time out in the tests that follow.
    QVERIFY(QTest::qWaitForWindowActive(mw));
}

void tst_ContextTracking::cleanupTestCase()
{
    // The reverse of the order of creation: the plugin goes while the plugin manager still exists.
    delete m_plugin;
    delete m_pluginManager;
}

// Runs before each test function and each data row, so context objects and widgets start afresh
// while the core carries on.
void tst_ContextTracking::init()
{
    m_owner = new QObject;
    m_area = new QWidget(ICore::mainWindow());
    m_area->setGeometry(0, 0, 300, 300);
    m_area->show();
}

void tst_ContextTracking::cleanup()
{
    // Registrants unregister before their objects go.
    for (IContext *c : m_owner->findChildren<IContext *>())
        ICore::removeContextObject(c);
    // The context objects go before the widgets they point to. This also runs after a failed test,
    // so leftovers don't reach the next one.
    delete m_owner;
    delete m_area;
}

// Shows the widget and its ancestors below m_area, then focuses it. The widget must lie inside
// m_area, or the walk would run past the main window up to the top.
void tst_ContextTracking::focus(QWidget *w)
{
    // Children made after their parent was shown stay hidden until shown themselves.
    for (QWidget *p = w; p && p != m_area; p = p->parentWidget())
        p->show();
    w->setFocus(Qt::OtherFocusReason);
    // Polls, since the focus may arrive only after events are processed. A failure here returns
    // from this helper, not from the test that called it.
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

// The focus goes to a line edit without a context object of its own, so the editor has to be found
// by way of the parent widget.
void tst_ContextTracking::focusIntoRegisteredWidget()
{
    auto editorWidget = new QWidget(m_area);
    auto inner = new QLineEdit(editorWidget);
    editorWidget->show();
    IContext *editor = makeContext(editorWidget, Context("Test.Editor"), m_owner);
    ICore::addContextObject(editor);
    // Registering alone activates nothing; it takes a focus change.
    QVERIFY(!ActionManager::hasContext(uid("Test.Editor")));

    // The spies are attached after registration and just before the focus change, so their counts
    // cover that change alone.
    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    QSignalSpy changedSpy(ICore::instance(), &ICore::contextChanged);
    focus(inner);

    QCOMPARE(ICore::currentContextObject(), editor);
    QCOMPARE(aboutSpy.count(), 1);
    // The first index picks the emission, the second the argument.
    QCOMPARE(aboutSpy.at(0).at(0).value<IContext *>(), editor);
    QCOMPARE(changedSpy.count(), 1);
    QCOMPARE(changedSpy.at(0).at(0).value<IContext *>(), editor);
    // The signal carries the additional contexts, without the editor's own.
    const Context additional = changedSpy.at(0).at(1).value<Context>();
    QVERIFY(!additional.contains(uid("Test.Editor")));

    QVERIFY(ActionManager::hasContext(uid("Test.Editor")));
    QVERIFY(ICore::hasContext(uid("Test.Editor")));
    // The editor first, the edit mode's ids after it, "Global Context" last.
    const Context active = effective();
    QCOMPARE(active.at(0), uid("Test.Editor"));
    // indexOf() gives -1 for a missing id, so "> 0" demands both that the id is present and that
    // it comes after the editor's.
    QVERIFY(active.indexOf(uid("Core.EditMode")) > 0);
    QCOMPARE(active.at(active.size() - 1), uid("Global Context"));
}

// Leaving the editor for an unregistered widget resets the current object to null and signals
// once. Moving on to another unregistered widget leaves it null, so nothing is signalled.
void tst_ContextTracking::focusIntoUnregisteredWidget()
{
    auto editorWidget = new QLineEdit(m_area);
    auto plain1 = new QLineEdit(m_area);
    auto plain2 = new QLineEdit(m_area);
    IContext *editor = makeContext(editorWidget, Context("Test.Editor"), m_owner);
    ICore::addContextObject(editor);
    focus(editorWidget);
    QCOMPARE(ICore::currentContextObject(), editor);

    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    QSignalSpy changedSpy(ICore::instance(), &ICore::contextChanged);
    focus(plain1);
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QCOMPARE(aboutSpy.count(), 1);
    QCOMPARE(aboutSpy.at(0).at(0).value<IContext *>(), static_cast<IContext *>(nullptr));
    QCOMPARE(changedSpy.count(), 1);
    QVERIFY(!ActionManager::hasContext(uid("Test.Editor")));

    focus(plain2);
    // The counts run on from the first move, so a value still at 1 means that the second move
    // emitted nothing.
    QCOMPARE(aboutSpy.count(), 1);
    QCOMPARE(changedSpy.count(), 1);
}

void tst_ContextTracking::menuKeepsContext()
{
    auto editorWidget = new QLineEdit(m_area);
    auto plain = new QLineEdit(m_area);
    IContext *editor = makeContext(editorWidget, Context("Test.Editor"), m_owner);
    ICore::addContextObject(editor);
    focus(editorWidget);

    // Move the focus without telling the window, then report a menu as the new focus widget:
    // the window must not look at its focus widget at all.
    plain->show();
    {
        // Blocking the application object holds back focusChanged, so the real focus is now on
        // "plain" while the core still has the editor as current.
        QSignalBlocker blocker(qApp);
        plain->setFocus(Qt::OtherFocusReason);
    }
    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    QMenu menu;
    // Called by name through the meta-object, so the slot needn't be accessible here. Sender and
    // window share a thread, so it has finished when the call returns. Had the window looked at
    // the real focus, it would have found "plain" and dropped the editor.
    QMetaObject::invokeMethod(ICore::mainWindow(), "updateFocusWidget",
        Q_ARG(QWidget *, editorWidget), Q_ARG(QWidget *, &menu));
    QCOMPARE(aboutSpy.count(), 0);
    QCOMPARE(ICore::currentContextObject(), editor);

    // The counterpart: the same call with an ordinary widget does update, which shows that it was
    // the menu that held the first call back.
    QMetaObject::invokeMethod(ICore::mainWindow(), "updateFocusWidget",
        Q_ARG(QWidget *, editorWidget), Q_ARG(QWidget *, plain));
    QCOMPARE(aboutSpy.count(), 1);
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
}

// "Global Context" is given by the editor and is also among the additional contexts. The merged
// list keeps the first occurrence, so it stands at position 1, right after "Test.Editor", and not
// a second time at the end.
void tst_ContextTracking::idsOccurOnce()
{
    auto editorWidget = new QLineEdit(m_area);
    IContext *editor = makeContext(editorWidget, Context("Test.Editor", "Global Context"), m_owner);
    ICore::addContextObject(editor);
    focus(editorWidget);

    const Context active = effective();
    QCOMPARE(active.at(0), uid("Test.Editor"));
    QCOMPARE(active.at(1), uid("Global Context"));
    int globals = 0;
    // The comparison binds tighter than +=, so each match adds 1.
    for (int id : active)
        globals += id == uid("Global Context");
    QCOMPARE(globals, 1);
}

void tst_ContextTracking::additionalContexts_data()
{
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QStringList>("add");
    QTest::addColumn<QStringList>("expectedFront"); // the additional contexts' first entries

    // Each id is put at the front in turn: T.a first, then T.b before it, which leaves T.b, T.a.
    QTest::newRow("add two: reverse order at the front")
        << QStringList() << QStringList { QLatin1String("T.a"), QLatin1String("T.b") }
        << QStringList { QLatin1String("T.b"), QLatin1String("T.a") };
    // If the repeated T.a were moved to the front, the result would be T.a, T.b instead.
    QTest::newRow("present id keeps its place")
        << QStringList()
        << QStringList { QLatin1String("T.a"), QLatin1String("T.b"), QLatin1String("T.a") }
        << QStringList { QLatin1String("T.b"), QLatin1String("T.a") };
    // The test first sets up T.b, T.a. Removing T.a leaves T.b, and adding T.c puts it in front:
    // T.c, T.b.
    QTest::newRow("remove and add in one call")
        << QStringList { QLatin1String("T.a") } << QStringList { QLatin1String("T.c") }
        << QStringList { QLatin1String("T.c"), QLatin1String("T.b") };
}

void tst_ContextTracking::additionalContexts()
{
    QFETCH(QStringList, remove);
    QFETCH(QStringList, add);
    QFETCH(QStringList, expectedFront);

    // The 0 goes into the contexts to remove as well as into those to add, so both paths meet it.
    auto toContext = [](const QStringList &names) {
        Context c;
        for (const QString &n : names)
            c.add(Id(n).uniqueIdentifier());
        c.add(0); // ids 0 are skipped
        return c;
    };

    // Start from a state that already holds a and b for the removal row.
    if (!remove.isEmpty())
        ICore::updateAdditionalContexts(
            Context(), toContext(QStringList { QLatin1String("T.a"), QLatin1String("T.b") }));

    // Created after the preparing call above, so the removal row also counts just the call under
    // test. Removing and adding together must emit a single signal.
    QSignalSpy changedSpy(ICore::instance(), &ICore::contextChanged);
    ICore::updateAdditionalContexts(toContext(remove), toContext(add));
    QCOMPARE(changedSpy.count(), 1);
    const Context additional = changedSpy.at(0).at(1).value<Context>();
    for (int i = 0; i < expectedFront.size(); ++i)
        QCOMPARE(nameForId(additional.at(i)), qPrintable(expectedFront.at(i)));
    QVERIFY(!additional.contains(0));
    // New ids enter at the front, so "Global Context" keeps the last place.
    QCOMPARE(additional.at(additional.size() - 1), uid("Global Context"));

    // Adding what is there changes nothing but still recomputes and tells.
    ICore::updateAdditionalContexts(Context(), toContext(expectedFront));
    QCOMPARE(changedSpy.count(), 2);
    QCOMPARE(changedSpy.at(1).at(1).value<Context>(), additional);

    // Leave the additional contexts as they were.
    ICore::updateAdditionalContexts(
        toContext(QStringList { QLatin1String("T.a"), QLatin1String("T.b"), QLatin1String("T.c") }),
        Context());
    // Asks the action manager rather than the signal, to show that the removal reached the
    // effective context too. Rows that didn't add T.c remove it all the same, which has no effect.
    QVERIFY(!ActionManager::hasContext(uid("T.a")));
}

// Removing the current object takes effect at once, with one pair of signals carrying null,
// although the focus hasn't moved.
void tst_ContextTracking::removingCurrentObject()
{
    auto editorWidget = new QLineEdit(m_area);
    IContext *editor = makeContext(editorWidget, Context("Test.Editor"), m_owner);
    ICore::addContextObject(editor);
    focus(editorWidget);

    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    QSignalSpy changedSpy(ICore::instance(), &ICore::contextChanged);
    ICore::removeContextObject(editor);
    QCOMPARE(aboutSpy.count(), 1);
    QCOMPARE(aboutSpy.at(0).at(0).value<IContext *>(), static_cast<IContext *>(nullptr));
    QCOMPARE(changedSpy.count(), 1);
    QCOMPARE(changedSpy.at(0).at(0).value<IContext *>(), static_cast<IContext *>(nullptr));
    QVERIFY(!ActionManager::hasContext(uid("Test.Editor")));

    // Unregistered, the widget no longer makes it current.
    auto other = new QLineEdit(m_area);
    // The editor widget still has the focus. Going elsewhere first is needed, as focusing it again
    // directly would be no change and trigger no lookup.
    focus(other);
    focus(editorWidget);
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
}

void tst_ContextTracking::twoObjectsOnOneWidget()
{
    auto shared = new QLineEdit(m_area);
    auto other = new QLineEdit(m_area);
    IContext *first = makeContext(shared, Context("Test.First"), m_owner);
    IContext *second = makeContext(shared, Context("Test.Second"), m_owner);
    ICore::addContextObject(first);
    ICore::addContextObject(second);
    focus(shared);
    // The object registered first keeps the widget; the second registration doesn't replace it.
    QCOMPARE(ICore::currentContextObject(), first);

    // Removing the second takes the widget's entry with it, whichever object it holds.
    ICore::removeContextObject(second);
    // Leaving and returning forces a new lookup, which now finds no entry for the widget, though
    // "first" was not removed by its own call.
    focus(other);
    focus(shared);
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QVERIFY(!ActionManager::hasContext(uid("Test.First")));
    QVERIFY(!ActionManager::hasContext(uid("Test.Second")));
}

// The widget is read when the object is registered. One set afterwards isn't noticed, so an object
// must have its widget before addContextObject().
void tst_ContextTracking::objectWithoutWidgetIsNeverFound()
{
    auto later = new QLineEdit(m_area);
    IContext *c = makeContext(nullptr, Context("Test.NoWidget"), m_owner);
    ICore::addContextObject(c);
    c->setWidget(later);
    focus(later);
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QVERIFY(!ActionManager::hasContext(uid("Test.NoWidget")));
}

void tst_ContextTracking::destroyedWidgetNeverResolves()
{
    auto other = new QLineEdit(m_area);
    IContext *stale = makeContext(nullptr, Context("Test.Stale"), m_owner);

    // Destroy registered widgets until a new one reuses a dead address; with or without reuse,
    // the new widget must resolve to its own object only.
    QSet<QWidget *> dead;
    // Limits the attempts, as the allocator may not hand out a dead address again; 64 rounds
    // without reuse lead to the fallback below.
    QLineEdit *reused = nullptr;
    for (int i = 0; i < 64 && !reused; ++i) {
        auto w = new QLineEdit(m_area);
        // Tested before registration: the widget that reuses an address must be unknown to the
        // core, so that any hit would come from an entry of its dead predecessor.
        if (dead.contains(w)) {
            reused = w;
            break;
        }
        // The same object is registered again with each new widget, so every dead address once
        // belonged to "Test.Stale".
        stale->setWidget(w);
        ICore::addContextObject(stale);
        // Stored before the delete and later only compared, not dereferenced.
        dead.insert(w);
        delete w;
    }
    if (!reused)
        reused = new QLineEdit(m_area);
    reused->show();

    // If an entry for the dead widget had remained under this address, the lookup would find
    // "Test.Stale", or the new registration would lose to it.
    IContext *fresh = makeContext(reused, Context("Test.Fresh"), m_owner);
    ICore::addContextObject(fresh);
    focus(other);
    focus(reused);
    QCOMPARE(ICore::currentContextObject(), fresh);
    QVERIFY(!ActionManager::hasContext(uid("Test.Stale")));
}

void tst_ContextTracking::destroyedObjectNeverResolves()
{
    auto widget = new QLineEdit(m_area);
    auto other = new QLineEdit(m_area);
    // Without a parent it isn't among the objects cleanup() unregisters. The QPointer turns null
    // on deletion, so the test holds no dangling pointer.
    QPointer<IContext> gone = makeContext(widget, Context("Test.Gone"), nullptr);
    ICore::addContextObject(gone);
    focus(widget);
    QCOMPARE(ICore::currentContextObject(), gone.data());

    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    // Deleted while current and without removeContextObject(): the core has to notice the
    // destruction itself, go back to null and signal once.
    delete gone.data();
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QCOMPARE(aboutSpy.count(), 1);
    // The widget is still alive, so returning to it shows that its entry went with the object.
    focus(other);
    focus(widget);
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QVERIFY(!ActionManager::hasContext(uid("Test.Gone")));
}

// Shutting down clears the current object and hides the window silently, unlike a removal, which
// signals. Focus changes afterwards must not start tracking again.
void tst_ContextTracking::shutdownStopsTracking()
{
    auto editorWidget = new QLineEdit(m_area);
    auto other = new QLineEdit(m_area);
    IContext *editor = makeContext(editorWidget, Context("Test.Editor"), m_owner);
    ICore::addContextObject(editor);
    focus(editorWidget);

    QSignalSpy aboutSpy(ICore::instance(), &ICore::contextAboutToChange);
    QSignalSpy changedSpy(ICore::instance(), &ICore::contextChanged);
    m_plugin->prepareShutdown();
    QCOMPARE(ICore::currentContextObject(), static_cast<IContext *>(nullptr));
    QVERIFY(!ICore::mainWindow()->isVisible());
    // No signal, no recomputation: the action manager still has the last effective context.
    QCOMPARE(aboutSpy.count(), 0);
    QCOMPARE(changedSpy.count(), 0);

    // Plain setFocus() instead of the focus() helper: the window is hidden, so waiting for the
    // focus to arrive would time out.
    editorWidget->setFocus();
    other->setFocus();
    // Delivers pending events first, so that a late focus change would still show up in the counts
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(aboutSpy.count(), 0);
    QCOMPARE(changedSpy.count(), 0);
}

QTEST_MAIN(tst_ContextTracking)

#include "tst_contexttracking.moc"
