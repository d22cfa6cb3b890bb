// A text editor for "*.vxa" files whose documents know when they are modified and really write
// themselves, so that the editor area's auto-save can be watched in the running program; the
// same editor over the core's text document for "*.vxt" files, which reads and writes through
// the text file format (and so refuses to write back what did not decode). With
// VX_TEST_AUTOSAVE_PERIOD_MS set, the editor area's auto-save pass runs at that period instead of
// once per minutes.

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>
#include <core/textdocument.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>
#include <testeditorfactory.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>

namespace TestKit {
namespace Internal {

// Provides two kinds of plain text editor whose documents track changes and save themselves, and
// can trigger the editor manager's auto-save at a short period. SavingEditor owns a document of
// its template type and shows that document's m_text in a QPlainTextEdit, so typing changes the
// very text that save() writes and sets the flag that isModified() reports. SavingDocument does
// its own UTF-8 file access, while TextSavingDocument leaves it to Core::TextDocument.
// AutoSaveTestPlugin registers a MIME type and a factory for each kind, and starts the timer once
// all plugins are initialized.
const char editorId[] = "AutoSaveTestPlugin.Editor";
const char mimeType[] = "text/x-vx-autosave";
const char textEditorId[] = "AutoSaveTestPlugin.TextEditor";
const char textMimeType[] = "text/x-vx-autosave-text";

class SavingDocument : public Core::IDocument
{
public:
    // QPlainTextEdit::setDocument() accepts only a document with a QPlainTextDocumentLayout, so
    // the layout must be set before SavingEditor attaches m_text.
    SavingDocument() { m_text.setDocumentLayout(new QPlainTextDocumentLayout(&m_text)); }

    // Replaces the text with the contents of realFileName. It leaves m_fileName alone, because the
    // file read may not be the one the document stands for; openFile() sets the name.
    bool load(QString *errorString, const QString &realFileName)
    {
        QFile file(realFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            *errorString = file.errorString();
            return false;
        }
        m_text.setPlainText(QString::fromUtf8(file.readAll()));
        m_text.setModified(false);
        return true;
    }
    // Writes the text to fileName, or to the document's own file if that is empty. On failure it
    // sets errorString and leaves the name and the modified flag as they were.
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        const QString target = fileName.isEmpty() ? m_fileName : fileName;
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves the existing file intact.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_text.toPlainText().toUtf8()) < 0
            || !file.commit()) {
            *errorString = file.errorString();
            return false;
        }
        // An auto-save writes only a copy. Taking over its name would redirect later saves to the
        // copy, and clearing the flag would make the unsaved edits look saved.
        if (!autoSave) {
            m_fileName = target;
            m_text.setModified(false);
        }
        return true;
    }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    // Needs the Internal:: qualifier, since inside the class the plain name finds this method and
    // not the constant.
    QString mimeType() const override { return QLatin1String(Internal::mimeType); }
    bool isModified() const override { return m_text.isModified(); }
    bool canSaveAs() const override { return true; }
    bool shouldAutoSave() const override { return true; }
    // Reports success without reading anything, so the text in the editor stays as it is.
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &newName) override { m_fileName = newName; }

    QString m_fileName;
    QTextDocument m_text;
};

// Has the same members as SavingDocument, as SavingEditor uses load(), m_text and m_fileName of
// whichever type it is given.
class TextSavingDocument : public Core::TextDocument
{
public:
    TextSavingDocument() { m_text.setDocumentLayout(new QPlainTextDocumentLayout(&m_text)); }

    bool load(QString *errorString, const QString &realFileName)
    {
        QString text;
        // Undecodable bytes are shown as replacement characters; the document knows of them.
        if (read(realFileName, &text, errorString) == Utils::TextFileFormat::ReadIOError)
            return false;
        m_text.setPlainText(text);
        m_text.setModified(false);
        return true;
    }
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        const QString target = fileName.isEmpty() ? m_fileName : fileName;
        // A refused write returns before the name and the flag are touched, so the document stays
        // modified.
        if (!write(target, m_text.toPlainText(), errorString))
            return false;
        if (!autoSave) {
            m_fileName = target;
            m_text.setModified(false);
        }
        return true;
    }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String(Internal::textMimeType); }
    bool isModified() const override { return m_text.isModified(); }
    bool canSaveAs() const override { return true; }
    bool shouldAutoSave() const override { return true; }
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &newName) override { m_fileName = newName; }

    QString m_fileName;
    QTextDocument m_text;
};

