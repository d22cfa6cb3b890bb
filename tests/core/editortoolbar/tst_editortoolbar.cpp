// The editor tool bar on fake editors: the lock state of the current file, the centre tool bars
// of the editors it shows, the stand-alone bar that talks to the editor manager itself, the
// navigation and split controls, the list's context menu, and tool tips that follow shortcut
// changes. The core creates process-wide singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/editortoolbar.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// Stands in for a file on disk. Changing m_readOnly notifies nobody, so a test that flips it must
// also emit changed() on the editor before the bar can notice.
class BarDocument : public TestKit::TestDocument
{
public:
    explicit BarDocument(const QString &fileName)
        : TestKit::TestDocument(fileName, QLatin1String("text/x-vx-bar"))
    {
    }
    bool isFileReadOnly() const override { return m_readOnly; }
    bool m_readOnly = false;
};

// The editor owns its widget, its tool bar and its document. There is no document until openFile()
// or createFromContents() has run, and document() returns null until then.
class BarEditor : public TestKit::TestEditorBase
{
public:
    BarEditor()
        : m_widget(new QLineEdit)
        , m_toolBar(new QWidget)
    {
        setWidget(m_widget);
        setContext(Context("Test.BarEditor"));
        m_toolBar->setObjectName("ownToolBar");
    }
    ~BarEditor() override
    {
        // The tool bar may already be gone here: once added to a bar it is a child of that bar's
        // centre, and cleanup() destroys the host first. The QPointer is then null and deleting it
        // does nothing.
        delete m_widget;
        delete m_toolBar;
    }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        // The file is never read, so only its name matters. The display name is the last path
        // component: a path ending in "/menu.vxbar" gives "menu.vxbar", the text listContextMenu()
        // expects in the menu. A second call replaces the document and invalidates pointers
        // obtained from document().
        m_document.reset(new BarDocument(fileName));
        m_displayName = QFileInfo(fileName).fileName();
        return true;
    }
    bool createFromContents(const QString &) override
    {
        // The empty file name is what makes a document count as unsaved in these tests; the
        // contents passed in are dropped.
        m_document.reset(new BarDocument(QString()));
        return true;
    }
    IDocument *document() override { return m_document.get(); }
    Id id() const override { return Id("Test.BarEditor"); }
    QWidget *toolBarWidget() override { return m_toolBar; }

    QLineEdit *m_widget;
    QPointer<QWidget> m_toolBar;
    std::unique_ptr<BarDocument> m_document;
};

// Ties the MIME type that BarDocument reports to BarEditor. The id has to match BarEditor::id()
// and the one the tests pass to openEditorWithContents().
class BarFactory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/x-vx-bar") }; }
    Id id() const override { return Id("Test.BarEditor"); }
    QString displayName() const override { return QLatin1String("Bar Editor"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new BarEditor;
        editor->setParent(parent);
        return editor;
    }
};

BarEditor *bar(IEditor *editor)
{
    // The cast is unchecked. It holds because the tests pass it only editors that BarFactory
    // created.
    return static_cast<BarEditor *>(editor);
}

template <typename T> T *part(EditorToolBar *toolBar, const char *name)
{
    // Searches the whole tree below the bar by object name. A missing part gives null, and many
    // callers use the result at once, so the warning tells which name was absent before the test
    // crashes.
    T *w = toolBar->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s in the tool bar", name);
    return w;
}

} // namespace

class tst_EditorToolBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newBar();
    void lockFollowsTheCurrentEditor();
    void unsavedDocumentAndNoEditor();
    void centreToolBarsSwap();
    void standaloneTalksToTheEditorManager();
    void defaultBarLeavesClosingToTheView();
    void navigationAndSplitControls();
    void listContextMenu();
    void toolTipsFollowShortcuts();

private:
    IEditor *open(const QString &name);

    // Declared before m_core because members are destroyed in reverse order: the directory the
    // core was started in is removed only after the core object is gone.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    BarFactory m_factory;
    std::unique_ptr<QWidget> m_host;
    // Not owned: the bar is created with m_host as its parent. The pointer is valid only between
    // init() and cleanup().
    EditorToolBar *m_bar = nullptr;
};

// The core is shared by the whole suite, and the order matters: initialize() comes before any use
// of ICore, and both the MIME type and the factory are registered before startup finishes.
void tst_EditorToolBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA "/editortoolbar.mimetypes.xml"), &error),
        qPrintable(error));
    // Registers the address of a member, so cleanupTestCase() has to take it out again before this
    // object is destroyed.
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    ICore::mainWindow()->show();
    ModeManager::activateMode(Id("Edit"));
}

