// A small editor plugin for the end-to-end tests: "*.vxe" files open in a plain text editor
// that can be duplicated, so the editor area can open, split and close it in the real program.
// Its documents know when they are modified and write themselves, so saving can be watched too.

#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>
#include <testeditorfactory.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSharedPointer>
#include <QTextDocument>

namespace TestKit {
namespace Internal {

// Used by PlainEditor::id() and by the factory, which have to agree. tst_editorarea.cpp expects
// the same text in the stored recent files.
const char editorId[] = "TestEditorPlugin.Editor";

// The text and its modified flag live here and not in the widget. Editors that show the same
// document therefore share edits, file name and saved state.
class PlainDocument : public Core::IDocument
{
public:
    explicit PlainDocument(const QString &fileName)
        : m_fileName(fileName)
    {
        // QPlainTextEdit accepts only a document with this layout, so it must be set before an
        // editor calls setDocument().
        m_text.setDocumentLayout(new QPlainTextDocumentLayout(&m_text));
        // Emitted when the modified flag flips, not on each edit: the first key typed after a save
        // reports a change, the second does not.
        QObject::connect(
            &m_text, &QTextDocument::modificationChanged, this, &Core::IDocument::changed);
    }
    bool load(QString *errorString)
    {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            *errorString = file.errorString();
            return false;
        }
        m_text.setPlainText(QString::fromUtf8(file.readAll()));
        m_text.setModified(false);
        return true;
    }
    // An empty fileName means the document's own file. An automatic save writes the text but keeps
    // name and modified flag: with story.vxe open and a copy written elsewhere, the document is
    // still story.vxe and still modified.
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        const QString target = fileName.isEmpty() ? m_fileName : fileName;
        QFile file(target);
        const QByteArray data = m_text.toPlainText().toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            *errorString = file.errorString();
            return false;
        }
        if (!autoSave) {
            m_fileName = target;
            m_text.setModified(false);
        }
        return true;
    }
    QString fileName() const override { return m_fileName; }
    // The owner's write bit, so that a read-only file is one for root as well.
    bool isFileReadOnly() const override
    {
        // A document without a name has no file and is never read-only.
        return !m_fileName.isEmpty() && !(QFile::permissions(m_fileName) & QFile::WriteOwner);
    }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/x-vx-e2e"); }
    bool isModified() const override { return m_text.isModified(); }
    bool canSaveAs() const override { return true; }
    // Only a reload that is to be performed for changed contents reads the file again, which
    // discards unsaved edits. Any other combination reports success and leaves the text alone.
    bool reload(QString *errorString, ReloadAction action, ChangeType type) override
    {
        if (action == PerformReload && type == ContentsChanged)
            return load(errorString);
        return true;
    }
    // Only the remembered name changes; no file is moved here.
    void rename(const QString &newName) override { m_fileName = newName; }
    // The permissions are read afresh on every question; the editors are told to look again.
    void checkPermissions() override { emit changed(); }

    QString m_fileName;
    QTextDocument m_text;
};

// Built without a document, the editor stays empty until openFile() succeeds. Built by
// createDuplicate(), it shows the given document at once.
class PlainEditor : public Core::IEditor
{
public:
    explicit PlainEditor(const QSharedPointer<PlainDocument> &document = {})
        : m_document(document)
    {
        m_edit = new QPlainTextEdit;
        m_edit->setObjectName(QLatin1String("TestEditorPlugin.Edit"));
        if (m_document)
            follow();
        setWidget(m_edit);
        setContext(Core::Context("TestEditorPlugin.Context"));
    }
    // The widget may already have been deleted elsewhere; the QPointer is null then and the delete
    // does nothing. Deleting it here also means it goes before m_document lets go of the text it
    // shows.
    ~PlainEditor() override { delete m_edit.data(); }

    bool createFromContents(const QString &) override { return false; }
    bool openFile(
        QString *errorString, const QString &fileName, const QString &realFileName) override
    {
        // Loaded into a new document first, so a failure leaves the editor with what it had.
        auto document = QSharedPointer<PlainDocument>::create(realFileName);
        if (!document->load(errorString))
            return false;
        // The text comes from realFileName, but the document carries fileName from here on. If the
        // two differ, a later save without a name goes to fileName.
        document->m_fileName = fileName;
        m_document = document;
        follow();
        return true;
    }
    Core::IDocument *document() override { return m_document.data(); }
    Core::Id id() const override { return Core::Id(editorId); }
    QString displayName() const override
    {
        return m_document ? QFileInfo(m_document->fileName()).fileName() : QString();
    }
    void setDisplayName(const QString &) override { }
    bool canDuplicate() const override { return true; }
    Core::IEditor *createDuplicate(QWidget *) override { return new PlainEditor(m_document); }
    QByteArray saveState() const override { return QByteArray(); }
    bool restoreState(const QByteArray &) override { return true; }
    bool isTransient() const override { return false; }
    QWidget *toolBarWidget() override { return nullptr; }

private:
    // Shows the document and passes its changes on as the editor's.
    void follow()
    {
        // Needs m_document to be set, which both callers see to.
        m_edit->setDocument(&m_document->m_text);
        connect(m_document.data(), &Core::IDocument::changed, this, &Core::IEditor::changed);
    }

    // Shared among the duplicates; the document lives until the last editor showing it is gone.
    QSharedPointer<PlainDocument> m_document;
    QPointer<QPlainTextEdit> m_edit;
};

class TestEditorPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    // The destructor body runs before the members are destroyed, so the factory is taken out of
    // the plugin manager while it still exists.
    ~TestEditorPlugin() override { Modulix::PluginManager::removeObject(&m_factory); }

    bool initializePlugin(const QStringList &, QString *errorMessage) override
    {
        // The type is registered before the factory that serves it. If that fails, the factory is
        // not added and errorMessage goes back to the caller.
        if (!TestKit::addTestMimeType(QLatin1String("text/x-vx-e2e"), QLatin1String("Test text"),
                QLatin1String("*.vxe"), errorMessage)) {
            return false;
        }
        Modulix::PluginManager::addObject(&m_factory);
        return true;
    }
    void allPluginsInitialized() override { }

private:
    // The type name must match the one registered in initializePlugin() and the one
    // PlainDocument::mimeType() returns; each place spells it out itself.
    TestKit::TestEditorFactory<PlainEditor> m_factory { QLatin1String("text/x-vx-e2e"),
        Core::Id(editorId), QLatin1String("Test Plain Editor") };
};

} // namespace Internal
} // namespace TestKit

MODULIX_EXPORT_PLUGIN(TestKit::Internal::TestEditorPlugin)

#include "testeditorplugin.moc"
