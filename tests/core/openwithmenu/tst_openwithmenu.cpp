// The Open With menu: editor kinds first, then external editors, for a file's type; choosing a
// kind closes the file's editors of other kinds (asking about unsaved changes) and opens it in
// the chosen one. The core creates process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/iexternaleditor.h>
#include <core/mimedatabase.h>
#include <corestarter.h>
#include <filedocument.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>

#include <QAction>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::FileEditor;
using TestKit::FileEditorFactory;
using TestKit::ModalSequence;

namespace {

// Records the file names it is asked to open instead of starting a program, so a launch can be
// checked by comparing lists. It claims the same MIME type as the two editor factories, which puts
// all three entries into the menu of one *.vxo file.
class RecordingExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/x-vx-openwith") }; }
    Id id() const override { return Id("Test.ExternalViewer"); }
    QString displayName() const override { return QLatin1String("External Viewer"); }
    bool launchEditor(const QString &fileName, QString *) override
    {
        m_launched.append(fileName);
        return true;
    }
    // Never cleared between test functions, so names add up over the whole run. A test either has
    // to be the only one that launches, or compare counts before and after.
    QStringList m_launched;
};

// Keeps the menu's own order, which the comparisons depend on; a menu without actions gives an
// empty list.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts.append(action->text());
    return texts;
}

// Matches the whole text exactly and returns the first hit, or null when no entry has that text.
// The menu keeps the action, so the pointer is only good while the menu lives and is not filled
// again.
QAction *actionNamed(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// All test functions share one core, one temporary directory and one set of registered editors.
// What keeps them apart is the closing of all editors after each function and, for most, a file
// name of their own.
class tst_OpenWithMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void kindsBeforeExternalEditors();
    void typeWithoutEditorsGivesDisabledMenu();
    void sameKindActivatesTheOpenEditor();
    void otherKindAsksAboutUnsavedChanges();
    void externalEditorStarted();
    void foreignDataDoesNothing();

private:
    QString makeFile(const QString &name);

    // Declared first and therefore destroyed last, after the core whose settings path lies inside
    // it.
    QTemporaryDir m_dir;
    QString m_path;
    TestKit::CoreStarter m_core;
    // Both factories serve the same type under different ids, so a *.vxo file has two editor kinds
    // to switch between. They are plain members registered by address, so they have to be
    // unregistered before this object goes away.
    FileEditorFactory m_source{ Id("Test.SourceEditor"), QLatin1String("Source Editor"),
        QStringList(QLatin1String("text/x-vx-openwith")) };
    FileEditorFactory m_form{ Id("Test.FormEditor"), QLatin1String("Form Editor"),
        QStringList(QLatin1String("text/x-vx-openwith")) };
    RecordingExternalEditor m_viewer;
};

QString tst_OpenWithMenu::makeFile(const QString &name)
{
    // Opening with WriteOnly truncates, so two tests may use the same name. The QFile closes when
    // the function returns, which flushes the contents before the caller uses the path.
    const QString fileName = m_path + QLatin1Char('/') + name;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("contents\n");
    return fileName;
}

void tst_OpenWithMenu::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Resolves symbolic links in the temporary path, so the exact file name comparisons do not
    // depend on how the system spells that directory.
    m_path = QDir(m_dir.path()).canonicalPath();
    QString error;
    QVERIFY2(m_core.initialize(m_path + QLatin1String("/settings"), &error), qPrintable(error));
    // Two types: *.vxo is claimed by both factories and the viewer, while *.vxorphan is claimed by
    // none of the editors registered here and serves as the empty case.
    QByteArray xml = "<?xml version=\"1.0\"?>"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\"text/x-vx-openwith\"><comment>Forms</comment>"
                     "<glob pattern=\"*.vxo\"/></mime-type>"
                     "<mime-type type=\"text/x-vx-orphan\"><comment>Nobody's</comment>"
                     "<glob pattern=\"*.vxorphan\"/></mime-type>"
                     "</mime-info>";
    // QBuffer works on the byte array itself rather than a copy, so xml has to outlive it.
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(&buffer, &error), qPrintable(error));
    // The viewer is registered between the two factories. Plain registration order would give
    // Source, Viewer, Form, so the expected Source, Form, Viewer shows that editor kinds are
    // grouped ahead of external editors.
    Modulix::PluginManager::addObject(&m_source);
    Modulix::PluginManager::addObject(&m_viewer);
    Modulix::PluginManager::addObject(&m_form);
    QVERIFY(m_core.finishStartup());
}

void tst_OpenWithMenu::cleanupTestCase()
{
    // Editors go first, while the factories that made them are still registered. The objects are
    // then removed in reverse order, and the plugin manager is deleted last because removeObject()
    // works through it.
    EditorManager::instance()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&m_form);
    Modulix::PluginManager::removeObject(&m_viewer);
    Modulix::PluginManager::removeObject(&m_source);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_OpenWithMenu::cleanup()
{
    EditorManager::instance()->closeAllEditors(false);
}

void tst_OpenWithMenu::kindsBeforeExternalEditors()
{
    const QString fileName = makeFile(QLatin1String("dialog.vxo"));
    QMenu menu;
    DocumentManager::populateOpenWithMenu(&menu, fileName);
    const QStringList expected{ "Source Editor", "Form Editor", "External Viewer" };
    QCOMPARE(actionTexts(menu), expected);
    QVERIFY(menu.isEnabled());
    // Filling the same menu again has to replace its entries; appending would give six instead of
    // three.
    DocumentManager::populateOpenWithMenu(&menu, fileName);
    QCOMPARE(actionTexts(menu), expected);
    // The type is looked up by its name as a string, so renaming it or its namespace breaks this
    // check at run time, not at compile time.
    QVERIFY(QMetaType::type("Core::Internal::OpenWithEntry") != QMetaType::UnknownType);
}