void tst_EditorToolBar::init()
{
    m_host.reset(new QWidget);
    m_bar = EditorManager::createToolBar(m_host.get());
    m_host->show();
}

void tst_EditorToolBar::cleanup()
{
    // The bar goes first, so it does not watch the editors being closed. Closing them all matters
    // because the editor manager outlives each test, and the next one would otherwise find
    // leftover rows in the document list.
    m_host.reset();
    m_bar = nullptr;
    QVERIFY(EditorManager::instance()->closeAllEditors(false));
}

void tst_EditorToolBar::cleanupTestCase()
{
    // The factory is withdrawn while the plugin manager still exists; the manager itself is
    // deleted last.
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

IEditor *tst_EditorToolBar::open(const QString &name)
{
    // Creates an empty file, or truncates an existing one, since the editor manager is given a
    // real path. Opening also makes the editor the manager's current one, which several tests rely
    // on. Returns null if the file cannot be created, so callers check the result.
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.close();
    return EditorManager::openEditor(fileName);
}

void tst_EditorToolBar::newBar()
{
    auto close = part<QToolButton>(m_bar, "closeButton");
    auto lock = part<QToolButton>(m_bar, "lockButton");
    auto list = part<QComboBox>(m_bar, "documentList");
    QVERIFY(close && lock && list);
    QVERIFY(!close->isEnabled());
    QVERIFY(!close->icon().isNull());
    QVERIFY(!lock->isEnabled());
    QVERIFY(lock->icon().isNull());
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->property("hideicon").toBool(), true);
    QCOMPARE(list->maxVisibleItems(), 40);
    // Only an editor area that is split offers to remove a split.
    QVERIFY(!part<QToolButton>(m_bar, "closeSplitButton")->isVisibleTo(m_bar));
    // isVisibleTo() asks whether the button would show if the bar did, so these checks do not
    // depend on the host window really being on screen.
    QVERIFY(part<QToolButton>(m_bar, "splitButton")->isVisibleTo(m_bar));
}

void tst_EditorToolBar::lockFollowsTheCurrentEditor()
{
    IEditor *first = open("first.vxbar");
    QVERIFY(first);
    // Set before setCurrentEditor(), which is when the bar reads the state; no signal is sent for
    // it here.
    bar(first)->m_document->m_readOnly = true;
    m_bar->addEditor(first);
    m_bar->setCurrentEditor(first);

    auto lock = part<QToolButton>(m_bar, "lockButton");
    auto list = part<QComboBox>(m_bar, "documentList");
    OpenEditorsModel *model = EditorManager::instance()->openedEditorsModel();
    QVERIFY(lock->isEnabled());
    QCOMPARE(lock->toolTip(), QString("Make Writable"));
    // QIcon has no equality operator. Copies of one icon share a cache key, so equal keys mean the
    // bar shows the model's own icon and not merely a similar one.
    QCOMPARE(lock->icon().cacheKey(), model->lockedIcon().cacheKey());
    QCOMPARE(list->toolTip(), QDir::toNativeSeparators(m_dir.filePath("first.vxbar")));
    QCOMPARE(list->currentIndex(), model->indexOf(first).row());
    QVERIFY(part<QToolButton>(m_bar, "closeButton")->isEnabled());

    // The file became writable and the editor says so.
    bar(first)->m_document->m_readOnly = false;
    emit first->changed();
    QVERIFY(!lock->isEnabled());
    QCOMPARE(lock->toolTip(), QString("File is writable"));
    QCOMPARE(lock->icon().cacheKey(), model->unlockedIcon().cacheKey());

    // Once another editor is the editor manager's current one, a change in the first one does
    // not reach the bar.
    IEditor *second = open("second.vxbar");
    QVERIFY(second);
    QCOMPARE(EditorManager::currentEditor(), second);
    // The flag now contradicts what the bar shows. Had the signal been handled, the button would
    // be enabled with "Make Writable", so the old text proves that it was ignored.
    bar(first)->m_document->m_readOnly = true;
    emit first->changed();
    QVERIFY(!lock->isEnabled());
    QCOMPARE(lock->toolTip(), QString("File is writable"));

    // After removal the editor's changes are no longer watched at all.
    m_bar->removeToolbarForEditor(first);
    // Makes the first editor current again, so the rule checked above can no longer explain the
    // silence. Its flag is still true, and only the dropped connection keeps the tool tip
    // unchanged.
    EditorManager::activateEditor(first);
    QCOMPARE(EditorManager::currentEditor(), first);
    emit first->changed();
    QCOMPARE(lock->toolTip(), QString("File is writable"));
}

