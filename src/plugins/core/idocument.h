#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

class InfoBar;

// The file-backed content behind one or more editors. Besides its virtual operations it keeps the
// name of its auto-save copy, an info bar for notices above its editors and two flags.
class CORE_EXPORT IDocument : public QObject
{
    Q_OBJECT

public:
    enum ChangeTrigger { ChangedInternally, ChangedExternally };
    enum ChangeType { ContentsChanged, PermissionsChanged, FileRemoved };
    enum ReloadMode { AskBeforeReload, ReloadSilently };
    enum ReloadAction { PerformReload, IgnoreReload };
    enum ReloadSetting { AskEveryTime, AutoReloadUnmodified, IgnoreExternalChanges };

    explicit IDocument(QObject *parent = nullptr);
    ~IDocument() override;

    // An empty fileName means the document's own file; autoSave is set while the auto-save
    // copy is written.
    virtual bool save(
        QString *errorString, const QString &fileName = QString(), bool autoSave = false)
        = 0;
    virtual QString fileName() const = 0;
    virtual bool isFileReadOnly() const;
    virtual QString defaultPath() const = 0;
    virtual QString proposedFileName() const = 0;
    virtual QString mimeType() const = 0;
    virtual bool shouldAutoSave() const { return false; }
    virtual bool isModified() const = 0;
    virtual bool canSaveAs() const = 0;
    virtual ReloadMode reloadBehavior(ChangeTrigger trigger, ChangeType type) const;
    virtual bool reload(QString *errorString, ReloadAction action, ChangeType type) = 0;
    virtual void rename(const QString &newName) = 0;
    virtual void checkPermissions() { }

    // Writes the auto-save copy; on success remembers its name.
    bool autoSave(QString *errorString, const QString &fileName);
    // Deletes the remembered auto-save copy and drops the restored-from notice.
    void removeAutoSaveFile();
    // The content was loaded from the auto-save copy `name`.
    void setRestoredFrom(const QString &name);
    // Leaves the current auto-save copy on disk when the document goes: the session ends with
    // the document unsaved, and the copy is all that is left of its edits.
    void keepAutoSaveFile();

    // Created on first use and owned by the document.
    InfoBar *infoBar();

    bool hasWriteWarning() const { return m_writeWarning; }
    void setWriteWarning(bool warning) { m_writeWarning = warning; }

signals:
    void changed();
    void aboutToReload();
    void reloaded();
    void fileNameChanged(const QString &oldName, const QString &newName);

private:
    QString m_autoSaveFileName;
    InfoBar *m_infoBar = nullptr;
    bool m_writeWarning = false;
    bool m_restoredFromAutoSave = false;
};

} // namespace Core

Q_DECLARE_METATYPE(Core::IDocument *)
