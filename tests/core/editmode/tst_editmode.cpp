// The edit mode: current after start-up, its splitters around the editor area and the places
// of the side bar, the right pane and the output pane, and where it puts the focus. The main
// window creates process-wide singletons, so this suite has its own executable.

#include <core/coreplugin.h>
#include <core/editmode.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/ieditorfactory.h>
#include <core/imode.h>
#include <core/minisplitter.h>
#include <core/modemanager.h>
#include <core/navigationwidget.h>
#include <core/outputpane.h>
#include <core/rightpane.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Core;

using TestKit::TestDocument;
using TestKit::TestMode;

namespace {

// Puts a QLineEdit in the editor's widget, so that a test can ask whether the keyboard focus
// arrived in this particular editor.
class TestEditor : public TestKit::TestEditorBase
{
public:
    TestEditor()
    {
        m_edit = new QLineEdit;
        setWidget(m_edit);
    }
    // The QPointer turns null if a parent widget destroys the line edit first, and deleting null
    // does nothing, so either order of destruction works.
    ~TestEditor() override { delete m_edit.data(); }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_document.reset(new TestDocument(fileName));
        return true;
    }
    // Null until openFile() has run, because the document is made there.
    IDocument *document() override { return m_document.data(); }

    QScopedPointer<TestDocument> m_document;

    // Public so that the focus test can query the line edit directly.
    QPointer<QLineEdit> m_edit;
};

// Stays out of the object pool except while the focus test opens its file, so the other tests run
// without it.
class TestEditorFactory : public IEditorFactory
{
public:
    Id id() const override { return Id("Test.EditorFactory"); }
    QString displayName() const override { return QLatin1String("Test Editor"); }
    QStringList mimeTypes() const override
    {
        return QStringList(QLatin1String("application/octet-stream"));
    }
    IDocument *open(const QString &) override { return nullptr; }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new TestEditor;
        editor->setParent(parent);
        return editor;
    }
};

// The splitter's stretch factor for a child: Qt keeps it in the child's size policy.
int stretchOf(QSplitter *splitter, int index)
{
    // QSplitter::widget() returns null for an index out of range, so callers check count() first,
    // as widgetTree() does.
    const QSizePolicy policy = splitter->widget(index)->sizePolicy();
    return splitter->orientation() == Qt::Horizontal ? policy.horizontalStretch()
                                                     : policy.verticalStretch();
}

} // namespace

// All tests share one started core and run in the order of their declaration. Each therefore has
// to leave the edit mode current and no editor open for the next.
class tst_EditMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void currentAfterStartup();
    void properties();
    void widgetTree();
    void sharedWidgetsLiveInsideWhileCurrent();
    void focusGoesToCurrentEditor();
    void deletingTheModeKeepsTheEditorArea();

private:
    // Declared before the core, so the directory is removed only after m_core has been destroyed.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // A second mode to switch to, since the edit mode can only be left for another one. Made in
    // initTestCase() and deleted in cleanupTestCase().
    TestMode *m_otherMode = nullptr;
};

void tst_EditMode::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    m_otherMode = new TestMode(new QLineEdit);
    // Added between initialize() and finishStartup(), so the mode is already in the pool when
    // start-up ends. That gives currentAfterStartup() its point: the edit mode is current although
    // another one was available.
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
}

void tst_EditMode::cleanupTestCase()
{
    // The mode leaves the pool first but stays alive until stop() has returned, so nothing that
    // runs during the shutdown meets a deleted mode. The plugin manager goes last.
    Modulix::PluginManager::removeObject(m_otherMode);
    m_core.stop();
    delete m_otherMode;
    m_core.deletePluginManager();
}

