// The design mode: design widgets registered per MIME type, shown for the current editor, the
// mode's enabled state, its fall-back to the edit mode and the contexts it adds. The main window
// creates process-wide singletons, so this suite has its own executable.

#include <core/coreplugin.h>
#include <core/designmode.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <core/idocument.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;


using TestKit::TestDocument;

namespace {

// The default type of TestEditor's document. Registering a design widget for it is therefore
// enough for a default editor to be served.
const char formType[] = "application/x-vx-form";
const char formContext[] = "Test.FormContext";

// An editor that is announced through makeCurrent() and never opened by the editor manager. Tests
// that put it on the stack have destroyed it by the time cleanup() announces the null editor.
class TestEditor : public TestKit::TestEditorBase
{
public:
    // A null type gives an editor without a document.
    explicit TestEditor(const QString &mimeType = QLatin1String(formType))
    {
        // The test is for null, not for empty: QString("") still makes a document, with an empty
        // type, while QString() makes none. Two rows of selection_data() depend on that
        // difference.
        if (!mimeType.isNull())
            m_document.reset(new TestDocument(QString(), mimeType, false));
    }
    bool openFile(QString *, const QString &, const QString &) override { return true; }
    IDocument *document() override { return m_document.data(); }
    void emitChanged() { emit changed(); }

    QScopedPointer<TestDocument> m_document;
};

// Emits the signal by hand, so no file has to be opened. What the mode does in response is checked
// right after the call, without running the event loop.
void makeCurrent(IEditor *editor)
{
    emit EditorManager::instance()->currentEditorChanged(editor);
}

// Null if the mode's widget is not a stacked widget. pooledWhenRequired() checks this before other
// tests dereference the result.
QStackedWidget *stack()
{
    return qobject_cast<QStackedWidget *>(DesignMode::instance()->widget());
}

bool hasContext(const char *name)
{
    return ICore::hasContext(Id(name).uniqueIdentifier());
}

} // namespace

class tst_DesignMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pooledWhenRequired();
    void registeredMimeTypes();
    void selection_data();
    void selection();
    void firstRegisteredEntryWins();
    void registrationTakesEffectAtNextEditorChange();
    void sameEditorAgainEmitsNothing();
    void contextWhileCurrent();
    void fallsBackToEditMode_data();
    void fallsBackToEditMode();
    void unregister();
    void changedEditorUpdatesActions();
    void coreCloseResetsTheMode();

private:
    QWidget *registerWidget(const QStringList &mimeTypes, const char *context = formContext);

    // Declared before m_core and so destroyed after it: the directory outlives the core starter
    // that was given its path.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // Widgets made by registerWidget() for the running test. They are owned here, and cleanup()
    // deletes them.
    QList<QWidget *> m_widgets;
};

void tst_DesignMode::initTestCase()
{
    // QSignalSpy can record an IEditor pointer as a signal argument, and value<IEditor *>() can
    // read it back, because the type is registered.
    qRegisterMetaType<Core::IEditor *>();
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(DesignMode::instance());
    QVERIFY(!DesignMode::instance()->designModeIsRequired());
    // The request falls between initialize() and finishStartup(). pooledWhenRequired() then
    // expects to find the mode in the object pool.
    DesignMode::instance()->setDesignModeIsRequired();
    QVERIFY(m_core.finishStartup());
}

// The core is stopped while the plugin manager still exists. The mode's instance has to be gone
// after stop(), before the plugin manager is deleted.
void tst_DesignMode::cleanupTestCase()
{
    m_core.stop();
    QVERIFY(!DesignMode::instance());
    m_core.deletePluginManager();
}

void tst_DesignMode::init()
{
    // The current mode is shared by the whole process, and a test may end in the design mode, so
    // each test starts from the edit mode.
    ModeManager::activateMode(Id("Edit"));
}

void tst_DesignMode::cleanup()
{
    // With no current editor the mode is disabled, so no design widget is in use when the loop
    // unregisters and deletes them. QtTest calls cleanup() after a failed test too.
    makeCurrent(nullptr);
    for (QWidget *w : qAsConst(m_widgets)) {
        // Unregistering comes before the delete so that the mode gets a pointer to a live widget.
        // A widget the test has already unregistered does no harm here, like the stranger in
        // unregister().
        DesignMode::instance()->unregisterDesignWidget(w);
        delete w;
    }
    m_widgets.clear();
}

// The returned widget stays owned by m_widgets; a caller uses it for comparison and must not
// delete it.
QWidget *tst_DesignMode::registerWidget(const QStringList &mimeTypes, const char *context)
{
    auto w = new QWidget;
    m_widgets.append(w);
    DesignMode::instance()->registerDesignWidget(w, mimeTypes, Context(context));
    return w;
}

