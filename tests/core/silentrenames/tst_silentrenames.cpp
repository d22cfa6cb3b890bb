// Documents that keep quiet about a new name: IDocument::rename() may report it and a save under
// another name need not, nor must an editor say that its title follows the file. Whenever the
// core itself gives a document a new name (Save As, a file renamed through the file utilities),
// the editor area answers as a walk over the names the documents have now would: one editor per
// file, rows placed by the names they show, the window titled after the new name. The core
// creates process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modalsequence.h>
#include <modulix/pluginmanager.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::ModalSequence;

namespace {

// Writes its file and takes new names without a word: no changed(), no fileNameChanged(). With
// `reportsByChange` it emits changed() after taking a new name, as documents that only know
// that signal do.
class SilentDocument : public IDocument
{
public:
    explicit SilentDocument(const QString &fileName)
        : m_fileName(fileName)
    {
    }
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        const QString target = fileName.isEmpty() ? m_fileName : fileName;
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5) {
            *errorString = file.errorString();
            return false;
        }
        if (!autoSave)
            takeName(target);
        return true;
    }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    bool isModified() const override { return false; }
    bool canSaveAs() const override { return true; }
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &newName) override { takeName(newName); }

    void takeName(const QString &name)
    {
        m_fileName = name;
        if (m_reportsByChange)
            emit changed();
    }

    QString m_fileName;
    bool m_reportsByChange = false;
};

// Titled after its document's file, and never tells: changed() is not emitted.
class SilentEditor : public TestKit::TestEditorBase
{
public:
    SilentEditor()
        : m_widget(new QLineEdit)
    {
        setWidget(m_widget);
    }
    ~SilentEditor() override
    {
        delete m_widget.data();
        delete m_document;
    }
    bool createFromContents(const QString &) override
    {
        m_document = new SilentDocument(QString());
        return true;
    }
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_document = new SilentDocument(fileName);
        return true;
    }
    IDocument *document() override { return m_document; }
    Id id() const override { return Id("Test.Silent"); }
    QString displayName() const override
    {
        if (m_document && !m_document->fileName().isEmpty())
            return QFileInfo(m_document->fileName()).fileName();
        return m_displayName;
    }

    SilentDocument *m_document = nullptr;
    QPointer<QLineEdit> m_widget;
};

class SilentFactory : public IEditorFactory
{
public:
    QStringList mimeTypes() const override { return { QLatin1String("text/plain") }; }
    Id id() const override { return Id("Test.Silent"); }
    QString displayName() const override { return QLatin1String("Silent"); }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new SilentEditor;
        editor->setParent(parent);
        return editor;
    }
};

EditorManager *em()
{
    return EditorManager::instance();
}

OpenEditorsModel *model()
{
    return em()->openedEditorsModel();
}

// The display names of the rows, as the rows show them now.
QStringList rowNames()
{
    QStringList names;
    for (int row = 0; row < model()->rowCount(); ++row)
        names << model()->index(row, 0).data().toString();
    return names;
}

// Where the walk over the names shown now puts a new row: after every row whose name is not
// greater.
int walkedRow(const QString &displayName)
{
    const QStringList names = rowNames();
    int row = 0;
    while (row < names.size() && !(displayName < names.at(row)))
        ++row;
    return row;
}

// The first row whose document has the name now, or -1.
int walkedFileRow(const QString &fileName)
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (model()->index(row, 0).data(Qt::UserRole + 1).toString() == fileName)
            return row;
    }
    return -1;
}

} // namespace

class tst_SilentRenames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void newNameIsSeenWithoutSignals_data();
    void newNameIsSeenWithoutSignals();
    void titleFromContentsPlacesTheRow();

private:
    QString makeFile(const QString &name);
    SilentEditor *open(const QString &fileName);

    QTemporaryDir m_dir;
    QString m_path;
    TestKit::CoreStarter m_core;
    SilentFactory m_factory;
};

QString tst_SilentRenames::makeFile(const QString &name)
{
    const QString fileName = m_path + QLatin1Char('/') + name;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5)
        return QString();
    return fileName;
}

SilentEditor *tst_SilentRenames::open(const QString &fileName)
{
    return dynamic_cast<SilentEditor *>(EditorManager::openEditor(fileName));
}

void tst_SilentRenames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = QDir(m_dir.path()).canonicalPath();
    QString error;
    QVERIFY2(m_core.initialize(m_path + QLatin1String("/settings"), &error), qPrintable(error));
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA_DIR "/silentrenames.mimetypes.xml"), &error),
        qPrintable(error));
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());
    ICore::mainWindow()->show();
    ModeManager::activateMode(Id("Edit"));
}