void tst_EditorToolBar::unsavedDocumentAndNoEditor()
{
    QString title = QLatin1String("untitled $");
    IEditor *editor = EditorManager::openEditorWithContents(Id("Test.BarEditor"), &title);
    QVERIFY(editor);
    // With no file name to show, the list's tool tip falls back to the display name, so the name
    // has to be set before the bar takes the editor.
    editor->setDisplayName("Unsaved Thing");
    EditorManager::activateEditor(editor);
    QCOMPARE(EditorManager::currentEditor(), editor);
    m_bar->addEditor(editor);
    m_bar->setCurrentEditor(editor);
    auto lock = part<QToolButton>(m_bar, "lockButton");
    auto list = part<QComboBox>(m_bar, "documentList");
    QVERIFY(!lock->isEnabled());
    QVERIFY(lock->icon().isNull());
    QCOMPARE(list->toolTip(), QString("Unsaved Thing"));

    // The view became empty.
    m_bar->removeToolbarForEditor(editor);
    // This is the call for a view with no editor left. setCurrentEditor(nullptr) will not do: it
    // only gives a warning and leaves the bar as it was, as centreToolBarsSwap() checks.
    m_bar->updateEditorStatus(nullptr);
    QVERIFY(!part<QToolButton>(m_bar, "closeButton")->isEnabled());
    QVERIFY(!lock->isEnabled());
    QVERIFY(lock->icon().isNull());
    QCOMPARE(lock->toolTip(), QString());
    QCOMPARE(list->toolTip(), QString());
}