void tst_DesignMode::pooledWhenRequired()
{
    DesignMode *mode = DesignMode::instance();
    QVERIFY(Modulix::PluginManager::allObjects().contains(mode));
    // Being required puts the mode in the pool but does not enable it; that takes an editor with a
    // matching design widget.
    QVERIFY(!mode->isEnabled());
    QCOMPARE(mode->objectName(), QLatin1String("DesignMode"));
    QCOMPARE(mode->displayName(), QLatin1String("Design"));
    QCOMPARE(mode->id(), Id("Design"));
    QCOMPARE(mode->type(), Id("Type.Design"));
    QCOMPARE(mode->priority(), 89);
    QCOMPARE(mode->context(), Context("Core.DesignMode"));
    QVERIFY(stack());
}

void tst_DesignMode::registeredMimeTypes()
{
    QCOMPARE(DesignMode::instance()->registeredMimeTypes(), QStringList());
    registerWidget({ "a/one", "a/two" });
    registerWidget({ "a/two", "a/three" });
    // The lists are joined in the order of registration and duplicates stay: "a/two" is in both
    // entries and appears twice.
    QCOMPARE(DesignMode::instance()->registeredMimeTypes(),
        QStringList({ "a/one", "a/two", "a/two", "a/three" }));
}

void tst_DesignMode::selection_data()
{
    QTest::addColumn<QString>("documentType"); // null: the editor has no document
    QTest::addColumn<bool>("served");

    QTest::newRow("served type") << QString(formType) << true;
    QTest::newRow("second type of the entry") << QString("text/x-vx-ui") << true;
    QTest::newRow("other type") << QString("text/plain") << false;
    QTest::newRow("case differs") << QString("Application/X-VX-Form") << false;
    QTest::newRow("empty type") << QString("") << false;
    QTest::newRow("no document") << QString() << false;
}

void tst_DesignMode::selection()
{
    QFETCH(QString, documentType);
    QFETCH(bool, served);

    // Registered first and for another type, so finding the form widget on top shows that the type
    // decided and not the order.
    QWidget *other = registerWidget({ "text/x-vx-other" }, "Test.OtherContext");
    QWidget *form = registerWidget({ formType, "text/x-vx-ui" });
    QSignalSpy spy(DesignMode::instance(), &DesignMode::actionsUpdated);
    QSignalSpy enabled(DesignMode::instance(), &IMode::enabledStateChanged);

    TestEditor editor(documentType);
    makeCurrent(&editor);
    QCOMPARE(DesignMode::instance()->isEnabled(), served);
    // The signal comes once whether or not the editor is served. An editor without a design widget
    // is reported as null.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<IEditor *>(), served ? &editor : nullptr);
    if (served) {
        QCOMPARE(stack()->currentWidget(), form);
        QCOMPARE(enabled.count(), 1);
    } else {
        QVERIFY(enabled.isEmpty()); // it was disabled already
    }
    Q_UNUSED(other)
}

void tst_DesignMode::firstRegisteredEntryWins()
{
    // The shared type stands second in this entry and first in the next one. The order of the
    // entries counts, not the place within a list.
    QWidget *first = registerWidget({ "text/x-other", formType });
    QWidget *second = registerWidget({ formType });
    TestEditor editor;
    makeCurrent(&editor);
    QCOMPARE(stack()->currentWidget(), first);
    Q_UNUSED(second)
}

void tst_DesignMode::registrationTakesEffectAtNextEditorChange()
{
    TestEditor editor;
    makeCurrent(&editor);
    QVERIFY(!DesignMode::instance()->isEnabled());

    QWidget *form = registerWidget({ formType });
    QVERIFY(!DesignMode::instance()->isEnabled());

    // A second editor object is needed, because announcing the current one again counts as no
    // change; see sameEditorAgainEmitsNothing().
    TestEditor next;
    makeCurrent(&next);
    QVERIFY(DesignMode::instance()->isEnabled());
    QCOMPARE(stack()->currentWidget(), form);
}

void tst_DesignMode::sameEditorAgainEmitsNothing()
{
    registerWidget({ formType });
    TestEditor editor;
    TestEditor another;
    makeCurrent(&editor);
    QSignalSpy spy(DesignMode::instance(), &DesignMode::actionsUpdated);
    makeCurrent(&editor);
    QVERIFY(spy.isEmpty());
    QVERIFY(DesignMode::instance()->isEnabled());

    // Another editor of the same type is announced even though the widget stays.
    makeCurrent(&another);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<IEditor *>(), &another);
}