void tst_SilentRenames::cleanupTestCase()
{
    em()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_SilentRenames::cleanup()
{
    QVERIFY(em()->closeAllEditors(false));
    for (const QString &name : QDir(m_path).entryList(QDir::Files))
        QFile::remove(m_path + QLatin1Char('/') + name);
}

void tst_SilentRenames::newNameIsSeenWithoutSignals_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("reportsByChange");
    QTest::newRow("save as") << "save as" << false;
    QTest::newRow("file renamed") << "rename" << false;
    QTest::newRow("save as, reported by changed()") << "save as" << true;
    QTest::newRow("file renamed, reported by changed()") << "rename" << true;
    QTest::newRow("removed file saved as") << "removed" << false;
}

void tst_SilentRenames::newNameIsSeenWithoutSignals()
{
    QFETCH(QString, how);
    QFETCH(bool, reportsByChange);

    QVERIFY(open(makeFile(QLatin1String("a.txt"))));
    const QString before = makeFile(QLatin1String("before.txt"));
    SilentEditor *editor = open(before);
    QVERIFY(editor);
    QVERIFY(open(makeFile(QLatin1String("c.txt"))));
    QVERIFY(em()->activateEditor(editor));
    editor->m_document->m_reportsByChange = reportsByChange;
    QCOMPARE(ICore::mainWindow()->windowTitle(), QStringLiteral("before.txt - Veltranix"));

    // The new name sorts last, but the row stays where it is.
    const QString after = m_path + QLatin1String("/zafter.txt");
    if (how == QLatin1String("save as")) {
        ModalSequence windows;
        windows.thenChooseFile(after);
        QVERIFY(em()->saveDocumentAs(editor->document()));
        QCOMPARE(windows.titles, QStringList(QStringLiteral("Save File As")));
        QVERIFY(QFile::exists(before));
    } else if (how == QLatin1String("removed")) {
        // The prompt about a removed file offers Save As too.
        QVERIFY(QFile::remove(before));
        ModalSequence windows;
        windows.thenClick(QStringLiteral("Save as...")).thenChooseFile(after);
        QMetaObject::invokeMethod(DocumentManager::instance(), "changedFile",
            Qt::DirectConnection, Q_ARG(QString, before));
        QWidget *mainWindow = ICore::mainWindow();
        QApplication::setActiveWindow(mainWindow);
        QTRY_VERIFY(QApplication::activeWindow() == mainWindow);
        QMetaObject::invokeMethod(
            DocumentManager::instance(), "checkForReload", Qt::DirectConnection);
        QCOMPARE(windows.titles,
            QStringList({ QStringLiteral("File has been removed"), QStringLiteral("Save File As") }));
        QVERIFY(!QFile::exists(before));
    } else {
        QVERIFY(FileUtils::renameFile(before, after));
        QVERIFY(!QFile::exists(before));
    }
    QCOMPARE(editor->document()->fileName(), after);
    QCOMPARE(rowNames(), QStringList({ "a.txt", "zafter.txt", "c.txt" }));

    // The window is titled after the new name.
    QCOMPARE(ICore::mainWindow()->windowTitle(), QStringLiteral("zafter.txt - Veltranix"));

    // The file under its new name is the open editor; the old name is no longer open.
    QCOMPARE(model()->findFileName(after), walkedFileRow(after));
    QCOMPARE(model()->findFileName(before), -1);
    QCOMPARE(em()->editorsForFileName(after), QList<IEditor *>() << editor);
    QVERIFY(em()->editorsForFileName(before).isEmpty());
    bool newEditor = true;
    QCOMPARE(EditorManager::openEditor(after, Id(), EditorManager::NoFlags, &newEditor),
        static_cast<IEditor *>(editor));
    QVERIFY(!newEditor);
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(em()->findChildren<SilentEditor *>().size(), 3);

    // A new row goes where the walk over the names shown now puts it: before "zafter.txt",
    // not after the old name.
    const int expected = walkedRow(QLatin1String("b.txt"));
    QCOMPARE(expected, 1);
    QVERIFY(open(makeFile(QLatin1String("b.txt"))));
    QCOMPARE(rowNames(), QStringList({ "a.txt", "b.txt", "zafter.txt", "c.txt" }));
}

void tst_SilentRenames::titleFromContentsPlacesTheRow()
{
    // The editor area titles an editor made from contents before it becomes a row: the row is
    // placed by that title, and so are the rows after it.
    QVERIFY(open(makeFile(QLatin1String("b.txt"))));
    QVERIFY(open(makeFile(QLatin1String("d.txt"))));
    QString title = QStringLiteral("c$");
    IEditor *fromContents = EditorManager::openEditorWithContents(Id("Test.Silent"), &title);
    QVERIFY(fromContents);
    QCOMPARE(title, QStringLiteral("c1"));
    QCOMPARE(rowNames(), QStringList({ "b.txt", "c1", "d.txt" }));
    QVERIFY(open(makeFile(QLatin1String("c2.txt"))));
    QCOMPARE(rowNames(), QStringList({ "b.txt", "c1", "c2.txt", "d.txt" }));
}

QTEST_MAIN(tst_SilentRenames)

#include "tst_silentrenames.moc"