void tst_EditMode::currentAfterStartup()
{
    IMode *mode = ModeManager::currentMode();
    QVERIFY(mode);
    // QCOMPARE needs the same type on both sides, hence the cast to the base class.
    QCOMPARE(mode, static_cast<IMode *>(m_core.plugin()->editMode()));
    QCOMPARE(mode->id(), Id("Edit"));
    QVERIFY(Modulix::PluginManager::allObjects().contains(mode));
    // Its context is part of the effective context.
    QVERIFY(ICore::hasContext(Id("Core.EditMode").uniqueIdentifier()));
    QVERIFY(ICore::hasContext(Id("Core.EditorManager").uniqueIdentifier()));
}

void tst_EditMode::properties()
{
    IMode *mode = m_core.plugin()->editMode();
    QCOMPARE(mode->objectName(), QLatin1String("EditMode"));
    QCOMPARE(mode->displayName(), QLatin1String("Edit"));
    QCOMPARE(mode->priority(), 90);
    QCOMPARE(mode->id(), Id("Edit"));
    QCOMPARE(mode->type(), Id("Type.Edit"));
    QVERIFY(mode->isEnabled());
    QCOMPARE(
        mode->context(), Context("Core.EditMode", "Core.EditorManager", "Core.NavigationPane"));
}

// Walks the nesting from outside in: a horizontal splitter with the side bar's place and a
// vertical splitter; in that one a horizontal splitter above the output pane's place; in that one
// the editor column beside the right pane's place. Each count is checked before the children are
// used.
void tst_EditMode::widgetTree()
{
    auto outer = dynamic_cast<MiniSplitter *>(m_core.plugin()->editMode()->widget());
    QVERIFY(outer);
    QCOMPARE(outer->orientation(), Qt::Horizontal);
    QCOMPARE(outer->count(), 2);
    QVERIFY(qobject_cast<NavigationWidgetPlaceHolder *>(outer->widget(0)));
    // Focus given to the mode's widget is passed on to the editor manager.
    QCOMPARE(outer->focusProxy(), static_cast<QWidget *>(EditorManager::instance()));

    auto output = dynamic_cast<MiniSplitter *>(outer->widget(1));
    QVERIFY(output);
    QCOMPARE(output->orientation(), Qt::Vertical);
    QCOMPARE(output->count(), 2);
    auto outputPlace = qobject_cast<OutputPanePlaceHolder *>(output->widget(1));
    QVERIFY(outputPlace);
    QCOMPARE(outputPlace->objectName(), QLatin1String("EditModeOutputPanePlaceHolder"));

    auto right = dynamic_cast<MiniSplitter *>(output->widget(0));
    QVERIFY(right);
    QCOMPARE(right->orientation(), Qt::Horizontal);
    QCOMPARE(right->count(), 2);
    QVERIFY(qobject_cast<RightPanePlaceHolder *>(right->widget(1)));

    QWidget *column = right->widget(0);
    auto layout = qobject_cast<QVBoxLayout *>(column->layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->count(), 1);
    QVERIFY(qobject_cast<EditorManagerPlaceHolder *>(layout->itemAt(0)->widget()));

    // Extra room goes to the editor area; the side bar, right pane and output pane keep theirs.
    QCOMPARE(stretchOf(outer, 0), 0);
    QCOMPARE(stretchOf(outer, 1), 1);
    // Stretch factors count only relative to their siblings. Against the 0 of the output pane, 3
    // takes the extra height just as 1 would; the test pins the number itself.
    QCOMPARE(stretchOf(output, 0), 3);
    QCOMPARE(stretchOf(output, 1), 0);
    QCOMPARE(stretchOf(right, 0), 1);
    QCOMPARE(stretchOf(right, 1), 0);
}