void tst_DesignMode::contextWhileCurrent()
{
    registerWidget({ formType });
    registerWidget({ "text/x-vx-other" }, "Test.OtherContext");
    TestEditor editor;
    makeCurrent(&editor);
    // The widget's context joins only while the design mode is current.
    QVERIFY(!hasContext(formContext));
    ModeManager::activateMode(Id("Design"));
    QCOMPARE(ModeManager::currentMode(), static_cast<IMode *>(DesignMode::instance()));
    QVERIFY(hasContext(formContext));
    QVERIFY(hasContext("Core.DesignMode"));

    // Another design widget while current: the contexts are exchanged.
    TestEditor other(QLatin1String("text/x-vx-other"));
    // This type has a design widget too, so the mode stays current. A type without one would
    // switch to the edit mode, as fallsBackToEditMode() shows.
    makeCurrent(&other);
    QVERIFY(!hasContext(formContext));
    QVERIFY(hasContext("Test.OtherContext"));

    ModeManager::activateMode(Id("Edit"));
    QVERIFY(!hasContext("Test.OtherContext"));
    QVERIFY(!hasContext("Core.DesignMode"));
}

void tst_DesignMode::fallsBackToEditMode_data()
{
    QTest::addColumn<bool>("noEditor");
    QTest::newRow("editor without design widget") << false;
    QTest::newRow("no editor") << true;
}

void tst_DesignMode::fallsBackToEditMode()
{
    QFETCH(bool, noEditor);
    registerWidget({ formType });
    // On the heap, so that it can be destroyed while the design mode is still showing its widget.
    auto editor = new TestEditor;
    makeCurrent(editor);
    ModeManager::activateMode(Id("Design"));
    QCOMPARE(ModeManager::currentMode(), static_cast<IMode *>(DesignMode::instance()));
    QVERIFY(hasContext(formContext));

    // The editor closes; what becomes current next has no design widget.
    delete editor;
    TestEditor plain(QLatin1String("text/plain"));
    makeCurrent(noEditor ? nullptr : &plain);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QVERIFY(!DesignMode::instance()->isEnabled());
    QVERIFY(!hasContext(formContext));
}

void tst_DesignMode::unregister()
{
    QWidget *form = registerWidget({ formType });
    // The same widget under a second name: it now has two entries, one for each type.
    QWidget *again = form;
    DesignMode::instance()->registerDesignWidget(
        again, QStringList("text/x-second"), Context(formContext));
    QWidget stranger;
    DesignMode::instance()->unregisterDesignWidget(&stranger);
    QCOMPARE(
        DesignMode::instance()->registeredMimeTypes(), QStringList({ formType, "text/x-second" }));

    // Only the first entry of a widget goes; the widget itself stays alive.
    DesignMode::instance()->unregisterDesignWidget(form);
    QCOMPARE(DesignMode::instance()->registeredMimeTypes(), QStringList("text/x-second"));
    // The widget leaves the stack with its first entry, although the second is still registered.
    // The next call must cope with that and remove the remaining entry.
    QCOMPARE(stack()->indexOf(form), -1);
    DesignMode::instance()->unregisterDesignWidget(form);
    QVERIFY(DesignMode::instance()->registeredMimeTypes().isEmpty());
}

void tst_DesignMode::changedEditorUpdatesActions()
{
    registerWidget({ formType });
    auto editor = new TestEditor;
    TestEditor previous;
    makeCurrent(&previous);
    makeCurrent(editor);
    // Created after both editor changes, so it counts just the signals that follow from changed()
    // and updateActions().
    QSignalSpy spy(DesignMode::instance(), &DesignMode::actionsUpdated);
    editor->emitChanged();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<IEditor *>(), editor);

    // The previous editor is no longer followed.
    previous.emitChanged();
    QCOMPARE(spy.count(), 1);

    delete editor;
    // The slot is called by name. Within one thread it runs before invokeMethod() returns, and
    // false would mean that no such method exists.
    QVERIFY(QMetaObject::invokeMethod(DesignMode::instance(), "updateActions"));
    QCOMPARE(spy.count(), 2);
    // The deleted editor is reported as null, so the mode must not hold on to a dangling pointer.
    QCOMPARE(spy.at(1).at(0).value<IEditor *>(), nullptr);
}

// Slots run in the order of their declaration, so this one comes last. After it the listeners have
// been told that the core is closing.
void tst_DesignMode::coreCloseResetsTheMode()
{
    registerWidget({ formType });
    TestEditor editor;
    makeCurrent(&editor);
    ModeManager::activateMode(Id("Design"));
    QVERIFY(hasContext(formContext));

    // Counts the listeners that agree, without stopping at a refusal. With three listeners the sum
    // must be 3.
    int allowed = 0;
    const QList<ICoreListener *> listeners = Modulix::PluginManager::getObjects<ICoreListener>();
    QVERIFY(!listeners.isEmpty());
    for (ICoreListener *listener : listeners)
        allowed += listener->coreAboutToClose() ? 1 : 0;
    QCOMPARE(allowed, listeners.size());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QVERIFY(!DesignMode::instance()->isEnabled());
    QVERIFY(!hasContext(formContext));
}

QTEST_MAIN(tst_DesignMode)

#include "tst_designmode.moc"