void tst_EditorToolBar::centreToolBarsSwap()
{
    IEditor *a = open("a.vxbar");
    IEditor *b = open("b.vxbar");
    QVERIFY(a && b);
    QWidget *barA = a->toolBarWidget();
    QWidget *barB = b->toolBarWidget();
    m_bar->addEditor(a);
    m_bar->addEditor(b);
    QWidget *centre = part<QWidget>(m_bar, "centerArea");
    // Adding an editor moves its tool bar into the centre at once, even before that editor becomes
    // the current one.
    QCOMPARE(barA->parentWidget(), centre);
    QCOMPARE(barB->parentWidget(), centre);

    m_bar->setCurrentEditor(a);
    QVERIFY(barA->isVisibleTo(m_bar));
    QVERIFY(!barB->isVisibleTo(m_bar));
    m_bar->setCurrentEditor(b);
    QVERIFY(!barA->isVisibleTo(m_bar));
    QVERIFY(barB->isVisibleTo(m_bar));

    // The shown editor leaves: the empty centre comes back; its tool bar goes back to it.
    m_bar->removeToolbarForEditor(b);
    // A widget without a parent is a top-level window, so the returned tool bar must also be
    // hidden or it would pop up on its own.
    QVERIFY(!barB->parentWidget());
    QVERIFY(!barB->isVisible());
    QVERIFY(!barA->isVisibleTo(m_bar));
    // Counts direct children only, because widgets nested inside them would inflate the number.
    // Tool bar A is hidden and B has left, so the one visible child is the empty placeholder.
    int shown = 0;
    for (QWidget *w : centre->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        shown += w->isVisibleTo(m_bar) ? 1 : 0;
    QCOMPARE(shown, 1);

    // A null editor or tool bar is reported and changes nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"toolBar\" in file .*editortoolbar"));
    m_bar->addCenterToolBar(nullptr);
    // An expected message must be announced before the call that produces it, and QtTest fails the
    // test if it never arrives. The pattern looks for the name of the rejected argument.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"editor\" in file .*editortoolbar"));
    m_bar->setCurrentEditor(nullptr);
    m_bar->setCurrentEditor(a);
    QVERIFY(barA->isVisibleTo(m_bar));
}

void tst_EditorToolBar::standaloneTalksToTheEditorManager()
{
    // Set before any editor is added, because a default bar moves the editors' tool bars into its
    // centre as they are added.
    m_bar->setToolbarCreationFlags(EditorToolBar::StandaloneToolBar);
    QVERIFY(!part<QToolButton>(m_bar, "splitButton")->isVisibleTo(m_bar));
    QVERIFY(!part<QToolButton>(m_bar, "closeSplitButton")->isVisibleTo(m_bar));

    IEditor *a = open("sa.vxbar");
    IEditor *b = open("sb.vxbar");
    QVERIFY(a && b);
    m_bar->addEditor(a);
    m_bar->addEditor(b);
    // A stand-alone bar leaves the editors' own tool bars where they are.
    QVERIFY(a->toolBarWidget()->parentWidget() != part<QWidget>(m_bar, "centerArea"));

    auto list = part<QComboBox>(m_bar, "documentList");
    OpenEditorsModel *model = EditorManager::instance()->openedEditorsModel();
    // The list follows the editor manager's current editor.
    QCOMPARE(list->currentIndex(), model->indexOf(b).row());
    EditorManager::activateEditor(a);
    QCOMPARE(list->currentIndex(), model->indexOf(a).row());

    // Choosing a row activates that document.
    QSignalSpy selection(m_bar, &EditorToolBar::listSelectionActivated);
    // QComboBox sends activated() only for a user's choice, not for setCurrentIndex(), so the test
    // emits it by hand. The bar switches the editor itself and therefore sends no
    // listSelectionActivated.
    emit list->activated(model->indexOf(b).row());
    QCOMPARE(EditorManager::currentEditor(), b);
    QCOMPARE(selection.count(), 0);

    // The close button closes the editor manager's current editor, then tells.
    QPointer<IEditor> closing = b;
    QSignalSpy closed(m_bar, &EditorToolBar::closeClicked);
    // A new bar starts with its close button disabled, and a click on a disabled button does
    // nothing.
    m_bar->setCurrentEditor(b);
    QTest::mouseClick(part<QToolButton>(m_bar, "closeButton"), Qt::LeftButton);
    // Queued: nothing happens inside the click.
    QCOMPARE(closed.count(), 0);
    QTRY_COMPARE(closed.count(), 1);
    // The QPointer clears itself when the editor is destroyed, so this shows that the editor was
    // already gone by the time closeClicked had been received.
    QVERIFY(!closing);
}

void tst_EditorToolBar::defaultBarLeavesClosingToTheView()
{
    IEditor *a = open("da.vxbar");
    QVERIFY(a);
    m_bar->addEditor(a);
    m_bar->setCurrentEditor(a);
    QSignalSpy closed(m_bar, &EditorToolBar::closeClicked);
    QSignalSpy selection(m_bar, &EditorToolBar::listSelectionActivated);
    QTest::mouseClick(part<QToolButton>(m_bar, "closeButton"), Qt::LeftButton);
    QTRY_COMPARE(closed.count(), 1);
    // The editor is still open and current: a default bar only reports the click and leaves the
    // closing to whoever listens.
    QCOMPARE(EditorManager::currentEditor(), a);
    auto list = part<QComboBox>(m_bar, "documentList");
    emit list->activated(0);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(selection.at(0).at(0).toInt(), 0);

    // Without a current editor the button sends nothing.
    QVERIFY(EditorManager::instance()->closeAllEditors(false));
    m_bar->updateEditorStatus(nullptr);
    // Called by name through the meta-object, since a click would stop at the disabled button and
    // never reach the slot's own check.
    QMetaObject::invokeMethod(m_bar, "closeEditor");
    // closeClicked is sent through the event queue. Without this the count would stay at 1 even if
    // a signal were on its way, and the check would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 1);
}

void tst_EditorToolBar::navigationAndSplitControls()
{
    auto back = part<QToolButton>(m_bar, "backButton");
    auto forward = part<QToolButton>(m_bar, "forwardButton");
    QSignalSpy goBack(m_bar, &EditorToolBar::goBackClicked);
    QSignalSpy goForward(m_bar, &EditorToolBar::goForwardClicked);
    QVERIFY(!back->defaultAction()->isEnabled());
    m_bar->setCanGoBack(true);
    m_bar->setCanGoForward(true);
    QVERIFY(back->isEnabled());
    // A disabled action ignores trigger(), so both directions have to be allowed first. Unlike the
    // split signals, these arrive directly and can be counted without waiting.
    back->defaultAction()->trigger();
    forward->defaultAction()->trigger();
    QCOMPARE(goBack.count(), 1);
    QCOMPARE(goForward.count(), 1);
    m_bar->setCanGoBack(false);
    QVERIFY(!back->defaultAction()->isEnabled());
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());

    m_bar->setNavigationVisible(false);
    QVERIFY(!back->isVisibleTo(m_bar));
    QVERIFY(!forward->isVisibleTo(m_bar));
    // The actions are hidden along with the buttons.
    QVERIFY(!back->defaultAction()->isVisible());
    QVERIFY(!forward->defaultAction()->isVisible());
    m_bar->setNavigationVisible(true);
    QVERIFY(back->isVisibleTo(m_bar));

    // Split menu entries and the close-split button, all queued.
    auto split = part<QToolButton>(m_bar, "splitButton");
    QCOMPARE(split->popupMode(), QToolButton::InstantPopup);
    const QList<QAction *> entries = split->menu()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QString("Split"));
    QCOMPARE(entries.at(1)->text(), QString("Split Side by Side"));
    QSignalSpy horizontal(m_bar, &EditorToolBar::horizontalSplitClicked);
    QSignalSpy vertical(m_bar, &EditorToolBar::verticalSplitClicked);
    QSignalSpy closeSplit(m_bar, &EditorToolBar::closeSplitClicked);
    // "Split" maps to the horizontal signal and "Split Side by Side" to the vertical one. A count
    // of zero right after both triggers shows that delivery waits for the event loop.
    entries.at(0)->trigger();
    entries.at(1)->trigger();
    QCOMPARE(horizontal.count(), 0);
    QTRY_COMPARE(horizontal.count(), 1);
    QTRY_COMPARE(vertical.count(), 1);

    auto closeSplitButton = part<QToolButton>(m_bar, "closeSplitButton");
    // For this button, enabling means showing: it is hidden, not greyed out, when there is no
    // split to remove.
    m_bar->setCloseSplitEnabled(true);
    QVERIFY(closeSplitButton->isVisibleTo(m_bar));
    QTest::mouseClick(closeSplitButton, Qt::LeftButton);
    QTRY_COMPARE(closeSplit.count(), 1);
    m_bar->setCloseSplitEnabled(false);
    QVERIFY(!closeSplitButton->isVisibleTo(m_bar));
}

