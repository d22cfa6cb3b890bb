#pragma once

#include "core_global.h"

#include <QFlags>
#include <QObject>

namespace Core {

// A pooled version control system; the version control manager asks each whether it manages a
// directory and then adds, deletes, moves and opens files through it.
class CORE_EXPORT IVersionControl : public QObject
{
    Q_OBJECT

public:
    enum VcsOperation {
        AddOperation = 0,
        DeleteOperation = 1,
        OpenOperation = 2,
        MoveOperation = 3,
        CreateRepositoryOperation = 4,
        SnapshotOperations = 5,
        AnnotateOperation = 6,
        CheckoutOperation = 7,
        RepositoryUrlOperation = 8
    };

    enum SettingsFlag { AutoOpenForEdit = 1 };
    Q_DECLARE_FLAGS(SettingsFlags, SettingsFlag)

    explicit IVersionControl(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IVersionControl() override = default;

    virtual QString displayName() const = 0;
    // Whether a file name may be handed to this system at all (not used by the core).
    virtual bool supportsFileName(const QString &fileName) const = 0;
    // When true and topLevel is given, it receives the working copy's top-level directory.
    virtual bool ownsDirectory(const QString &directory, QString *topLevel = nullptr) const = 0;
    // Whether the file is under this system (not used by the core).
    virtual bool managesFile(const QString &workingDirectory, const QString &fileName) const = 0;
    virtual bool canPerform(VcsOperation operation) const = 0;
    virtual bool openForEdit(const QString &fileName) = 0;
    virtual SettingsFlags settingsFlags() const { return SettingsFlags(); }
    virtual bool addFile(const QString &fileName) = 0;
    virtual bool deleteFile(const QString &fileName) = 0;
    virtual bool moveFile(const QString &from, const QString &to) = 0;
    // Creates a repository in the directory (not used by the core).
    virtual bool createRepository(const QString &directory) = 0;
    virtual bool checkoutRepository(const QString &directory, const QByteArray &url) = 0;
    virtual QString repositoryUrl(const QString &directory) = 0;
    // Snapshots and annotation (not used by the core).
    virtual QString createSnapshot(const QString &topLevel) = 0;
    virtual QStringList snapshots(const QString &topLevel) = 0;
    virtual bool restoreSnapshot(const QString &topLevel, const QString &name) = 0;
    virtual bool removeSnapshot(const QString &topLevel, const QString &name) = 0;
    virtual bool annotate(const QString &fileName, int line) = 0;

signals:
    void repositoryChanged(const QString &repository);
    void filesChanged(const QStringList &files);
    void configurationChanged();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(IVersionControl::SettingsFlags)

} // namespace Core