void tst_OpenWithMenu::typeWithoutEditorsGivesDisabledMenu()
{
    QMenu menu;
    // Starts from a filled, enabled menu, so the next call has to both remove three entries and
    // disable the menu. A fresh menu would not show the removal.
    DocumentManager::populateOpenWithMenu(&menu, makeFile(QLatin1String("dialog.vxo")));
    DocumentManager::populateOpenWithMenu(&menu, makeFile(QLatin1String("lost.vxorphan")));
    QCOMPARE(actionTexts(menu), QStringList());
    QVERIFY(!menu.isEnabled());
}

void tst_OpenWithMenu::sameKindActivatesTheOpenEditor()
{
    const QString fileName = makeFile(QLatin1String("same.vxo"));
    // A QPointer turns null when its object is deleted, so the later check proves that this very
    // editor survived and was not replaced by a new one of the same kind.
    QPointer<IEditor> editor = EditorManager::openEditor(fileName, Id("Test.SourceEditor"));
    QVERIFY(editor);
    QMenu menu;
    DocumentManager::populateOpenWithMenu(&menu, fileName);
    // No answers are queued: the sequence is there for its list of window titles, which has to
    // stay empty because nothing needs closing.
    ModalSequence windows;
    DocumentManager::executeOpenWithMenuAction(actionNamed(menu, QStringLiteral("Source Editor")));
    QCOMPARE(windows.titles, QStringList());
    QVERIFY(editor);
    QCOMPARE(EditorManager::currentEditor(), editor.data());
    QCOMPARE(EditorManager::instance()->editorsForFileName(fileName).size(), 1);
}

void tst_OpenWithMenu::otherKindAsksAboutUnsavedChanges()
{
    const QString fileName = makeFile(QLatin1String("changed.vxo"));
    QPointer<IEditor> source = EditorManager::openEditor(fileName, Id("Test.SourceEditor"));
    QVERIFY(source);
    // The cast is unchecked and relies on the Test.SourceEditor factory creating a FileEditor.
    // Marking the document modified is what makes the switch ask.
    static_cast<FileEditor *>(source.data())->fileDocument()->setModified(true);
    QMenu menu;
    DocumentManager::populateOpenWithMenu(&menu, fileName);
    QAction *form = actionNamed(menu, QStringLiteral("Form Editor"));

    {
        // The inner scope ends this sequence before the next one is created, so each attempt is
        // checked against its own list of titles.
        ModalSequence windows;
        windows.thenReject();
        DocumentManager::executeOpenWithMenuAction(form);
        QCOMPARE(windows.titles, QStringList(QStringLiteral("Save Changes")));
        // Rejecting the question cancels the whole switch: the source editor stays and no form
        // editor is opened beside it.
        QVERIFY(source);
        QCOMPARE(EditorManager::instance()->editorsForFileName(fileName),
            QList<IEditor *>() << source.data());
    }

    ModalSequence windows;
    windows.thenClick(QStringLiteral("Do not Save"));
    // Runs the same action a second time without refilling the menu, so a cancelled attempt must
    // leave the entry usable.
    DocumentManager::executeOpenWithMenuAction(form);
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save Changes")));
    // Keeps processing events until the pointer is null, as the editor need not be deleted by the
    // time the call returns.
    QTRY_VERIFY(!source);
    const QList<IEditor *> editors = EditorManager::instance()->editorsForFileName(fileName);
    QCOMPARE(editors.size(), 1);
    QCOMPARE(editors.first()->id(), Id("Test.FormEditor"));
    QCOMPARE(EditorManager::currentEditor(), editors.first());
}

void tst_OpenWithMenu::externalEditorStarted()
{
    const QString fileName = makeFile(QLatin1String("viewed.vxo"));
    QMenu menu;
    DocumentManager::populateOpenWithMenu(&menu, fileName);
    DocumentManager::executeOpenWithMenuAction(actionNamed(menu, QStringLiteral("External Viewer")));
    // Compares the whole list, so it also fails if an earlier test launched the viewer.
    QCOMPARE(m_viewer.m_launched, QStringList(fileName));
    QCOMPARE(EditorManager::instance()->editorsForFileName(fileName), QList<IEditor *>());
}

void tst_OpenWithMenu::foreignDataDoesNothing()
{
    const QString fileName = makeFile(QLatin1String("foreign.vxo"));
    QAction action(QStringLiteral("Source Editor"), nullptr);
    // The text equals a real entry but the data is a plain string, so a match by text alone would
    // wrongly open an editor here.
    action.setData(fileName);
    // Taken as a baseline because externalEditorStarted() has already added a launch in a full
    // run.
    const int launches = m_viewer.m_launched.size();
    DocumentManager::executeOpenWithMenuAction(&action);
    DocumentManager::executeOpenWithMenuAction(nullptr);
    QCOMPARE(EditorManager::instance()->editorsForFileName(fileName), QList<IEditor *>());
    QCOMPARE(m_viewer.m_launched.size(), launches);
}

QTEST_MAIN(tst_OpenWithMenu)

#include "tst_openwithmenu.moc"