void tst_EditorToolBar::listContextMenu()
{
    auto list = part<QComboBox>(m_bar, "documentList");
    bool menuShown = false;
    QString chosen;
    QStringList entries;
    // Picks an entry of the menu that opens, by its text (none: closes it).
    auto choose = [&](const QString &text) {
        // The open menu runs its own event loop, so emitting the request does not return until the
        // menu closes. The picker must therefore be armed beforehand and work from a timer inside
        // that loop.
        auto timer = new QTimer(this);
        // The timer and the text are copied because they are gone from the stack when the timer
        // fires; the result variables live in the test function and are captured by reference.
        connect(timer, &QTimer::timeout, this, [&, timer, text] {
            auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer->deleteLater();
            // deleteLater() only takes effect later, so the timer is stopped at once to keep it
            // from firing again while the menu is being handled.
            timer->stop();
            menuShown = true;
            entries.clear();
            for (QAction *a : menu->actions())
                entries.append(a->isSeparator() ? QString("---") : a->text());
            for (QAction *a : menu->actions()) {
                if (a->text() == text) {
                    chosen = text;
                    // Selects and confirms with the keyboard as a user would. The entries were
                    // recorded beforehand, because the key press closes the menu.
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            // Without a match the menu still has to close, or the emit that opened it would never
            // return.
            menu->close();
        });
        timer->start(10);
        // Ends the polling after a second if no menu appears. The timer is also the context
        // object, so this call is dropped if the timer is already gone.
        QTimer::singleShot(1000, timer, [timer] { timer->deleteLater(); });
    };

    QString title = QLatin1String("untitled $");
    IEditor *unsaved = EditorManager::openEditorWithContents(Id("Test.BarEditor"), &title);
    QVERIFY(unsaved);
    m_bar->addEditor(unsaved);
    m_bar->setCurrentEditor(unsaved);
    choose("Copy Full Path to Clipboard");
    emit list->customContextMenuRequested(QPoint(1, 1));
    // Fifty milliseconds leave room for several of the 10 ms ticks, enough for the picker to
    // notice a menu if one had opened.
    QTest::qWait(50);
    QVERIFY(!menuShown);

    IEditor *saved = open("menu.vxbar");
    QVERIFY(saved);
    m_bar->addEditor(saved);
    m_bar->setCurrentEditor(saved);
    QApplication::clipboard()->clear();
    // The picker armed for the unsaved document may still be polling. It looks for the same text,
    // so the outcome is the same whichever one fires first.
    choose("Copy Full Path to Clipboard");
    emit list->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(menuShown);
    QCOMPARE(chosen, QString("Copy Full Path to Clipboard"));
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard),
        QDir::toNativeSeparators(m_dir.filePath("menu.vxbar")));
    // The editor manager's entries for the current row follow.
    QCOMPARE(entries,
        (QStringList { "Copy Full Path to Clipboard", "---", "Close \"menu.vxbar\"", "Close All",
            "Close All Except \"menu.vxbar\"", "---", "Show Containing Folder",
            "Open Terminal Here" }));
}