// Works with a document type that derives from Core::IDocument and offers load(), m_text and
// m_fileName.
template <typename Document> class SavingEditor : public Core::IEditor
{
public:
    SavingEditor()
    {
        m_edit = new QPlainTextEdit;
        m_edit->setObjectName(QLatin1String("AutoSaveTestPlugin.Edit"));
        m_edit->setDocument(&m_document.m_text);
        setWidget(m_edit);
        setContext(Core::Context("AutoSaveTestPlugin.Context"));
        // Passes each change of the modified flag on to the document's changed(), so that whoever
        // listens to the document hears of it.
        QObject::connect(&m_document.m_text, &QTextDocument::modificationChanged, &m_document,
            &Core::IDocument::changed);
    }
    // The edit shows m_document.m_text, so it is deleted here, before the members are destroyed.
    // The QPointer is null if the widget was already deleted elsewhere, and deleting null does
    // nothing.
    ~SavingEditor() override { delete m_edit.data(); }

    bool createFromContents(const QString &) override { return false; }
    // The text comes from realFileName, but the document takes the name fileName. When an
    // auto-save copy is opened in place of "letter.vxa", the document is still called "letter.vxa"
    // and saves there.
    bool openFile(
        QString *errorString, const QString &fileName, const QString &realFileName) override
    {
        if (!m_document.load(errorString, realFileName))
            return false;
        m_document.m_fileName = fileName;
        return true;
    }
    Core::IDocument *document() override { return &m_document; }
    // Both template instances share this code, so the id is chosen by the document's MIME type; it
    // must match the id given to the factory.
    Core::Id id() const override
    {
        return Core::Id(
            m_document.mimeType() == QLatin1String(textMimeType) ? textEditorId : editorId);
    }
    QString displayName() const override { return QFileInfo(m_document.fileName()).fileName(); }
    void setDisplayName(const QString &) override { }
    bool canDuplicate() const override { return false; }
    Core::IEditor *createDuplicate(QWidget *) override { return nullptr; }
    QByteArray saveState() const override { return QByteArray(); }
    bool restoreState(const QByteArray &) override { return true; }
    bool isTransient() const override { return false; }
    QWidget *toolBarWidget() override { return nullptr; }

private:
    Document m_document;
    QPointer<QPlainTextEdit> m_edit;
};

class AutoSaveTestPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    // The factories are members of the plugin, so they are unregistered before they are destroyed,
    // in the reverse of the order in which they were added.
    ~AutoSaveTestPlugin() override
    {
        Modulix::PluginManager::removeObject(&m_textFactory);
        Modulix::PluginManager::removeObject(&m_factory);
    }

    bool initializePlugin(const QStringList &, QString *errorMessage) override
    {
        // The MIME types are added before the factories that refer to them, and a failure returns
        // before any factory is registered. The literal must stay equal to mimeType, which
        // m_factory and SavingDocument use.
        if (!TestKit::addTestMimeType(QLatin1String("text/x-vx-autosave"),
                QLatin1String("Auto-save test text"), QLatin1String("*.vxa"), errorMessage)) {
            return false;
        }
        if (!TestKit::addTestMimeType(QLatin1String(textMimeType),
                QLatin1String("Auto-save test text document"), QLatin1String("*.vxt"),
                errorMessage)) {
            return false;
        }
        Modulix::PluginManager::addObject(&m_factory);
        Modulix::PluginManager::addObject(&m_textFactory);
        return true;
    }
    void allPluginsInitialized() override
    {
        // Gives 0 if the variable is unset or not a number, so without a positive period no timer
        // is created and the editor manager keeps its own schedule.
        const int period = qEnvironmentVariableIntValue("VX_TEST_AUTOSAVE_PERIOD_MS");
        if (period <= 0)
            return;
        auto timer = new QTimer(this);
        // The method is called by name, so the compiler does not check it: if "autoSave" were
        // renamed, the call would only fail at run time with a warning.
        connect(timer, &QTimer::timeout, this,
            [] { QMetaObject::invokeMethod(Core::EditorManager::instance(), "autoSave"); });
        timer->start(period);
    }

private:
    // Connects the "*.vxa" type to SavingDocument; m_textFactory does the same for "*.vxt" and
    // TextSavingDocument. The ids must be those that SavingEditor::id() returns.
    TestKit::TestEditorFactory<SavingEditor<SavingDocument>> m_factory { QLatin1String(mimeType),
        Core::Id(editorId), QLatin1String("Auto-save Test Editor") };
    TestKit::TestEditorFactory<SavingEditor<TextSavingDocument>> m_textFactory { QLatin1String(
                                                                                     textMimeType),
        Core::Id(textEditorId), QLatin1String("Auto-save Test Text Editor") };
};

} // namespace Internal
} // namespace TestKit

MODULIX_EXPORT_PLUGIN(TestKit::Internal::AutoSaveTestPlugin)

#include "autosavetestplugin.moc"
