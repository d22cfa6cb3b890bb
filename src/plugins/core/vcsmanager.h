#pragma once

#include "core_global.h"

#include <QObject>
#include <QStringList>

namespace Core {

class IVersionControl;
class VcsManagerPrivate;

// Finds the version control that manages a directory, remembers the answer per directory, and
// dispatches adding, removing, checking out and repository addresses to that system.
class CORE_EXPORT VcsManager : public QObject
{
    Q_OBJECT

public:
    explicit VcsManager(QObject *parent = nullptr);
    ~VcsManager() override;

    // Connects the signals of every pooled version control; run once all plugins are initialised.
    void extensionsInitialized();

    IVersionControl *findVersionControlForDirectory(const QString &directory,
                                                    QString *topLevel = nullptr);
    void resetVersionControlForDirectory(const QString &directory);
    QStringList repositories(const IVersionControl *vc) const;
    bool findVersionControl(const QString &name);
    IVersionControl *checkout(const QString &systemName, const QString &directory,
                              const QByteArray &url);
    QString repositoryUrl(const QString &directory);

    void promptToAdd(const QString &directory, const QStringList &fileNames);
    bool promptToDelete(const QString &fileName);
    bool promptToDelete(IVersionControl *vc, const QString &fileName);

signals:
    void repositoryChanged(const QString &repository);

private:
    void objectAboutToBeRemoved(QObject *obj);

    VcsManagerPrivate *d;
};

} // namespace Core