void tst_EditorToolBar::toolTipsFollowShortcuts()
{
    Command *close = ActionManager::command(Id("Veltranix.Close"));
    Command *back = ActionManager::command(Id("Veltranix.GoBack"));
    Command *forward = ActionManager::command(Id("Veltranix.GoForward"));
    Command *removeSplit = ActionManager::command(Id("Veltranix.RemoveCurrentSplit"));
    QVERIFY(close && back && forward && removeSplit);
    auto closeButton = part<QToolButton>(m_bar, "closeButton");
    auto backButton = part<QToolButton>(m_bar, "backButton");
    auto forwardButton = part<QToolButton>(m_bar, "forwardButton");
    auto closeSplit = part<QToolButton>(m_bar, "closeSplitButton");

    // Tool tips show shortcuts in the platform's own notation, which on macOS uses symbols, so the
    // expected text is converted the same way.
    const QString ctrlW = QKeySequence("Ctrl+W").toString(QKeySequence::NativeText);
    QVERIFY2(
        closeButton->toolTip().startsWith("Close Document"), qPrintable(closeButton->toolTip()));
    QVERIFY2(closeButton->toolTip().contains(ctrlW), qPrintable(closeButton->toolTip()));

    // Commands belong to the whole process while the bar lives for one test, so the shortcuts are
    // saved here and put back at the end.
    const QKeySequence oldClose = close->keySequence();
    const QKeySequence oldBack = back->keySequence();
    const QKeySequence oldForward = forward->keySequence();
    const QKeySequence oldSplit = removeSplit->keySequence();
    // Each command gets a different key, so a tool tip wired to the wrong command would be caught.
    close->setKeySequence(QKeySequence("Ctrl+Shift+F7"));
    back->setKeySequence(QKeySequence("Ctrl+Shift+F8"));
    forward->setKeySequence(QKeySequence("Ctrl+Shift+F9"));
    removeSplit->setKeySequence(QKeySequence("Ctrl+Shift+F10"));

    auto native
        = [](const char *keys) { return QKeySequence(keys).toString(QKeySequence::NativeText); };
    QVERIFY2(closeButton->toolTip().contains(native("Ctrl+Shift+F7")),
        qPrintable(closeButton->toolTip()));
    // The old shortcut must be replaced, not kept beside the new one.
    QVERIFY(!closeButton->toolTip().contains(ctrlW));
    QVERIFY2(backButton->defaultAction()->toolTip().contains(native("Ctrl+Shift+F8")),
        qPrintable(backButton->defaultAction()->toolTip()));
    // The navigation buttons take over the command action's whole tool tip, whereas the two close
    // buttons keep their own text and add the shortcut to it.
    QCOMPARE(backButton->defaultAction()->toolTip(), back->action()->toolTip());
    QCOMPARE(forwardButton->defaultAction()->toolTip(), forward->action()->toolTip());
    QVERIFY(forwardButton->toolTip().contains(native("Ctrl+Shift+F9")));
    QVERIFY2(closeSplit->toolTip().startsWith("Remove Split"), qPrintable(closeSplit->toolTip()));
    QVERIFY(closeSplit->toolTip().contains(native("Ctrl+Shift+F10")));

    close->setKeySequence(oldClose);
    back->setKeySequence(oldBack);
    forward->setKeySequence(oldForward);
    removeSplit->setKeySequence(oldSplit);
    QVERIFY(closeButton->toolTip().contains(ctrlW));
}

// Creates the QApplication and runs the private slots in the order they are declared. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_EditorToolBar)
#include "tst_editortoolbar.moc"
