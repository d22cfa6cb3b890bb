#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

// The file-backed content behind one or more editors.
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

    // An empty fileName means the document's own file.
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

signals:
    void changed();
    void aboutToReload();
    void reloaded();
    void fileNameChanged(const QString &oldName, const QString &newName);
};

} // namespace Core