// The editor manager, the side bar and the right pane exist once and are reparented on a mode
// switch, so being inside the mode's widget depends on which mode is current.
void tst_EditMode::sharedWidgetsLiveInsideWhileCurrent()
{
    QWidget *modeWidget = m_core.plugin()->editMode()->widget();
    EditorManager *em = EditorManager::instance();
    QVERIFY(modeWidget->isAncestorOf(em));
    QVERIFY(modeWidget->isAncestorOf(NavigationWidget::instance()));
    QVERIFY(modeWidget->isAncestorOf(RightPaneWidget::instance()));

    ModeManager::activateMode(m_otherMode->id());
    QVERIFY(!modeWidget->isAncestorOf(em));
    QVERIFY(!modeWidget->isAncestorOf(NavigationWidget::instance()));
    QVERIFY(!modeWidget->isAncestorOf(RightPaneWidget::instance()));

    ModeManager::activateMode(Id("Edit"));
    QVERIFY(modeWidget->isAncestorOf(em));
    QVERIFY(modeWidget->isAncestorOf(NavigationWidget::instance()));
}

void tst_EditMode::focusGoesToCurrentEditor()
{
    QMainWindow *mw = ICore::mainWindow();
    mw->activateWindow();
    // hasFocus() is true only in the active window, so every focus check below depends on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(mw));

    // Without an editor, switching to the edit mode moves no focus.
    QVERIFY(!EditorManager::currentEditor());
    // A child of the main window rather than of a mode's widget, so it stays visible across the
    // switches and can hold the focus.
    QLineEdit outside(mw);
    outside.show();
    ModeManager::activateMode(m_otherMode->id());
    // Set after the switch, so that whatever the switch does to the focus is over before the
    // starting point is fixed.
    outside.setFocus();
    QTRY_VERIFY(outside.hasFocus());
    ModeManager::activateMode(Id("Edit"));
    QVERIFY(outside.hasFocus());

    TestEditorFactory factory;
    Modulix::PluginManager::addObject(&factory);
    QTemporaryFile file(m_dir.filePath(QLatin1String("XXXXXX.so")));
    QVERIFY(file.open());
    // The static cast relies on the factory above having made the editor. A null result stays null
    // and is caught below.
    auto editor = static_cast<TestEditor *>(EditorManager::openEditor(file.fileName()));
    // The factory lives on the stack. It is taken out before the checks on the editor, since a
    // failing one returns at once and would leave a dangling pointer in the pool.
    Modulix::PluginManager::removeObject(&factory);
    QVERIFY(editor);
    QCOMPARE(EditorManager::currentEditor(), editor);

    ModeManager::activateMode(m_otherMode->id());
    outside.setFocus();
    QTRY_VERIFY(outside.hasFocus());
    ModeManager::activateMode(Id("Edit"));
    // Waits for the focus, which may arrive only once events have been processed.
    QTRY_VERIFY(editor->m_edit->hasFocus());

    EditorManager::instance()->closeAllEditors(false);
}

void tst_EditMode::deletingTheModeKeepsTheEditorArea()
{
    // A second edit mode, made current the way the mode manager announces a switch, hosts the
    // editor area; deleting it must hand the area back instead of deleting it.
    ModeManager::activateMode(Id("Edit"));
    IMode *previous = ModeManager::currentMode();
    auto second = new Internal::EditMode;
    // The second mode is never added to the pool, so activateMode() is not used; both signals are
    // emitted by hand, in the order of a real switch.
    emit ModeManager::instance()->currentModeAboutToChange(second);
    emit ModeManager::instance()->currentModeChanged(second, previous);
    // A QPointer turns null when its object is destroyed, which makes the survival check after the
    // delete possible.
    QPointer<EditorManager> em = EditorManager::instance();
    QVERIFY(second->widget()->isAncestorOf(em));

    delete second;
    QVERIFY(em);
    // No parent at all: the area has been detached, not just moved to another widget.
    QVERIFY(!em->parent());

    emit ModeManager::instance()->currentModeAboutToChange(previous);
    // The second mode is gone by now, so null stands for the mode that was left. The real edit
    // mode gets the area back before cleanupTestCase() shuts the core down.
    emit ModeManager::instance()->currentModeChanged(previous, nullptr);
    QVERIFY(previous->widget()->isAncestorOf(em));
}

QTEST_MAIN(tst_EditMode)

#include "tst_editmode.moc"
