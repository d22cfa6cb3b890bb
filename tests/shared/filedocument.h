/*
 * Lets a test put a real file behind the core's editor interfaces: the factory makes an editor,
 * the editor's openFile() creates the document, and the document reads the file into memory at
 * once. From then on save() writes those bytes out and reload() may read them in again. The line
 * edit serves only as the editor's widget; contents never pass between it and the document. The
 * document's fields are public, so a test can arrange outcomes before a call and read the recorded
 * calls after it.
 */
#pragma once

// A document over a real file, an editor showing it and their factory, for the suites that save,
// reload and reopen files through the core. Header-only: only the suites that link the core
// include it.

#include <core/editormanager/ieditor.h>
#include <core/ieditorfactory.h>
#include <core/idocument.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace TestKit {

// Reads and writes its file; records every reload call as "<action>/<type>", e.g.
// "PerformReload/ContentsChanged". The test sets whether it is modified and whether a save or a
// reload fails.
class FileDocument : public Core::IDocument
{
public:
    explicit FileDocument(const QString &fileName = QString())
        : m_fileName(fileName)
    {
        readFile();
    }

    // An empty fileName means the document's current file. errorString is written only on failure
    // and must then point to a string. A failed save leaves the name and the modified flag as they
    // were and emits nothing.
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        Q_UNUSED(autoSave)
        const QString target = fileName.isEmpty() ? m_fileName : fileName;
        // Recorded before the outcome is known, so m_saves also lists attempts that fail.
        m_saves.append(target);
        // The test is for null, not empty: an empty but non-null m_saveError still fails the save,
        // with an empty message. This comes before the file is opened, so a forced failure leaves
        // the disk untouched.
        if (!m_saveError.isNull()) {
            *errorString = m_saveError;
            return false;
        }
        QFile file(target);
        // WriteOnly truncates an existing file on opening. A short write and the -1 of a failed
        // one both differ from the size, so both count as failures.
        if (!file.open(QIODevice::WriteOnly) || file.write(m_contents) != m_contents.size()) {
            *errorString = file.errorString();
            return false;
        }
        file.close();
        // Saving "a.txt" as "b.txt" emits fileNameChanged("a.txt", "b.txt") and then changed();
        // saving under the same or an empty name emits only changed(). The new name is stored
        // first, so slots that ask fileName() already get it.
        if (!fileName.isEmpty() && fileName != m_fileName) {
            const QString old = m_fileName;
            m_fileName = fileName;
            emit fileNameChanged(old, fileName);
        }
        m_modified = false;
        emit changed();
        return true;
    }
    QString fileName() const override { return m_fileName; }
    bool isFileReadOnly() const override { return m_readOnly; }
    QString defaultPath() const override { return m_defaultPath; }
    QString proposedFileName() const override { return m_proposedFileName; }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    bool isModified() const override { return m_modified; }
    bool canSaveAs() const override { return true; }
    bool reload(QString *errorString, ReloadAction action, ChangeType type) override
    {
        // Indexed by the enum values, so the order of the strings must match that of the
        // enumerators.
        static const char *const actions[] = { "PerformReload", "IgnoreReload" };
        static const char *const types[]
            = { "ContentsChanged", "PermissionsChanged", "FileRemoved" };
        // Added ahead of the failure check, so refused reloads are recorded too.
        m_reloads.append(QString::fromLatin1("%1/%2").arg(
            QLatin1String(actions[action]), QLatin1String(types[type])));
        if (!m_reloadSucceeds) {
            *errorString = m_reloadError;
            return false;
        }
        // Only this pair reads the disk; other combinations succeed with the contents in memory
        // unchanged.
        if (action == PerformReload && type == ContentsChanged)
            readFile();
        return true;
    }
    // Changes the stored name only: no file is moved and no signal is emitted.
    void rename(const QString &newName) override { m_fileName = newName; }
    void checkPermissions() override { ++m_permissionChecks; }

    // Emits changed() even when the value stays the same; assigning m_modified directly emits
    // nothing.
    void setModified(bool modified)
    {
        m_modified = modified;
        emit changed();
    }
    void readFile()
    {
        QFile file(m_fileName);
        // When the file can't be opened, the previous contents stay; for a new document that means
        // empty.
        if (file.open(QIODevice::ReadOnly))
            m_contents = file.readAll();
    }

    QString m_fileName;
    QByteArray m_contents;
    bool m_modified = false;
    bool m_readOnly = false;
    QString m_defaultPath;
    QString m_proposedFileName;
    QString m_saveError; // null: saves succeed
    bool m_reloadSucceeds = true;
    QString m_reloadError;
    QStringList m_reloads;
    QStringList m_saves;
    int m_permissionChecks = 0;
};

class FileEditor : public Core::IEditor
{
public:
    explicit FileEditor(const Core::Id &id)
        : m_id(id)
        , m_edit(new QLineEdit)
    {
        setWidget(m_edit);
    }
    // The widget may already have been destroyed elsewhere; the QPointer is then null and deleting
    // it does nothing. The document belongs to the editor and goes with it.
    ~FileEditor() override
    {
        delete m_edit.data();
        delete m_document;
    }

    bool createFromContents(const QString &) override { return false; }
    // Contents come from realFileName, but the document then carries fileName: opened with "a.txt"
    // and "a.tmp", it holds the bytes of "a.tmp" and a plain save writes them to "a.txt". Opening
    // again deletes the earlier document, so pointers to it must not be kept. The result is true
    // even if nothing could be read.
    bool openFile(QString *, const QString &fileName, const QString &realFileName) override
    {
        delete m_document;
        m_document = new FileDocument(realFileName);
        m_document->m_fileName = fileName;
        return true;
    }
    // Null until openFile() has run.
    Core::IDocument *document() override { return m_document; }
    FileDocument *fileDocument() const { return m_document; }
    Core::Id id() const override { return m_id; }
    QString displayName() const override
    {
        return m_document ? QFileInfo(m_document->fileName()).fileName() : QString();
    }
    void setDisplayName(const QString &) override { }
    bool canDuplicate() const override { return false; }
    Core::IEditor *createDuplicate(QWidget *) override { return nullptr; }
    QByteArray saveState() const override { return QByteArray(); }
    bool restoreState(const QByteArray &) override { return true; }
    bool isTransient() const override { return false; }
    QWidget *toolBarWidget() override { return nullptr; }

private:
    Core::Id m_id;
    QPointer<QLineEdit> m_edit;
    FileDocument *m_document = nullptr;
};

class FileEditorFactory : public Core::IEditorFactory
{
public:
    FileEditorFactory(const Core::Id &id, const QString &displayName,
        const QStringList &mimeTypes = QStringList(QLatin1String("text/plain")))
        : m_id(id)
        , m_displayName(displayName)
        , m_mimeTypes(mimeTypes)
    {
    }
    QStringList mimeTypes() const override { return m_mimeTypes; }
    Core::Id id() const override { return m_id; }
    QString displayName() const override { return m_displayName; }
    // Each call makes a new editor with the factory's own id and no document yet. With a null
    // parent, the caller has to delete it.
    Core::IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new FileEditor(m_id);
        editor->setParent(parent);
        return editor;
    }

private:
    Core::Id m_id;
    QString m_displayName;
    QStringList m_mimeTypes;
};

} // namespace TestKit
